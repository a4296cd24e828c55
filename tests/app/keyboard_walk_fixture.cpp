/*
 * Walks the client with the keyboard and compares window grabs with and without the focus to tell
 * whether each stop of Tab can be seen. WalkedClient brings the client up on a simulated site,
 * entrances() and openWith() lead to its pages, and tabWalk() goes through the controls of one
 * window. Windows that an action opens are found by comparing a WindowSet taken before it with the
 * windows shown later. That comparison runs from short timers, because a modal dialog keeps the
 * action from returning until something closes it.
 */
#include "keyboard_walk_fixture.h"

#include "app_fixture.h"
#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"

#include "widgets/YMessageBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMenu>
#include <QStackedWidget>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <array>
#include <cmath>

namespace KeyboardWalk {

namespace {

// The linear light of each of the 256 levels of a colour channel, worked
// out once: the walk compares every pixel around every stop.
double channel(int value)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> levels{};
        for (int level = 0; level < 256; ++level) {
            const double c = level / 255.0;
            // Levels 0 to 10 take the straight part (10 / 255 is 0.0392), levels from 11 on the
            // power curve; 0 gives 0 and 255 gives 1.
            levels[size_t(level)] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return levels;
    }();
    return linear[size_t(value)];
}

// The three weights add up to 1, so black gives 0, white gives 1 and a grey gives the linear light
// of its level.
double luminance(QRgb colour)
{
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

QImage grabAround(QWidget *window, const QRect &area)
{
    // In RGB32 a pixel is one QRgb with a fixed alpha, so framePixels() can read the lines as QRgb
    // and compare whole pixels.
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The text a widget shows the operator, for naming it in a failure.
QString shownText(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget); edit && !edit->placeholderText().isEmpty())
        return edit->placeholderText();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return widget->toolTip();
}

// The nearest enclosing widget of the client's own classes: where the widget sits.
QString placeOf(const QWidget *widget)
{
    // Starts at the parent, so a control of the client's own class is placed by what encloses it.
    // Classes whose name begins with Q are passed over as Qt's.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        const QString name = QString::fromLatin1(parent->metaObject()->className());
        if (!name.startsWith(QLatin1Char('Q')))
            return name;
    }
    return QString();
}

// The control after this one in its window's focus chain that Tab may reach;
// the control itself when there is none.
QWidget *nextTabStop(QWidget *control)
{
    // The focus chain is a ring, so the loop ends back at the control when no other widget
    // qualifies.
    for (QWidget *next = control->nextInFocusChain(); next != control; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()
            && next->window() == control->window())
            return next;
    }
    return control;
}

QString windowName(const QWidget *window)
{
    QString name = QString::fromLatin1(window->metaObject()->className());
    if (!window->windowTitle().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(window->windowTitle());
    return name;
}

// Menus, tool tips and popups are left out, so a walk neither tabs through them nor closes them.
bool isOwnWindow(const QWidget *widget, const WindowSet &before)
{
    return widget->isVisible() && !before.contains(widget) && !qobject_cast<const QMenu *>(widget)
           && widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup;
}

} // namespace

WindowSet WindowSet::shown()
{
    // From the platform's windows: every shown window has one, and there are
    // few of them, where QApplication::topLevelWidgets() goes through every
    // widget of the client, several times a poll.
    WindowSet shown;
    const QWindowList handles = QGuiApplication::topLevelWindows();
    for (QWindow *handle : handles) {
        // winId() would make a platform window for one that has none yet.
        if (!handle->handle())
            continue;
        // find() gives null for a platform window that belongs to no widget.
        QWidget *window = QWidget::find(handle->winId());
        if (window && window->isWindow() && window->isVisible())
            shown.insert(window);
    }
    return shown;
}

bool WindowSet::contains(const QWidget *window) const
{
    for (const QPointer<QWidget> &known : m_windows) {
        // A QPointer turns null when its widget is deleted, so a dead entry matches nothing, not
        // even a new widget at the same address.
        if (known && known.data() == window)
            return true;
    }
    return false;
}

QList<QWidget *> WindowSet::windows() const
{
    // The result holds plain pointers: it tells which windows live at the moment of the call.
    QList<QWidget *> alive;
    for (const QPointer<QWidget> &known : m_windows) {
        if (known)
            alive.append(known);
    }
    return alive;
}

