/*
 * Lays out one live-view page, with the video grid on the left and a tool area with a video tab
 * and a PTZ tab on the right, and connects the three. The video panel asks the grid to play or
 * select a channel, and the grid reports playing and selection back to it. The PTZ panel receives
 * preset messages from the grid and tells it when to show PTZ. Polling and plan view double clicks
 * are passed on as this widget's own signals.
 */
#include "live/MonitorWidget.h"

#include "live/PtzOperateWidget.h"
#include "live/RealVideoWidget.h"
#include "live/RightToolWidget.h"
#include "videogrid/RealTimeMonitor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A tab takes 70 + 2 * 16 = 102 pixels, so two need 204 of the 210 that the constructor gives the
// tool area.
const char kTabSheet[] =
    "QTabWidget{background-color:#0000ff;margin:10px;padding:10px;border:1px solid #ff0000;}"
    "QTabWidget::tab-bar{alignment:center;}"
    "QTabWidget::pane{min-width:200px;border:none;}"
    // 70 px and the tab's padding (16 px each side): both tabs fit the 210-pixel area.
    "QTabWidget>QTabBar::tab{color:#4f5a5e;min-width:70px;min-height:30px;background-color:#f2f6fc;}"
    "QTabWidget>QTabBar::tab:hover{}"
    "QTabWidget>QTabBar::tab:selected{color:#333333;border-top:2px solid #32B334;background-color:#ffffff;}";

} // namespace

MonitorWidget::MonitorWidget(QWidget *parent) : QWidget(parent)
{
    auto *pageLayout = new QVBoxLayout(this);
    auto *toolLayout = new QHBoxLayout;
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_grid = new RealTimeMonitor(m_splitter);
    m_rightTool = new RightToolWidget(m_splitter);
    m_tabs = new QTabWidget(m_rightTool);
    // Set before the panels are in: set later, it would restyle both panels again.
    m_tabs->setStyleSheet(QLatin1String(kTabSheet));
    m_tabs->tabBar()->setUsesScrollButtons(false);
    m_tabs->tabBar()->setExpanding(true);
    m_videoPanel = new RealVideoWidget(m_tabs);
    m_ptzPanel = new PtzOperateWidget(m_tabs);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    m_tabs->setFont(font);
    // Added without text; retranslate() at the end of the constructor sets it by index, so video
    // must stay tab 0 and PTZ tab 1.
    m_tabs->addTab(m_videoPanel, QString());
    m_tabs->addTab(m_ptzPanel, QString());

    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->addWidget(m_tabs);
    m_rightTool->setLayout(toolLayout);
    m_rightTool->setObjectName(QStringLiteral("rightwidget"));
    m_rightTool->setFixedWidth(210);
    m_rightTool->setContentsMargins(0, 0, 0, 0);
    m_grid->setObjectName(QStringLiteral("leftwidget"));
    m_videoPanel->setObjectName(QStringLiteral("right_video_widget"));
    // The selector matches the object name set just above; if one is renamed without the other,
    // the white background is lost.
    m_videoPanel->setStyleSheet(QStringLiteral("#right_video_widget{background:#ffffff;}"));
    m_ptzPanel->setObjectName(QStringLiteral("right_ptz_widget"));
    m_ptzPanel->setStyleSheet(QStringLiteral("#right_ptz_widget{background:#ffffff;}"));

    // The order decides the sides: the grid becomes the left pane and the tool area the right one.
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(m_rightTool);
    m_splitter->setHandleWidth(5);
    m_splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_splitter->setContentsMargins(0, 0, 0, 0);
    m_splitter->setChildrenCollapsible(false);
    // Disabled handles keep the operator from dragging the split, so the grid gets all the width
    // beyond the tool area's fixed 210 pixels and the handle.
    for (int i = 0; i < m_splitter->count(); ++i)
        m_splitter->handle(i)->setEnabled(false);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_splitter);

    // Playing and selection travel both ways between grid and video panel. The queued links let
    // the sender finish its own work before the other side reacts.
    connect(m_grid, &RealTimeMonitor::isPlayingMsg, m_videoPanel, &RealVideoWidget::isPlayingMsg,
            Qt::QueuedConnection);
    connect(m_grid, &RealTimeMonitor::wasSelected, m_videoPanel, &RealVideoWidget::setSelectIndex,
            Qt::QueuedConnection);
    connect(m_grid, &RealTimeMonitor::pollingSignal, this, &MonitorWidget::pollingSignal);
    connect(m_videoPanel, &RealVideoWidget::play, m_grid, &RealTimeMonitor::play, Qt::QueuedConnection);
    connect(m_videoPanel, &RealVideoWidget::currentSelectPlanviewId, this,
            &MonitorWidget::setCurrentSelectPlanviewIdSlot, Qt::QueuedConnection);
    connect(m_grid, &RealTimeMonitor::presetPointMsg, m_ptzPanel, &PtzOperateWidget::presetPointMsg,
            Qt::QueuedConnection);
    // Not queued, so within one thread the grid has switched its PTZ display by the time the
    // panel's emit returns.
    connect(m_ptzPanel, &PtzOperateWidget::showPTZ, m_grid, &RealTimeMonitor::showPTZ);
    connect(m_videoPanel, &RealVideoWidget::selectChannel, m_grid, &RealTimeMonitor::selectChannel);
    connect(m_videoPanel, &RealVideoWidget::rightKeyPlay, m_grid, &RealTimeMonitor::rightKeyPlay,
            Qt::QueuedConnection);
    connect(m_videoPanel, &RealVideoWidget::planviewDoubleClicked, this, &MonitorWidget::planviewDoubleClicked);

    m_grid->setStyleSheet(QStringLiteral("QWidget{ background-color:#585858; }"));
    retranslate();
}

void MonitorWidget::setWindowType(int monitor) { m_grid->setWindowType(monitor); }

// Grid, video panel and PTZ panel must agree on the type, so it is passed to the three together.
void MonitorWidget::setRealtimeMonitorType(int type)
{
    m_grid->setRealtimeMonitorType(type);
    m_videoPanel->setTreeType(type);
    m_ptzPanel->setRealtimeMonitorType(type);
}

void MonitorWidget::setCurrentSelectPlanviewIdSlot(int id) { m_grid->setCurrentSelectedPlanview(id); }

void MonitorWidget::retranslate()
{
    m_tabs->setTabText(0, tr("Video"));
    m_tabs->setTabText(1, tr("PTZ"));
}

void MonitorWidget::changeEvent(QEvent *event)
{
    // Texts set through tr() do not follow a language switch by themselves, so the tab titles are
    // set again here.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
