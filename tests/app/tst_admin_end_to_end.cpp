// The running client's user management: the first user opens it from the
// main window, adds a role without the e-map right and a user with that role,
// logs out, and the new user logs in through the login dialog with only the
// role's areas open to it; taking its own user-management right away closes
// that area at once. A changed log keep time, confirmed, restarts the client.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "admin/BasicDeviceWidget.h"
#include "admin/FileConfigWidget.h"
#include "admin/PermissionTree.h"
#include "admin/SystemSetupTabWidget.h"
#include "admin/RoleAddWidget.h"
#include "admin/RoleManagerWidget.h"
#include "admin/UserAddWidget.h"
#include "admin/UserManagerTabWidget.h"
#include "admin/UserManagerWidget.h"
#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "db/SqlNlogDatabase.h"
#include "shell/ContentWidget.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace {

// Runs `start`, which opens the dialog modally, and `whileOpen` once it shows.
void whileDialogOpen(QDialog *dialog, const std::function<void()> &start, const std::function<void()> &whileOpen)
{
    QTimer poll;
    poll.setInterval(5);
    bool ran = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        ran = true;
        whileOpen();
    });
    poll.start();
    start();
}

// The texts of the message boxes shown while `action` runs, each answered Ok.
QStringList boxTexts(const std::function<void()> &action)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        box->close();
    });
    poll.start();
    action();
    return texts;
}

void tearDown(ClientSession &session)
{
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

// One way into a work area: the entry the home page or the title bar shows
// for it, and the window's slot that the entry (or a shortcut) calls.
struct AreaEntry
{
    const char *name;
    TitleWidget::Area area;
    int right;
    std::function<QWidget *(MainWindow *)> entry;
    void (MainWindow::*open)();
};

QList<AreaEntry> areaEntries()
{
    const auto business = [](ContentWidget::BusinessTile tile) {
        return [tile](MainWindow *window) -> QWidget * { return window->homePage()->dashboard()->businessTile(tile); };
    };
    const auto toolkit = [](ContentWidget::ToolkitTile tile) {
        return [tile](MainWindow *window) -> QWidget * { return window->homePage()->dashboard()->toolkitTile(tile); };
    };
    const auto monitorTile = business(ContentWidget::MonitorTile);
    return {
        {"live view", TitleWidget::Real1, 0x1, monitorTile, &MainWindow::showReal},
        {"Monitor 1", TitleWidget::Real1, 0x1, monitorTile, &MainWindow::showReal1},
        {"Monitor 2", TitleWidget::Real2, 0x1, monitorTile, &MainWindow::showReal2},
        {"Monitor 3", TitleWidget::Real3, 0x1, monitorTile, &MainWindow::showReal3},
        {"Monitor 4", TitleWidget::Real4, 0x1, monitorTile, &MainWindow::showReal4},
        {"playback", TitleWidget::PlayBack, 0x2, business(ContentWidget::PlaybackTile), &MainWindow::showPlayback},
        {"event centre", TitleWidget::EventCenter, 0x4, business(ContentWidget::EventTile),
         &MainWindow::showEventCenter},
        {"event handling", TitleWidget::EventPro, 0x10, business(ContentWidget::HandleTile), &MainWindow::showEventDeal},
        {"plans", TitleWidget::ConfigSet, 0x800, business(ContentWidget::PlanningTile), &MainWindow::showPlanConfig},
        {"resources", TitleWidget::ResManage, 0x200, business(ContentWidget::ResourceTile),
         &MainWindow::showResourceManage},
        {"e-map", TitleWidget::Emap, 0x40,
         [](MainWindow *window) -> QWidget * { return window->titleBar()->navigationButton(TitleWidget::Emap); },
         &MainWindow::showEmap},
        {"user management", TitleWidget::UserManage, 0x1000, toolkit(ContentWidget::UserTile),
         &MainWindow::showUserManageDlg},
    };
}

// Every area the rights lack: its entry stays live, and asked for it is
// refused with a message and does not open.
void checkRefusedAreas(MainWindow *window, int rights)
{
    int refused = 0;
    for (const AreaEntry &entry : areaEntries()) {
        if ((rights & entry.right) != 0)
            continue;
        ++refused;
        QVERIFY2(entry.entry(window)->isEnabled(), entry.name);
        const QStringList texts = boxTexts([&] { (window->*entry.open)(); });
        QVERIFY2(texts.size() == 1, qPrintable(QStringLiteral("%1: %2").arg(entry.name, texts.join('|'))));
        // The e-map's tab is always in the bar; the others are not opened.
        QVERIFY2(entry.area == TitleWidget::Emap || !window->titleBar()->openAreas().contains(entry.area), entry.name);
        QVERIFY2(window->stackedPages()->currentWidget() == window->homePage(), entry.name);
    }
    QVERIFY(refused > 0);
}

} // namespace

class AdminEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void secondUserLogsInWithItsRoleRights();
    void everyAreaOutsideTheRightsIsRefused();
    void logKeepChangeRestartsTheClient();
    void draggedSettingsShowTheirOwnPage();
};

void AdminEndToEndTest::secondUserLogsInWithItsRoleRights()
{
    TestDataFolder folder;
    seedDataFolder();
    initWidgetResources();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("admin-end-to-end-1").toUtf8());
    {
        ClientSession session;
        QVERIFY(logInAsAdmin(session));
        MainWindow *window = session.mainWindow();
        ContentWidget *dashboard = window->homePage()->dashboard();
        QVERIFY(dashboard->toolkitTile(ContentWidget::UserTile)->isEnabled());

        // The operator opens user management from the home page.
        emit window->homePage()->showUserManageDlg();
        auto *users = qobject_cast<UserManagerTabWidget *>(window->stackedPages()->currentWidget());
        QVERIFY(users);
        QVERIFY(users->isVisible());
        QVERIFY(window->titleBar()->openAreas().contains(TitleWidget::UserManage));

        // A role with preview, playback and user management.
        RoleManagerWidget *roles = users->rolePage();
        users->tabs()->setCurrentWidget(roles);
        RoleAddWidget *roleDialog = roles->roleDialog();
        QStringList texts = boxTexts([&] {
            whileDialogOpen(
                roleDialog, [&] { roles->onClickedAddRole(); },
                [&] {
                    roleDialog->nameEdit()->setText(QStringLiteral("watchers"));
                    roleDialog->menuTree()->setMenuRights(0x1 | 0x2 | 0x1000);
                    roleDialog->saveButton()->click();
                });
        });
        QCOMPARE(texts, QStringList{QStringLiteral("Succeed to add new role!")});
        QCOMPARE(roles->rowCount(), 2);

        // A user given that role: the role's rights become the user's own.
        UserManagerWidget *userPage = users->userPage();
        users->tabs()->setCurrentWidget(userPage);
        UserAddWidget *userDialog = userPage->userDialog();
        texts = boxTexts([&] {
            whileDialogOpen(
                userDialog, [&] { userPage->onClickedAddUser(); },
                [&] {
                    userDialog->nameEdit()->setText(QStringLiteral("watcher"));
                    userDialog->passwordEdit()->setText(QStringLiteral("watch-secret"));
                    QComboBox *combo = userDialog->roleCombo();
                    combo->setCurrentIndex(combo->findText(QStringLiteral("watchers")));
                    QCOMPARE(userDialog->menuTree()->menuRights(), 0x1003);
                    userDialog->saveButton()->click();
                });
        });
        QCOMPARE(texts, QStringList{QStringLiteral("user added successfully!")});
        QCOMPARE(userPage->rowCount(), 2);

        // Logout: the client ends for its restart.
        BoxAnswerer answerer(QStringLiteral("Yes"));
        QTimer::singleShot(0, window, &MainWindow::logout);
        QCOMPARE(session.exec(), ClientSession::RestartExitCode);
        tearDown(session);
    }

    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("admin-end-to-end-2").toUtf8());
    ClientSession session;
    session.setRestartLauncher([] { return true; });
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("watcher"), QStringLiteral("watch-secret"));
    QVERIFY(session.login());
    QCOMPARE(CCommon::Instance()->getLoginUserName(), QStringLiteral("watcher"));
    QCOMPARE(CCommon::Instance()->getUserLevel(), 0x1003);
    MainWindow *window = session.mainWindow();
    ContentWidget *dashboard = window->homePage()->dashboard();
    QVERIFY(dashboard->toolkitTile(ContentWidget::UserTile)->isEnabled());
    QVERIFY(window->titleBar()->navigationButton(TitleWidget::Emap)->isEnabled());

    // The new user takes its own user-management right away: the area closes at once.
    window->showUserManageDlg();
    auto *users = qobject_cast<UserManagerTabWidget *>(window->stackedPages()->currentWidget());
    QVERIFY(users);
    UserManagerWidget *userPage = users->userPage();
    UserAddWidget *userDialog = userPage->userDialog();
    int row = -1;
    for (int i = 0; i < userPage->rowCount(); ++i) {
        if (QString::fromUtf8(userPage->rowRecord(i).name) == QLatin1String("watcher"))
            row = i;
    }
    QVERIFY(row >= 0);
    bool nameLocked = false;
    const QStringList saved = boxTexts([&] {
        whileDialogOpen(
            userDialog, [&] { userPage->modifySelectRow(row); },
            [&] {
                nameLocked = !userDialog->nameEdit()->isEnabled();
                userDialog->menuTree()->setMenuRights(0x3);
                userDialog->saveButton()->click();
            });
    });
    QVERIFY(nameLocked);
    QCOMPARE(saved, QStringList{QStringLiteral("user modified successfully!")});
    QCOMPARE(CCommon::Instance()->getUserLevel(), 0x3);
    QVERIFY(!window->titleBar()->openAreas().contains(TitleWidget::UserManage));
    QCOMPARE(window->stackedPages()->currentWidget(), window->homePage());
    QVERIFY(!users->isVisible());
    QVERIFY(dashboard->toolkitTile(ContentWidget::UserTile)->isEnabled());

    // Asked for all the same, user management and the e-map are refused.
    const QStringList texts = boxTexts([&] {
        window->showUserManageDlg();
        window->showEmap();
    });
    QCOMPARE(texts, (QStringList{QStringLiteral("Has no enough right!"), QStringLiteral("No Right Emap!")}));
    QCOMPARE(window->stackedPages()->currentWidget(), window->homePage());
    QVERIFY(!window->titleBar()->openAreas().contains(TitleWidget::UserManage));
    // So is every other area the user's rights lack.
    QVERIFY(dashboard->businessTile(ContentWidget::MonitorTile)->isEnabled());
    QVERIFY(dashboard->businessTile(ContentWidget::PlaybackTile)->isEnabled());
    checkRefusedAreas(window, 0x3);

    // The settings ask for no right: without user management their tiles open them.
    auto *setup = qobject_cast<SystemSetupTabWidget *>(window->workArea(TitleWidget::BasicManage).widget);
    QVERIFY(setup);
    const QStringList settingsTexts = boxTexts([&] {
        QTest::mouseClick(dashboard->toolkitTile(ContentWidget::BasicTile)->pictureButton(), Qt::LeftButton);
        QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(setup));
        QCOMPARE(setup->tabs()->currentWidget(), setup->basicPage());
        QTest::mouseClick(dashboard->toolkitTile(ContentWidget::FileTile)->pictureButton(), Qt::LeftButton);
        QTRY_COMPARE(setup->tabs()->currentWidget(), static_cast<QWidget *>(setup->filePage()));
    });
    QCOMPARE(settingsTexts, QStringList());
    QCOMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(setup));
    tearDown(session);
}

