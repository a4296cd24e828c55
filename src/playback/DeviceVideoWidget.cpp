/*
 * Builds a search panel for recordings from three stacked sections (trees, time span, conditions)
 * and turns its fields into search requests. A search runs either on checked channels or on a
 * selected view; m_searchMode holds which, 0 or 1, and showOrgTree sets it together with the
 * visible tree. The fields are collected into plain structs and judged by SearchPanelChecks, and
 * the panel then emits a signal or shows why it refused. Construction has to build the sections
 * first, because the connections, the texts and the initial reset all use their widgets.
 */
#include "playback/DeviceVideoWidget.h"

#include "playback/ContentTitleWidget.h"
#include "playback/PlaybackLogging.h"
#include "playback/SearchPanelLayout.h"
#include "playback/SearchSpanRows.h"
#include "playback/VideoDownloadWidget.h"
#include "shell/HCalendarWidget.h"
#include "shell/MainWindow.h"
#include "videogrid/ViewWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PushButton.h"
#include "widgets/YMessageBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Record type codes of the "Event Search:" list, in list order.
const int kRecordTypes[] = {0, 8, 3, 7};

} // namespace

DeviceVideoWidget::DeviceVideoWidget(QWidget *parent)
    : QWidget(parent), m_calendar(new HCalendarWidget(this)), m_download(new VideoDownloadWidget(this))
{
    // A child that was hidden explicitly stays hidden when its parent is shown, so the calendar
    // does not appear along with the panel.
    m_calendar->hide();
    m_download->hide();
    // The download window is a window of its own: it goes when the client exits
    // or restarts (a logout, new settings, an imported plan), leaving no partial file.
    if (g_mainWindow) {
        // Direct slots of one signal run in the order they were connected, so endForExit comes
        // before close here and in the logout pair below.
        connect(g_mainWindow, &MainWindow::exitApp, m_download, &VideoDownloadWidget::endForExit);
        connect(g_mainWindow, &MainWindow::exitApp, m_download, &QWidget::close);
        connect(g_mainWindow, &MainWindow::MainWidgetLogout, m_download, &VideoDownloadWidget::endForExit);
        connect(g_mainWindow, &MainWindow::MainWidgetLogout, m_download, &QWidget::close);
    }
    // These calls create the widgets that the connections below use, so they must come first.
    // buildTimes also needs m_calendar, which the initializer list has already made.
    m_sections[0] = buildTrees();
    m_sections[1] = buildTimes();
    m_sections[2] = buildConditions();
    SearchPanelLayout::stackSections(this, m_sections);

    connect(m_orgTitle, &ContentTitleWidget::ExpandContent, this, &DeviceVideoWidget::ExpandOrgTree);
    connect(m_orgTitle, &ContentTitleWidget::CollapseContent, this, &DeviceVideoWidget::CollapseOrgTree);
    connect(m_viewTitle, &ContentTitleWidget::ExpandContent, this, &DeviceVideoWidget::ExpandViewList);
    connect(m_viewTitle, &ContentTitleWidget::CollapseContent, this, &DeviceVideoWidget::CollapseViewList);
    connect(m_advanceTitle, &ContentTitleWidget::ExpandContent, this, &DeviceVideoWidget::ExpandAdvanceCondition);
    connect(m_advanceTitle, &ContentTitleWidget::CollapseContent, this,
            &DeviceVideoWidget::CollapseAdvanceCondition);
    connect(m_orgTree, &GroupPosTree::signalDeviceOffline, this, &DeviceVideoWidget::signalDeviceOffline);
    connect(m_viewTree, &ViewWidget::currentSelectPlanviewId, this, &DeviceVideoWidget::currentSelectPlanviewId);
    connect(m_search, &QPushButton::clicked, this, &DeviceVideoWidget::onClickSearchRecord);
    connect(m_cut, &QPushButton::clicked, this, &DeviceVideoWidget::onClickCutRecord);
    connect(m_down, &QPushButton::clicked, this, &DeviceVideoWidget::onClickDownRecord);
    connect(m_clear, &QPushButton::clicked, this, &DeviceVideoWidget::onClickResetRule);
    connect(m_reset, &QPushButton::clicked, this, &DeviceVideoWidget::onClickResetRule);
    connect(m_span->beginCalendarButton(), &QPushButton::clicked, this, &DeviceVideoWidget::popCalenderStart);
    connect(m_span->endCalendarButton(), &QPushButton::clicked, this, &DeviceVideoWidget::popCalenderStop);
    connect(m_calendar, &HCalendarWidget::clicked, this, &DeviceVideoWidget::selectCurrentCalender);

    // The builders leave labels, buttons and list items without text, and this fills them in. The
    // reset after it gives the panel the same starting state that a later resetCondition brings
    // back.
    retranslate();
    resetCondition();
}

