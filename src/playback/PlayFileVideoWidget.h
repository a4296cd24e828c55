#pragma once
// The player of one local recording file: the library plays it into the video
// area, the control bar drives it, and a save-as copies the file.

#include <QString>
#include <QWidget>

#include <functional>

class DownloadProgressDialog;
class PlayCtrlBar;
class PlayerVideoArea;

class PlayFileVideoWidget : public QWidget
{
    Q_OBJECT
public:
    // Asks for the save-as file name (default name and filter given); empty: cancelled.
    using SaveNameChooser = std::function<QString(QWidget *parent, const QString &defaultName, const QString &filter)>;

    explicit PlayFileVideoWidget(QWidget *parent = nullptr);
    ~PlayFileVideoWidget() override;

    // Keeps the path and reads its trailer and name. False (with a message
    // shown) when the file cannot be played; the player then keeps no file.
    bool setFile(const QString &path);

    QString filePath() const { return m_filePath; }
    int fileType() const { return m_fileType; }
    int deviceId() const { return m_deviceId; }
    int channel() const { return m_channel; }
    PlayCtrlBar *ctrlBar() const { return m_bar; }
    PlayerVideoArea *videoArea() const { return m_videoArea; }
    DownloadProgressDialog *progressDialog() const { return m_progress; }
    void setSaveNameChooser(SaveNameChooser chooser) { m_chooseName = std::move(chooser); }

signals:
    void signalClosePlayingOk();
    void signalUpdateList();

public slots:
    void onClickedPlay();
    void onClickedPause();
    void onClickedStop();
    void onClickedPrev();
    void onClickedSpeedAdd();
    void onClickedSpeedSub();
    void onClickedSaveAs();
    void onSliderValueChanged(int value);
    void onSlotReceiveNotify(void *notice);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct PlayState
    {
        int playing = 0;
        int paused = 0;
        int step = 0;
        int speed = 0;
        int sound = 0;
    };
    PlayState playState();
    bool fileReadable() const;
    void showSpeed();

    PlayerVideoArea *m_videoArea;
    PlayCtrlBar *m_bar;
    DownloadProgressDialog *m_progress;
    SaveNameChooser m_chooseName;
    QString m_filePath;
    int m_fileType = 1;
    int m_deviceId = 0;
    int m_channel = 0;
};
