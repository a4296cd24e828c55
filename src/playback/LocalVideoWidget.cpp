#include "playback/LocalVideoWidget.h"

#include "playback/ContentTitleWidget.h"
#include "playback/SearchPanelLayout.h"
#include "playback/VideoKeepToWidget.h"
#include "shell/HCalendarWidget.h"
#include "videogrid/ViewWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PosNodeData.h"
#include "widgets/PushButton.h"
#include "widgets/YMessageBox.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
const QString kEditFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

LocalVideoWidget::LocalVideoWidget(QWidget *parent)
    : QWidget(parent), m_calendar(new HCalendarWidget(this)), m_keep(new VideoKeepToWidget(this))
{
    m_calendar->hide();
    m_keep->hide();
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(0);
    m_splitter->setChildrenCollapsible(false);
    m_sections[0] = buildTree();
    m_sections[1] = buildConditions();
    m_sections[2] = buildButtons();
    for (QWidget *section : m_sections)
        m_splitter->addWidget(section);
    for (int i = 0; i < m_splitter->count(); ++i)
        m_splitter->handle(i)->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter);

    connect(m_search, &QPushButton::clicked, this, &LocalVideoWidget::onClickSearchRecord);
    connect(m_save, &QPushButton::clicked, this, &LocalVideoWidget::onClickSaveRecord);
    connect(m_down, &QPushButton::clicked, this, &LocalVideoWidget::onClickDownRecord);
    connect(m_beginCalendar, &QPushButton::clicked, this, &LocalVideoWidget::onClickSelectDate);
    connect(m_endCalendar, &QPushButton::clicked, this, &LocalVideoWidget::onClickSelectDate);
    connect(m_calendar, &HCalendarWidget::clicked, this, &LocalVideoWidget::selectCurrentCalender);
    connect(m_video, &QRadioButton::clicked, this, &LocalVideoWidget::onSlotClickedButton);
    connect(m_picture, &QRadioButton::clicked, this, &LocalVideoWidget::onSlotClickedButton);

    retranslate();
    setTodaysSpan();
    m_video->setChecked(true);
}

LocalVideoWidget::~LocalVideoWidget() = default;

QWidget *LocalVideoWidget::buildTree()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("treeSection"));
    section->setStyleSheet(QStringLiteral("QWidget#treeSection{ background:#f2f6fc; }"));
    m_orgTitle = new ContentTitleWidget;
    m_orgTree = new GroupPosTree;
    m_orgTree->initTree(false, 0);
    m_viewTitle = new ContentTitleWidget;
    m_viewList = new ViewWidget;
    m_viewTitle->hide();
    m_viewList->hide();
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_orgTitle);
    layout->addWidget(m_orgTree, 1);
    layout->addWidget(m_viewTitle);
    layout->addWidget(m_viewList, 1);
    return section;
}

