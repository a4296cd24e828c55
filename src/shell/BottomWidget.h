#pragma once
// The status strip along the bottom of the home page and of several work
// areas: the alarm counts by level (one shared count, see AlarmLevelStatistic),
// whose buttons lead to the event centre, and the alarm-sound and popup
// switches that every bar shares through the alarm delivery centre.

#include "core/MessageDispatcher.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class MessageCenter;
class QHBoxLayout;
class QPushButton;

class BottomWidget : public QWidget, public MessageDispatcher
{
    Q_OBJECT

public:
    explicit BottomWidget(QWidget *parent = nullptr);
    ~BottomWidget() override;

    void dispatchAlarmMessage(DEVICENOTICE *notice) override;

    enum ButtonId { TotalButton, AlarmButton, ImportantButton, NormalButton, NoticeButton, UserButton,
                    SoundButton, PopupButton, PauseButton, ButtonCount };
    QPushButton *button(ButtonId id) const { return m_buttons[id]; }

signals:
    void onClickedTotal();
    void onClickedAlarm();
    void onClickedImportant();
    void onClickedNormal();
    void onClickedNotice();
    void onClickedShutSound();
    void onClickedShutPopup();
    void onClickedPauseRefresh();

public slots:
    void translateLanguage();
    void showPauseButton(bool bShow = false);
    void setPauseButtonStatus(bool bEnable);
    void onSlotClickedButton();
    void onCountAlarmByLevel(int devid, int chanid, int eventtype);
    void onSlotSynchSoundStatus();
    void onSlotLevelStatisticUpdate(int level, int changed);
    void onSlotOpenLinkStatus();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initCaptions();
    void connectSignals();
    void showCounts();

    QPixmap m_leftPicture;
    QPixmap m_contentPicture;
    QPixmap m_rightPicture;
    QPushButton *m_buttons[ButtonCount] = {};
    QHBoxLayout *m_layout = nullptr;
    QString m_prefixes[6];
    QString m_userName;
    QPointer<MessageCenter> m_messageCenter;
};
