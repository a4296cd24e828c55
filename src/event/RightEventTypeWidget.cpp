/*
 * Collects the conditions of an event search on two tabs, run events and operation logs, and sends
 * them out through goSearchLog. The time block and the search button exist once and move to the
 * page on show, so a tab switch has to pass through changeTabIndex. On the run tab the current
 * page of the source stack decides where device and channel come from. Channel searches are also
 * saved to the history, and picking a history row fills the form again. One popup calendar serves
 * both time editors, with m_calendarOwner remembering which button opened it.
 */
#include "event/RightEventTypeWidget.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "event/DeviceChanTree.h"
#include "event/EventMessages.h"
#include "event/ShownTreeItem.h"
#include "event/HistoryWidget.h"
#include "shell/HCalendarWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/SearchButton.h"
#include "widgets/SingleTabStopDateTimeEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kEditFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Without an AM/PM marker Qt takes hh as the 24-hour clock too, so both formats write three in the
// afternoon as 15:00:00. Saved history times depend on this: they are written with this format and
// parsed with kEditFormat.
const QString kConditionFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// For texts that sit in row tables and are translated only when shown; the context is the one tr()
// uses inside the class.
QString translated(const char *text)
{
    return QCoreApplication::translate("RightEventTypeWidget", text);
}

} // namespace

