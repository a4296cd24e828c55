#include "services_fixture.h"

#include "core/CCommon.h"
#include "db/SingletonLife.h"
#include "shell/ClientServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

TestServices::TestServices()
{
    // The languages read their list at the build-up, and tell the user when it is
    // missing: a folder without one gets the one language that needs no files.
    QFile list(QStringLiteral("language.ini"));
    if (!list.exists() && list.open(QIODevice::WriteOnly))
        list.write("English\n");
    list.close();
    ClientServices::buildUpSession();
    // Tests do not wait for the devices to log out.
    CCommon::Instance()->setTeardownPause([](int) {});
    ClientServices::endBuildUp();
}

TestServices::~TestServices()
{
    tearDown();
    SingletonLife::loosen();
}

void TestServices::tearDown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    ClientServices::tearDown([this](const QString &step) { steps << step; });
    // The plan engine goes on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
