/*
 * Queues matched alarms, decides over each batch which plan to show, and plays that plan's linked
 * channels beside its details. pushAlarm fills m_pending and starts m_decideTimer; decidePending
 * hands the batch and the grid's state to m_decision, then updates the labels, calls showPlan, or
 * starts m_retryTimer for a plan that still waits. Playing goes out through signalPvPlay, which
 * the constructor forwards to the grid, so showPlan closes and splits the grid before it emits.
 * Closing the window stops both timers, empties the queue and the links, and closes the decision.
 */
#include "planview/PushVideoWindow.h"

#include "core/GlobalDataCenter.h"
#include "plan/EventPlanManage.h"
#include "planview/PlanViewLogging.h"
#include "planview/PushDetails.h"
#include "videogrid/RealTimeMonitor.h"
#include "widgets/LayoutPushButton.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 670;
constexpr int kRetryMs = 250;

// Adapts the plan engine to the three callables of PlanSource. The lookup takes its key from the
// record itself, so the ID is set after the reset, and a return of 0 counts as found.
PushVideoWindow::PlanSource engineSource()
{
    PushVideoWindow::PlanSource source;
    source.plan = [](int planId, EPDATA &plan) {
        plan.reset();
        plan.ID = planId;
        return EventPlanManage::Instance()->GetPlanById(plan) == 0;
    };
    source.links = [](int planId, QList<linkchannel> &links) {
        return EventPlanManage::Instance()->GetPlanLinks(planId, links);
    };
    source.typeName = [](int alarmType) { return EventPlanManage::Instance()->GetAlarmTypeName(alarmType); };
    return source;
}

} // namespace

PushVideoWindow::PushVideoWindow(QWidget *parent) : QWidget(parent), m_source(engineSource())
{
    initUi();
    m_decideTimer.setSingleShot(true);
    // Zero means the next pass of the event loop: three pushAlarm calls in a row only restart the
    // timer, and one decidePending sees all three alarms.
    m_decideTimer.setInterval(0);
    connect(&m_decideTimer, &QTimer::timeout, this, &PushVideoWindow::decidePending);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(kRetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &PushVideoWindow::decidePending);
    connect(m_closeButton, &QPushButton::clicked, this, &PushVideoWindow::closePushWindow);
    connect(this, &PushVideoWindow::signalPvPlay, m_grid, &RealTimeMonitor::signalPvplay);
}

PushVideoWindow::~PushVideoWindow() = default;

void PushVideoWindow::initUi()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_picture.load(QStringLiteral(":/toolWidget/center"));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        // Centres the window: on a free area of 1920 x 1080 at the origin, center() is (959, 539),
        // which puts the top left corner at (447, 204).
        move(desktop.center() - QPoint(kWidth / 2, kHeight / 2));
    }

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto *strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("pushTitleStrip"));
    strip->setFixedHeight(40);
    strip->setStyleSheet(QStringLiteral("QLabel{background-color:#0782ed}"));
    top->addWidget(strip);
    // The strip covers the top of the painted picture: it names the window
    // itself, with the picture of the event centre the alarms come from.
    auto *titleRow = new QHBoxLayout(strip);
    titleRow->setContentsMargins(8, 4, 8, 4);
    titleRow->setSpacing(8);
    auto *titleIcon = new QLabel(strip);
    titleIcon->setPixmap(QIcon(QStringLiteral(":/toolWidget/center")).pixmap(QSize(32, 32)));
    titleIcon->setStyleSheet(QStringLiteral("QLabel{background:transparent}"));
    titleRow->addWidget(titleIcon);
    m_title = new QLabel(strip);
    m_title->setObjectName(QStringLiteral("pushTitle"));
    m_title->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;color:#ffffff;font-size:14px;font-weight:bold}"));
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    auto *body = new QHBoxLayout;
    body->setSpacing(6);
    body->setContentsMargins(6, 0, 6, 6);
    main->addLayout(top);
    main->addLayout(body);

    m_grid = new RealTimeMonitor(this);
    m_grid->setStyleSheet(QStringLiteral("QWidget{background-color:#585858}"));
    m_grid->setupBare();
    body->addWidget(m_grid, 1);

    m_closeButton = new LayoutPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("pushCloseButton"));
    m_closeButton->setCheckable(false);
    m_closeButton->setImage(QStringLiteral(":/sysButton/close"));
    // In no layout, so placed by hand over the right end of the strip; the fixed window width
    // below keeps this position valid.
    m_closeButton->move(kWidth - m_closeButton->width(), 0);
    m_closeButton->raise();

    m_details = new PushDetails(this);
    m_details->setStyleSheet(QStringLiteral("QWidget{background-color:#ffffff}"));
    m_details->setFixedWidth(300);
    body->addWidget(m_details);
    setFixedSize(kWidth, kHeight);
    translateTexts();
}

