#pragma once
// The client's process-wide services, made in one build-up and deleted in one
// teardown, in the order docs/ARCHITECTURE.md states:
//
//   application set-up: settings (GlobalDataCenter), languages (LanguageManage)
//   before the login:   the logs and users store (SqlNlogDatabase), which the
//                       login reads
//   after the login:    the device store (SqlDeviceDatabase), the alarm store
//                       (SqlEventDatabase), the bridge (CCommon), the alarm
//                       delivery (MessageCenter), the plan engine (EventPlanManage)
//   the main window's build-up: the stores the areas own (TvWallManage,
//                       SqlVistorDatabase), made by their areas' makers
//
// The teardown (the main window's destructor) lets the pending alarms reach
// their listeners, deletes the areas (and with them the stores they own),
// then the services: stores, alarm delivery, bridge, settings, plan engine,
// languages. From the teardown's start a use of any of them stops the process
// with its name (SingletonLife).

#include <functional>

class QString;

namespace ClientServices {

// Part of the application set-up, before the data folder is checked.
void buildUpApplication();
// Before the login, once the data folder is the client's alone (after the
// single-instance claim, which puts a staged plan import in place first).
void buildUpLogin();
// Once a user has logged in, before the main window builds its areas; also
// makes the settings, languages and logs store when nothing made them before.
void buildUpSession();
// The main window has built its areas: nothing is made on demand any more.
void endBuildUp();
// Deletes the services in the teardown's order, telling `step` each step's name
// once it is done. The areas must be gone before.
void tearDown(const std::function<void(const QString &)> &step);

} // namespace ClientServices