RightEventTypeWidget::RightEventTypeWidget(QWidget *parent) : QWidget(parent)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setTabsClosable(false);
    m_tabs->setUsesScrollButtons(false);
    // Created without a parent because addTab hands both pages over to the tab widget.
    m_runPage = new QWidget;
    m_operatePage = new QWidget;
    m_tabs->addTab(m_runPage, QString());
    m_tabs->addTab(m_operatePage, QString());

    // Run page: source radios, search box, sources, then the shared blocks.
    auto *radios = new QHBoxLayout;
    radios->setSpacing(5);
    radios->setContentsMargins(2, 0, 2, 0);
    m_channelRadio = new QRadioButton(m_runPage);
    m_deviceRadio = new QRadioButton(m_runPage);
    m_historyRadio = new QRadioButton(m_runPage);
    radios->addWidget(m_channelRadio);
    radios->addWidget(m_deviceRadio);
    radios->addWidget(m_historyRadio);
    m_searchBox = new QLineEdit(m_runPage);
    m_searchBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_filterButton = new SearchButton(m_searchBox);
    // The magnifier filters the list below; a keyboard reaches it with Tab.
    m_filterButton->setFocusPolicy(Qt::TabFocus);
    m_sources = new QStackedWidget(m_runPage);
    m_groupTree = new GroupPosTree(m_sources);
    m_groupTree->initTree(false, 0);
    m_groupTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A channel is chosen with the arrow keys as well as with the mouse.
    m_groupTree->setFocusPolicy(Qt::StrongFocus);
    m_deviceList = new DeviceChanTree(m_sources);
    m_history = new HistoryWidget(m_sources);
    // The order of these three calls must match the Source values: setSource uses the value as the
    // stack index, and the searches cast the index back to a Source.
    m_sources->addWidget(m_groupTree);
    m_sources->addWidget(m_deviceList);
    m_sources->addWidget(m_history);

    // A container of its own, so that labels, editors and calendar buttons change pages in one
    // piece.
    m_timeBlock = new QWidget(m_runPage);
    auto *timeGrid = new QGridLayout(m_timeBlock);
    timeGrid->setContentsMargins(0, 0, 0, 0);
    m_beginLabel = new QLabel(m_timeBlock);
    m_endLabel = new QLabel(m_timeBlock);
    m_beginEdit = new SingleTabStopDateTimeEdit(m_timeBlock);
    m_endEdit = new SingleTabStopDateTimeEdit(m_timeBlock);
    // The calendar button beside each editor picks the date; without the step
    // arrows the whole time fits the narrow panel (the arrow keys still step).
    for (SingleTabStopDateTimeEdit *edit : {m_beginEdit, m_endEdit}) {
        edit->setDisplayFormat(kEditFormat);
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    timeGrid->setHorizontalSpacing(1);
    m_beginCalendar = new LayoutPushButton(m_timeBlock);
    m_endCalendar = new LayoutPushButton(m_timeBlock);
    // No Tab stop of their own: the editor beside each opens it by keyboard.
    m_beginCalendar->setFocusPolicy(Qt::NoFocus);
    m_endCalendar->setFocusPolicy(Qt::NoFocus);
    timeGrid->addWidget(m_beginLabel, 0, 0);
    timeGrid->addWidget(m_beginEdit, 0, 1);
    timeGrid->addWidget(m_beginCalendar, 0, 2);
    timeGrid->addWidget(m_endLabel, 1, 0);
    timeGrid->addWidget(m_endEdit, 1, 1);
    timeGrid->addWidget(m_endCalendar, 1, 2);

    m_typeBlock = new QWidget(m_runPage);
    auto *typeGrid = new QGridLayout(m_typeBlock);
    typeGrid->setContentsMargins(0, 0, 0, 0);
    m_eventTypeLabel = new QLabel(m_typeBlock);
    m_handleLabel = new QLabel(m_typeBlock);
    m_eventTypeBox = new QComboBox(m_typeBlock);
    m_eventTypeBox->setModel(new QStandardItemModel(m_eventTypeBox));
    m_handleBox = new QComboBox(m_typeBlock);
    typeGrid->addWidget(m_eventTypeLabel, 0, 0);
    typeGrid->addWidget(m_eventTypeBox, 0, 1);
    typeGrid->addWidget(m_handleLabel, 1, 0);
    typeGrid->addWidget(m_handleBox, 1, 1);

    m_searchButton = new QPushButton(m_runPage);
    m_searchButton->setCursor(Qt::PointingHandCursor);

    m_runLayout = new QVBoxLayout(m_runPage);
    m_runLayout->setSpacing(10);
    m_runLayout->setContentsMargins(5, 6, 6, 6);
    m_runLayout->addLayout(radios);
    m_runLayout->addWidget(m_searchBox);
    m_runLayout->addWidget(m_sources);
    m_runLayout->addWidget(m_timeBlock);
    m_runLayout->addWidget(m_typeBlock);
    m_runLayout->addWidget(m_searchButton);
    m_runLayout->addStretch();

    // Operate page: the log-type grid (its "Device:" half stays hidden).
    m_logBlock = new QWidget(m_operatePage);
    auto *logGrid = new QGridLayout(m_logBlock);
    logGrid->setContentsMargins(0, 0, 0, 0);
    m_systemRadio = new QRadioButton(m_logBlock);
    // Radio buttons with the same parent exclude each other. With the device half hidden below,
    // this one stays the choice that searchOperateEvents reads.
    m_systemRadio->setChecked(true);
    m_logTypeBox = new QComboBox(m_logBlock);
    m_logDeviceRadio = new QRadioButton(m_logBlock);
    m_logDeviceBox = new QComboBox(m_logBlock);
    logGrid->addWidget(m_systemRadio, 0, 0);
    logGrid->addWidget(m_logTypeBox, 0, 1);
    logGrid->addWidget(m_logDeviceRadio, 1, 0);
    logGrid->addWidget(m_logDeviceBox, 1, 1);
    m_logDeviceRadio->hide();
    m_logDeviceBox->hide();
    m_operateLayout = new QVBoxLayout(m_operatePage);
    m_operateLayout->setSpacing(10);
    m_operateLayout->setContentsMargins(5, 6, 6, 6);
    m_operateLayout->addWidget(m_logBlock);
    m_operateLayout->addStretch();

    m_calendar = new HCalendarWidget(this);
    m_calendar->hide();

    m_tabs->setCurrentIndex(0);
    // The order counts. initTypeLists loads the event rows that translateLanguage puts into the
    // box, and the signals are connected only afterwards, so setting the starting values does not
    // run the slots.
    initTypeLists();
    translateLanguage();
    initConnections();
    orderTabStops(0);
    m_deviceList->initDeviceTree();
}

