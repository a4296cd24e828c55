#include "SimDrawingPresenter.h"

#include "SimCore.h"
#include "SimSinkPainter.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QThread>

namespace {

// The fastest frame rate a stream can ask for sets the timer's step.
constexpr int kTimerStepMs = 10;

QWidget *widgetBehind(int window)
{
    // Handles travel as int32; native X11 ids and offscreen ids fit in 32 bits.
    return QWidget::find(WId(quint32(window)));
}

} // namespace

// ---- SimDrawingPresenter

SimDrawingPresenter::SimDrawingPresenter(CoreReader readCore)
    : m_state(std::make_shared<SimDrawingState>())
{
    m_painter = new SimSinkPainter(m_state, std::move(readCore));
}

SimDrawingPresenter::~SimDrawingPresenter()
{
    if (!m_painter)
        return;
    if (QThread::currentThread() == m_painter->thread())
        delete m_painter.data();
    else
        m_painter->deleteLater();
}

bool SimDrawingPresenter::canPaint()
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread();
}

void SimDrawingPresenter::show(int window, const SimPatternSpec &spec)
{
    Q_UNUSED(spec) // the painter reads the current picture itself
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->wanted.insert(window, true);
    }
    if (QPointer<SimSinkPainter> painter = m_painter)
        QMetaObject::invokeMethod(painter.data(), [painter] { if (painter) painter->wake(); }, Qt::QueuedConnection);
}

void SimDrawingPresenter::hide(int window)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->wanted.remove(window);
    m_state->framesPainted.remove(window);
}

qint64 SimDrawingPresenter::framesPainted(int window) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->framesPainted.value(window, -1);
}

// ---- SimSink

SimSink::SimSink(QWidget *target, int window, std::shared_ptr<SimDrawingState> state)
    : QWidget(target), m_window(window), m_state(std::move(state))
{
    setObjectName(QStringLiteral("vellixSink"));
    // Presses, hover zones and drops belong to the client's widget below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(target->rect());
    target->installEventFilter(this);
    // Below the client's own children (a selection frame stays visible).
    lower();
    show();
    m_shown.start();
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->framesPainted.insert(m_window, 0);
}

void SimSink::frameTick(qint64 nowMs)
{
    const int rate = qBound(1, m_spec.framesPerSecond, 60);
    if (nowMs < m_nextFrameMs)
        return;
    const qint64 period = 1000 / rate;
    // Late frames are dropped, not made up.
    m_nextFrameMs = nowMs - m_nextFrameMs > period ? nowMs + period : m_nextFrameMs + period;
    update();
}

bool SimSink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SimSink::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_spec.zoomRect.isValid()) {
        paintZoom(painter);
    } else {
        const qreal ratio = devicePixelRatioF();
        const QSize devicePixels = (QSizeF(size()) * ratio).toSize();
        const QString key = SimPatternPainter::stillKey(m_spec, devicePixels);
        if (key != m_stillKey) {
            m_still = SimPatternPainter::stillLayer(m_spec, devicePixels, ratio);
            m_stillKey = key;
        }
        painter.drawPixmap(0, 0, m_still);
        SimPatternPainter::drawMoving(painter, m_spec, size(), SimPatternPainter::movingClock(m_spec, m_shown.elapsed()));
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto it = m_state->framesPainted.find(m_window);
    if (it != m_state->framesPainted.end())
        ++it.value();
}

void SimSink::paintZoom(QPainter &painter)
{
    // The rectangle is in the source surface's pixels: draw the source's frame at
    // the source's size and enlarge the chosen part.
    const QWidget *source = widgetBehind(m_spec.zoomSource);
    const QSize sourceSize = source ? source->size() : m_spec.size;
    const QImage frame = SimPatternPainter::frame(m_spec, sourceSize, m_shown.elapsed());
    const QRect part = m_spec.zoomRect.intersected(frame.rect());
    if (part.isEmpty())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), frame, part);
}

// ---- SimSinkPainter

SimSinkPainter::SimSinkPainter(std::shared_ptr<SimDrawingState> state, SimDrawingPresenter::CoreReader readCore)
    : QObject(QCoreApplication::instance()), m_state(std::move(state)), m_readCore(std::move(readCore))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTimerStepMs);
    connect(&m_timer, &QTimer::timeout, this, &SimSinkPainter::tick);
    m_clock.start();
}

SimSinkPainter::~SimSinkPainter()
{
    m_timer.stop();
    for (const QPointer<SimSink> &sink : qAsConst(m_sinks))
        delete sink.data();
}

void SimSinkPainter::wake()
{
    if (!m_timer.isActive())
        m_timer.start();
    tick();
}

void SimSinkPainter::tick()
{
    syncSinks();
    refreshSnapshots();
    const qint64 now = m_clock.elapsed();
    for (const QPointer<SimSink> &sink : qAsConst(m_sinks)) {
        if (sink)
            sink->frameTick(now);
    }
    bool anyWanted;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        anyWanted = !m_state->wanted.isEmpty();
    }
    if (!anyWanted && m_sinks.isEmpty())
        m_timer.stop();
}

void SimSinkPainter::syncSinks()
{
    QList<int> wanted;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        wanted = m_state->wanted.keys();
    }
    for (auto it = m_sinks.begin(); it != m_sinks.end();) {
        if (!it.value() || !wanted.contains(it.key())) {
            delete it.value().data();
            it = m_sinks.erase(it);
        } else {
            ++it;
        }
    }
    for (int window : qAsConst(wanted)) {
        if (m_sinks.contains(window))
            continue;
        // A handle that is no widget of this program (yet) is looked up again next tick.
        if (QWidget *target = widgetBehind(window))
            m_sinks.insert(window, new SimSink(target, window, m_state));
    }
}

void SimSinkPainter::refreshSnapshots()
{
    if (m_sinks.isEmpty())
        return;
    QHash<int, SimPatternSpec> specs;
    const QList<int> windows = m_sinks.keys();
    const bool read = m_readCore([&](const SimCore &core) {
        for (int window : windows) {
            SimPatternSpec spec;
            if (core.windowPattern(window, &spec))
                specs.insert(window, spec);
        }
    });
    if (!read)
        return; // the worker holds the core: paint the last snapshot
    for (auto it = specs.constBegin(); it != specs.constEnd(); ++it) {
        if (QPointer<SimSink> sink = m_sinks.value(it.key()))
            sink->setSpec(it.value());
    }
}
