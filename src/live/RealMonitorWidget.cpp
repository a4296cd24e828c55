#include "live/RealMonitorWidget.h"

#include "core/CCommon.h"
#include "live/MonitorWidget.h"
#include "shell/BottomWidget.h"
#include "shell/PushButton.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleScreen.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

RealMonitorWidget::RealMonitorWidget(QWidget *parent) : DropShadowWidget(parent)
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::FramelessWindowHint);

    m_livePage = new MonitorWidget(this);
    m_bottomBar = new BottomWidget(this);
    m_centre = new QWidget(this);
    m_centre->setObjectName(QStringLiteral("center_widget"));
    m_centre->setStyleSheet(QStringLiteral("#center_widget{background:#dde0e0;}"));
    m_returnButton = new PushButton(this);
    m_maxButton = new PushButton(this);
    m_closeButton = new PushButton(this);
    m_returnButton->setImageName(Theme::instance()->isDefaultSkin() ? QStringLiteral(":/sysButton/returntowidget")
                                                                    : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(Theme::instance()->isDefaultSkin() ? QStringLiteral(":/sysButton/max")
                                                                 : QStringLiteral(":/skin_sysButton/max"));
    m_closeButton->setImageName(QStringLiteral(":/sysButton/close"));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(30, 30);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/toolWidget/yuan-monitor")).scaled(30, 30));
    m_iconLabel->move(5, 5);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFixedSize(80, 35);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;background:transparent;border:none;}"));
    m_titleLabel->move(50, 5);
    for (QWidget *widget : {static_cast<QWidget *>(m_iconLabel), static_cast<QWidget *>(m_titleLabel),
                            static_cast<QWidget *>(m_returnButton), static_cast<QWidget *>(m_maxButton),
                            static_cast<QWidget *>(m_closeButton)})
        widget->hide();

    auto *inner = new QVBoxLayout(m_centre);
    inner->setSpacing(0);
    inner->setContentsMargins(5, 5, 5, 5);
    inner->addWidget(m_livePage);
    m_centre->setContentsMargins(0, 0, 0, 0);
    m_centre->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setSpacing(0);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addWidget(m_centre);
    m_outerLayout->addWidget(m_bottomBar, 0, Qt::AlignBottom);

    connect(m_closeButton, &QPushButton::clicked, this, &RealMonitorWidget::closeClicked);
    connect(m_maxButton, &QPushButton::clicked, this, &RealMonitorWidget::minAndMaxClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &RealMonitorWidget::returnToParentSlot);
    connect(m_livePage, &MonitorWidget::planviewDoubleClicked, this, &RealMonitorWidget::planviewDoubleClicked);
    connect(m_livePage, &MonitorWidget::pollingSignal, this, &RealMonitorWidget::pollingSignal);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &RealMonitorWidget::onSlotChangedSkin);
    changeEvent(nullptr);
}

RealTimeMonitor *RealMonitorWidget::grid() const { return m_livePage->grid(); }

// ---- Signals the main window connects to

QMetaObject::Connection RealMonitorWidget::onCloseWindow(QObject *context, std::function<void()> handler)
{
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
    m_monitor = index;
    m_livePage->setWindowType(index);
}

void RealMonitorWidget::setRealtimeMonitorType(int type) { m_livePage->setRealtimeMonitorType(type); }

void RealMonitorWidget::setTitleText(const QString &title)
{
    m_titleSet = true;
    m_titleLabel->setText(title);
}

void RealMonitorWidget::splitScreen(int count)
{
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
    m_draggedOut = true;
    updateTitleButtons();
    update();
}

void RealMonitorWidget::setEmbeddedMode()
{
    m_draggedOut = false;
    updateTitleButtons();
    update();
}

void RealMonitorWidget::updateTitleButtons()
{
    m_iconLabel->setVisible(m_draggedOut);
    m_titleLabel->setVisible(m_draggedOut);
    if (!m_draggedOut) {
        m_outerLayout->setContentsMargins(0, 0, 0, 0);
        m_returnButton->hide();
        m_maxButton->hide();
        m_closeButton->hide();
        return;
    }
    m_outerLayout->setContentsMargins(0, 40, 0, 0);
    const int right = width();
    const int close = m_closeButton->width();
    const int max = m_maxButton->width();
    const int ret = m_returnButton->width();
    m_returnButton->move(right - ret - max - close, 0);
    m_maxButton->move(right - max - close, 0);
    m_closeButton->move(right - close, 0);
    m_returnButton->show();
    m_maxButton->show();
    m_closeButton->show();
}

void RealMonitorWidget::resetMaxButton()
{
    m_maximized = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
}

void RealMonitorWidget::minAndMaxClicked()
{
    setWndUpdatesEnabled(false);
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_maximized) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        m_maximized = false;
        showNormal();
    } else {
        m_maximized = true;
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
    }
    QTimer::singleShot(300, this, &RealMonitorWidget::realtimeSlot);
}

void RealMonitorWidget::closeClicked()
{
    resetMaxButton();
    m_closeButton->resetState();
    emit closeWindow();
    close();
}

void RealMonitorWidget::returnToParentSlot()
{
    resetMaxButton();
    emit returnToWidget();
}

void RealMonitorWidget::onSlotChangedSkin(bool isDefault)
{
    m_returnButton->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                           : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    update();
}

void RealMonitorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_draggedOut)
        return;
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        painter.setPen(QPen(theme->getColor(), 1, Qt::SolidLine));
        painter.setBrush(theme->getColor());
        painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, 39)));
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void RealMonitorWidget::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    updateTitleButtons();
}

void RealMonitorWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_maximized)
        return;
    m_pressPosition = event->globalPos();
    m_windowPosition = pos();
    m_moving = true;
}

void RealMonitorWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_maximized || !m_moving || !m_draggedOut)
        return;
    move(m_windowPosition + (event->globalPos() - m_pressPosition));
}

void RealMonitorWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_moving = false;
}

void RealMonitorWidget::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::LanguageChange) {
        m_returnButton->setToolTip(tr("Return"));
        m_maxButton->setToolTip(m_maximized ? tr("Normal") : tr("Max"));
        m_closeButton->setToolTip(tr("Close"));
        if (!m_titleSet)
            m_titleLabel->setText(tr("Monitor"));
    }
    if (event)
        DropShadowWidget::changeEvent(event);
}
