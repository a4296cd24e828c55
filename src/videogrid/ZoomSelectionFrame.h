#pragma once
// The green outline of the rectangle being dragged for digital zoom. A child
// of the video surface above whatever the library draws there.

#include <QWidget>

class ZoomSelectionFrame : public QWidget
{
    Q_OBJECT
public:
    explicit ZoomSelectionFrame(QWidget *surface);

    // Shows the outline between two corners in any order (surface coordinates).
    void showBetween(const QPoint &from, const QPoint &to);

protected:
    void paintEvent(QPaintEvent *event) override;
};
