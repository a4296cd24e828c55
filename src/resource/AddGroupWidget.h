#pragma once
// A small dialog that adds an empty top-level group by name.

#include "db/SourceDatabase.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class AddGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AddGroupWidget(QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_nameEdit; }

signals:
    void addGroupSignal(GROUP group);

public slots:
    // False when refused (a message says why); nothing changed then.
    bool saveGroupNameSlot();
    void cancelSlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    SourceDatabase m_store;
    bool m_dragging = false;
    QPoint m_pressWindowPos;
    QPoint m_pressGlobalPos;
};
