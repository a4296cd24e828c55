#pragma once
// What the keyboard walk over the whole client checks at every stop of Tab:
// that the operator sees the focused control and where the keyboard is.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace KeyboardWalk {

// Top-level windows remembered while they live: a window built where a deleted
// one was is not taken for it.
class WindowSet
{
public:
    // Every top-level window shown now.
    static WindowSet shown();
    void insert(QWidget *window) { m_windows.append(window); }
    bool contains(const QWidget *window) const;
    QList<QWidget *> windows() const;

private:
    QList<QPointer<QWidget>> m_windows;
};

// The contrast of two colours as the web's accessibility guidelines define it,
// from 1 (the same luminance) to 21 (black on white).
double contrastRatio(QRgb first, QRgb second);

// How many pixels of `focused` differ from the pixel at the same place of
// `unfocused` by a contrast of at least 3:1, not counting the pixels that
// `focusedAgain` shows otherwise than `focused` (they change by themselves:
// video, a busy spinner).
int framePixels(const QImage &focused, const QImage &focusedAgain, const QImage &unfocused);

// The part of the widget the operator can see, in its window's coordinates:
// its rectangle cut by every parent's and by the window's. Empty when nothing shows.
QRect seenRect(const QWidget *widget);

// Why the operator cannot see the widget (hidden, no size, outside its window,
// cut away by a parent); empty when it shows.
QString unseenReason(const QWidget *widget);

// Why the focus frame of the focused widget does not show: the window is grabbed
// around the widget with the focus, again with it, and without it (the focus is
// given back with Tab's reason). Empty when the frame has enough pixels of 3:1
// (half the outline of the part that shows).
QString frameProblem(QWidget *focused);

// "Class 'objectName' "text"": how a failure names a widget.
QString describe(const QWidget *widget);

// Presses Tab in the window until the focus comes back to a stop it visited,
// checking at every stop that the control shows and draws its focus frame. A
// control that keeps Tab (a text box, a date edit's sections) hands the walk to
// the next stop of the focus chain. The failures read "place, stop N, widget:
// what failed".
QStringList tabWalk(QWidget *window, const QString &place, int maxStops = 160);

// Every widget of the window that Tab may reach now, in no order: the set that
// tells whether a click showed other controls.
QList<QWidget *> tabStopsShown(QWidget *window);

// Lets the work an event left behind run (queued calls, zero-delay timers, and
// what they queue in turn), as the event loop does between two of the
// operator's events.
void settle();

// A window an action showed: its class and the texts it shows, joined.
struct ShownWindow
{
    QString className;
    QString texts;
};

// Runs the action and reads each window it shows (modal or not); a window is
// answered with its button of one of those texts when it has one, else closed.
// `stopAt`, when given, is set once the first window was answered.
QList<ShownWindow> runAnswering(const std::function<void()> &action, const QStringList &answers,
                                bool *stopAt = nullptr);

} // namespace KeyboardWalk