void RightEventTypeWidget::initTypeLists()
{
    m_channelRadio->setChecked(true);
    m_beginCalendar->setImage(QStringLiteral(":/iconButton/rili-icon"));
    m_endCalendar->setImage(QStringLiteral(":/iconButton/rili-icon"));
    resetTimes();
    // Kept in a member because the box and the history replay must work from the same list: the
    // replay turns a stored type into a row index of it.
    m_eventTypes = EventSearchRules::eventTypeRows(GlobalDataCenter::instance()->isSmartEnabled());
    setStyleSheet(QStringLiteral(
        "QWidget{ color:#4f5a5e; font-family:\"微软雅黑\"; }"
        "QTabBar::tab{ background:#f2f6fc; color:#4f5a5e; width:90px; padding:0px 4px; min-height:30px;"
        " border-bottom:1px solid #c8c9cd; }"
        "QTabBar::tab:selected{ background:#ffffff; color:#333333; border-top:2px solid #32B334; border-bottom:none; }"
        "QTabWidget::tab-bar{ alignment:center; }QTabWidget::pane{ border:none; }"
        "QRadioButton{ font-size:12px; color:#434343; }"
        "QRadioButton::indicator{ width:12px; height:12px; }"
        "QRadioButton::indicator:checked{ image:url(:/common/radio_checked); }"
        "QRadioButton::indicator:unchecked{ image:url(:/common/radio_normal); }"
        "QComboBox{ min-width:70px; min-height:23px; border:1px solid #bbbbbb; border-radius:3px; }"
        "QComboBox::down-arrow{ image:url(:/common/down-arrow); }"
        "QComboBox::down-arrow:hover{ image:url(:/common/down-arrow_hover); }"
        "QDateTimeEdit{ border:1px solid #c8c9cd; border-radius:3px; min-height:23px; padding:0px; font-size:11px; }"
        "QLineEdit{ border:1px solid #c8c9cd; border-radius:3px; min-height:23px; }"));
    m_searchButton->setStyleSheet(QStringLiteral("QPushButton{ border:1px solid #c8c9cd;border-radius:3px;"
                                                 "min-height:23px; }QPushButton::hover{ color:#3d688a; }"));
}

// Refills a box in the current language and keeps the chosen row by its index, so the rows must
// come in the same order each time. Each item carries its value as data, which the searches read
// back.
void RightEventTypeWidget::fillBox(QComboBox *box, const QVector<EventSearchRules::BoxRow> &rows)
{
    const int current = box->currentIndex();
    box->clear();
    for (const EventSearchRules::BoxRow &row : rows) {
        box->addItem(translated(row.text), row.value);
        box->setItemData(box->count() - 1, translated(row.text), Qt::ToolTipRole);
    }
    // A box that was empty reports -1, which becomes row 0; a box that stood on row 3 returns to
    // row 3.
    box->setCurrentIndex(qMax(0, current));
}

// Runs once during construction and again on each language change. The source texts are lookup
// keys: altering one loses its translation until the catalogue is altered with it.
void RightEventTypeWidget::translateLanguage()
{
    m_tabs->setTabText(0, tr("Run event"));
    m_tabs->setTabText(1, tr("Oporate event"));
    m_channelRadio->setText(tr("Channel"));
    m_deviceRadio->setText(tr("Device"));
    m_historyRadio->setText(tr("History"));
    // The word is a placeholder, not text: whatever the operator types is kept whole.
    m_searchBox->setPlaceholderText(tr("Search"));
    m_beginLabel->setText(tr("Begin time:"));
    m_endLabel->setText(tr("End time:"));
    m_eventTypeLabel->setText(tr("Event type:"));
    m_handleLabel->setText(tr("Handle type:"));
    m_systemRadio->setText(tr("System:"));
    m_logDeviceRadio->setText(tr("Device:"));
    m_searchButton->setText(tr("Search"));
    fillBox(m_eventTypeBox, m_eventTypes);
    fillBox(m_handleBox, EventSearchRules::handleStateRows());
    fillBox(m_logTypeBox, EventSearchRules::logTypeRows());
    fillBox(m_logDeviceBox, {{QT_TRANSLATE_NOOP("RightEventTypeWidget", "All"), 0}});
}

void RightEventTypeWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}

