#include "services_fixture.h"

#include "core/CCommon.h"
#include "db/SingletonLife.h"
#include "shell/ClientServices.h"

#include <QCoreApplication>
#include <QEvent>

TestServices::TestServices()
{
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
