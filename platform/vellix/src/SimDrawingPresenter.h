#pragma once
// Paints the test picture into the client's windows. The core tells it which
// windows show something (under the core lock, from any thread); on the GUI
// thread one timer finds the widget behind each handle, keeps a mouse-
// transparent sink over it and repaints every sink at its stream's frame rate
// from a snapshot of the core that it refreshes only when the lock is free.

#include "SimPresenter.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>

class SimCore;
class SimSinkPainter;

// What the core side and the GUI side share; guarded by its own mutex, which is
// never held while the core lock is taken.
struct SimDrawingState
{
    std::mutex mutex;
    QHash<int, bool> wanted;          // windows that show something
    QHash<int, qint64> framesPainted; // windows that have a sink
};

class SimDrawingPresenter : public SimPresenter
{
public:
    // readCore runs a function on the core when the lock is free and returns
    // false without waiting otherwise.
    using CoreReader = std::function<bool(const std::function<void(const SimCore &)> &)>;
    explicit SimDrawingPresenter(CoreReader readCore);
    ~SimDrawingPresenter() override;

    void show(int window, const SimPatternSpec &spec) override;
    void hide(int window) override;
    qint64 framesPainted(int window) const override;

    // The presenter paints only when a QApplication runs; call on its thread.
    static bool canPaint();

private:
    std::shared_ptr<SimDrawingState> m_state;
    QPointer<SimSinkPainter> m_painter;
};