void RightEventTypeWidget::initConnections()
{
    connect(m_tabs, &QTabWidget::currentChanged, this, &RightEventTypeWidget::changeTabIndex);
    connect(m_beginCalendar, &QPushButton::clicked, this, &RightEventTypeWidget::onClickedTimeSelect);
    connect(m_endCalendar, &QPushButton::clicked, this, &RightEventTypeWidget::onClickedTimeSelect);
    // The keyboard request goes through the button's click, so onClickedTimeSelect finds the
    // calendar button as sender() just as it does for the mouse.
    connect(m_beginEdit, &SingleTabStopDateTimeEdit::calendarRequested, m_beginCalendar, &QPushButton::click);
    connect(m_endEdit, &SingleTabStopDateTimeEdit::calendarRequested, m_endCalendar, &QPushButton::click);
    connect(m_calendar, &HCalendarWidget::clicked, this, &RightEventTypeWidget::selectCurrentCalender);
    connect(m_searchButton, &QPushButton::clicked, this, &RightEventTypeWidget::onClickedSearch);
    connect(m_filterButton, &SearchButton::searchButtonClicked, this, &RightEventTypeWidget::searchSlot);
    connect(m_searchBox, &QLineEdit::textChanged, this, &RightEventTypeWidget::orgfind_lineeditTextChangedSlot);
    // clicked, unlike toggled, is not emitted by setChecked, so setSource can check a radio
    // without coming back here.
    for (QRadioButton *radio : {m_channelRadio, m_deviceRadio, m_historyRadio})
        connect(radio, &QRadioButton::clicked, this, &RightEventTypeWidget::onSlotClickedButton);
    connect(m_history, &HistoryWidget::currentSelectHistoryId, this, &RightEventTypeWidget::onSlotUpdateHistory);
    // The panel can be used without a CCommon instance; it then gets no notice of deleted devices.
    if (CCommon::hasInstance())
        connect(CCommon::Instance(), &CCommon::signalDeleteDevice, this, &RightEventTypeWidget::onSlotDeleteDevice);
}

int RightEventTypeWidget::currentTabIndex() const
{
    return m_tabs->currentIndex();
}

void RightEventTypeWidget::resetConditions()
{
    m_groupTree->clearChecks();
    m_deviceList->resetSelection();
    // Coming from tab 1, this call already triggers changeTabIndex and the emit below triggers it
    // again, so that slot must give the same result when run twice.
    m_tabs->setCurrentIndex(0);
    // Runs the tab reset even when tab 0 already was current.
    emit m_tabs->currentChanged(0);
}

void RightEventTypeWidget::resetTimes()
{
    // Read once, so that both ends lie on the same day even if midnight passes between the two
    // calls.
    const QDate today = QDate::currentDate();
    m_beginEdit->setDateTime(EventSearchRules::dayBegin(today));
    m_endEdit->setDateTime(EventSearchRules::dayEnd(today));
}

// Moves the time block and the search button to the page of the given tab, the time block directly
// above that page's anchor and the button directly below it. The indexOf tests make a repeated
// call for the same tab change nothing in the layouts.
void RightEventTypeWidget::moveSharedBlocks(int index)
{
    QVBoxLayout *from = index == 0 ? m_operateLayout : m_runLayout;
    QVBoxLayout *to = index == 0 ? m_runLayout : m_operateLayout;
    QWidget *anchor = index == 0 ? m_typeBlock : m_logBlock;
    QWidget *page = index == 0 ? m_runPage : m_operatePage;
    if (from->indexOf(m_timeBlock) >= 0)
        from->removeWidget(m_timeBlock);
    if (from->indexOf(m_searchButton) >= 0)
        from->removeWidget(m_searchButton);
    if (to->indexOf(m_timeBlock) < 0) {
        m_timeBlock->setParent(page);
        to->insertWidget(to->indexOf(anchor), m_timeBlock);
    }
    if (to->indexOf(m_searchButton) < 0) {
        m_searchButton->setParent(page);
        // The anchor is looked up again because the time block has just pushed it down. On the
        // operate page the log block goes from index 0 to 1, so the button is inserted at 2, still
        // ahead of the stretch.
        to->insertWidget(to->indexOf(anchor) + 1, m_searchButton);
    }
    // setParent hides a widget, so both have to be shown again after a move.
    m_timeBlock->show();
    m_searchButton->show();
}

