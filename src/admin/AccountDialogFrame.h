#pragma once
// What the user and role dialogs share: the frameless white dialog with its
// thin frame and coloured top strip, dragged by the mouse, and its style sheet.

#include <QDialog>
#include <QPoint>

class AccountDialogFrame : public QDialog
{
    Q_OBJECT
public:
    explicit AccountDialogFrame(QWidget *parent);

    // Every message of the dialogs: the message title and an Ok button.
    void showNotice(const QString &text);
    QString messageTitle() const { return m_messageTitle; }

protected:
    void setMessageTitle(const QString &title) { m_messageTitle = title; }
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_messageTitle;
    bool m_pressed = false;
    QPoint m_pressPosition;
};
