#pragma once
// What the keyboard walk over the whole client checks at every stop of Tab:
// that the operator sees the focused control and where the keyboard is.

#include "core/CCommon.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <QObject>
#include <QTimer>

class ClientSession;
class MainWindow;
class QAbstractButton;
class QWidget;
class TestDataFolder;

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

// The site the walks run on: the face camera (device 1) and a recorder of 32
// channels (device 2) online, more encoders stored that do not answer (rows to
// spare for the deletes), cameras on the network the site has not added, the
// smart pages on and the layout the client opens with at 1220 x 768.
const char *const kCamera = "192.168.1.20";
const char *const kRecorder = "192.168.1.10";
const int kLastStoredDevice = 36;
const int kFoundCameras = 30;
bool setUpSite(const QString &configFile);
// "stem" and the number in two digits.
QString numbered(const char *stem, int number);
// One of the encoders stored beside the site that do not answer.
DEVICE storedEncoder(int id);

// The client of the walks, logged in on that site with its devices online,
// in its own data folder.
class WalkedClient
{
public:
    WalkedClient();
    ~WalkedClient();
    // Starts it; false (after a failed check) when it did not come up.
    bool start(const char *instanceName);
    void stop();
    MainWindow *window() const { return m_window; }
    // Back to the home page with the title bar's Home.
    void goHome();
    // The page a home tile or a title-bar button opens, opened with it.
    QWidget *openWith(QWidget *entrance);
    // Closes every window but the main one (a case that failed half-way leaves its window open).
    void closeOtherWindows();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<ClientSession> m_session;
    MainWindow *m_window = nullptr;
};

// A way into a page from the home page: what the operator clicks.
struct Entrance
{
    QString name;
    QPointer<QAbstractButton> button;
};

// The tiles of the home page and the title bar's own buttons, as they are now.
QList<Entrance> entrances(MainWindow *window);

bool insideItemView(const QWidget *widget);

// Rejects a dialog, closes any other window.
void closeWindow(QWidget *window);

// Runs an action (a click) and walks each window that it shows, modal or not,
// then closes it. Windows shown while one closes are closed unwalked.
class WindowWalker : public QObject
{
public:
    // Without `tabWalk` the windows are only opened and closed: what they hold is built and shown.
    WindowWalker(const QString &place, QStringList &failures, bool tabWalk = true);
    // The windows it walked.
    int run(const std::function<void()> &action);

private:
    void takeNewWindows();
    void closeSilently(QWidget *window);

    QString m_place;
    QStringList &m_failures;
    bool m_tabWalk = true;
    WindowSet m_before;
    QTimer m_poll;
    bool m_busy = false;
    int m_walked = 0;
};

} // namespace KeyboardWalk