// Needed again after each tab change because the time editors and the search button have different
// neighbours on the two pages.
void RightEventTypeWidget::orderTabStops(int index)
{
    // Top to bottom as the page shows them; the hidden page's widgets are passed over.
    QList<QWidget *> order{m_tabs->tabBar()};
    if (index == 0) {
        order << m_channelRadio << m_deviceRadio << m_historyRadio << m_searchBox << m_filterButton << m_groupTree
              << m_deviceList << m_history;
    }
    // A date is one stop; its calendar opens from the editor with F4 or Alt+Down.
    order << m_beginEdit << m_endEdit;
    if (index == 0)
        order << m_eventTypeBox << m_handleBox;
    else
        order << m_systemRadio << m_logTypeBox << m_logDeviceRadio << m_logDeviceBox;
    order << m_searchButton;
    // setTabOrder puts the second widget right after the first, so the pairs must be linked from
    // front to back.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// Puts the form back to its defaults for the new tab: today's range, first rows in the boxes and,
// on the run tab, the channel source with an empty search text. An index other than 0 or 1 leaves
// the shared blocks where they are.
void RightEventTypeWidget::changeTabIndex(int index)
{
    // Sent first, so directly connected listeners run before the form is reset.
    emit currentChanged(index);
    m_calendar->hide();
    resetTimes();
    if (index == 0) {
        moveSharedBlocks(0);
        m_channelRadio->setChecked(true);
        setSource(ChannelSource);
        m_historyRadio->setChecked(false);
        m_searchBox->clear();
        m_eventTypeBox->setCurrentIndex(0);
        m_handleBox->setCurrentIndex(0);
    } else if (index == 1) {
        moveSharedBlocks(1);
        m_logTypeBox->setCurrentIndex(0);
    }
    orderTabStops(index);
    if (QWidget *page = m_tabs->currentWidget())
        page->show();
}

void RightEventTypeWidget::setSource(Source source)
{
    QRadioButton *radios[3] = {m_channelRadio, m_deviceRadio, m_historyRadio};
    radios[source]->setChecked(true);
    m_sources->setCurrentIndex(source);
}

// Whatever is not the device or history radio, a direct call without a sender included, selects
// the channel source.
void RightEventTypeWidget::onSlotClickedButton()
{
    if (sender() == m_deviceRadio)
        setSource(DeviceSource);
    else if (sender() == m_historyRadio)
        setSource(HistorySource);
    else
        setSource(ChannelSource);
}

void RightEventTypeWidget::onClickedSearch()
{
    const QDateTime begin = m_beginEdit->dateTime();
    const QDateTime end = m_endEdit->dateTime();
    // The range is checked before either search reads the form, so an unusable time sends no
    // signal and adds no history row.
    switch (EventSearchRules::checkRange(begin, end)) {
    case EventSearchRules::TimeRange::Invalid:
        if (!begin.isValid())
            m_beginEdit->setFocus();
        // Comes second, so when both times are invalid the focus ends in the end editor.
        if (!end.isValid())
            m_endEdit->setFocus();
        EventMessages::show(this, tr("Notice Message"), tr("Time is not a valid time!"));
        return;
    case EventSearchRules::TimeRange::EndBeforeBegin:
        m_beginEdit->setFocus();
        EventMessages::show(this, tr("Notice Message"), tr("Begin time must less than end time!"));
        return;
    case EventSearchRules::TimeRange::Valid:
        break;
    }
    if (currentTabIndex() == 0)
        searchRunEvents();
    else if (currentTabIndex() == 1)
        searchOperateEvents();
}

// Builds the condition from the current source and sends it only if that source yields a device.
// An unsuitable channel or device choice is answered with a message, while a history row without a
// positive device id ends the search silently.
void RightEventTypeWidget::searchRunEvents()
{
    SearchEventInfo condition;
    const Source source = Source(m_sources->currentIndex());
    if (source == ChannelSource) {
        PosNodeData node;
        // With no current item to use, getNodeData is skipped and node keeps its initial values;
        // kind -1 is the one refused below.
        if (QTreeWidgetItem *shown = shownCurrentItem(m_groupTree))
            m_groupTree->getNodeData(&node, shown);
        if (node.kind == -1) {
            EventMessages::show(this, tr("Notice Message"), tr("Select channel,please!"));
            return;
        }
        condition.dev = int(node.deviceId);
        condition.chan = node.waynum;
    } else if (source == DeviceSource) {
        DeviceNode node;
        m_deviceList->getSelectedNode(&node);
        if (node.kind != 1) {
            EventMessages::show(this, tr("Notice Message"), tr("Select device,please!"));
            return;
        }
        // Only the device is set; chan keeps its default.
        condition.dev = node.deviceId;
    } else {
        RecordSearchDBInfo row;
        m_history->getSelectedHistory(&row);
        if (row.devid <= 0)
            return;
        condition.dev = int(row.devid);
        condition.chan = row.chanid;
    }
    condition.kind = 0;
    // Times, event type and handle state come from the form for all three sources. A history row
    // supplies device and channel alone, so changes made to the form after picking it count.
    condition.begintime = m_beginEdit->dateTime().toString(kConditionFormat);
    condition.endtime = m_endEdit->dateTime().toString(kConditionFormat);
    // The value fillBox stored with the row, not the row number; with no row selected it would be
    // 0.
    condition.alarmtype = m_eventTypeBox->currentData().toInt();
    condition.dealresult = m_handleBox->currentData().toInt();
    // Searches by device or from the history are not saved, so replaying a row does not add
    // another one.
    if (source == ChannelSource) {
        RecordSearchDBInfo saved;
        saved.devid = condition.dev;
        saved.chanid = condition.chan;
        // The temporary byte array lives until the end of the statement, so its pointer is valid
        // for the length of the call.
        copyFixedText(saved.tmbegin, condition.begintime.toLocal8Bit().constData());
        copyFixedText(saved.tmend, condition.endtime.toLocal8Bit().constData());
        saved.alarmtype = condition.alarmtype;
        saved.dealtype = condition.dealresult;
        SqlNlogDatabase::instance()->addSearchHistory(saved);
        m_history->refreshHistory();
    }
    emit goSearchLog(condition);
}

// Sends kind 1, where the run search sends 0. Only one of logtype and logtype2 is filled,
// depending on the checked radio; the other keeps its default.
void RightEventTypeWidget::searchOperateEvents()
{
    SearchEventInfo condition;
    condition.kind = 1;
    if (m_systemRadio->isChecked())
        condition.logtype = m_logTypeBox->currentData().toInt();
    else if (m_logDeviceRadio->isChecked())
        condition.logtype2 = m_logDeviceBox->currentData().toInt();
    condition.begintime = m_beginEdit->dateTime().toString(kConditionFormat);
    condition.endtime = m_endEdit->dateTime().toString(kConditionFormat);
    emit goSearchLog(condition);
}

// Loads a picked history row back into the form without starting a search. The argument only says
// whether something was picked; the row itself is fetched from the history widget.
void RightEventTypeWidget::onSlotUpdateHistory(int index)
{
    if (index <= 0)
        return;
    RecordSearchDBInfo row;
    m_history->getSelectedHistory(&row);
    const QDateTime begin = QDateTime::fromString(recordText(row.tmbegin), kEditFormat);
    const QDateTime end = QDateTime::fromString(recordText(row.tmend), kEditFormat);
    // A stored time that does not parse leaves its editor as it was, and the other one is still
    // set.
    if (begin.isValid())
        m_beginEdit->setDateTime(begin);
    if (end.isValid())
        m_endEdit->setDateTime(end);
    // Rows are found by their value, so every family the box offers replays.
    m_eventTypeBox->setCurrentIndex(EventSearchRules::rowOfValue(m_eventTypes, row.alarmtype));
    m_handleBox->setCurrentIndex(EventSearchRules::rowOfValue(EventSearchRules::handleStateRows(), row.dealtype));
}

// Removes a deleted device's saved searches; devId is the only field set in the filter.
void RightEventTypeWidget::onSlotDeleteDevice(int devId)
{
    RecordSearchDBInfo filter;
    filter.devid = devId;
    SqlNlogDatabase::instance()->delSearchHistory(filter);
    m_history->scheduleRefresh();
}

// Runs on each change of the text, also when changeTabIndex clears it. It resets the colour only;
// the lists are filtered when the button is used.
void RightEventTypeWidget::orgfind_lineeditTextChangedSlot(const QString &)
{
    QPalette palette = m_searchBox->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_searchBox->setPalette(palette);
}

// Tests each item by itself against the text in column 0, ignoring case: "gate" keeps "Gate 3" and
// hides "Lobby". Qt does not show a child whose parent is hidden, so a match below a hidden item
// stays out of sight. Without topLevelToo the top-level items are passed over and keep their
// state.
void RightEventTypeWidget::filterItems(QTreeWidget *tree, const QString &text, bool topLevelToo)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (!item->parent() && !topLevelToo)
            continue;
        // An empty text makes the first half false and so shows every item visited, which is how a
        // filter is lifted.
        item->setHidden(!text.isEmpty() && !item->text(0).contains(text, Qt::CaseInsensitive));
    }
}