void AdminEndToEndTest::everyAreaOutsideTheRightsIsRefused()
{
    TestDataFolder folder;
    seedDataFolder();
    initWidgetResources();
    // An operator of the alarm desk: no live view, no playback, no administration.
    const int rights = 0x4 | 0x10 | 0x40 | 0x80 | 0x200 | 0x800;
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("admin-end-to-end-3a").toUtf8());
    {
        // The first start sets up the administrator and its role.
        ClientSession first;
        QVERIFY(logInAsAdmin(first));
        tearDown(first);
    }
    {
        // Another administrator added the alarm-desk operator meanwhile.
        UserDBInfo desk;
        qstrncpy(desk.name, "desk", sizeof desk.name);
        qstrncpy(desk.password, "desk-secret", sizeof desk.password);
        desk.role = 1;
        desk.right = rights;
        QVERIFY(SqlNlogDatabase::instance()->addUser(desk));
        SqlNlogDatabase::release();
    }
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("admin-end-to-end-3b").toUtf8());
    ClientSession session;
    session.setRestartLauncher([] { return true; });
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("desk"), QStringLiteral("desk-secret"));
    QVERIFY(session.login());
    QCOMPARE(CCommon::Instance()->getUserLevel(), rights);
    MainWindow *window = session.mainWindow();
    ContentWidget *dashboard = window->homePage()->dashboard();
    for (ContentWidget::BusinessTile tile : {ContentWidget::EventTile, ContentWidget::HandleTile,
                                             ContentWidget::PlanningTile, ContentWidget::ResourceTile})
        QVERIFY(dashboard->businessTile(tile)->isEnabled());
    QVERIFY(window->titleBar()->navigationButton(TitleWidget::Emap)->isEnabled());
    checkRefusedAreas(window, rights);
    tearDown(session);
}

