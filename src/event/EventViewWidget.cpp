/*
 * Keeps five tabs and five card lists in step through one shared index, and spreads changes of an
 * event over the lists. A new event normally goes to the list of its level and to Total, so it can
 * sit in two lists, and later changes are offered to all five. Signals from the lists come back
 * here and leave again as this widget's own. The slots that read sender() work only when reached
 * through a signal.
 */
#include "event/EventViewWidget.h"

#include "event/EventListWidget.h"
#include "shell/MainWindow.h"
#include "widgets/LayoutPushButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The stored level each list holds, by stack index (0 every level).
const int kListLevels[EventViewWidget::kListCount] = {0, 4, 3, 2, 1};

} // namespace

EventViewWidget::EventViewWidget(QWidget *parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("font-size:12px; font-family:\"微软雅黑\";"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_tabBar = new QWidget(this);
    m_tabBar->setStyleSheet(QStringLiteral("QWidget{ background:#ffffff; }"));
    auto *tabRow = new QHBoxLayout(m_tabBar);
    tabRow->setSpacing(5);
    tabRow->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; outer takes it over in addLayout below.
    m_stack = new QStackedLayout;
    for (int i = 0; i < kListCount; ++i) {
        m_tabs[i] = new LayoutPushButton(m_tabBar);
        m_tabs[i]->setCheckedImage(QStringLiteral(":/event/event-uparrow"));
        m_tabs[i]->setCheckable(true);
        tabRow->addWidget(m_tabs[i]);
        m_lists[i] = new EventListWidget(kListLevels[i], this);
        m_lists[i]->setStyleSheet(QStringLiteral("QWidget{ background:#ffffff; }"));
        m_stack->addWidget(m_lists[i]);
        // The tab's two signals do separate jobs: clicked switches the page, checkedStatus settles
        // which tab is checked.
        connect(m_tabs[i], &LayoutPushButton::clicked, this, &EventViewWidget::onChangeTabPage);
        connect(m_tabs[i], &LayoutPushButton::checkedStatus, this, &EventViewWidget::unCheckedOtrosButton);
        connect(m_lists[i], &EventListWidget::stopCurrentPlayback, this, &EventViewWidget::stopCurrentPlayback);
        connect(m_lists[i], &EventListWidget::currentEventInfoChanged, this,
                &EventViewWidget::onSlotAfterChangedEventInfo);
        connect(m_lists[i], &EventListWidget::signalIgnoreAlarm, this, &EventViewWidget::onSlotIgnoreAlarm);
        connect(m_lists[i], &EventListWidget::signalMoveToTarget, this, &EventViewWidget::onSlotMoveToTarget);
        connect(m_lists[i], &EventListWidget::signalLevelStatistic, this, &EventViewWidget::signalLevelStatistic);
        if (g_mainWindow)
            connect(g_mainWindow, &MainWindow::signalWindowResized, m_lists[i], &EventListWidget::raise);
    }
    tabRow->addStretch();
    outer->addWidget(m_tabBar);
    outer->addLayout(m_stack);
    if (g_mainWindow)
        connect(g_mainWindow, &MainWindow::signalTranslateLanguage, this, &EventViewWidget::translateLanguage);
    m_stack->setCurrentIndex(0);
    m_tabs[0]->setChecked(true);
    translateLanguage();
}

int EventViewWidget::listIndexOfLevel(int level)
{
    for (int i = 1; i < kListCount; ++i) {
        if (kListLevels[i] == level)
            return i;
    }
    return 0;
}

int EventViewWidget::currentIndex() const
{
    return m_stack->currentIndex();
}

void EventViewWidget::appendEventInfo(EventDBInfo &info)
{
    appendEventInfo(info, true, true);
}

void EventViewWidget::appendEventInfo(EventDBInfo &info, bool toLevelList, bool toTotal)
{
    // Index 0 means no level list fits. Skipping it keeps such an event from being added to Total
    // twice; with toTotal false it lands nowhere. Level 3 goes to list 2, then to Total.
    const int index = listIndexOfLevel(info.alarmlevel);
    if (toLevelList && index > 0)
        m_lists[index]->appendEventInfo(info);
    if (toTotal)
        m_lists[0]->appendEventInfo(info);
}

void EventViewWidget::refreshChannelNames()
{
    for (EventListWidget *list : m_lists)
        list->refreshCards();
}

// Expects 0 to 4 and doesn't check it. The page is switched first, so the cards are laid out on
// the list now in front.
void EventViewWidget::openTab(int index)
{
    m_stack->setCurrentIndex(index);
    m_lists[index]->relayoutCards();
}

void EventViewWidget::showLevel(int level)
{
    // The argument is a tab index, not a stored level: 4 opens Notice, whereas an event stored
    // with level 4 sits in list 1. Other numbers open Total.
    const int index = level >= 1 && level <= 4 ? level : 0;
    m_tabs[index]->click();
    // Sent by hand so that this tab alone ends up checked, whatever the click did to its state.
    emit m_tabs[index]->checkedStatus();
}

void EventViewWidget::onChangeTabPage()
{
    for (int i = 0; i < kListCount; ++i) {
        if (sender() == m_tabs[i])
            openTab(i);
    }
}

// Clears every tab and then checks the sender; called outside a signal it would find no sender and
// leave none checked.
void EventViewWidget::unCheckedOtrosButton()
{
    for (LayoutPushButton *tab : m_tabs)
        tab->setChecked(false);
    if (auto *tab = qobject_cast<LayoutPushButton *>(sender()))
        tab->setChecked(true);
}

void EventViewWidget::onSlotAfterChangedEventInfo(EventDBInfo &info)
{
    // Only a result of 0 or below is passed to the lists, the one that sent it included; other
    // results go out through the signal alone.
    if (info.dealresult <= 0) {
        for (EventListWidget *list : m_lists)
            list->onSlotChangeAndMoveEventInfo(info);
    }
    emit currentEventInfoChanged(info);
}

// Emits nothing, unlike onSlotAfterChangedEventInfo, and passes on any result.
void EventViewWidget::onSlotChangedEventInfo(EventDBInfo &info)
{
    for (EventListWidget *list : m_lists)
        list->onSlotChangeAndMoveEventInfo(info);
}

// Mind the names: this calls the lists' onSlotChangedEventInfo, while the slot of that name here
// calls their onSlotChangeAndMoveEventInfo.
void EventViewWidget::onSlotModifyEventInfo(EventDBInfo &info)
{
    for (EventListWidget *list : m_lists)
        list->onSlotChangedEventInfo(info);
}

void EventViewWidget::onSlotIgnoreAlarm(int alarmId)
{
    for (EventListWidget *list : m_lists)
        list->onSlotIgnoreAlarm(alarmId);
}

void EventViewWidget::onSlotMarkAlarm(int alarmId)
{
    for (EventListWidget *list : m_lists)
        list->onSlotMarkAlarm(alarmId);
}

void EventViewWidget::onSlotMoveToTarget(EventDBInfo &info)
{
    if (info.dealresult <= 0) {
        for (EventListWidget *list : m_lists)
            list->onSlotMoveToTarget(info);
    }
    emit currentEventInfoChanged(info);
}

// The order must follow kListLevels, so that Alarm stands over level 4 and Notice over level 1.
void EventViewWidget::translateLanguage()
{
    m_tabs[0]->setButtonText(tr("Total"));
    m_tabs[1]->setButtonText(tr("Alarm"));
    m_tabs[2]->setButtonText(tr("Important"));
    m_tabs[3]->setButtonText(tr("Normal"));
    m_tabs[4]->setButtonText(tr("Notice"));
}

void EventViewWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}
