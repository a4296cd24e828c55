#pragma once
// The playback work area's window: the playback page, embedded in the main
// window or dragged out as a frameless 1024x780 window with its title strip,
// Return, Max and Close, and the alarm bar at the bottom.

#include "widgets/AreaWindowFrame.h"

class BottomWidget;
class PlaybackWidget;
class QVBoxLayout;

class QueryRecordWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    static constexpr int DragoutWidth = 1024;
    static constexpr int DragoutHeight = 780;

    explicit QueryRecordWidget(QWidget *parent = nullptr);

    void setDragoutMode();
    void setEmbeddedMode();
    void closePlayback(bool stopAll);
    void setScreenUpdatesEnabled(bool enabled);

    PlaybackWidget *playbackWidget() const { return m_page; }
    BottomWidget *alarmBar() const { return m_alarmBar; }
    bool hasAlarmBar() const;

public slots:
    void queryrecordSlot();

protected:
    void modeLayoutChanged() override;
    void changeEvent(QEvent *event) override;

private:
    PlaybackWidget *m_page;
    QWidget *m_content;
    QVBoxLayout *m_outer;
    BottomWidget *m_alarmBar;
};
