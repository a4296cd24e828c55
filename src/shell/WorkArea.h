#pragma once
// One work area as the main window moves it around: hidden, a page of the
// stacked page, or a frameless window of its own. Each area's subsystem fills
// in how its widget switches layout and what it does on open and close; the
// main window runs the same protocol for all of them.

#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <functional>
#include <type_traits>

struct WorkArea
{
    // Connects a handler to one of the area's own signals. The area's
    // subsystem knows the widget's type and fills it in with a typed
    // connection (see signalHook); the main window only knows QWidget.
    using SignalHook = std::function<QMetaObject::Connection(QObject *context, std::function<void()> handler)>;

    // The signal may be declared by a base of the widget (AreaWindowFrame's closeWindow).
    template <class Widget, class Owner, class... Arguments>
    static SignalHook signalHook(Widget *widget, void (Owner::*signal)(Arguments...))
    {
        static_assert(std::is_base_of<Owner, Widget>::value, "the signal belongs to another class");
        return [widget, signal](QObject *context, std::function<void()> handler) {
            return QObject::connect(widget, signal, context, [handler](Arguments...) { handler(); });
        };
    }

    QWidget *widget = nullptr;

    // The area's own return and close buttons.
    SignalHook returnToWidget;
    SignalHook closeWindow;

    std::function<void()> setDragoutMode;
    std::function<void()> setEmbeddedMode;
    // The area's own dragged-out flag.
    std::function<bool()> isDragoutMode;
    // Drawing of the area's video windows, off while its window moves.
    std::function<void(bool)> setScreenUpdatesEnabled;
    // After the right check, before the dragged-out test: runs even while the
    // area is a window of its own.
    std::function<void()> beforeOpen;
    // After the area became the page in front.
    std::function<void()> afterOpen;
    // Asked before the title bar's close or the area's own Close closes it; false
    // keeps the area open as it is (the operator keeps an edit).
    std::function<bool()> mayClose;
    // What closing the area resets.
    std::function<void()> closeExtras;
    // After its own window's close button closed it.
    std::function<void()> afterClose;
    // What the area still holds for the stores, written before they close.
    std::function<void()> writePending;

    bool exists() const { return widget != nullptr; }
    void connectSignal(const SignalHook &hook, QObject *context, std::function<void()> handler) const
    {
        if (hook)
            hook(context, std::move(handler));
    }
    bool dragout() const { return isDragoutMode && isDragoutMode(); }
    bool closeAllowed() const { return !mayClose || mayClose(); }
    void run(const std::function<void()> &hook) const
    {
        if (hook)
            hook();
    }
    void updatesEnabled(bool enabled) const
    {
        if (setScreenUpdatesEnabled)
            setScreenUpdatesEnabled(enabled);
    }
};
