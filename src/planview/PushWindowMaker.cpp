#include "planview/PushWindowMaker.h"

#include "plan/EventPlanManage.h"
#include "planview/PushVideoWindow.h"
#include "shell/ScreenLock.h"

#include <QApplication>

#include <memory>

namespace {

void bringForward(PushVideoWindow *push)
{
    push->showNormal();
    // An open modal box holds the input: hidden under the alarm it would leave
    // the client looking frozen. It stays on top, where the operator answers it;
    // the alarm's video plays beneath meanwhile.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != push && modal->isVisible()) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    // A plain show does not raise a window under X11 window managers.
    push->raise();
    push->activateWindow();
}

} // namespace

void installAlarmPush(QWidget *mainWindow)
{
    // A child of the main window: it goes with the main window's children,
    // before the engine, which the teardown deletes later.
    auto *push = new PushVideoWindow(mainWindow);
    push->hide();
    // Alarms that came while the client was locked: the window opens at the unlock.
    auto waitsForUnlock = std::make_shared<bool>(false);
    QObject::connect(EventPlanManage::Instance(), &EventPlanManage::signalPushAlarm, push,
                     [push, waitsForUnlock](int planId, const QString &alarmTime, int alarmType,
                                            const QString &channelName) {
                         push->pushAlarm(planId, alarmTime, alarmType, channelName);
                         // Over the lock screen the window would hide its fields and, blocked
                         // by the lock, could not be closed: it waits for the unlock instead.
                         if (ScreenLock::instance()->isLocked()) {
                             *waitsForUnlock = true;
                             return;
                         }
                         bringForward(push);
                     });
    QObject::connect(ScreenLock::instance(), &ScreenLock::unlocked, push, [push, waitsForUnlock] {
        if (!*waitsForUnlock)
            return;
        *waitsForUnlock = false;
        bringForward(push);
    });
}
