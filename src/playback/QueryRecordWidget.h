#pragma once
// The playback work area's window: the playback page, embedded in the main
// window or dragged out as a frameless 1024x780 window with its title strip,
// Return, Max and Close, and the alarm bar at the bottom.

#include "shell/DropShadowWidget.h"

class BottomWidget;
class PlaybackWidget;
class PushButton;
class QLabel;
class QVBoxLayout;

class QueryRecordWidget : public DropShadowWidget
{
    Q_OBJECT
public:
    static constexpr int TitleStripHeight = 40;
    static constexpr int DragoutWidth = 1024;
    static constexpr int DragoutHeight = 780;

    explicit QueryRecordWidget(QWidget *parent = nullptr);

    void setDragoutMode();
    void setEmbeddedMode();
    void closePlayback(bool stopAll);
    void setScreenUpdatesEnabled(bool enabled);
    bool isDragoutMode() const { return m_dragout; }
    bool isFullScreenMode() const { return m_fullScreen; }

    PlaybackWidget *playbackWidget() const { return m_page; }
    BottomWidget *alarmBar() const { return m_alarmBar; }
    bool hasAlarmBar() const;
    PushButton *closeButton() const { return m_closeButton; }
    PushButton *maxButton() const { return m_maxButton; }
    PushButton *returnButton() const { return m_returnButton; }

signals:
    void closeWindow();
    void returnToWidget();

public slots:
    void closeClicked();
    void minAndMaxClicked();
    void returnToParentSlot();
    void queryrecordSlot();
    void onSlotChangedSkin(bool isDefault);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateModeLayout();
    void resetMaxButton();
    void translateLanguage();

    PlaybackWidget *m_page;
    QWidget *m_content;
    QVBoxLayout *m_outer;
    BottomWidget *m_alarmBar;
    QLabel *m_icon;
    QLabel *m_title;
    PushButton *m_returnButton;
    PushButton *m_maxButton;
    PushButton *m_closeButton;
    bool m_dragout = false;
    bool m_fullScreen = false;
};