// True applies the filter to the source on show, false lifts it. The channel tree is handled by
// CCommon and stays unchanged without an instance; the other two go through filterItems.
void RightEventTypeWidget::searchSlot(bool flag)
{
    const Source source = Source(m_sources->currentIndex());
    if (flag) {
        const QString text = m_searchBox->text().trimmed();
        // Blanks alone count as no text: the button returns to its search state and the list is
        // not touched.
        if (text.isEmpty()) {
            m_filterButton->setSearchMode(false);
            m_filterButton->setSearchIcon();
            return;
        }
        m_filterButton->setReturnIcon();
        if (source == ChannelSource) {
            if (CCommon::hasInstance())
                CCommon::Instance()->filterTree(m_groupTree, text);
        } else {
            // The cast gives the conditional expression one common type. History rows are tested
            // at the top level too, while the device list keeps its top-level items whatever the
            // text.
            filterItems(source == DeviceSource ? static_cast<QTreeWidget *>(m_deviceList) : m_history, text,
                        source == HistorySource);
        }
        return;
    }
    m_filterButton->setSearchIcon();
    if (source == ChannelSource) {
        if (CCommon::hasInstance())
            CCommon::Instance()->showAllTreeItems(m_groupTree);
    } else {
        // Top-level items are included for either list, so nothing remains hidden.
        filterItems(source == DeviceSource ? static_cast<QTreeWidget *>(m_deviceList) : m_history, QString(), true);
    }
}