DeviceVideoWidget::~DeviceVideoWidget() = default;

QWidget *DeviceVideoWidget::buildTrees()
{
    m_orgTitle = new ContentTitleWidget;
    m_orgTree = new GroupPosTree;
    m_orgTree->initTree(true, 1);
    // Entries can be dragged out of the tree, but nothing can be dropped on it.
    m_orgTree->setDragDropMode(QAbstractItemView::DragOnly);
    m_viewTitle = new ContentTitleWidget;
    m_viewTree = new ViewWidget;
    m_viewTree->setIndentation(5);
    return SearchPanelLayout::treeSection(m_orgTitle, m_orgTree, m_viewTitle, m_viewTree);
}

QWidget *DeviceVideoWidget::buildTimes()
{
    auto *section = new QWidget;
    auto *grid = new QGridLayout(section);
    grid->setContentsMargins(3, 6, 3, 6);
    m_span = new SearchSpanRows(m_calendar, grid, 0, this);
    return section;
}

QWidget *DeviceVideoWidget::buildConditions()
{
    auto *section = new QWidget;
    m_advanceTitle = new ContentTitleWidget;
    m_advanced = new QWidget;
    m_advanced->setObjectName(QStringLiteral("searchback_bg"));
    // The selector names the object, so the background applies to this container alone and is not
    // passed on to the fields inside it.
    m_advanced->setStyleSheet(QStringLiteral("QWidget#searchback_bg{ background:#f2f6fc; }"));
    m_eventOption = new QRadioButton;
    m_recordTypes = new QComboBox;
    // The code travels as the item's user data, apart from its position: the third item sits at
    // index 2 but carries code 3. The text stays empty until retranslate sets it.
    for (int code : kRecordTypes)
        m_recordTypes->addItem(QString(), code);
    m_atmOption = new QRadioButton;
    m_cardLabel = new QLabel;
    m_card = new QLineEdit;
    m_cashLabel = new QLabel;
    m_cash = new QLineEdit;
    m_intelliOption = new QRadioButton;
    m_intelliLabel = new QLabel;
    m_intelliRules = new QComboBox;
    m_intelliRules->addItems({QString(), QString(), QString()});
    m_clear = new QPushButton;
    m_reset = new QPushButton;
    // A button group is exclusive by default, so checking one option unchecks the other two. The
    // resets rely on this: checking the event option is enough to switch the ATM search off.
    auto *options = new QButtonGroup(this);
    options->addButton(m_eventOption);
    options->addButton(m_atmOption);
    options->addButton(m_intelliOption);
    // Built for the condition record, not offered.
    for (QWidget *hidden : {static_cast<QWidget *>(m_cashLabel), static_cast<QWidget *>(m_cash),
                            static_cast<QWidget *>(m_intelliOption), static_cast<QWidget *>(m_intelliLabel),
                            static_cast<QWidget *>(m_intelliRules)})
        hidden->hide();

    auto *advanced = new QGridLayout(m_advanced);
    advanced->setContentsMargins(6, 6, 6, 6);
    advanced->addWidget(m_eventOption, 0, 0);
    advanced->addWidget(m_recordTypes, 0, 1);
    advanced->addWidget(m_atmOption, 1, 0);
    advanced->addWidget(m_cardLabel, 2, 0);
    advanced->addWidget(m_card, 2, 1);
    // Hidden widgets take no room in a layout, so rows 3 to 5 collapse and the buttons of row 6
    // follow directly under the card field.
    advanced->addWidget(m_cashLabel, 3, 0);
    advanced->addWidget(m_cash, 3, 1);
    advanced->addWidget(m_intelliOption, 4, 0);
    advanced->addWidget(m_intelliLabel, 5, 0);
    advanced->addWidget(m_intelliRules, 5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);
    buttons->addWidget(m_reset);
    advanced->addLayout(buttons, 6, 0, 1, 2);

    m_search = new QPushButton;
    m_search->setCursor(Qt::PointingHandCursor);
    m_cut = new PushButton;
    m_cut->setImageName(QStringLiteral(":/iconButton/jianqie"));
    m_cut->setShowText(true);
    m_down = new PushButton;
    m_down->setImageName(QStringLiteral(":/iconButton/cunchu"));
    m_down->setShowText(true);

    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_advanceTitle);
    layout->addWidget(m_advanced);
    layout->addWidget(m_search);
    auto *tools = new QHBoxLayout;
    tools->addStretch();
    tools->addWidget(m_cut);
    tools->addSpacing(12);
    tools->addWidget(m_down);
    tools->addStretch();
    layout->addLayout(tools);
    layout->addStretch();
    return section;
}

