#pragma once
// The small frameless "Add view:" dialog that names a new view plan made from
// the grid's layout. It only returns the name; the grid checks and stores it.
// A name the grid's check refuses keeps the dialog open for another one.

#include <QPoint>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

class AddViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AddViewWidget(QWidget *parent = nullptr);

    void setViewName(const QString &name);
    QString viewName() const;
    // Only puts the keyboard focus on the name.
    void setWndNum(int count);
    // Asked before the name is handed on; false keeps the dialog open (the
    // check tells the operator why).
    void setNameCheck(std::function<bool(const QString &)> check);
    QLineEdit *nameEdit() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void addNewPlanViewSignal(QString name);

public slots:
    void saveViewSlot();
    void cancelSlot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_name;
    QPushButton *m_save;
    QPushButton *m_cancel;
    std::function<bool(const QString &)> m_nameCheck;
    QPoint m_windowAtPress;
    QPoint m_cursorAtPress;
    bool m_moving = false;
};
