/*
 * Shows the shared alarm counts, the user name and the sound and popup switches in one bar. Alarms
 * come in through dispatchAlarmMessage() and go to AlarmLevelStatistic, whose countsChanged()
 * brings every bar to redraw its captions; the bar keeps no counts itself. The switches work the
 * same way through MessageCenter: a click changes the state there, and the sync signal makes each
 * bar read it back. Other clicks are only passed on as signals.
 */
#include "shell/BottomWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/MessageCenter.h"
#include "core/ReplyNumbers.h"
#include "shell/AlarmLevelStatistic.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {

const char kCommonStyle[] =
    "QPushButton{ font-family:'微软雅黑';color:#50585d;background-color:#e1e4e6;border-radius:10px; }";
const char kSoundOnStyle[] =
    "QPushButton{ background-color:#e1e4e6;border-radius:10px;image:url(:/sysButton/sound); }";
const char kSoundOffStyle[] =
    "QPushButton{ background-color:#e1e4e6;border-radius:10px;image:url(:/sysButton/close-sound); }";
const char kPausedStyle[] =
    "QPushButton{ font-family:'微软雅黑';color:#cccccc;background-color:#e1e4e6;border-radius:10px; }";

// The counter buttons in the order of AlarmLevelStatistic's counters.
const BottomWidget::ButtonId kCounterButtons[] = {BottomWidget::TotalButton, BottomWidget::AlarmButton,
                                                  BottomWidget::ImportantButton, BottomWidget::NormalButton,
                                                  BottomWidget::NoticeButton};

} // namespace

