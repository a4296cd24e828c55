#pragma once
// A small round modal box with a spinning dot animation shown while the client waits
// for a device; it reports a time-out after 30 seconds of animation.

#include <QDialog>
#include <QTimer>

class BusyWidget : public QDialog
{
    Q_OBJECT
public:
    static const int TimeoutSeconds = 30;

    explicit BusyWidget(QWidget *parent = nullptr);

    void startBusy(int msec);
    void stopBusy();

    int pictureNumber() const { return m_pictureNumber; }
    int ticks() const { return m_ticks; }
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void connectTimeout();

public slots:
    void changePicture();

private:
    int m_interval = 1000;
    QTimer m_timer;
    int m_pictureNumber = 1;
    int m_ticks = 0;
};
