#pragma once
// The frameless base window of the main window and of every work-area window:
// it paints a flat panel, moves with a left-button drag, never resizes by its
// edges, and closes only from one of its own slots invoked by a signal.

#include <QPoint>
#include <QWidget>

class DropShadowWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DropShadowWidget(QWidget *parent = nullptr);

    bool isDragging() const { return m_pressed; }

    // Public so that derived windows can call them from their own handlers.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_pressed = false;
    QPoint m_dragOffset;
};
