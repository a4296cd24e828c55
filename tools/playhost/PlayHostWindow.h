#pragma once
// A window that plays one ".dav" file through the play plug-in, the way a host
// program would, and shows the picture, the position and the frames played.

#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

class PlayHostWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlayHostWindow(QWidget *parent = nullptr);
    ~PlayHostWindow() override;

    // Opens and plays the file; false (with the reason shown) when the plug-in refuses.
    bool play(const QString &path);
    void speedUp(int steps);
    int framesShown() const { return m_framesShown; }
    QString status() const { return m_status->text(); }
    void showFrame(const QImage &frame);

signals:
    void fileEnded();

private:
    void refreshStatus();
    void failed(const QString &what, int error);

    int32_t m_port = -1;
    bool m_paused = false;
    bool m_ended = false;
    int m_framesShown = 0;
    QLabel *m_picture = nullptr;
    QLabel *m_status = nullptr;
    QTimer m_refresh;
};
