#pragma once
// A frameless export dialog (Browser, Save, Cancel) that the event table keeps
// hidden: the exports the operator uses are the table's own.

#include <QDialog>
#include <QPoint>

class QPushButton;

class ExportWidget : public QDialog
{
    Q_OBJECT

public:
    explicit ExportWidget(QWidget *parent = nullptr);

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void onSlotClickedChoose();
    void onSlotClickedSave();
    void onSlotClickedCancel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_browse = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_close = nullptr;
    bool m_dragging = false;
    QPoint m_offset;
};
