#pragma once
// The splash screen of the start-up: the theme's splash picture, the progress
// messages, and a progress bar drawn over the picture from the theme's pieces.

#include <QRect>
#include <QSplashScreen>

class YSplashscreen : public QSplashScreen
{
    Q_OBJECT
public:
    explicit YSplashscreen(const QPixmap &pixmap);

    // 0 to 100; other values are ignored. Repaints at once, since start-up
    // work keeps the event loop busy between two steps.
    void setProgress(int percent);
    int progress() const { return m_progress; }

    // Where the bar's pieces go in the picture's pixels; empty rectangles are not drawn.
    struct BarGeometry
    {
        QRect left;
        QRect middle;
        QRect right;
    };
    static BarGeometry barGeometry(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_progress = 0;
};
