/*
 * Sets up the process before the application object exists, then lets the session's result become
 * the exit code.
 */
#include "app/ClientSession.h"
#include "app/CrashReport.h"
#include "core/LocalTimeZone.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    LocalTimeZone::readOnce();
    CrashReport::install();
    initWidgetResources();
    QApplication application(argc, argv);
    ClientSession session;
    return session.run();
}
