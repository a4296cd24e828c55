#include "app/ClientSession.h"
#include "app/CrashReport.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    CrashReport::install();
    initWidgetResources();
    QApplication application(argc, argv);
    ClientSession session;
    return session.run();
}