void AdminEndToEndTest::logKeepChangeRestartsTheClient()
{
    TestDataFolder folder;
    seedDataFolder();
    initWidgetResources();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("admin-end-to-end-3").toUtf8());
    ClientSession session;
    int restarts = 0;
    session.setRestartLauncher([&restarts] {
        ++restarts;
        return true;
    });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    MainWindow *window = session.mainWindow();
    QVERIFY(window->homePage()->dashboard()->toolkitTile(ContentWidget::BasicTile)->isEnabled());

    // The operator opens the basic settings from the home page.
    emit window->homePage()->showBasicSetupDlg();
    auto *setup = qobject_cast<SystemSetupTabWidget *>(window->stackedPages()->currentWidget());
    QVERIFY(setup);
    QCOMPARE(setup->tabs()->currentWidget(), setup->basicPage());
    QCOMPARE(setup->titleText(), QStringLiteral("Basic Config"));
    BasicDeviceWidget *basic = setup->basicPage();
    basic->logKeepBox()->setCurrentIndex(basic->logKeepBox()->findText(QStringLiteral("30 days")));

    // Save, confirm: the client ends for its restart and the restart program starts.
    BoxAnswerer answerer(QStringLiteral("Yes"));
    QTimer::singleShot(0, basic->saveButton(), &QPushButton::click);
    QCOMPARE(session.exec(), ClientSession::RestartExitCode);
    QCOMPARE(restarts, 1);
    tearDown(session);
    QCOMPARE(ConfigFile().readInt(QStringLiteral("system/logkeep")), 2);
}

// File config, then Basic setup, opened from the home page; the File config
// button dragged off the title bar: its window shows the file page.
void AdminEndToEndTest::draggedSettingsShowTheirOwnPage()
{
    TestDataFolder folder;
    seedDataFolder();
    initWidgetResources();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("admin-end-to-end-drag").toUtf8());
    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ContentWidget *dashboard = window->homePage()->dashboard();
    auto *setup = qobject_cast<SystemSetupTabWidget *>(window->workArea(TitleWidget::FileManage).widget);
    QVERIFY(setup);

    QTest::mouseClick(dashboard->toolkitTile(ContentWidget::FileTile)->pictureButton(), Qt::LeftButton);
    QTRY_COMPARE(setup->tabs()->currentWidget(), static_cast<QWidget *>(setup->filePage()));
    QTest::mouseClick(window->titleBar()->navigationButton(TitleWidget::Home), Qt::LeftButton);
    QTRY_COMPARE(window->stackedPages()->currentWidget(), window->homePage());
    QTest::mouseClick(dashboard->toolkitTile(ContentWidget::BasicTile)->pictureButton(), Qt::LeftButton);
    QTRY_COMPARE(setup->tabs()->currentWidget(), static_cast<QWidget *>(setup->basicPage()));
    QVERIFY(window->titleBar()->openAreas().contains(TitleWidget::FileManage));

    ToolButton *button = window->titleBar()->navigationButton(TitleWidget::FileManage);
    QVERIFY(button->isVisible());
    const QPoint press(20, 20);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(button, press + QPoint(0, 40));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, press + QPoint(0, button->height()));
    QTRY_VERIFY(setup->isDragoutMode());
    QVERIFY(setup->isWindow());
    QVERIFY(setup->isVisible());
    QCOMPARE(setup->tabs()->currentWidget(), static_cast<QWidget *>(setup->filePage()));
    QCOMPARE(setup->titleText(), QStringLiteral("File Config"));
    tearDown(session);
}

QTEST_MAIN(AdminEndToEndTest)
#include "tst_admin_end_to_end.moc"
