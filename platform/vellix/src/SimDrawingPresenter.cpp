#include "SimDrawingPresenter.h"

#include "SimCore.h"
#include "SimSinkPainter.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QThreadPool>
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
        // A picture made for a larger window serves a smaller one. Only the first
        // picture is drawn here; a changed one (the head moved, another stream,
        // a window that grew) is drawn off the GUI thread like a decoder's
        // output while the window shows the last one.
        const QString key = SimPatternPainter::stillKey(m_spec);
        const QSize needed = SimPatternPainter::stillSize(m_spec, size());
        if (m_still.isNull()) {
            m_still = SimPatternPainter::stillLayer(m_spec, needed);
            m_stillKey = key;
        } else if (key != m_stillKey || m_still.width() < needed.width() || m_still.height() < needed.height()) {
            requestStill(key, needed);
        }
        SimPatternPainter::drawFrame(painter, m_spec, size(), m_still,
                                     SimPatternPainter::movingClock(m_spec, m_shown.elapsed()), &m_texts);
    }
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto it = m_state->framesPainted.find(m_window);
    if (it != m_state->framesPainted.end())
        ++it.value();
}

void SimSink::requestStill(const QString &key, const QSize &size)
{
    if (key == m_pendingKey && m_pendingStill.width() >= size.width() && m_pendingStill.height() >= size.height())
        return;
    m_pendingKey = key;
    m_pendingStill = size;
    QPointer<SimSink> sink(this);
    const SimPatternSpec spec = m_spec;
    QThreadPool::globalInstance()->start([sink, spec, key, size] {
        const QImage still = SimPatternPainter::stillLayer(spec, size);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [sink, key, still] {
            if (sink)
                sink->stillReady(key, still);
        }, Qt::QueuedConnection);
    });
}

void SimSink::stillReady(const QString &key, const QImage &still)
{
    // Only the latest request counts; an older one for the same picture may
    // still bring a larger copy.
    const bool latest = key == m_pendingKey && still.size() == m_pendingStill;
    const bool larger = key == m_stillKey && still.width() > m_still.width();
    if (latest) {
        m_pendingKey.clear();
        m_pendingStill = QSize();
    }
    if (!latest && !larger)
        return;
    m_still = still;
    m_stillKey = key;
    update();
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
