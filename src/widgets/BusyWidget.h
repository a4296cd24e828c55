#pragma once
// A small round modal box with a spinning dot animation shown while the client waits
// for a device; it reports a time-out after 30 seconds of animation. While it
// spins it holds the keyboard; when it goes, the window it blocked takes the
// keyboard back, at the control that had it: a desktop without a window
// manager would leave no window with the keyboard.

#include <QDialog>
#include <QPointer>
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

    void setVisible(bool visible) override;

signals:
    void connectTimeout();

public slots:
    void changePicture();

private:
    // The control that had the keyboard when it showed.
    QPointer<QWidget> m_keyboardBefore;
    int m_interval = 1000;
    QTimer m_timer;
    int m_pictureNumber = 1;
    int m_ticks = 0;
};