// Sets texts only, so it can run again at any time: the chosen list entries, their codes and the
// typed values stay as they are.
void DeviceVideoWidget::retranslate()
{
    m_orgTitle->setTitle(tr("Org Tree"));
    m_viewTitle->setTitle(tr("View Tree"));
    m_advanceTitle->setTitle(tr("Senior Search"));
    m_span->setLabelTexts(tr("Start Time:"), tr("End Time:"));
    m_eventOption->setText(tr("Event Search:"));
    // The names pair with kRecordTypes by position, so "motion detect" at index 2 labels code 3. A
    // new code needs a name at the same place here, since the loop runs over the item count and
    // indexes this array with it.
    const QString types[] = {tr("all"), tr("alarm video"), tr("motion detect"), tr("out alarm")};
    for (int i = 0; i < m_recordTypes->count(); ++i)
        m_recordTypes->setItemText(i, types[i]);
    m_atmOption->setText(tr("ATM Search:"));
    m_cardLabel->setText(tr("Card"));
    m_cashLabel->setText(tr("Cash"));
    m_intelliOption->setText(tr("Intell Search:"));
    m_intelliLabel->setText(tr("Intell"));
    // Needs one entry for each blank item that buildConditions adds to m_intelliRules, currently
    // three.
    const QString rules[] = {tr("all"), tr("rule1"), tr("rule2")};
    for (int i = 0; i < m_intelliRules->count(); ++i)
        m_intelliRules->setItemText(i, rules[i]);
    m_clear->setText(tr("Clear"));
    m_reset->setText(tr("Reset"));
    m_search->setText(tr("Search"));
    m_cut->setText(tr("Cut"));
    m_down->setText(tr("Down"));
}

void DeviceVideoWidget::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed, which lets the panel change
    // language while it is open.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Takes a snapshot of the fields without judging them; both condition getters pass it to
// buildDeviceCondition, so they cannot differ in what they read.
SearchPanelChecks::DeviceCondition DeviceVideoWidget::conditionInput() const
{
    SearchPanelChecks::DeviceCondition input;
    input.viewMode = m_searchMode == 1;
    // In view mode the channel list stays empty, even if channels are still checked in the hidden
    // organisation tree.
    if (!input.viewMode)
        m_orgTree->getCheckedChannels(input.channels);
    input.begin = beginEdit()->dateTime();
    input.end = endEdit()->dateTime();
    // Reads the stored record type code, not the list index; the two differ for every entry but
    // the first.
    input.recordType = m_recordTypes->currentData(Qt::UserRole).toInt();
    input.atmSearch = m_atmOption->isChecked();
    input.cardText = m_card->text();
    input.cashText = m_cash->text();
    input.intelliSearch = m_intelliOption->isChecked();
    input.intelliRule = m_intelliRules->currentIndex();
    return input;
}