BottomWidget::BottomWidget(QWidget *parent) : QWidget(parent)
{
    dispatcherType = 1;
    setAttribute(Qt::WA_TranslucentBackground);

    m_leftPicture.load(QStringLiteral(":/background/btm_bg_left"));
    m_contentPicture.load(QStringLiteral(":/background/btm_bg_content"));
    m_rightPicture.load(QStringLiteral(":/background/btm_bg_right"));

    // All buttons exist before anything else runs, since the layout, the captions and the status
    // slots index m_buttons without a check.
    for (int i = 0; i < ButtonCount; ++i) {
        m_buttons[i] = new QPushButton(this);
        m_buttons[i]->setStyleSheet(QLatin1String(kCommonStyle));
        m_buttons[i]->setFixedSize(104, 26);
        m_buttons[i]->setCursor(Qt::PointingHandCursor);
    }
    m_buttons[UserButton]->setVisible(false);
    m_buttons[UserButton]->setFixedSize(150, 26);
    m_buttons[UserButton]->setCursor(Qt::ArrowCursor);
    m_buttons[SoundButton]->setFixedSize(50, 26);

    m_layout = new QHBoxLayout(this);
    m_layout->addSpacing(10);
    // Both loops rely on the order of ButtonId: the values from TotalButton to UserButton go to
    // the left, those from SoundButton to PauseButton to the right.
    for (int i = TotalButton; i <= UserButton; ++i)
        m_layout->addWidget(m_buttons[i], 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_layout->addStretch();
    for (int i = SoundButton; i <= PauseButton; ++i)
        m_layout->addWidget(m_buttons[i], 0, Qt::AlignRight | Qt::AlignVCenter);
    m_layout->setContentsMargins(10, 0, 10, 0);
    setContentsMargins(0, 0, 0, 0);
    // The picture sets the height of the bar, so it has to be loaded before this line.
    setFixedHeight(m_contentPicture.height());

    initCaptions();
    translateLanguage();
    connectSignals();

    m_buttons[UserButton]->hide();
    m_buttons[PauseButton]->hide();
    m_buttons[PauseButton]->setEnabled(false);
    // translateLanguage() ran before the message centre was known and could only show the default
    // popup caption. These two calls read the real states now that connectSignals() has set
    // m_messageCenter.
    onSlotSynchSoundStatus();
    onSlotOpenLinkStatus();
}

BottomWidget::~BottomWidget()
{
    // The delivery centre must not call a bar that is gone; when the centre went
    // first there is nothing to leave.
    if (m_messageCenter)
        m_messageCenter->unregisterDispatcher(this);
    // If this bar was the one counting, the next attached bar becomes first in the list and takes
    // over.
    AlarmLevelStatistic::instance()->detach(this);
}

void BottomWidget::initCaptions()
{
    // Without a CCommon instance the name stays as it was, empty in a new bar.
    if (CCommon::hasInstance())
        m_userName = CCommon::Instance()->getLoginUserName();
    // Prefixes 0 to 4 follow the Counter order, because showCounts() indexes them by counter; 5
    // belongs to the user button.
    m_prefixes[0] = tr("Total:");
    m_prefixes[1] = tr("Alarm:");
    m_prefixes[2] = tr("Important:");
    m_prefixes[3] = tr("Normal:");
    m_prefixes[4] = tr("Notice:");
    m_prefixes[5] = tr("Current User:");
}

void BottomWidget::showCounts()
{
    // One form for every caption, "Total: 3", whether a count or a language
    // change wrote it last.
    const AlarmLevelStatistic *statistic = AlarmLevelStatistic::instance();
    for (int counter = 0; counter < AlarmLevelStatistic::CounterCount; ++counter) {
        // The counter picks the button through kCounterButtons, so that table must change together
        // with the Counter enum.
        m_buttons[kCounterButtons[counter]]->setText(
            m_prefixes[counter] + QLatin1Char(' ')
            + QString::number(statistic->count(AlarmLevelStatistic::Counter(counter))));
    }
}

// Builds every text again from its parts, since the prefixes were translated when they were stored
// and do not follow a language change by themselves.
void BottomWidget::translateLanguage()
{
    initCaptions();
    showCounts();
    m_buttons[UserButton]->setText(m_prefixes[5] + QLatin1Char(' ') + m_userName);
    m_buttons[SoundButton]->setToolTip(tr("Alarm sound"));
    m_buttons[SoundButton]->setAccessibleName(tr("Alarm sound"));
    m_buttons[PauseButton]->setText(tr("Pause refresh"));
    onSlotOpenLinkStatus();
}

void BottomWidget::connectSignals()
{
    MessageCenter *center = MessageCenter::instance();
    m_messageCenter = center;
    // The bar's signal is chained to the centre's, which comes back to all bars, this one
    // included. A click on one bar therefore updates the sound button on each of them.
    connect(this, &BottomWidget::onClickedShutSound, center, &MessageCenter::synchSoundStatus);
    connect(center, &MessageCenter::synchSoundStatus, this, &BottomWidget::onSlotSynchSoundStatus);
    connect(this, &BottomWidget::onClickedShutPopup, center, &MessageCenter::synchPopupStatus);
    connect(center, &MessageCenter::synchPopupStatus, this, &BottomWidget::onSlotOpenLinkStatus);
    center->registerDispatcher(this);

    AlarmLevelStatistic *statistic = AlarmLevelStatistic::instance();
    // Attaching puts this bar at the end of the list; it counts alarms only once it is the first
    // one there.
    statistic->attach(this);
    connect(statistic, &AlarmLevelStatistic::countsChanged, this, &BottomWidget::showCounts);

    // The user button is left out, as it only shows a name.
    for (int i : {TotalButton, AlarmButton, ImportantButton, NormalButton, NoticeButton, SoundButton, PopupButton,
                  PauseButton})
        connect(m_buttons[i], &QPushButton::clicked, this, &BottomWidget::onSlotClickedButton);
}

void BottomWidget::dispatchAlarmMessage(DEVICENOTICE *notice)
{
    // Every bar hears every alarm; the shared count takes it from one of them.
    if (!notice || !AlarmLevelStatistic::instance()->isCountingBar(this))
        return;
    const int channel = ReplyNumbers::channelNumber(notice->channel);
    // A channel number of zero or less is not counted, as the level source expects channels from 1
    // up.
    if (channel > 0)
        onCountAlarmByLevel(notice->deviceId.toInt(), channel, notice->subType);
}

void BottomWidget::onCountAlarmByLevel(int devid, int chanid, int eventtype)
{
    AlarmLevelStatistic::instance()->countAlarm(devid, chanid, eventtype);
}

// The change goes straight to the shared counts, without the check for the counting bar. An event
// view connected to two bars would therefore have its correction applied twice.
void BottomWidget::onSlotLevelStatisticUpdate(int level, int changed)
{
    AlarmLevelStatistic::instance()->onSlotLevelStatisticUpdate(level, changed);
}

void BottomWidget::showPauseButton(bool bShow)
{
    if (bShow) {
        m_buttons[PopupButton]->hide();
    } else {
        m_buttons[PopupButton]->show();
        m_buttons[PauseButton]->hide();
    }
}

// Changes only the look, grey text for true and the common style for false; whether the button can
// be clicked is not touched.
void BottomWidget::setPauseButtonStatus(bool bEnable)
{
    m_buttons[PauseButton]->setStyleSheet(QLatin1String(bEnable ? kPausedStyle : kCommonStyle));
}

void BottomWidget::onSlotClickedButton()
{
    // sender() is set only while a signal is being delivered. Called directly, the slot finds no
    // matching button and does nothing.
    QObject *source = sender();
    MessageCenter *center = m_messageCenter;
    if (source == m_buttons[SoundButton]) {
        // The state is switched before the signal goes out, because the bars answer that signal by
        // reading the state from the centre. The popup branch keeps the same order.
        if (center)
            center->setSoundStatus(!center->soundStatus());
        emit onClickedShutSound();
    } else if (source == m_buttons[PopupButton]) {
        if (center)
            center->setPopupStatus(!center->popupStatus());
        emit onClickedShutPopup();
    } else if (source == m_buttons[PauseButton]) {
        emit onClickedPauseRefresh();
    } else if (source == m_buttons[TotalButton]) {
        emit onClickedTotal();
    } else if (source == m_buttons[AlarmButton]) {
        emit onClickedAlarm();
    } else if (source == m_buttons[ImportantButton]) {
        emit onClickedImportant();
    } else if (source == m_buttons[NormalButton]) {
        emit onClickedNormal();
    } else if (source == m_buttons[NoticeButton]) {
        emit onClickedNotice();
    }
}

void BottomWidget::onSlotSynchSoundStatus()
{
    // Without a message centre the sound shows as off, while the popup below is taken to be on.
    const bool on = m_messageCenter && m_messageCenter->soundStatus();
    m_buttons[SoundButton]->setStyleSheet(QLatin1String(on ? kSoundOnStyle : kSoundOffStyle));
}

void BottomWidget::onSlotOpenLinkStatus()
{
    const bool on = !m_messageCenter || m_messageCenter->popupStatus();
    // The caption names what a click will do, not the current state: popups that are on read
    // "Close pop".
    m_buttons[PopupButton]->setText(on ? tr("Close pop") : tr("Open pop"));
}

void BottomWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!Theme::instance()->isDefaultSkin())
        return; // the skin behind the translucent bar shows
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_leftPicture);
    // rect().right() is the width minus one, hence the + 1. On a bar 1000 wide, a right picture of
    // 20 starts at 980 and ends flush with the edge.
    painter.drawPixmap(rect().right() - m_rightPicture.width() + 1, 0, m_rightPicture);
    // The middle picture is stretched over what the two end pieces leave free, so the ends keep
    // their shape at any width.
    painter.drawPixmap(QRect(m_leftPicture.width(), 0, width() - m_leftPicture.width() - m_rightPicture.width(),
                             m_contentPicture.height()),
                       m_contentPicture);
}

void BottomWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}
