#pragma once
// The GUI-thread side of the drawing presenter: the sinks and their one timer.

#include "SimDrawingPresenter.h"
#include "SimPatternPainter.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class SimSink : public QWidget
{
public:
    SimSink(QWidget *target, int window, std::shared_ptr<SimDrawingState> state);

    int window() const { return m_window; }
    void setSpec(const SimPatternSpec &spec) { m_spec = spec; }
    const SimPatternSpec &spec() const { return m_spec; }
    // Repaints when the stream's next frame is due.
    void frameTick(qint64 nowMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintZoom(QPainter &painter);

    int m_window;
    std::shared_ptr<SimDrawingState> m_state;
    SimPatternSpec m_spec;
    QElapsedTimer m_shown;
    qint64 m_nextFrameMs = 0;
    void requestStill(const QString &key, const QSize &size);
    void stillReady(const QString &key, const QImage &still);

    QString m_stillKey;
    QImage m_still;
    // The still being drawn off the GUI thread.
    QString m_pendingKey;
    QSize m_pendingStill;
    SimPatternPainter::TextCache m_texts;
};

class SimSinkPainter : public QObject
{
public:
    SimSinkPainter(std::shared_ptr<SimDrawingState> state, SimDrawingPresenter::CoreReader readCore);
    ~SimSinkPainter() override;

    // Starts the timer; posted from any thread.
    void wake();

private:
    void tick();
    void syncSinks();
    void refreshSnapshots();

    std::shared_ptr<SimDrawingState> m_state;
    SimDrawingPresenter::CoreReader m_readCore;
    QHash<int, QPointer<SimSink>> m_sinks;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