double contrastRatio(QRgb first, QRgb second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // The order of the two colours does not matter, and the 0.05 keeps the divisor above zero when
    // one of them is black: (1 + 0.05) / (0 + 0.05) = 21.
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// The images must have 32 bits a pixel, as grabAround() makes them. On white, a pixel that turns
// to grey level 148 has a ratio of 3.03 and counts; level 149 gives just under 3 and does not.
int framePixels(const QImage &focused, const QImage &focusedAgain, const QImage &unfocused)
{
    // The lines of all three images are read with the width and height of the first, so they must
    // be of one size.
    if (focused.size() != unfocused.size() || focused.size() != focusedAgain.size())
        return 0;
    int pixels = 0;
    for (int y = 0; y < focused.height(); ++y) {
        const auto *with = reinterpret_cast<const QRgb *>(focused.constScanLine(y));
        const auto *again = reinterpret_cast<const QRgb *>(focusedAgain.constScanLine(y));
        const auto *without = reinterpret_cast<const QRgb *>(unfocused.constScanLine(y));
        for (int x = 0; x < focused.width(); ++x) {
            // A pixel the focus left alone has a ratio of 1.
            if (with[x] == again[x] && with[x] != without[x] && contrastRatio(with[x], without[x]) >= 3.0)
                ++pixels;
        }
    }
    return pixels;
}

QRect seenRect(const QWidget *widget)
{
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return QRect();
    const QWidget *window = widget->window();
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // The loop begins with the widget itself, which changes nothing, and stops below the window,
    // whose own rectangle is cut last. A widget 30 high at y 90 of a parent 100 high keeps 10
    // rows.
    for (const QWidget *parent = widget; parent != window; parent = parent->parentWidget())
        seen &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return seen & window->rect();
}

QString unseenReason(const QWidget *widget)
{
    if (!widget->isVisible())
        return QStringLiteral("it is not shown");
    if (widget->width() <= 0 || widget->height() <= 0)
        return QStringLiteral("it has no size (%1x%2)").arg(widget->width()).arg(widget->height());
    const QWidget *window = widget->window();
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // Tested before the cut by the parents, so that the message tells a control placed outside the
    // window from one that a parent clips.
    if (!window->rect().intersects(inWindow))
        return QStringLiteral("it lies outside its window");
    const QRect seen = seenRect(widget);
    // A sliver counts as hidden: at least 4 pixels must show both ways, so a strip of 3x30 is
    // refused.
    if (seen.width() < 4 || seen.height() < 4)
        return QStringLiteral("its parents hide it (%1x%2 of %3x%4 shows)")
            .arg(seen.width())
            .arg(seen.height())
            .arg(widget->width())
            .arg(widget->height());
    return QString();
}

// The widget must have the focus on entry. When it cannot get it back, this is reported at once,
// as the walk presses its next Tab from the focused widget.
QString frameProblem(QWidget *focused)
{
    QWidget *window = focused->window();
    const QRect seen = seenRect(focused);
    // Three pixels more on each side take in a frame drawn just outside the control.
    const QRect around = seen.adjusted(-3, -3, 3, 3) & window->rect();
    const QImage with = grabAround(window, around);
    // Grabbed a second time with nothing changed: pixels that differ between the two grabs move by
    // themselves and are not counted as frame.
    const QImage again = grabAround(window, around);
    focused->clearFocus();
    const QImage without = grabAround(window, around);
    focused->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != focused) {
        // A window left without a focus widget may have given up being the active one.
        QApplication::setActiveWindow(window);
        focused->setFocus(Qt::TabFocusReason);
    }
    if (QApplication::focusWidget() != focused)
        return QStringLiteral("the focus does not come back to it");
    const int pixels = framePixels(with, again, without);
    // For a part of 80x20 that shows, 100 pixels are needed; a full outline one pixel wide has
    // 196, so a frame may be partly covered or drawn on some sides only.
    const int needed = seen.width() + seen.height();
    if (pixels < needed)
        return QStringLiteral("no focus frame of 3:1 (%1 pixels of %2 needed)").arg(pixels).arg(needed);
    return QString();
}

