/*
 * Seeds a small set of roles and users, logs the shared CCommon in as "admin", then builds the
 * account window and the setup window one after the other and passes each prepared state to the
 * caller's save callback. The accounts and the login come first, so both are in place when the
 * windows are constructed. Each window lives in its own block and is destroyed before the next one
 * is made. A failed save turns the result false, but the remaining pictures are still taken.
 */
#include "AdminShots.h"
#include "ShotSupport.h"

#include "admin/BasicDeviceWidget.h"
#include "admin/FileConfigWidget.h"
#include "admin/PermissionTree.h"
#include "admin/SystemSetupTabWidget.h"
#include "admin/RoleManagerWidget.h"
#include "admin/UserAddWidget.h"
#include "admin/UserManagerTabWidget.h"
#include "admin/UserManagerWidget.h"
#include "core/CCommon.h"
#include "db/SqlNlogDatabase.h"

#include <QCoreApplication>
#include <QString>
#include <QTabWidget>

namespace {

// Two roles and three users, made once in the scratch data folder.
void makeAccounts()
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    // The "admin" user stands for the whole set: once it exists, neither roles nor users are added
    // again.
    if (store->isExistsUserName(QStringLiteral("admin")))
        return;
    const auto role = [store](const char *name, int rights, const char *mark) {
        RoleDBInfo record;
        // qstrncpy cuts the text to the array and terminates it, so a long name is shortened and
        // never overruns the record.
        qstrncpy(record.name, name, sizeof record.name);
        qstrncpy(record.mark, mark, sizeof record.mark);
        record.right = rights;
        store->addRole(record);
        // Read only after addRole(), because the users below store this value as their role; the
        // roles must therefore be made before the users.
        return record.id;
    };
    const int managers = role("sysmanage", 0x9FF7, "demo");
    const int guards = role("guards", 0x1 | 0x2 | 0x4, "Night shift");
    const auto user = [store](const char *name, int roleId, int rights, const char *mark) {
        UserDBInfo record;
        qstrncpy(record.name, name, sizeof record.name);
        qstrncpy(record.password, "shot-secret", sizeof record.password);
        qstrncpy(record.mark, mark, sizeof record.mark);
        record.role = roleId;
        record.right = rights;
        store->addUser(record);
    };
    user("admin", managers, 0x9FF7, "");
    user("gate", guards, 0x7, "Gate house");
    // The rights are held per user: 0x3 leaves out the 0x4 that the guards role has, while "gate"
    // with 0x7 has all three bits.
    user("yard", guards, 0x3, "Yard camera desk");
}

} // namespace

bool renderAdminWindows(const std::function<bool(QWidget *, const QString &)> &save)
{
    makeAccounts();
    CCommon::Instance()->setLoginUser(QStringLiteral("admin"), QString(), 0x9FF7);
    bool ok = true;
    {
        UserManagerTabWidget window;
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.resize(1024, 768);
        window.setDragoutMode();
        window.show();
        settle();
        // save() stands left of the &&, so it runs even when an earlier picture has already
        // failed.
        ok = save(&window, QStringLiteral("admin_users")) && ok;
        window.tabs()->setCurrentWidget(window.rolePage());
        ok = save(&window, QStringLiteral("admin_roles")) && ok;

        UserManagerWidget *users = window.userPage();
        UserAddWidget *dialog = users->userDialog();
        dialog->setUserInfo(users->rowRecord(1));
        dialog->setModal(false);
        dialog->show();
        settle();
        ok = save(dialog, QStringLiteral("admin_user_dialog")) && ok;
        dialog->hide();
    }
    {
        SystemSetupTabWidget setup;
        setup.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setup.resize(1024, 768);
        setup.setDragoutMode();
        setup.showBasicPage();
        setup.show();
        settle();
        ok = save(&setup, QStringLiteral("setup_basic")) && ok;
        setup.showFilePage();
        settle();
        ok = save(&setup, QStringLiteral("setup_file")) && ok;
    }
    return ok;
}