QWidget *LocalVideoWidget::buildConditions()
{
    auto *section = new QWidget;
    m_beginLabel = new QLabel;
    m_endLabel = new QLabel;
    m_begin = new QDateTimeEdit;
    m_begin->setDisplayFormat(kEditFormat);
    m_end = new QDateTimeEdit;
    m_end->setDisplayFormat(kEditFormat);
    m_beginCalendar = new PushButton;
    m_endCalendar = new PushButton;
    for (PushButton *button : {m_beginCalendar, m_endCalendar}) {
        button->setImageName(QStringLiteral(":/iconButton/rili-icon"));
        button->setCursor(Qt::PointingHandCursor);
    }
    m_video = new QRadioButton;
    m_picture = new QRadioButton;
    auto *options = new QButtonGroup(this);
    options->addButton(m_video);
    options->addButton(m_picture);
    m_search = new QPushButton;
    m_search->setCursor(Qt::PointingHandCursor);

    m_conditionsLayout = new QGridLayout(section);
    m_conditionsLayout->setContentsMargins(3, 12, 3, 6);
    // Label, time and calendar button side by side within the 230-pixel column.
    m_conditionsLayout->setHorizontalSpacing(3);
    m_conditionsLayout->addWidget(m_beginLabel, 0, 0);
    m_conditionsLayout->addWidget(m_begin, 0, 1);
    m_conditionsLayout->addWidget(m_beginCalendar, 0, 2);
    m_conditionsLayout->addWidget(m_endLabel, 1, 0);
    m_conditionsLayout->addWidget(m_end, 1, 1);
    m_conditionsLayout->addWidget(m_endCalendar, 1, 2);
    auto *options1 = new QHBoxLayout;
    options1->addWidget(m_video);
    options1->addWidget(m_picture);
    options1->addStretch();
    m_conditionsLayout->addLayout(options1, 2, 0, 1, 3);
    m_conditionsLayout->addWidget(m_search, 3, 0, 1, 3);
    m_conditionsLayout->setColumnStretch(1, 1);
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

void LocalVideoWidget::retranslate()
{
    m_orgTitle->setTitle(tr("Org Tree"));
    m_viewTitle->setTitle(tr("View List"));
    m_beginLabel->setText(tr("Begin Time:"));
    m_endLabel->setText(tr("End Time:"));
    for (PushButton *button : {m_beginCalendar, m_endCalendar}) {
        button->setToolTip(tr("Calendar"));
        button->setAccessibleName(tr("Calendar"));
    }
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
    if (result.focus & FocusEnd)
        m_end->setFocus();
    if (result.focus & FocusBegin)
        m_begin->setFocus();
    YMessageBox::showMessage(nullptr, messageTitle(), message(result.verdict, true), YMessageBox::Ok);
}

int LocalVideoWidget::getSearchCondition(QVariant &out)
{
    PosNodeData node;
    m_orgTree->getNodeData(&node, nullptr);
    SearchPanelChecks::LocalCondition input;
    input.deviceId = int(node.deviceId);
    input.channel = node.waynum;
    input.video = m_video->isChecked();
    input.picture = m_picture->isChecked();
    input.begin = m_begin->dateTime();
    input.end = m_end->dateTime();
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
    PosNodeData node;
    m_orgTree->getNodeData(&node, nullptr);
    SearchPanelChecks::LocalSearch input;
    input.channelItem = node.kind == GroupPosTree::ChannelItem;
    input.times = {m_begin->text(), m_end->text(), m_begin->dateTime(), m_end->dateTime()};
    const SearchPanelChecks::Result result = SearchPanelChecks::checkLocalSearch(input);
    if (result.verdict != SearchPanelChecks::Verdict::Accept) {
        refuse(result);
        return;
    }
    QVariant cond;
    if (getSearchCondition(cond) == 0)
        emit onSignalSearchRecord(cond);
}

void LocalVideoWidget::onClickSaveRecord()
{
    emit onSignalSaveRecord();
}

void LocalVideoWidget::onClickDownRecord()
{
    SearchPanelLayout::centreOverMainWindow(m_keep, this);
    m_keep->freshData();
    m_keep->setVisible(m_keep->isHidden());
}

void LocalVideoWidget::onSlotRefreshKeepList()
{
    m_keep->freshData();
}

void LocalVideoWidget::onClickSelectDate()
{
    QDateTimeEdit *edit = sender() == m_endCalendar ? m_end : m_begin;
    m_calendarTarget = edit == m_begin ? 1 : 0;
    m_calendar->setDateTime(QDateTime::fromString(edit->text(), kEditFormat));
    m_calendar->movePopup(QCursor::pos());
    if (m_calendar->isHidden())
        m_calendar->show();
}

void LocalVideoWidget::selectCurrentCalender(QDateTime date)
{
    (m_calendarTarget == 1 ? m_begin : m_end)->setDateTime(date);
    m_calendar->hide();
}

void LocalVideoWidget::hideCalendar()
{
    m_calendar->hide();
}

void LocalVideoWidget::onSlotClickedButton(bool checked)
{
    if (!checked)
        return;
    if (sender() == m_video)
        emit signalShowVideoModel();
    else if (sender() == m_picture)
        emit signalShowPhotoModel();
}

void LocalVideoWidget::setTodaysSpan()
{
    const QDate today = QDate::currentDate();
    m_begin->setDateTime(QDateTime(today, QTime(0, 0)));
    m_end->setDateTime(QDateTime(today, QTime(23, 59, 59)));
}

void LocalVideoWidget::resetCondition()
{
    m_orgTree->clearChecks();
    m_viewList->resetSelection();
    setTodaysSpan();
    m_video->setChecked(true);
    emit signalShowVideoModel();
}

void LocalVideoWidget::mousePressEvent(QMouseEvent *event)
{
    m_calendar->hide();
    QWidget::mousePressEvent(event);
}

void LocalVideoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool fullScreen = SearchPanelLayout::insideFullScreenMainWindow();
    const int height = SearchPanelLayout::panelHeight(fullScreen, SearchPanelLayout::desktopHeight());
    if (this->height() != height)
        setFixedHeight(height);
    m_conditionsLayout->setContentsMargins(3, fullScreen ? 20 : 12, 3, 6);
    const QVector<int> heights = SearchPanelLayout::sectionHeights(height, {3, 2, 3});
    for (int i = 0; i < 3; ++i)
        m_sections[i]->setFixedHeight(heights.at(i));
}
