#pragma once
// The small modal player: a 640x480 frameless dialog with three pages, the
// live pane of a channel, the record pane of an alarm and the player of a
// local recording file. It is dragged by its empty areas.

#include "widgets/AreaWindowFrame.h"

#include <functional>

class EventRealvideoWidget;
class EventRecordvideoWidget;
class PlayFileVideoWidget;
class QPushButton;
class QStackedWidget;

class VideoDisplayWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    // How long a new video waits for the previous one to report its close.
    static constexpr int kCloseWaitMs = 100;

    explicit VideoDisplayWidget(QWidget *parent = nullptr);

    void setPlayMode(int mode);
    void playLocalFile(const QString &path);
    void previewChannel(int deviceId, int channel);

    int currentPage() const;
    bool isRunning() const { return m_running; }
    EventRealvideoWidget *livePane() const { return m_live; }
    EventRecordvideoWidget *recordPane() const { return m_record; }
    PlayFileVideoWidget *filePlayer() const { return m_file; }
    // The strip's close button.
    QPushButton *closeButton() const;

signals:
    void signalUpdateList();

public slots:
    void onSlotExitDialog();
    void onSlotUpdatePlayingStatus();

protected:
    // Close stops the video and hides the player.
    void closeRequested() override { onSlotExitDialog(); }
    void changeEvent(QEvent *event) override;

private:
    // Runs start now, or once the running video reported its close (at the latest after kCloseWaitMs).
    void startWhenClosed(std::function<void()> start);
    void runPendingStart();

    QStackedWidget *m_pages;
    EventRealvideoWidget *m_live;
    EventRecordvideoWidget *m_record;
    PlayFileVideoWidget *m_file;
    bool m_running = false;
    std::function<void()> m_pendingStart;
    quint64 m_pendingGeneration = 0;
};