void DeviceVideoWidget::refuse(const SearchPanelChecks::Result &result)
{
    using namespace SearchPanelChecks;
    // The focus value is a set of bits, so several fields can be named at once. The tests run in
    // turn and the last setFocus wins: the begin time takes precedence over the end time, and the
    // end time over the card.
    if (result.focus & FocusCard)
        m_card->setFocus();
    if (result.focus & FocusEnd)
        endEdit()->setFocus();
    if (result.focus & FocusBegin)
        beginEdit()->setFocus();
    YMessageBox::showMessage(nullptr, messageTitle(), message(result.verdict), YMessageBox::Ok);
}

// Returns 0 with the condition in out, or -1 after telling the user why. On -1 out is left
// untouched, so callers must test the result before using it.
int DeviceVideoWidget::getSearchCondition(QVariant &out)
{
    RecordSearchCond cond;
    const SearchPanelChecks::Result result = SearchPanelChecks::buildDeviceCondition(conditionInput(), &cond);
    if (result.verdict != SearchPanelChecks::Verdict::Accept) {
        refuse(result);
        return -1;
    }
    out = QVariant::fromValue(cond);
    return 0;
}

// Gives the same answer as getSearchCondition but shows no message and moves no focus, so it suits
// callers that only want to know whether a condition can be built.
int DeviceVideoWidget::searchConditionQuietly(QVariant &out) const
{
    RecordSearchCond cond;
    if (SearchPanelChecks::buildDeviceCondition(conditionInput(), &cond).verdict
        != SearchPanelChecks::Verdict::Accept)
        return -1;
    out = QVariant::fromValue(cond);
    return 0;
}

void DeviceVideoWidget::onClickSearchRecord()
{
    // Goes out before any check, so the time-line history is reset even when the search is then
    // refused.
    emit signalResetTimelineHistory();
    SearchPanelChecks::DeviceSearch input;
    input.atmSearch = m_atmOption->isChecked();
    input.cardText = m_card->text();
    input.viewMode = m_searchMode == 1;
    input.hasCurrentView = m_viewTree->currentItem() != nullptr;
    // Checked channels do not count in view mode, where the current entry of the view list is what
    // matters.
    input.checkedChannels = input.viewMode ? 0 : m_orgTree->getCheckedChannelCount();
    input.times = m_span->times();
    const SearchPanelChecks::Result result = SearchPanelChecks::checkDeviceSearch(input);
    switch (result.verdict) {
    // The braces give key a scope of its own; without them the later labels would jump past its
    // initialisation, which C++ does not allow.
    case SearchPanelChecks::Verdict::SearchView: {
        QString key;
        m_viewTree->getCurrentViewKey(key);
        if (key.isEmpty()) {
            qCDebug(lcPlayback) << "get view data invalid" << key;
            return;
        }
        // A view search hands over the key alone; the times and conditions of the panel are not
        // part of this signal.
        emit planviewDoubleClicked(key);
        return;
    }
    case SearchPanelChecks::Verdict::Accept: {
        QVariant cond;
        // Acceptance above is only the first stage. The full condition is built and checked here,
        // and if that fails getSearchCondition has already shown its message, so nothing is
        // emitted.
        if (getSearchCondition(cond) == 0)
            emit onSignalSearchRecord(cond);
        return;
    }
    // Every verdict other than the two above is a refusal, with its focus and message taken from
    // the result.
    default:
        refuse(result);
    }
}

void DeviceVideoWidget::onClickCutRecord()
{
    emit onSignalCutRecord();
}