QString describe(const QWidget *widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QStringLiteral(" '%1'").arg(widget->objectName());
    // Line breaks are folded and the text cut to 40 characters, so a failure stays short and on
    // one line.
    const QString shown = shownText(widget).simplified().left(40);
    if (!shown.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(shown);
    const QString place = placeOf(widget);
    if (!place.isEmpty())
        text += QStringLiteral(" in %1").arg(place);
    return text;
}

QStringList tabWalk(QWidget *window, const QString &place, int maxStops)
{
    QStringList failures;
    QApplication::setActiveWindow(window);
    QWidget *now = QApplication::focusWidget();
    // When the focus is elsewhere, a first Tab brings it into the window; a focus already inside
    // is where the walk starts.
    if (!now || now->window() != window) {
        QTest::keyClick(window, Qt::Key_Tab);
        now = QApplication::focusWidget();
    }
    QSet<QWidget *> visited;
    // The walk also ends when the focus leaves the window or is lost, and after maxStops stops,
    // should the focus never return to one it visited.
    for (int stop = 1; stop <= maxStops && now && now->window() == window; ++stop) {
        if (visited.contains(now))
            break;
        visited.insert(now);
        QString problem = unseenReason(now);
        if (problem.isEmpty())
            problem = frameProblem(now);
        if (!problem.isEmpty())
            failures << QStringLiteral("%1, stop %2, %3: %4").arg(place).arg(stop).arg(describe(now), problem);
        // Read anew, since frameProblem() took the focus away and may have failed to give it back.
        QWidget *before = QApplication::focusWidget();
        if (!before)
            break;
        QTest::keyClick(before, Qt::Key_Tab);
        now = QApplication::focusWidget();
        // A date edit takes Tab from section to section before it lets go.
        for (int section = 0; now == before && section < 8; ++section) {
            QTest::keyClick(before, Qt::Key_Tab);
            now = QApplication::focusWidget();
        }
        // A text box types Tab, and a control may keep it on purpose: the walk
        // goes on from the next control the focus chain holds.
        if (now == before) {
            now = nextTabStop(before);
            if (now == before)
                break;
            // Set with Tab's reason, so the control gets the focus as it would from the key. If it
            // does not take it, the focus is still on a visited stop and the loop ends there.
            now->setFocus(Qt::TabFocusReason);
            now = QApplication::focusWidget();
        }
    }
    // A walk without a single stop must not pass for one without failures.
    if (visited.isEmpty())
        failures << QStringLiteral("%1: Tab reaches no control").arg(place);
    return failures;
}

QList<QWidget *> tabStopsShown(QWidget *window)
{
    QList<QWidget *> stops;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // findChildren() also goes down into child dialogs; the comparison of windows keeps their
        // controls out.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
            && widget->window() == window)
            stops.append(widget);
    }
    return stops;
}

void settle()
{
    // The number of passes is fixed, so a widget that keeps queueing new events cannot hold the
    // caller here.
    for (int pass = 0; pass < 6; ++pass)
        QCoreApplication::processEvents();
}

QList<ShownWindow> runAnswering(const std::function<void()> &action, const QStringList &answers, bool *stopAt)
{
    const WindowSet before = WindowSet::shown();
    QList<ShownWindow> shown;
    WindowSet read;
    const auto answer = [&] {
        for (QPointer<QWidget> window : WindowSet::shown().windows()) {
            if (!window || before.contains(window) || read.contains(window) || window->windowType() == Qt::ToolTip
                || window->windowType() == Qt::Popup)
                continue;
            // Remembered before it is answered, so a window that still shows after its answer is
            // not listed twice.
            read.insert(window);
            // Title, message, labels and edits are joined with "|", hidden labels included, so a
            // caller should search the result for a text and not compare it whole.
            QStringList texts{window->windowTitle()};
            if (auto *box = qobject_cast<YMessageBox *>(window))
                texts << box->text();
            for (QLabel *label : window->findChildren<QLabel *>())
                texts << label->text();
            for (QLineEdit *edit : window->findChildren<QLineEdit *>())
                texts << edit->text();
            shown.append({QString::fromLatin1(window->metaObject()->className()), texts.join(QLatin1Char('|'))});
            // Set before the window is answered, so the action can already see it when a modal
            // call returns to it.
            if (stopAt)
                *stopAt = true;
            QAbstractButton *chosen = nullptr;
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                // There is no break: with several matching buttons the last one found is clicked,
                // and the order of `answers` plays no part.
                if (button->isVisible() && answers.contains(button->text()))
                    chosen = button;
            }
            if (chosen)
                chosen->click();
            else if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
        }
    };
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, answer);
    poll.start();
    // While a modal window blocks the action, the timer answers it. The call after settle() takes
    // the windows that opened without blocking and that no tick has seen yet.
    action();
    settle();
    answer();
    return shown;
}

