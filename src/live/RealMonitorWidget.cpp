/*
 * Frames a live page and a bottom bar as one window and gives its owner a single object to talk
 * to. Requests go inward to the live page or its grid, and two of the page's signals are passed on
 * outward, where callers can attach handlers through the connection methods. Of its own state the
 * window keeps the monitor index and whether a title was set explicitly.
 */
#include "live/RealMonitorWidget.h"

#include "core/CCommon.h"
#include "live/MonitorWidget.h"
#include "shell/BottomWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleScreen.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

RealMonitorWidget::RealMonitorWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setPanel(Panel::White);
    setClosesItself(true);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-monitor"));
    setTitleWidth(80);
    titleLabel()->setStyleSheet(QStringLiteral("QLabel{color:white;background:transparent;border:none;}"));
    // The callback reaches the grid through m_livePage, which is made further down, so it must not
    // run before then.
    setVideoUpdates([this](bool enabled) { setWndUpdatesEnabled(enabled); });

    // The live page is made in its final place: moved there once made, all of
    // it would be restyled again.
    m_centre = new QWidget(this);
    m_centre->setObjectName(QStringLiteral("center_widget"));
    m_centre->setStyleSheet(QStringLiteral("#center_widget{background:#dde0e0;}"));
    m_livePage = new MonitorWidget(m_centre);
    // The grid takes the focus when it is made; the window keeps its own first widget.
    if (QWidget *focus = m_livePage->focusWidget())
        focus->clearFocus();
    m_bottomBar = new BottomWidget(this);

    auto *inner = new QVBoxLayout(m_centre);
    inner->setSpacing(0);
    inner->setContentsMargins(5, 5, 5, 5);
    inner->addWidget(m_livePage);
    m_centre->setContentsMargins(0, 0, 0, 0);
    m_centre->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setSpacing(0);
    m_outerLayout->addWidget(m_centre);
    m_outerLayout->addWidget(m_bottomBar, 0, Qt::AlignBottom);
    // Two margin sets: one without margins, and one that keeps TitleStripHeight free at the top.
    setPageLayout(m_outerLayout, QMargins(0, 0, 0, 0), QMargins(0, TitleStripHeight, 0, 0));

    connect(m_livePage, &MonitorWidget::planviewDoubleClicked, this, &RealMonitorWidget::planviewDoubleClicked);
    connect(m_livePage, &MonitorWidget::pollingSignal, this, &RealMonitorWidget::pollingSignal);
    // The null event sets the translated default title at once; changeEvent skips its base call
    // for null.
    changeEvent(nullptr);
}

RealTimeMonitor *RealMonitorWidget::grid() const { return m_livePage->grid(); }

// ---- Signals the main window connects to

QMetaObject::Connection RealMonitorWidget::onCloseWindow(QObject *context, std::function<void()> handler)
{
    // The context bounds the connection: Qt drops it when the context is destroyed, so the handler
    // is not called after that. The returned handle lets the caller disconnect sooner. The next
    // three methods work alike.
    return connect(this, &RealMonitorWidget::closeWindow, context, std::move(handler));
}

QMetaObject::Connection RealMonitorWidget::onReturnToWidget(QObject *context, std::function<void()> handler)
{
    return connect(this, &RealMonitorWidget::returnToWidget, context, std::move(handler));
}

QMetaObject::Connection RealMonitorWidget::onPlanViewDoubleClicked(QObject *context,
                                                                   std::function<void(const QString &)> handler)
{
    return connect(this, &RealMonitorWidget::planviewDoubleClicked, context, std::move(handler));
}

QMetaObject::Connection RealMonitorWidget::onPollingSignal(QObject *context, std::function<void(bool)> handler)
{
    return connect(this, &RealMonitorWidget::pollingSignal, context, std::move(handler));
}

// ---- Requests passed on to the grid

void RealMonitorWidget::setMonitorIndex(int index)
{
    // Kept as well as passed on, because setWindowFollowsTour names this monitor to the bridge by
    // it.
    m_monitor = index;
    m_livePage->setWindowType(index);
}

void RealMonitorWidget::setRealtimeMonitorType(int type) { m_livePage->setRealtimeMonitorType(type); }

void RealMonitorWidget::setTitleText(const QString &title)
{
    // From here on changeEvent leaves the title alone, so a language change does not replace the
    // caller's text.
    m_titleSet = true;
    AreaWindowFrame::setTitleText(title);
}

void RealMonitorWidget::splitScreen(int count)
{
    // Counts outside 1 to 64 are dropped and the grid is not called: 0 and 65 do nothing.
    if (count >= 1 && count <= 64)
        grid()->splitScreen(count);
}

void RealMonitorWidget::setSelectedWnd(int index) { grid()->setSelectedWnd(index); }
int RealMonitorWidget::wndNum() const { return grid()->wndNum(); }
void RealMonitorWidget::setWndUpdatesEnabled(bool enabled) { grid()->setWndUpdatesEnabled(enabled); }

void RealMonitorWidget::closeAllVedioSlot()
{
    grid()->closeAllVideo();
    grid()->setSelectedWnd(1);
}

void RealMonitorWidget::stopDeviceVideo(int deviceId) { grid()->stopDeviceVideo(deviceId); }
void RealMonitorWidget::clearFlashText() { grid()->clearFlashText(); }
void RealMonitorWidget::setClosePending(int pending) { grid()->setClosePending(pending); }
void RealMonitorWidget::setKeepClosed(bool keepClosed) { grid()->setLiveRequestMarks(keepClosed ? 1 : 0); }
void RealMonitorWidget::setForceSplit(bool force) { grid()->setForceSplit(force); }
void RealMonitorWidget::applyImageScal() { grid()->applyImageScal(); }
bool RealMonitorWidget::isPolling() const { return grid()->isPolling(); }
void RealMonitorWidget::setPolling(bool polling) { grid()->setPolling(polling); }
int RealMonitorWidget::pollingPlanViewId() const { return grid()->pollingPlanViewId(); }
void RealMonitorWidget::setPollingPlanViewId(int planviewId) { grid()->setPollingPlanViewId(planviewId); }
int RealMonitorWidget::currentPlanViewId() const { return grid()->currentPlanViewId(); }
void RealMonitorWidget::setPollingState(bool on) { grid()->setPollingState(on); }

// Sets the window's own tour flag, then passes the bridge 0 as the suspended state of the same
// monitor and window, so both sides agree. Window numbers start at 1: with 16 windows, 0 and 17
// are ignored, as is an index whose window is null.
void RealMonitorWidget::setWindowFollowsTour(int index)
{
    if (index < 1 || index > wndNum())
        return;
    SingleScreen *window = grid()->singleScreen(index);
    if (!window)
        return;
    window->setTourEnabled(true);
    CCommon::Instance()->setPlanViewWindowSuspended(m_monitor, index, 0);
}

PlanViewGrid *RealMonitorWidget::planViewGrid() { return grid()->screen(); }

// ---- Title strip and window states

void RealMonitorWidget::setDragoutMode()
{
    AreaWindowFrame::setDragoutMode();
}

void RealMonitorWidget::setEmbeddedMode()
{
    AreaWindowFrame::setEmbeddedMode();
}

void RealMonitorWidget::changeEvent(QEvent *event)
{
    // The base version is needed here: this class's own setTitleText would set m_titleSet, and
    // later language changes would no longer retranslate the default title.
    if ((!event || event->type() == QEvent::LanguageChange) && !m_titleSet)
        AreaWindowFrame::setTitleText(tr("Monitor"));
    if (event)
        AreaWindowFrame::changeEvent(event);
}