void DeviceVideoWidget::onClickDownRecord()
{
    emit onSignalDownRecord();
    // The button works as a toggle, while the signal above goes out on either click. Qt also
    // counts a covered or minimised window as visible, so in that case the click hides it.
    if (m_download->isVisible()) {
        m_download->hide();
        return;
    }
    m_download->setCurrentTab(0);
    SearchPanelLayout::centreOverMainWindow(m_download, this);
    m_download->show();
}

// Serves both the Clear and the Reset button. It touches only the event option, the record type
// and the card; the trees and the time span keep their values, unlike in resetCondition.
void DeviceVideoWidget::onClickResetRule()
{
    m_eventOption->setChecked(true);
    m_recordTypes->setCurrentIndex(0);
    m_card->clear();
}

void DeviceVideoWidget::newDownloadTask(TaskDownInfo &task)
{
    m_download->newDownloadTask(task);
}

QDateTimeEdit *DeviceVideoWidget::beginEdit() const
{
    return m_span->beginEdit();
}

QDateTimeEdit *DeviceVideoWidget::endEdit() const
{
    return m_span->endEdit();
}

void DeviceVideoWidget::popCalenderStart()
{
    // One calendar serves both time fields, and the flag tells m_span which button asked: true for
    // the begin, false for the end.
    m_span->popCalendar(true);
}

void DeviceVideoWidget::popCalenderStop()
{
    m_span->popCalendar(false);
}

void DeviceVideoWidget::selectCurrentCalender(QDateTime date)
{
    m_span->takePick(date);
}

void DeviceVideoWidget::hideCalendar()
{
    m_calendar->hide();
}

// Keeps exactly one of the two trees open and the search mode in step with it. Setting the titles
// emits nothing, so calling this from a title's own signal cannot loop.
void DeviceVideoWidget::showOrgTree(bool org)
{
    m_orgTree->setVisible(org);
    m_viewTree->setVisible(!org);
    m_orgTitle->setExpanded(org);
    m_viewTitle->setExpanded(!org);
    m_searchMode = org ? 0 : 1;
}

void DeviceVideoWidget::ExpandOrgTree()
{
    showOrgTree(true);
}

void DeviceVideoWidget::CollapseOrgTree()
{
    // Closing one tree opens the other. A click on the open organisation title therefore shows the
    // view list and sets m_searchMode to 1, and the next search goes by view.
    showOrgTree(false);
}

void DeviceVideoWidget::ExpandViewList()
{
    showOrgTree(false);
}

void DeviceVideoWidget::CollapseViewList()
{
    showOrgTree(true);
}

void DeviceVideoWidget::ExpandAdvanceCondition()
{
    m_advanced->show();
    m_advanceTitle->setExpanded(true);
}

void DeviceVideoWidget::CollapseAdvanceCondition()
{
    m_advanced->hide();
    // A click has already set the title, but resetCondition calls this directly and needs the
    // title to follow.
    m_advanceTitle->setExpanded(false);
}

// Resets the whole panel, including the hidden cash and rule fields, so that no old value slips
// into the next condition. It ends in channel mode with the advanced part folded.
void DeviceVideoWidget::resetCondition()
{
    m_orgTree->clearChecks();
    m_viewTree->resetSelection();
    m_span->setTodaysSpan();
    m_card->clear();
    m_cash->clear();
    m_eventOption->setChecked(true);
    m_recordTypes->setCurrentIndex(0);
    m_intelliRules->setCurrentIndex(0);
    showOrgTree(true);
    CollapseAdvanceCondition();
}

void DeviceVideoWidget::mousePressEvent(QMouseEvent *event)
{
    // Only presses that no child widget accepts arrive here, so this closes the calendar on a
    // click on the bare panel.
    m_calendar->hide();
    QWidget::mousePressEvent(event);
}

void DeviceVideoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The sections are fitted again at each new size; the list holds three numbers, as many as
    // m_sections has entries.
    SearchPanelLayout::fitSections(this, m_sections, {3, 1, 4});
}
