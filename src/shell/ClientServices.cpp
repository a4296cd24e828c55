/*
 * Makes the process-wide services by calling their instance functions in a fixed order, and
 * releases them in another. The build-up stages share the phase that SingletonLife holds: the
 * login and session stages begin the build-up only when it is not already open, so either can be
 * the first to run. endBuildUp then closes that phase, and tearDown ends the services' life while
 * reporting each finished step.
 */
#include "shell/ClientServices.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "db/SingletonLife.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "shell/LanguageManage.h"

#include <QString>

namespace ClientServices {

void buildUpApplication()
{
    SingletonLife::beginBuildUp();
    GlobalDataCenter::instance();
    LanguageManage::instance();
}

void buildUpLogin()
{
    if (SingletonLife::phase() != SingletonLife::Phase::BuildingUp)
        SingletonLife::beginBuildUp();
    SqlNlogDatabase::instance();
}

void buildUpSession()
{
    if (SingletonLife::phase() != SingletonLife::Phase::BuildingUp)
        SingletonLife::beginBuildUp();
    // The application set-up made these; a session started without it makes them here.
    GlobalDataCenter::instance();
    LanguageManage::instance();
    SqlNlogDatabase::instance();
    SqlDeviceDatabase::instance();
    SqlEventDatabase::instance();
    CCommon::Instance();
    MessageCenter::instance();
    // Attached to the alarm delivery and the bridge as it is made.
    EventPlanManage::Instance();
}

void endBuildUp()
{
    SingletonLife::endBuildUp();
}

void tearDown(const std::function<void(const QString &)> &step)
{
    SingletonLife::beginTearDown();
    // Runs after the release calls it names, so "stores" is told only once all three databases are
    // released. An empty `step` is allowed: the releases still run, without reports.
    const auto done = [&step](const char *name) {
        if (step)
            step(QString::fromLatin1(name));
    };
    SqlEventDatabase::release();
    SqlDeviceDatabase::release();
    SqlNlogDatabase::release();
    done("stores");
    MessageCenter::release();
    done("alarm delivery");
    CCommon::destroyInstance();
    done("bridge");
    GlobalDataCenter::release();
    done("settings");
    EventPlanManage::Release();
    done("plan engine");
    LanguageManage::release();
    done("languages");
}

} // namespace ClientServices
