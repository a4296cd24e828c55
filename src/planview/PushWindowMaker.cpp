#include "planview/PushWindowMaker.h"

#include "plan/EventPlanManage.h"
#include "planview/PushVideoWindow.h"

void installAlarmPush(QWidget *mainWindow)
{
    // A child of the main window: it goes with the main window's children,
    // before the engine, which the teardown deletes later.
    auto *push = new PushVideoWindow(mainWindow);
    push->hide();
    QObject::connect(EventPlanManage::Instance(), &EventPlanManage::signalPushAlarm, push,
                     [push](int planId, const QString &alarmTime, int alarmType, const QString &channelName) {
                         push->showNormal();
                         // A plain show does not raise a window under X11 window managers.
                         push->raise();
                         push->activateWindow();
                         push->pushAlarm(planId, alarmTime, alarmType, channelName);
                     });
}