void PushVideoWindow::translateTexts()
{
    m_title->setText(tr("Alarm Linkage"));
    setWindowTitle(m_title->text());
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
}

void PushVideoWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QWidget::changeEvent(event);
}

void PushVideoWindow::pushAlarm(int planId, const QString &alarmTime, int alarmType, const QString &channelName)
{
    EPDATA plan;
    // The level comes from the plan, so an alarm whose plan can't be found is dropped here and
    // starts no timer.
    if (!m_source.plan || !m_source.plan(planId, plan)) {
        qCDebug(lcPlanView) << Q_FUNC_INFO << "plan" << planId << "is gone";
        return;
    }
    PushAlarm alarm;
    alarm.planId = planId;
    alarm.level = plan.Level;
    alarm.time = alarmTime;
    alarm.type = alarmType;
    alarm.channel = channelName;
    m_pending.append(alarm);
    m_decideTimer.start();
}

void PushVideoWindow::decidePending()
{
    // Taken and cleared before anything is shown: an alarm pushed while showPlan runs joins the
    // next batch. On a retry the batch may be empty, and decide is then called for the waiting
    // plan alone.
    const QVector<PushAlarm> alarms = m_pending;
    m_pending.clear();
    const PushActions actions = m_decision.decide(alarms, !m_grid->isOpenFinished());
    if (actions.updateLabels)
        m_details->updateAlarm(actions.labels.channel, actions.labels.time);
    if (actions.showPlan)
        showPlan(actions.show);
    // Single shot, so it is armed again after each attempt for as long as a plan waits.
    if (m_decision.waiting().isValid())
        m_retryTimer.start();
}

void PushVideoWindow::showPlan(const PushAlarm &alarm)
{
    m_grid->closeAllVideo();
    ++m_reopens;
    m_links.clear();
    // A negative count leaves before the split and the details; zero goes on, so a plan without
    // links still gets its details shown.
    if (!m_source.links || m_source.links(alarm.planId, m_links) < 0) {
        // The engine holds no links at all: the grid stays closed.
        return;
    }
    m_grid->resetSplitWnd(pushSplitFor(m_links.size()));
    int playProfile = 0;
    GlobalDataCenter::instance()->getPlayProfile(playProfile);
    for (const linkchannel &link : qAsConst(m_links)) {
        // Link is a set of flags: without the live flag a channel is not played, even if its
        // record flag is set.
        if (!(link.Link & PlanLinkLive))
            continue;
        PLAYDATA play;
        play.hwnd = 0;
        play.channelId = link.ChannelId;
        play.stream = playProfile;
        play.waynum = link.Num;
        play.deviceId = QString::number(link.DeviceId);
        play.wndIndex = 0;
        emit signalPvPlay(play, (link.Link & PlanLinkRecord) != 0);
    }
    // pushAlarm stored no name or description, so the plan is read again.
    EPDATA plan;
    if (m_source.plan)
        m_source.plan(alarm.planId, plan);
    const QString typeName = m_source.typeName ? m_source.typeName(alarm.type) : QString();
    m_details->setDetails(plan.name(), alarm.time, QStringList{alarm.channel}, plan.description(), typeName);
}

void PushVideoWindow::closePushWindow()
{
    close();
}

void PushVideoWindow::closeEvent(QCloseEvent *event)
{
    // Nothing decided later may open video in the hidden window.
    m_decideTimer.stop();
    // Both timers lead to decidePending, so stopping one alone would not be enough.
    m_retryTimer.stop();
    m_pending.clear();
    m_grid->closeAllVideo();
    m_decision.close();
    m_links.clear();
    QWidget::closeEvent(event);
}

void PushVideoWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(QColor(208, 208, 208));
    painter.setBrush(QColor(208, 208, 208));
    painter.drawRect(rect());
    painter.drawPixmap(0, 0, m_picture);
}

void PushVideoWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // The grip point inside the window, constant during a drag: pressed at (150, 110) with the
        // window at (100, 100) it is (50, 10), and a move to (200, 130) puts the window at (150,
        // 120).
        m_pressOffset = event->globalPos() - pos();
    }
    QWidget::mousePressEvent(event);
}

void PushVideoWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        move(event->globalPos() - m_pressOffset);
    QWidget::mouseMoveEvent(event);
}

void PushVideoWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}