QString numbered(const char *stem, int number)
{
    // 7 gives "07" after the stem; a number of three digits is kept whole.
    return QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(number, 2, 10, QLatin1Char('0'));
}

DEVICE storedEncoder(int id)
{
    // The id is a part of the address, which keeps the addresses of the encoders distinct; it must
    // stay within 255.
    return addedDevice(id, numbered("store ", id), QStringLiteral("10.0.%1.1").arg(id));
}

bool setUpSite(const QString &configFile)
{
    // The camera has one channel with face capture, the recorder 32 channels. For each found
    // camera below, the number ends the address and serial in decimal and the hardware address in
    // hexadecimal: camera 30 ends in "1e" there.
    QList<SimulatedDevice> simulated{{kCamera, "SIM-IPC-0020", 1, true}, {kRecorder, "SIM-NVR-0001", 32}};
    // Cameras on the network that the site has not added: the rows of a search.
    for (int number = 1; number <= kFoundCameras; ++number)
        simulated.append({QStringLiteral("192.168.3.%1").arg(number).toLatin1(),
                          QStringLiteral("SIM-IPC-03%1").arg(number, 2, 10, QLatin1Char('0')).toLatin1(), 1, false, 1,
                          QJsonObject{{QStringLiteral("discover"),
                                       QJsonObject{{QStringLiteral("pass"), 1},
                                                   {QStringLiteral("mac"), QStringLiteral("00:11:22:03:00:%1")
                                                                               .arg(number, 2, 16, QLatin1Char('0'))}}}}});
    if (!configureSimulatedSite(5, simulated))
        return false;
    // start() relies on these ids: it waits first for device 1, then for device 2.
    QList<DEVICE> stored{addedDevice(1, QStringLiteral("gate camera"), QString::fromLatin1(kCamera)),
                         addedDevice(2, QStringLiteral("NVR"), QString::fromLatin1(kRecorder))};
    // Ids 3 to 36 make 34 encoders. The simulator is not told of them, so they stay without an
    // answer.
    for (int id = 3; id <= kLastStoredDevice; ++id)
        stored.append(storedEncoder(id));
    // The recorder's channels in a group: the plan wizard's and the event
    // search's trees list the channels of groups.
    GROUP hall;
    hall.groupId = 5;
    hall.name = QStringLiteral("Hall");
    // The channels get the ids 101 to 132 and the names "NVR 1" to "NVR 32".
    QList<CHANNEL> channels = deviceChannels(2, 32, 100, QStringLiteral("NVR %1"), hall.groupId);
    for (CHANNEL &channel : channels)
        channel.chanBindId = channel.channelId;
    return storeSite({stored, {hall}, channels}) && turnOnSmartLayout(configFile);
}

// Defined here and not in the header, where the folder and session classes are only declared: the
// unique_ptr members need the full types to delete them.
WalkedClient::WalkedClient() = default;

WalkedClient::~WalkedClient()
{
    stop();
}

// The folder, its defaults and the stored site must be there before the session, which reads them
// as it starts. After a failure, what was already built stays until stop() or the destructor takes
// it down.
bool WalkedClient::start(const char *instanceName)
{
    // A blinking caret would change pixels between the grabs of frameProblem().
    QApplication::setCursorFlashTime(0);
    m_folder = std::make_unique<TestDataFolder>();
    seedDataFolder();
    if (!setUpSite(m_folder->filePath("config.ini")))
        return false;
    m_session = std::make_unique<ClientSession>();
    m_window = openWithDeviceOnline(*m_session, uniqueInstanceKey(instanceName));
    if (!m_window || m_window->size() != QSize(1220, 768))
        return false;
    // openWithDeviceOnline() waits for device 1 alone. The recorder gets its own wait of up to 40
    // s, for its status and for at least 30 of its 32 channels.
    const auto recorderReady = [] {
        QList<CHANNEL> channels;
        CCommon::Instance()->getChannelsOfDevice(channels, 2);
        return CCommon::Instance()->getDeviceStatus(2) == 1 && channels.size() >= 30;
    };
    if (!QTest::qWaitFor(recorderReady, 40000))
        return false;
    QApplication::setActiveWindow(m_window);
    return true;
}

// The order matters: the session ends first, then the stores that outlive it are released, and the
// folder goes last. A second call finds nothing left to do, so a case may call it before the
// destructor does.
void WalkedClient::stop()
{
    if (m_session)
        tearDownSession(*m_session);
    m_session.reset();
    m_window = nullptr;
    if (m_folder) {
        releaseStores();
        m_folder.reset();
    }
}

