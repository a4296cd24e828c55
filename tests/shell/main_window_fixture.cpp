/*
 * Stands in for what surrounds the main window in tests: message boxes are answered from a timer,
 * and areas and tour calls are replaced by recorders. The fakes hand out structs of callbacks that
 * capture the fake itself, so it has to live as long as those callbacks are used. Calls made
 * through them change flags or append to string lists, which a test reads afterwards to check what
 * was asked and in what order.
 */
#include "main_window_fixture.h"

#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

// A modal box holds its caller in a nested event loop, where timers still fire, so the poll can
// answer from inside the blocked call. The answer is looked up at each box, so setAnswer() also
// works between boxes.
BoxAnswerer::BoxAnswerer(int answer) : m_answer(answer)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        titles.append(labels.isEmpty() ? QString() : labels.first()->text());
        texts.append(box->text());
        if (beforeAnswer)
            beforeAnswer();
        // Buttons are found by their exact text; an answer other than Yes or No looks for Ok.
        const QString wanted = m_answer == YMessageBox::Yes  ? QStringLiteral("Yes")
                               : m_answer == YMessageBox::No ? QStringLiteral("No")
                                                             : QStringLiteral("Ok");
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->text() == wanted) {
                button->click();
                return;
            }
        }
        // Without a button of that text the box is closed, since an open one would keep its caller
        // waiting and be recorded again at the next tick.
        box->close();
    });
    m_poll.start();
}

WorkArea FakeArea::workArea()
{
    WorkArea area;
    area.widget = this;
    area.setDragoutMode = [this] {
        dragout = true;
        calls << QStringLiteral("dragout");
    };
    area.setEmbeddedMode = [this] {
        dragout = false;
        calls << QStringLiteral("embedded");
    };
    area.isDragoutMode = [this] { return dragout; };
    area.closeExtras = [this] { calls << QStringLiteral("close extras"); };
    area.returnToWidget = WorkArea::signalHook(this, &FakeArea::returnToWidget);
    area.closeWindow = WorkArea::signalHook(this, &FakeArea::closeWindow);
    return area;
}

WorkArea FakeSettingsArea::workArea(int page)
{
    WorkArea area;
    area.widget = this;
    area.isDragoutMode = [this] { return dragout; };
    area.setDragoutMode = [this] { dragout = true; };
    area.setEmbeddedMode = [this] { dragout = false; };
    area.afterOpen = [this, page] {
        this->page = page;
        pagesShown << QString::number(page);
        show();
    };
    // The window's return button returns both pages; its close button closes the page it shows.
    area.returnToWidget = WorkArea::signalHook(this, &FakeSettingsArea::returnToWidget);
    // With page 1 given here, closeWindow(0) is ignored and closeWindow(1) runs the handler.
    area.closeWindow = [this, page](QObject *context, std::function<void()> handler) {
        return connect(this, &FakeSettingsArea::closeWindow, context, [page, handler](int closedPage) {
            if (closedPage == page)
                handler();
        });
    };
    return area;
}

PlanTourControl TourRecorder::control()
{
    PlanTourControl control;
    control.runPlanView = [this](int id, int index) { calls << QStringLiteral("run %1 %2").arg(id).arg(index); };
    control.stopPlanView = [this](int id, int index) { calls << QStringLiteral("stop %1 %2").arg(id).arg(index); };
    control.setPlanViewWindowSuspended = [this](int monitor, int window, int suspended) {
        calls << QStringLiteral("suspend %1 %2 %3").arg(monitor).arg(window).arg(suspended);
    };
    control.isMonitorPlanViewEmpty = [this](int monitor) { return emptyMonitors.contains(monitor); };
    control.removeDeviceFromPlanViews = [this](int deviceId) { calls << QStringLiteral("remove %1").arg(deviceId); };
    return control;
}

// The settings object writes its changes when it is destroyed, so the value is in the file at
// return.
void writeConfig(const QString &key, const QVariant &value)
{
    QSettings config(QDir::current().filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    config.setValue(key, value);
}