void RightEventTypeWidget::onClickedTimeSelect()
{
    // The calendar starts from the time in the editor whose button was pressed; the current time
    // serves only when the sender is neither button.
    QDateTime start = QDateTime::currentDateTime();
    if (sender() == m_beginCalendar)
        start = m_beginEdit->dateTime();
    else if (sender() == m_endCalendar)
        start = m_endEdit->dateTime();
    m_calendar->setDateTime(start);
    // At the pointer for a click, beside the button when the keyboard asked.
    auto *button = qobject_cast<QWidget *>(sender());
    m_calendar->movePopup(!button || button->underMouse() ? QCursor::pos()
                                                          : button->mapToGlobal(button->rect().bottomRight()));
    if (m_calendar->isHidden()) {
        // Noted here because in selectCurrentCalender the sender is the calendar, which cannot
        // tell which editor asked.
        m_calendarOwner = sender();
        m_calendar->show();
    }
}

void RightEventTypeWidget::selectCurrentCalender(QDateTime datetime)
{
    if (m_calendarOwner == m_beginCalendar)
        m_beginEdit->setDateTime(datetime);
    else if (m_calendarOwner == m_endCalendar)
        m_endEdit->setDateTime(datetime);
    // Cleared after use, so a further signal from the calendar changes neither editor until a
    // button has opened it again.
    m_calendarOwner = nullptr;
    m_calendar->hide();
}

void RightEventTypeWidget::onSlotCheckDateTimeValid(const QString &dateTime)
{
    auto *edit = qobject_cast<QDateTimeEdit *>(sender());
    if ((edit == m_beginEdit || edit == m_endEdit) && !QDateTime::fromString(dateTime, kConditionFormat).isValid())
        edit->setDateTime(QDateTime::currentDateTime());
}

void RightEventTypeWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // A press on the bare panel closes the calendar. Presses that a child widget accepts do not
    // arrive here.
    if (m_calendar->isVisible())
        m_calendar->hide();
}

void RightEventTypeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(QStringLiteral("#c8c9cd")));
    // drawRect puts the right and bottom lines at x + width and y + height, so without the -1 they
    // would fall outside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void RightEventTypeWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout holds the tab widget, so its size has to follow the panel by hand.
    m_tabs->setFixedWidth(width());
    m_tabs->setFixedHeight(height());
}