void WalkedClient::goHome()
{
    QTest::mouseClick(m_window->titleBar()->navigationButton(TitleWidget::Home), Qt::LeftButton);
}

QWidget *WalkedClient::openWith(QWidget *entrance)
{
    // The home page is shown first, since its tiles can be clicked only there.
    goHome();
    QTest::mouseClick(entrance, Qt::LeftButton);
    QCoreApplication::processEvents();
    // This is whatever page the stack shows after the click; when the entrance opened a window
    // instead, it is still the page from before.
    return m_window->stackedPages()->currentWidget();
}

void WalkedClient::closeOtherWindows()
{
    for (QWidget *window : WindowSet::shown().windows()) {
        if (window != m_window)
            closeWindow(window);
    }
    // The main window is made active again, so that the keys of the next case reach it.
    QApplication::setActiveWindow(m_window);
}

QList<Entrance> entrances(MainWindow *window)
{
    QList<Entrance> found;
    const QList<SkinButtonWidget *> tiles = window->homePage()->findChildren<SkinButtonWidget *>();
    for (SkinButtonWidget *tile : tiles)
        found.append({tile->title(), tile->pictureButton()});
    const QList<SkinToolButton *> tools = window->homePage()->findChildren<SkinToolButton *>();
    for (SkinToolButton *tool : tools)
        found.append({tool->text(), tool->pictureButton()});
    const QList<ToolButton *> bar = window->titleBar()->findChildren<ToolButton *>();
    for (ToolButton *button : bar) {
        // Home is left out because it leads back to the page the walk starts from. A button
        // without text is named by its tool tip.
        if (button->isVisible() && button != window->titleBar()->navigationButton(TitleWidget::Home))
            found.append({button->text().isEmpty() ? button->toolTip() : button->text(), button});
    }
    return found;
}

bool insideItemView(const QWidget *widget)
{
    // Starts at the parent, so the view itself does not count, while its viewport, headers and
    // editors do.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(parent))
            return true;
    }
    return false;
}

void closeWindow(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

// The list of failures is held by reference and must outlive the walker. The timer runs only
// during run().
WindowWalker::WindowWalker(const QString &place, QStringList &failures, bool tabWalk)
    : m_place(place), m_failures(failures), m_tabWalk(tabWalk)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &WindowWalker::takeNewWindows);
}

// The count is never reset, so a walker used for several actions returns the running total.
int WindowWalker::run(const std::function<void()> &action)
{
    m_before = WindowSet::shown();
    m_poll.start();
    action();
    settle();
    // Takes the windows that are still open after the action and that no tick has seen.
    takeNewWindows();
    m_poll.stop();
    return m_walked;
}

void WindowWalker::takeNewWindows()
{
    // Walking a window processes events, in which the timer can fire; the flag keeps a second walk
    // from starting inside the first.
    if (m_busy)
        return;
    // Closing one window may delete another.
    const WindowSet shown = WindowSet::shown();
    for (QPointer<QWidget> window : shown.windows()) {
        if (!window || !isOwnWindow(window, m_before))
            continue;
        m_busy = true;
        // A busy box holds no control: it waits for a device and goes by itself.
        if (m_tabWalk && !window->inherits("BusyWidget"))
            m_failures << tabWalk(window, QStringLiteral("%1 / %2").arg(m_place, windowName(window)));
        else
            settle();
        // Windows that were opened but not tabbed through count as well.
        ++m_walked;
        // The window may have been deleted while it was walked, which sets the QPointer to null.
        if (window)
            closeSilently(window);
        m_busy = false;
    }
}

void WindowWalker::closeSilently(QWidget *window)
{
    QTimer answer;
    answer.setInterval(5);
    // The window being closed is still shown and so belongs to this set: the timer rejects or
    // closes only what appears after it, such as a question whether to save, which would otherwise
    // keep closeWindow() from returning.
    const WindowSet before = WindowSet::shown();
    connect(&answer, &QTimer::timeout, [&] {
        const WindowSet now = WindowSet::shown();
        for (QPointer<QWidget> other : now.windows()) {
            if (other && isOwnWindow(other, before))
                closeWindow(other);
        }
    });
    answer.start();
    closeWindow(window);
}

} // namespace KeyboardWalk
