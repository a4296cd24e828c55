/*
 * Collects a channel, a time span and a media type, and turns them into signals for others to act
 * on. A search is checked in two stages, first the tree item and times, then the full condition,
 * and a refusal at either stage moves the focus and shows a message. The span rows own the time
 * edits and share one pop-up calendar with the panel. Switching between video and picture is
 * announced separately, so the page can follow the choice before a search is made.
 */
#include "playback/LocalVideoWidget.h"

#include "playback/ContentTitleWidget.h"
#include "playback/SearchPanelLayout.h"
#include "playback/SearchSpanRows.h"
#include "playback/VideoKeepToWidget.h"
#include "shell/HCalendarWidget.h"
#include "videogrid/ViewWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PosNodeData.h"
#include "widgets/PushButton.h"
#include "widgets/YMessageBox.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

LocalVideoWidget::LocalVideoWidget(QWidget *parent)
    : QWidget(parent), m_calendar(new HCalendarWidget(this)), m_keep(new VideoKeepToWidget(this))
{
    m_calendar->hide();
    m_keep->hide();
    // The build methods create the controls, so they must run before the connects and retranslate,
    // which use those pointers. The calendar exists already from the initialiser list because
    // buildConditions passes it on to the span rows.
    m_sections[0] = buildTree();
    m_sections[1] = buildConditions();
    m_sections[2] = buildButtons();
    SearchPanelLayout::stackSections(this, m_sections);

    connect(m_search, &QPushButton::clicked, this, &LocalVideoWidget::onClickSearchRecord);
    connect(m_save, &QPushButton::clicked, this, &LocalVideoWidget::onClickSaveRecord);
    connect(m_down, &QPushButton::clicked, this, &LocalVideoWidget::onClickDownRecord);
    connect(m_span->beginCalendarButton(), &QPushButton::clicked, this, &LocalVideoWidget::onClickSelectDate);
    connect(m_span->endCalendarButton(), &QPushButton::clicked, this, &LocalVideoWidget::onClickSelectDate);
    connect(m_calendar, &HCalendarWidget::clicked, this, &LocalVideoWidget::selectCurrentCalender);
    connect(m_video, &QRadioButton::clicked, this, &LocalVideoWidget::onSlotClickedButton);
    connect(m_picture, &QRadioButton::clicked, this, &LocalVideoWidget::onSlotClickedButton);

    retranslate();
    m_span->setTodaysSpan();
    m_video->setChecked(true);
}

LocalVideoWidget::~LocalVideoWidget() = default;

QWidget *LocalVideoWidget::buildTree()
{
    m_orgTitle = new ContentTitleWidget;
    m_orgTree = new GroupPosTree;
    m_orgTree->initTree(false, 0);
    m_viewTitle = new ContentTitleWidget;
    m_viewList = new ViewWidget;
    // The view title and list are built and handed to the section but start hidden.
    m_viewTitle->hide();
    m_viewList->hide();
    return SearchPanelLayout::treeSection(m_orgTitle, m_orgTree, m_viewTitle, m_viewList);
}

QWidget *LocalVideoWidget::buildConditions()
{
    auto *section = new QWidget;
    m_conditionsLayout = new QGridLayout(section);
    m_conditionsLayout->setContentsMargins(3, 12, 3, 6);
    // The span rows start at grid row 0; the options follow in row 2 and the search button in row
    // 3.
    m_span = new SearchSpanRows(m_calendar, m_conditionsLayout, 0, this);
    m_video = new QRadioButton;
    m_picture = new QRadioButton;
    // A button group is exclusive by default, so checking one option unchecks the other.
    auto *options = new QButtonGroup(this);
    options->addButton(m_video);
    options->addButton(m_picture);
    m_search = new QPushButton;
    m_search->setCursor(Qt::PointingHandCursor);

    auto *options1 = new QHBoxLayout;
    options1->addWidget(m_video);
    options1->addWidget(m_picture);
    options1->addStretch();
    m_conditionsLayout->addLayout(options1, 2, 0, 1, 3);
    m_conditionsLayout->addWidget(m_search, 3, 0, 1, 3);
    // The empty row 4 takes the spare height and keeps the controls at the top.
    m_conditionsLayout->setRowStretch(4, 1);
    return section;
}

QWidget *LocalVideoWidget::buildButtons()
{
    auto *section = new QWidget;
    m_save = new PushButton;
    m_save->setImageName(QStringLiteral(":/iconButton/save"));
    m_save->setShowText(true);
    m_down = new PushButton;
    m_down->setImageName(QStringLiteral(":/iconButton/cunchu"));
    m_down->setShowText(true);
    auto *layout = new QVBoxLayout(section);
    layout->addStretch();
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_save);
    row->addSpacing(12);
    row->addWidget(m_down);
    row->addStretch();
    layout->addLayout(row);
    layout->addSpacing(20);
    return section;
}

// Holds the panel's own texts in one place, run once at construction and again at each language
// change.
void LocalVideoWidget::retranslate()
{
    m_orgTitle->setTitle(tr("Org Tree"));
    m_viewTitle->setTitle(tr("View List"));
    m_span->setLabelTexts(tr("Begin Time:"), tr("End Time:"));
    m_video->setText(tr("Video"));
    m_picture->setText(tr("Picture"));
    m_search->setText(tr("Search"));
    m_save->setText(tr("Save"));
    m_down->setText(tr("Down"));
}

void LocalVideoWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

int LocalVideoWidget::getShowModel() const
{
    return m_picture->isChecked() ? kPictureModel : 0;
}

void LocalVideoWidget::refuse(const SearchPanelChecks::Result &result)
{
    using namespace SearchPanelChecks;
    // When both flags are set, the begin edit is focused last and keeps the focus.
    if (result.focus & FocusEnd)
        endEdit()->setFocus();
    if (result.focus & FocusBegin)
        beginEdit()->setFocus();
    YMessageBox::showMessage(nullptr, messageTitle(), message(result.verdict, true), YMessageBox::Ok);
}

// Reads the tree and the controls afresh at each call. After a refusal, out is left as the caller
// passed it.
int LocalVideoWidget::getSearchCondition(QVariant &out)
{
    PosNodeData node;
    m_orgTree->getNodeData(&node, nullptr);
    SearchPanelChecks::LocalCondition input;
    input.deviceId = int(node.deviceId);
    input.channel = node.waynum;
    input.video = m_video->isChecked();
    input.picture = m_picture->isChecked();
    input.begin = beginEdit()->dateTime();
    input.end = endEdit()->dateTime();
    RecordSearchCond cond;
    const SearchPanelChecks::Result result = SearchPanelChecks::buildLocalCondition(input, &cond);
    if (result.verdict != SearchPanelChecks::Verdict::Accept) {
        refuse(result);
        return -1;
    }
    out = QVariant::fromValue(cond);
    return 0;
}

void LocalVideoWidget::onClickSearchRecord()
{
    // The first stage asks whether a channel item, not a group or device, is selected and whether
    // the times pass. Its early return keeps a refused search from showing a second message out of
    // getSearchCondition.
    PosNodeData node;
    m_orgTree->getNodeData(&node, nullptr);
    SearchPanelChecks::LocalSearch input;
    input.channelItem = node.kind == GroupPosTree::ChannelItem;
    input.times = m_span->times();
    const SearchPanelChecks::Result result = SearchPanelChecks::checkLocalSearch(input);
    if (result.verdict != SearchPanelChecks::Verdict::Accept) {
        refuse(result);
        return;
    }
    QVariant cond;
    // getSearchCondition has already told the operator why when it fails, so nothing more is shown
    // here.
    if (getSearchCondition(cond) == 0)
        emit onSignalSearchRecord(cond);
}

void LocalVideoWidget::onClickSaveRecord()
{
    emit onSignalSaveRecord();
}

void LocalVideoWidget::onClickDownRecord()
{
    // Works as a toggle: the window is placed and its list refreshed, then shown if hidden or
    // hidden if shown. isHidden looks at the widget's own state, whereas isVisible also depends on
    // its parents.
    SearchPanelLayout::centreOverMainWindow(m_keep, this);
    m_keep->freshData();
    m_keep->setVisible(m_keep->isHidden());
}

void LocalVideoWidget::onSlotRefreshKeepList()
{
    m_keep->freshData();
}

QDateTimeEdit *LocalVideoWidget::beginEdit() const
{
    return m_span->beginEdit();
}

QDateTimeEdit *LocalVideoWidget::endEdit() const
{
    return m_span->endEdit();
}

void LocalVideoWidget::onClickSelectDate()
{
    // Both calendar buttons land here, and the sender tells them apart: true means the begin time.
    // A direct call has no sender and so counts as begin.
    m_span->popCalendar(sender() != m_span->endCalendarButton());
}

void LocalVideoWidget::selectCurrentCalender(QDateTime date)
{
    m_span->takePick(date);
}

void LocalVideoWidget::hideCalendar()
{
    m_calendar->hide();
}

void LocalVideoWidget::onSlotClickedButton(bool checked)
{
    // Only the option that ended up checked is announced, so one click gives one signal.
    if (!checked)
        return;
    if (sender() == m_video)
        emit signalShowVideoModel();
    else if (sender() == m_picture)
        emit signalShowPhotoModel();
}

void LocalVideoWidget::resetCondition()
{
    m_orgTree->clearChecks();
    m_viewList->resetSelection();
    m_span->setTodaysSpan();
    // setChecked does not emit clicked, so onSlotClickedButton is not run and the switch to video
    // has to be announced by hand below.
    m_video->setChecked(true);
    emit signalShowVideoModel();
}

void LocalVideoWidget::mousePressEvent(QMouseEvent *event)
{
    // A press on the panel's free area closes the calendar; presses that a child widget accepts do
    // not arrive here.
    m_calendar->hide();
    QWidget::mousePressEvent(event);
}

void LocalVideoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The sections are fitted after the base class has handled the event. Their result also sets
    // the space above the conditions: 20 pixels in full screen, 12 otherwise.
    const bool fullScreen = SearchPanelLayout::fitSections(this, m_sections, {3, 2, 3});
    m_conditionsLayout->setContentsMargins(3, fullScreen ? 20 : 12, 3, 6);
}
