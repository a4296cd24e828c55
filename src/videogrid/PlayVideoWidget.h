#pragma once
// The surface of a video window whose native handle the logic library draws
// into. It shows a still picture of its own (a paused frame or a picture file)
// and, in zoom selection mode, the rectangle being dragged; mouse events pass
// on to the window.

#include <QLabel>
#include <QPixmap>

class ZoomSelectionFrame;

class PlayVideoWidget : public QLabel
{
    Q_OBJECT
public:
    explicit PlayVideoWidget(QWidget *parent = nullptr);

    void setZoomMode(bool on);
    void setVideoPresent(bool on);
    void setChannel(int channel);
    int channel() const { return m_channel; }
    bool isZoomMode() const { return m_zoomMode; }
    bool isVideoPresent() const { return m_videoPresent; }
    // Loads a picture file in whatever format it has; grey when there is none.
    void setPicture(const QString &path);
    const QPixmap &stillPicture() const { return m_still; }

signals:
    void mouseEnterSignal();
    void mouseLeaverSignal();
    void showCloseAndMaxButtonSignal();
    void hideCloseAndMaxButtonSignal();
    void singleScreenDoubleClicked();
    void select();
    void clicked();
    // surface size, press point, release point, release point on screen, channel
    void RectMsg(QPoint surfaceSize, QPoint press, QPoint release, QPoint globalRelease, int channel);
    void showMagnifyWidget();

public slots:
    // true: keeps what the surface shows now as its still picture; false: grey.
    void onSlotPauseScreenShot(bool bEnable);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QPixmap greyPicture();
    bool selecting() const { return m_pressed && m_zoomMode && m_videoPresent; }

    QPixmap m_still;
    bool m_pressed = false;
    QPoint m_press;
    QPoint m_current;
    QPoint m_pressGlobal;
    QPoint m_currentGlobal;
    bool m_videoPresent = false;
    bool m_zoomMode = false;
    int m_channel = 1;
    ZoomSelectionFrame *m_selection;
};
