// The user and role lists and the user-management window over a real logs
// store: deleting asks, the protected rows stay, a renamed role shows in the
// user list, and an unreadable store logs nobody in.

#include "admin_fixture.h"

#include "admin/MenuRights.h"
#include "admin/OrgnizationTree.h"
#include "admin/RoleAddWidget.h"
#include "admin/RoleManagerWidget.h"
#include "admin/UserAddWidget.h"
#include "admin/UserManagerTabWidget.h"
#include "admin/UserManagerWidget.h"
#include "core/CCommon.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "shell/LoginAuthenticator.h"
#include "QueuedCalls.h"
#include "row_buttons_fixture.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/KeyboardFocusRing.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace AdminFixture;

namespace {

// Gives back what getChanRight returns, which the tests read as the number of matching rows. A
// roleId of -1 matches whatever role a row has: deleteUserAsksFirst stores rows under roles 1 and
// 5 and expects 2 for -1. A userId of 0 is a value of its own and no wildcard: in
// deleteRoleAsksFirst it finds the role's own row and leaves out the row of the role's user.
int chanRightRows(int userId, int roleId)
{
    ChanRightDBInfo filter;
    filter.roleid = roleId;
    filter.userid = userId;
    ChanRightDBInfo *rows = nullptr;
    int count = 0;
    // The store hands out the rows through the pointer and sets count. The buffer goes back
    // through the store's own freeBuffer with that same count, since only the number is wanted
    // here.
    const int read = SqlNlogDatabase::instance()->getChanRight(filter, &rows, count);
    if (rows)
        SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return read;
}

// A failed QVERIFY returns from this helper only: the test is marked as failed, but the calling
// test function carries on with its next line.
void addChanRight(int type, int roleId, int userId, int chanid)
{
    ChanRightDBInfo row;
    row.type = type;
    row.roleid = roleId;
    row.userid = userId;
    row.chanid = chanid;
    QVERIFY(SqlNlogDatabase::instance()->addChanRight(row));
}

// Looks for the exact text in the first column, so "admin" and "Admin" are two different rows. The
// -1 for a missing name is used as a result in its own right: the delete tests compare with it to
// see that a row has gone.
int rowOf(QTableWidget *table, const QString &name)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->text() == name)
            return row;
    }
    // Callers that pass the row on to a click or to rowButtons() check for this value first, or
    // know from the fixture that the name is there.
    return -1;
}

// Users "user02".."userNN" (role 1), or roles "role02".."roleNN", after the
// administrator's row: a list of `last` rows.
bool addNumberedRows(bool roles, int last)
{
    // Stays empty when roles are asked for, so the addUsers call at the end then has no names to
    // add.
    QStringList users;
    // Starts at 2 because init() has already made the first user and the first role; with last =
    // 30 the loop adds 29 names and the list shows 30 rows.
    for (int i = 2; i <= last; ++i) {
        // Two digits padded with zero, so 2 becomes "02" and 30 stays "30": names sorted as text
        // keep their number order.
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        if (roles)
            addRole(QStringLiteral("role") + number, 0x1);
        else
            users << QStringLiteral("user") + number;
    }
    return addUsers(users, 1, 0x1);
}

// The operator picks the user or the role tab.
void showPage(UserManagerTabWidget &window, bool roles)
{
    // A real click in the middle of the tab instead of setCurrentIndex(), so the page changes the
    // way it does for the operator. Tab 0 is the user page and tab 1 the role page; tabRect() is
    // in the tab bar's own coordinates, which mouseClick expects.
    QTabBar *tabs = window.tabs()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(roles ? 1 : 0).center());
}

// Shows the window and the operator picks the user or the role tab: the list
// page once it shows, or null.
AccountListPage *openListPage(UserManagerTabWidget &window, bool roles)
{
    // The size comes before show(), so the rows are laid out once at a known size. The tests rely
    // on there being visible row areas to click.
    window.resize(1024, 768);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    // The two pages are different classes; the cast gives both arms of the conditional the common
    // base type.
    AccountListPage *page = roles ? static_cast<AccountListPage *>(window.rolePage()) : window.userPage();
    showPage(window, roles);
    // The page change is awaited, not assumed. On a timeout the caller gets null and has to check
    // it before touching the table.
    return QTest::qWaitFor([page] { return page->isVisible(); }) ? page : nullptr;
}

// The name the user or role dialog shows when `press` opens it; the dialog is
// then cancelled. Empty when it never opened.
QString nameInModifyDialog(UserManagerTabWidget &window, bool roles, const std::function<bool()> &press)
{
    // The dialog belongs to its page and exists before it is opened, so it can be fetched here and
    // watched from the start.
    AccountDialogFrame *dialog = roles ? static_cast<AccountDialogFrame *>(window.rolePage()->roleDialog())
                                       : window.userPage()->userDialog();
    // Filled by the second lambda while the dialog is open. It doubles as the signal that ends the
    // wait in the first lambda, and it stays empty if the dialog never came.
    QString shown;
    whileDialogOpen(
        dialog,
        [&] {
            if (press())
                // The press reaches the page once the button's own handling has returned.
                (void)QTest::qWaitFor([&] { return !shown.isEmpty(); });
        },
        [&] {
            shown = dialog->nameEdit()->text();
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
    // A dialog that is still open after the Cancel click also counts as a failure: the caller gets
    // an empty name, which matches no row.
    return dialog->isVisible() ? QString() : shown;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a matching _data
// function once for each of its rows. init() and cleanup() surround each of those runs, so a data
// row starts from a new folder holding one role and one user. Only what is set for the whole
// application and not reset in cleanup() carries over, which is why the order of declaration
// matters at the end of the list.
class UserListsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteUserAsksFirst_data();
    void deleteUserAsksFirst();
    void deleteRoleAsksFirst_data();
    void deleteRoleAsksFirst();
    void protectedRowsStay();
    void loggedInUserCannotDeleteItself_data();
    void loggedInUserCannotDeleteItself();
    void listShowsRolesAndStatus_data();
    void listShowsRolesAndStatus();
    void renamedRoleShowsInUserList();
    void windowButtonsFollowTheMode();
    void channelTreeKeepsRowsOfItsOwner();
    void unreadableStoreLogsNobodyIn();
    void rowWordsAreButtons_data();
    void rowWordsAreButtons();
    void rowButtonsReadInEverySkin_data();
    void rowButtonsReadInEverySkin();
    void keysActOnTheHighlightedRow_data();
    void keysActOnTheHighlightedRow();
    void doubleClickOnDeleteActsOnce_data();
    void doubleClickOnDeleteActsOnce();
    void keyboardStaysOnTheHighlightedRowOnEveryRoad();
    void deleteHandsTheKeyboardToTheNextRow_data();
    void deleteHandsTheKeyboardToTheNextRow();
    void modifyFormOpensOnTheFirstField_data();
    void modifyFormOpensOnTheFirstField();
    // Last: it puts the client's focus frame on for the rest of the run.
    void clickOnARowLeavesTheKeyboardOnTheList_data();
    void clickOnARowLeavesTheKeyboardOnTheList();

private:
    // Both objects are made in init() and deleted in cleanup(), so a pointer is valid only within
    // one run of a test.
    AdminFolder *m_folder = nullptr;
    // Answers the message boxes with the button named by setButton() and keeps their texts in
    // order. Tests that read texts.first() after an earlier question clear the list before the
    // next one.
    BoxAnswerer *m_boxes = nullptr;
};

// The folder comes first because the store used by addRole and addUser lives in it. The role is
// added before the user, who refers to it as role 1. Being the first entries, both get id 1, which
// protectedRowsStay checks.
void UserListsTest::init()
{
    m_folder = new AdminFolder;
    m_boxes = new BoxAnswerer;
    addRole(QStringLiteral("sysmanage"), MenuRights::FirstRunMask);
    addUser(QStringLiteral("admin"), QStringLiteral("first-secret"), 1, MenuRights::FirstRunMask);
}

// The style sheet and the skin belong to the whole application, so a test that sets them would
// change how the next one is drawn. The two objects are deleted in the reverse order of their
// making.
void UserListsTest::cleanup()
{
    qApp->setStyleSheet(QString());
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    delete m_boxes;
    delete m_folder;
}

// Only a Yes may delete; refusing and closing the box without a choice must both leave the user
// alone. deleteRoleAsksFirst_data uses the same rows.
void UserListsTest::deleteUserAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
    QTest::newRow("dismissed") << "" << false;
}

void UserListsTest::deleteUserAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    // The user has role 1, but one of the two channel rights below is stored under role 5 with
    // another type. A delete that looked only for rights under the user's present role would leave
    // that one behind and the last check would find 1 instead of 0.
    const int id = addUser(QStringLiteral("leaver"), QStringLiteral("pw"), 1, 0x1);
    addChanRight(2, 1, id, 7);
    addChanRight(3, 5, id, 8);
    UserManagerWidget page;
    const int row = rowOf(page.table(), QStringLiteral("leaver"));
    QVERIFY(row >= 0);
    m_boxes->setButton(answer);
    page.deleteSelectRow(row);
    // The first text is compared, not the whole list, because after a Yes another box reports the
    // result.
    QCOMPARE(m_boxes->texts.first(), QStringLiteral("To delete this user \"leaver\", really?"));
    // user() gives id 0 for a name that is not in the store, so the comparison reads "gone from
    // the store"; the next line asks the same of the list on screen.
    QCOMPARE(user(QStringLiteral("leaver")).id == 0, deleted);
    QCOMPARE(rowOf(page.table(), QStringLiteral("leaver")) < 0, deleted);
    // Every channel right of the user goes with it, whatever its role and type.
    QCOMPARE(chanRightRows(id, -1), deleted ? 0 : 2);
}

void UserListsTest::deleteRoleAsksFirst_data()
{
    deleteUserAsksFirst_data();
}

// Two rights are stored under the same role: one with user 0, which is the role's own, and one for
// a user who has that role. Deleting the role may take only the first, so the counts at the end
// are 0 and 1 after a Yes and 1 and 1 otherwise.
void UserListsTest::deleteRoleAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    const int roleId = addRole(QStringLiteral("guards"), 0x1);
    const int userId = addUser(QStringLiteral("guard"), QStringLiteral("pw"), roleId, 0x1);
    addChanRight(1, roleId, 0, 3);
    addChanRight(1, roleId, userId, 4);
    RoleManagerWidget page;
    // The page must announce a change exactly once when a role goes, and stay silent when the
    // operator refuses.
    QSignalSpy changed(&page, &RoleManagerWidget::signalIsChange);
    m_boxes->setButton(answer);
    page.deleteSelectRow(rowOf(page.table(), QStringLiteral("guards")));
    QCOMPARE(m_boxes->texts.first(), QStringLiteral("Delete this role \"guards\",reallly?"));
    QCOMPARE(role(QStringLiteral("guards")).id == 0, deleted);
    QCOMPARE(changed.size(), deleted ? 1 : 0);
    // The role's own rows go; its users' rows stay.
    QCOMPARE(chanRightRows(0, roleId), deleted ? 0 : 1);
    // Expected for each answer alike: the user's own rights do not hang on the role's existence.
    QCOMPARE(chanRightRows(userId, roleId), 1);
}

void UserListsTest::protectedRowsStay()
{
    // Renamed, the first user and role are still protected by their id.
    UserDBInfo manager = user(QStringLiteral("admin"));
    // The name is a fixed-size char array; qstrncpy cuts a longer name and still ends it with a
    // null byte.
    qstrncpy(manager.name, "chief", sizeof manager.name);
    QVERIFY(SqlNlogDatabase::instance()->updateUser(manager));
    UserManagerWidget users;
    RoleManagerWidget roles;
    m_boxes->setButton(QStringLiteral("Yes"));
    users.deleteSelectRow(rowOf(users.table(), QStringLiteral("chief")));
    roles.deleteSelectRow(rowOf(roles.table(), QStringLiteral("sysmanage")));
    // The whole list is compared: with Yes waiting as the answer, a question before either refusal
    // would appear here as an extra text, and would have been agreed to.
    QCOMPARE(m_boxes->texts,
             (QStringList{QStringLiteral("System manager can't delete!"), QStringLiteral("Default role can't be deleted!")}));
    QCOMPARE(user(QStringLiteral("chief")).id, 1);
    QCOMPARE(role(QStringLiteral("sysmanage")).id, 1);
}

void UserListsTest::loggedInUserCannotDeleteItself_data()
{
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("own account") << "operator" << false;
    QTest::newRow("another account") << "admin" << true;
}

// The operator account is the second user, so the protection of the first user does not apply to
// it. What decides is whether the logged-in name is that of the row being deleted.
void UserListsTest::loggedInUserCannotDeleteItself()
{
    QFETCH(QString, loggedIn);
    QFETCH(bool, deleted);
    addUser(QStringLiteral("operator"), QStringLiteral("pw"), 1, MenuRights::FirstRunMask);
    QVERIFY(CCommon::Instance()->setLoginUser(loggedIn, QStringLiteral("pw"), MenuRights::FirstRunMask));
    UserManagerWidget page;
    m_boxes->setButton(QStringLiteral("Yes"));
    page.deleteSelectRow(rowOf(page.table(), QStringLiteral("operator")));
    // For the own account the refusal is the first box shown, so the operator is not asked a
    // question whose Yes would then be turned down.
    QCOMPARE(m_boxes->texts.first(), deleted ? QStringLiteral("To delete this user \"operator\", really?")
                                             : QStringLiteral("The logged-in user can't delete itself!"));
    QCOMPARE(user(QStringLiteral("operator")).id == 0, deleted);
    QCOMPARE(rowOf(page.table(), QStringLiteral("operator")) < 0, deleted);
}

// One of the three users is online at most, and "Admin" stays offline while "admin" is logged in:
// the status follows the exact name.
void UserListsTest::listShowsRolesAndStatus_data()
{
    QTest::addColumn<QString>("loggedIn"); // empty: nobody
    QTest::addColumn<QStringList>("status"); // of admin, orphan and Admin
    QTest::newRow("admin logged in") << "admin" << QStringList({"online", "offline", "offline"});
    QTest::newRow("orphan logged in") << "orphan" << QStringList({"offline", "online", "offline"});
    QTest::newRow("nobody logged in") << "" << QStringList({"offline", "offline", "offline"});
}

void UserListsTest::listShowsRolesAndStatus()
{
    QFETCH(QString, loggedIn);
    QFETCH(QStringList, status);
    // The role is given to the user and then deleted straight from the store, without the role
    // page. That leaves a user whose role id leads nowhere, and the list must show "Unknown" for
    // it instead of dropping the row.
    const int roleId = addRole(QStringLiteral("gone"), 0x1);
    addUser(QStringLiteral("orphan"), QStringLiteral("pw"), roleId, 0x1);
    // Names differing in case are other users.
    addUser(QStringLiteral("Admin"), QStringLiteral("pw"), 1, 0x1);
    RoleDBInfo filter;
    filter.id = roleId;
    QVERIFY(SqlNlogDatabase::instance()->delRole(filter));
    if (!loggedIn.isEmpty())
        CCommon::Instance()->setLoginUser(loggedIn, QString(), 0x1);
    UserManagerWidget page;
    // The first-run admin, orphan and Admin; the user without a role is counted too.
    QCOMPARE(page.table()->rowCount(), 3);
    const int admin = rowOf(page.table(), QStringLiteral("admin"));
    const int orphan = rowOf(page.table(), QStringLiteral("orphan"));
    const int other = rowOf(page.table(), QStringLiteral("Admin"));
    QCOMPARE(page.table()->item(admin, 1)->text(), QStringLiteral("sysmanage"));
    QCOMPARE(page.table()->item(orphan, 1)->text(), QStringLiteral("Unknown"));
    QCOMPARE(QStringList({page.table()->item(admin, 2)->text(), page.table()->item(orphan, 2)->text(),
                          page.table()->item(other, 2)->text()}),
             status);
    // A row whose role is missing still gets its buttons, so the operator can give the user
    // another role or delete the user.
    QVERIFY(page.rowButtons(orphan));
}

// The rename is made on the role page and read on the user page, so the test needs the window that
// holds both pages. The user list is not reloaded by hand: the new name has to reach it through
// the window.
void UserListsTest::renamedRoleShowsInUserList()
{
    UserManagerTabWidget window;
    RoleManagerWidget *roles = window.rolePage();
    RoleAddWidget *dialog = roles->roleDialog();
    const int row = rowOf(roles->table(), QStringLiteral("sysmanage"));
    // modifySelectRow() is called directly, so this opener needs no wait of the kind in
    // nameInModifyDialog, where a button press reaches the page later.
    whileDialogOpen(
        dialog, [&] { roles->modifySelectRow(row); },
        [&] {
            dialog->nameEdit()->setText(QStringLiteral("chiefs"));
            dialog->saveButton()->click();
        });
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("Role modied successfully!")});
    QTableWidget *users = window.userPage()->table();
    QCOMPARE(users->item(rowOf(users, QStringLiteral("admin")), 1)->text(), QStringLiteral("chiefs"));
}

// The window is never shown here, so isVisible() would be false for its buttons in both modes.
// isHidden() tells whether a button itself has been hidden, whatever its window does.
void UserListsTest::windowButtonsFollowTheMode()
{
    UserManagerTabWidget window;
    window.resize(1024, 768);
    QVERIFY(window.closeButton()->isHidden());
    window.setDragoutMode();
    for (PushButton *button : {window.closeButton(), window.maxButton(), window.returnButton()})
        QVERIFY(!button->isHidden());
    // QRect::right() is x + width - 1, so in a window 1024 wide the close button ends at 1023. The
    // maximise button ends one pixel before the close button begins: the two touch without
    // overlapping.
    QCOMPARE(window.closeButton()->geometry().right(), window.width() - 1);
    QCOMPARE(window.maxButton()->geometry().right(), window.closeButton()->x() - 1);
    window.maxButton()->click();
    QVERIFY(window.isFullScreenMode());
    // The spy is set after the maximise click, so it counts only what the close button sends.
    QSignalSpy closed(&window, &UserManagerTabWidget::closeWindow);
    window.closeButton()->click();
    QCOMPARE(closed.size(), 1);
    // Closed from full screen, it opens again with the maximise picture.
    QVERIFY(!window.isFullScreenMode());
    QCOMPARE(window.maxButton()->imageName(), QStringLiteral(":/sysButton/max"));
    window.setEmbeddedMode();
    QVERIFY(window.closeButton()->isHidden());
}

// Rights belong to a user and role pair. The test stores one for user 9 and one for user 8 under
// the same role 4, shows and saves those of user 9, and checks that user 8's row neither ticks a
// box nor is lost in the save.
void UserListsTest::channelTreeKeepsRowsOfItsOwner()
{
    {
        // The inner block disconnects and destroys this store object before the tree is built, so
        // the tree reads what was written to the file.
        SourceDatabase store;
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        for (const auto &entry : {std::make_pair(1, "Gate"), std::make_pair(2, "Empty")}) {
            GROUP group;
            group.groupId = entry.first;
            group.name = QString::fromLatin1(entry.second);
            QVERIFY(store.addGroup(group));
        }
        // Both channels go into group 1, so "Gate" gets two children and "Empty" none; a group
        // without channels is shown disabled.
        for (int waynum = 1; waynum <= 2; ++waynum) {
            CHANNEL channel;
            channel.channelId = 10 + waynum;
            channel.waynum = waynum;
            channel.name = QStringLiteral("gate %1").arg(waynum);
            channel.myDevice = 1;
            channel.myGroup = 1;
            QVERIFY(store.addChannel(channel));
        }
        store.disconnectSqlite();
    }
    // Declared before the tree, which it is the parent of: the tree is destroyed first and leaves
    // its parent. In the opposite order the dialog would delete a child that lives on the stack.
    QDialog dialog;
    OrgnizationTree tree(&dialog);
    tree.initTree();
    QCOMPARE(tree.topLevelItemCount(), 2);
    QTreeWidgetItem *gate = tree.topLevelItem(0);
    QVERIFY(tree.topLevelItem(1)->isDisabled());
    addChanRight(2, 4, 9, 1);
    addChanRight(2, 4, 8, 2); // another user's
    // The order here is type, role, user, while saveChanRightConfig below takes the user before
    // the role. Both are plain integers, so swapping them would still compile.
    tree.showUserChanRightConfig(2, 4, 9);
    QCOMPARE(gate->child(0)->checkState(0), Qt::Checked);
    QCOMPARE(gate->child(1)->checkState(0), Qt::Unchecked);
    // One of two channels ticked makes the group half ticked; once the second is ticked it has to
    // turn into a full tick.
    QCOMPARE(gate->checkState(0), Qt::PartiallyChecked);

    gate->child(1)->setCheckState(0, Qt::Checked);
    // Setting the check state from code sends no itemClicked, and that signal is what the tree
    // reacts to, so it is sent by hand. The group's own tick is then awaited, as it may follow
    // later.
    emit tree.itemClicked(gate->child(1), 0);
    QTRY_COMPARE(gate->checkState(0), Qt::Checked);
    tree.saveChanRightConfig(9, 4);
    // The tick that was there and the new one make 2: saving does not store the first one a second
    // time.
    QCOMPARE(chanRightRows(9, 4), 2);
    QCOMPARE(chanRightRows(8, 4), 1);
}

void UserListsTest::unreadableStoreLogsNobodyIn()
{
    // The store object is released before its named connection is removed, because Qt wants no
    // user of a connection left at that point. The login then has to open the file again and meets
    // the new content instead of working on with the open database.
    SqlNlogDatabase::release();
    QSqlDatabase::removeDatabase(QStringLiteral("sqlite_logs"));
    QFile file(m_folder->filePath(QStringLiteral("qellogs.db")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The content lacks the header that SQLite looks for at the start of a file, so the file
    // exists and has a plausible size but cannot be read as a database.
    const QByteArray garbage(8192, char(0x5a));
    file.write(garbage);
    file.close();
    const LoginAuthenticator::Result result =
        LoginAuthenticator::login(QStringLiteral("intruder"), QStringLiteral("pw"), false);
    QVERIFY(!result.accepted());
    // The outcome has to be told apart from a wrong name or password: the store failed, and
    // nothing is known about the user.
    QCOMPARE(result.outcome, LoginAuthenticator::Outcome::StoreFailure);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The login must not put a fresh store in the place of one it cannot read; the bytes are the
    // same afterwards.
    QCOMPARE(file.readAll(), garbage);
}

void UserListsTest::rowWordsAreButtons_data()
{
    QTest::addColumn<bool>("roles");
    QTest::addColumn<bool>("modify");
    QTest::newRow("users, Modify") << false << true;
    QTest::newRow("users, Delete") << false << false;
    QTest::newRow("roles, Modify") << true << true;
    QTest::newRow("roles, Delete") << true << false;
}

// A click on the word of a row button, away from its picture, is a click on the button.
void UserListsTest::rowWordsAreButtons()
{
    QFETCH(bool, roles);
    QFETCH(bool, modify);
    addRole(QStringLiteral("guards"), 0x1);
    addUser(QStringLiteral("leaver"), QStringLiteral("pw"), 1, 0x1);
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, roles);
    QVERIFY(page);
    const QString name = roles ? QStringLiteral("guards") : QStringLiteral("leaver");
    const int row = rowOf(page->table(), name);
    QVERIFY(row >= 0);
    OperatorGroupButton *buttons = page->rowButtons(row);
    OperateButton *button = modify ? buttons->modifyButton() : buttons->deleteButton();
    // The word lies wholly to the left of the picture, so a click on the word cannot hit the
    // picture by accident.
    QVERIFY(button->captionRect().right() < button->pictureRect().left());

    if (modify) {
        QCOMPARE(nameInModifyDialog(window, roles, [button] { return RowButtons::clickTheWord(button); }), name);
    } else {
        m_boxes->setButton(QStringLiteral("Yes"));
        QVERIFY(RowButtons::clickTheWord(button));
        // The button passes the press on only after its own handling, so the box may not be there
        // yet when clickTheWord returns.
        QTRY_VERIFY(!m_boxes->texts.isEmpty());
        QCOMPARE(m_boxes->texts.first(),
                 roles ? QStringLiteral("Delete this role \"guards\",reallly?")
                       : QStringLiteral("To delete this user \"leaver\", really?"));
        QTRY_COMPARE(rowOf(page->table(), name), -1);
        QCOMPARE(roles ? role(name).id : user(name).id, 0);
    }
}

void UserListsTest::rowButtonsReadInEverySkin_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("roles");
    // Four skins for each of the two lists, which makes eight runs.
    for (int skin = 1; skin <= 4; ++skin) {
        QTest::addRow("users, skin %d", skin) << QStringLiteral(":/skin/skin_%1").arg(skin) << false;
        QTest::addRow("roles, skin %d", skin) << QStringLiteral(":/skin/skin_%1").arg(skin) << true;
    }
}

// With the client's style sheet, in every skin: the words and pictures of the
// row buttons read on a selected row and on the rows around it.
void UserListsTest::rowButtonsReadInEverySkin()
{
    QFETCH(QString, skin);
    QFETCH(bool, roles);
    addRole(QStringLiteral("guards"), 0x1);
    addRole(QStringLiteral("porters"), 0x1);
    addUser(QStringLiteral("leaver"), QStringLiteral("pw"), 1, 0x1);
    addUser(QStringLiteral("keeper"), QStringLiteral("pw"), 1, 0x1);
    // The style sheet and the skin are in place before the window is built, as the pages take
    // their look from them.
    qApp->setStyleSheet(loadStyleSheet());
    Theme::instance()->setSkinPath(skin);
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, roles);
    QVERIFY(page);
    QTableWidget *table = page->table();
    QCOMPARE(table->rowCount(), 3);
    // The operator picks the middle row by its name.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    QTRY_VERIFY(table->selectionModel()->isRowSelected(1, QModelIndex()));
    // Takes the pointer to the corner of the list, so that no row button is drawn in its hover
    // look while the pictures are judged.
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    const QStringList unreadable = RowButtons::unreadable(table, roles ? 2 : 4);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

void UserListsTest::keysActOnTheHighlightedRow_data()
{
    QTest::addColumn<bool>("roles");
    QTest::addColumn<bool>("byMouse"); // else by Tab
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("modify");
    QTest::newRow("users, Tab to row 25, Delete") << false << false << 25 << false;
    QTest::newRow("users, Tab to row 25, Modify") << false << false << 25 << true;
    QTest::newRow("users, click on row 7, Delete") << false << true << 7 << false;
    QTest::newRow("roles, Tab to row 25, Delete") << true << false << 25 << false;
    QTest::newRow("roles, click on row 7, Delete") << true << true << 7 << false;
    QTest::newRow("roles, click on row 7, Modify") << true << true << 7 << true;
    QTest::newRow("users, click on row 5 from the add button, Delete") << false << true << 5 << false;
    QTest::newRow("roles, click on row 5 from the add button, Modify") << true << true << 5 << true;
}

// Thirty rows, the client's style sheet: the operator reaches a row with Tab,
// or clicks it (on row 5 with the keyboard still on the add button, on row 7
// once the keyboard is in the list) and goes on to its buttons with Tab, and
// presses Space. At every step the keyboard is on the highlighted row, that
// row is in sight, its focus frame shows on the selection, and the question or
// form is about it.
void UserListsTest::keysActOnTheHighlightedRow()
{
    QFETCH(bool, roles);
    QFETCH(bool, byMouse);
    QFETCH(int, row);
    QFETCH(bool, modify);
    QVERIFY(addNumberedRows(roles, 30));
    qApp->setStyleSheet(loadStyleSheet());
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, roles);
    QVERIFY(page);
    QTableWidget *table = page->table();
    QCOMPARE(table->rowCount(), 30);
    QApplication::setActiveWindow(&window);
    // A fixed starting point for the Tab key, outside the list.
    page->addButton()->setFocus();
    QTRY_VERIFY(page->addButton()->hasFocus());

    QString fault;
    // Goes to the first row's Delete, except in the runs for row 5, where the click has to come
    // while the keyboard is still on the add button. The limit of 60 presses ends the search if
    // the button is not reached.
    if (!byMouse || row != 5)
        fault = RowButtons::tabUntil(table, page->rowButtons(0)->deleteButton(), 60);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (byMouse) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 0)).center());
        QTRY_COMPARE(RowButtons::selectedRow(table), row);
        // The click on a name gives the keyboard to the table and not to a button; one Tab from
        // there must lead to the Delete of the clicked row and not to that of the first row.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
        QVERIFY(RowButtons::keyOnFocus(Qt::Key_Tab));
    } else {
        // Each row has two stops, Delete and Modify. From the first row's Delete to that of row 25
        // is therefore 2 * 25 = 50 presses, and the limit allows no detour.
        fault = RowButtons::tabUntil(table, page->rowButtons(row)->deleteButton(), 2 * row);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QCOMPARE(RowButtons::focusedRow(table), row);
    QCOMPARE(RowButtons::selectedRow(table), row);
    // The whole cell must lie within the viewport, so a row that is cut off at the edge does not
    // pass.
    QVERIFY(table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 0))));
    OperatorGroupButton *buttons = page->rowButtons(row);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(buttons->deleteButton()));
    if (modify) {
        QVERIFY(RowButtons::keyOnFocus(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(buttons->modifyButton()));
    }
    auto *focused = qobject_cast<OperateButton *>(QApplication::focusWidget());
    // A hovered button may be drawn differently; the frame is measured with the pointer away from
    // the buttons.
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    const double frame = RowButtons::focusFrameContrast(focused);
    QVERIFY2(frame >= 3.0, qPrintable(QStringLiteral("focus frame %1:1").arg(frame, 0, 'f', 2)));

    const QString name = table->item(row, 0)->text();
    if (modify) {
        QCOMPARE(nameInModifyDialog(window, roles, [] { return RowButtons::keyOnFocus(Qt::Key_Space); }), name);
    } else {
        // No keeps the list as it is, so the row and its name still belong together when the text
        // is compared.
        m_boxes->setButton(QStringLiteral("No"));
        QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        QCOMPARE(m_boxes->texts.first(), roles ? QStringLiteral("Delete this role \"%1\",reallly?").arg(name)
                                                : QStringLiteral("To delete this user \"%1\", really?").arg(name));
    }
}

// Seeded random walks over the user list of thirty rows: Tab, Backtab, the
// arrow keys, clicks on rows, and Space on a Delete answered No. After every
// step a focused row control is on the highlighted row, in sight, and a
// question names the user of the highlighted row.
void UserListsTest::keyboardStaysOnTheHighlightedRowOnEveryRoad()
{
    QStringList users;
    for (int i = 2; i <= 30; ++i)
        users << QStringLiteral("user%1").arg(i, 2, 10, QLatin1Char('0'));
    QVERIFY(addUsers(users, 1, 0x1));
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, false);
    QVERIFY(page);
    QTableWidget *table = page->table();
    QApplication::setActiveWindow(&window);
    m_boxes->setButton(QStringLiteral("No"));
    const char *const names[] = {"Tab", "Backtab", "Down", "Up", "click", "Space"};
    for (quint32 seed = 1; seed <= 60; ++seed) {
        // The same seed gives the same walk, and each failure message carries the seed and the
        // steps so far, so a failure can be followed again. A walk also inherits the highlight and
        // scroll position that the walk before it left behind.
        QRandomGenerator random(seed);
        QStringList steps;
        // A box from the last step of the walk before may still be closing; while it is modal the
        // add button could not take the keyboard.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QApplication::setActiveWindow(&window);
        page->addButton()->setFocus();
        QVERIFY2(QTest::qWaitFor([page] { return page->addButton()->hasFocus(); }),
                 qPrintable(QStringLiteral("seed %1: Add User takes no focus").arg(seed)));
        for (int step = 0; step < 12; ++step) {
            // Gives 0 to 5, the index into names; the cases below must stay in the order of that
            // array.
            const int event = random.bounded(6);
            QString done = QLatin1String(names[event]);
            switch (event) {
            case 0:
                RowButtons::keyOnFocus(Qt::Key_Tab);
                break;
            case 1:
                RowButtons::keyOnFocus(Qt::Key_Backtab);
                break;
            case 2:
                RowButtons::keyOnFocus(Qt::Key_Down);
                break;
            case 3:
                RowButtons::keyOnFocus(Qt::Key_Up);
                break;
            case 4: {
                // A row in sight, by its name.
                const int first = table->rowAt(0);
                // rowAt() gives -1 below the last row, and qMax then falls back to the first
                // visible row, so the range in the next line is never empty.
                const int last = qMax(first, table->rowAt(table->viewport()->height() - 1));
                // The upper bound of bounded() is exclusive, hence the + 1: with rows 3 to 20 in
                // sight it draws 0 to 17 and so picks a row from 3 to 20.
                const int row = first + random.bounded(last - first + 1);
                done += QStringLiteral(" row %1").arg(row);
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(table->model()->index(row, 0)).center());
                break;
            }
            default: {
                const int focused = RowButtons::focusedRow(table);
                // Space is pressed only on a Delete. On a Modify it would open the form, and
                // nothing in this walk closes a form.
                if (focused < 0 || QApplication::focusWidget() != page->rowButtons(focused)->deleteButton()) {
                    done += QStringLiteral(" (not on a Delete)");
                    break;
                }
                // Removes the texts of earlier steps, so that the first text below belongs to this
                // press.
                m_boxes->texts.clear();
                RowButtons::keyOnFocus(Qt::Key_Space);
                QVERIFY(QTest::qWaitFor([this] { return !m_boxes->texts.isEmpty(); }));
                // The name comes from the highlighted row, not the focused one: the operator goes
                // by the highlight, and a question about some other row is the failure looked for.
                const QString name = table->item(RowButtons::selectedRow(table), 0)->text();
                const QString asked = m_boxes->texts.first();
                done += QStringLiteral(": %1").arg(asked);
                // The first user cannot be deleted, so on its row the refusal is the right answer
                // and no question is expected.
                QVERIFY2(asked == QStringLiteral("To delete this user \"%1\", really?").arg(name)
                             || (name == QLatin1String("admin") && asked == QLatin1String("System manager can't delete!")),
                         qPrintable(QStringLiteral("seed %1: %2; asked about another than %3")
                                        .arg(seed)
                                        .arg(steps.join(QStringLiteral(", ")) + QStringLiteral(", ") + done, name)));
                // Lets the calls that the press has queued finish here, so they do not run in the
                // middle of the next step.
                QVERIFY(queuedCallsRan());
                break;
            }
            }
            steps << done;
            const int focused = RowButtons::focusedRow(table);
            const QString trail = QStringLiteral("seed %1: %2").arg(seed).arg(steps.join(QStringLiteral(", ")));
            // The keyboard is on no row's control, for example on the add button or the table
            // itself; there is no row to compare with the highlight.
            if (focused < 0)
                continue;
            QVERIFY2(RowButtons::selectedRow(table) == focused,
                     qPrintable(trail + QStringLiteral(": the focus on row %1, row %2 highlighted")
                                            .arg(focused)
                                            .arg(RowButtons::selectedRow(table))));
            QVERIFY2(table->viewport()->rect().contains(table->visualRect(table->model()->index(focused, 0))),
                     qPrintable(trail + QStringLiteral(": row %1 out of sight").arg(focused)));
        }
    }
}

void UserListsTest::doubleClickOnDeleteActsOnce_data()
{
    // Without a pause both clicks come before the list has reacted. With one, the list has already
    // closed up and the second click lands on the row that moved into the place.
    QTest::addColumn<bool>("settleBetween");
    QTest::newRow("both clicks before the list answers") << false;
    QTest::newRow("the next row under the second click") << true;
}

// A double click on a row's Delete, answered Yes: one question, one success
// box, one user gone; the user whose row moves up under the pointer stays.
void UserListsTest::doubleClickOnDeleteActsOnce()
{
    QFETCH(bool, settleBetween);
    QVERIFY(addUsers({QStringLiteral("leaver"), QStringLiteral("keeper")}, 1, 0x1));
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, false);
    QVERIFY(page);
    const int row = rowOf(page->table(), QStringLiteral("leaver"));
    // The second user has to stand directly below the first; only then does it move under the
    // pointer when the first is gone.
    QCOMPARE(rowOf(page->table(), QStringLiteral("keeper")), row + 1);
    m_boxes->setButton(QStringLiteral("Yes"));
    RowButtons::doubleClickTheWord(page->rowButtons(row)->deleteButton(), settleBetween);
    // The waits come in this order so that a late second press has its chance to show: the user is
    // gone, queued calls have run, no box is open, and whatever the closing box queued has run as
    // well. Only then does the list of texts say that there was one question and one report.
    QTRY_COMPARE(user(QStringLiteral("leaver")).id, 0);
    QVERIFY(queuedCallsRan());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(queuedCallsRan());
    QCOMPARE(m_boxes->texts, (QStringList{QStringLiteral("To delete this user \"leaver\", really?"),
                                          QStringLiteral("Succeed to delete this user!")}));
    QVERIFY(user(QStringLiteral("keeper")).id > 0);
    QCOMPARE(page->table()->rowCount(), 2);
}

// With nine rows, deleting user05 from row 4 brings user06 into row 4. Deleting user09 from row 8
// leaves nothing in that place, so the highlight goes to user08 in row 7.
void UserListsTest::deleteHandsTheKeyboardToTheNextRow_data()
{
    QTest::addColumn<bool>("roles");
    QTest::addColumn<QString>("leaver");
    QTest::addColumn<QString>("highlightedAfter");
    QTest::newRow("users, a middle row: the next") << false << "user05" << "user06";
    QTest::newRow("users, the last row: the one before") << false << "user09" << "user08";
    QTest::newRow("roles, a middle row: the next") << true << "role05" << "role06";
}

// Space on a row's Delete, answered Yes: the row goes, the row now in its
// place (or the one before it at the end) is highlighted, and the keyboard is
// on its Delete, its frame drawn; a second Space asks about that row.
void UserListsTest::deleteHandsTheKeyboardToTheNextRow()
{
    QFETCH(bool, roles);
    QFETCH(QString, leaver);
    QFETCH(QString, highlightedAfter);
    QVERIFY(addNumberedRows(roles, 9));
    qApp->setStyleSheet(loadStyleSheet());
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, roles);
    QVERIFY(page);
    QTableWidget *table = page->table();
    QApplication::setActiveWindow(&window);
    const int row = rowOf(table, leaver);
    // Rules out both a missing name, which gives -1, and the protected first row, which could not
    // be deleted.
    QVERIFY(row > 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page->rowButtons(row)->deleteButton()));

    m_boxes->setButton(QStringLiteral("Yes"));
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
    // The first sign that the list has been reloaded. The row buttons fetched before this point
    // may be gone, so they are asked for again below.
    QTRY_COMPARE(rowOf(table, leaver), -1);
    QVERIFY(queuedCallsRan());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The window system gives the window back its activation once the boxes are gone.
    QApplication::setActiveWindow(&window);
    // Looked up by name in the reloaded list, since the row numbers from before the delete no
    // longer hold.
    const int next = rowOf(table, highlightedAfter);
    QTRY_COMPARE(RowButtons::selectedRow(table), next);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page->rowButtons(next)->deleteButton()));
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    const double frame = RowButtons::focusFrameContrast(page->rowButtons(next)->deleteButton());
    QVERIFY2(frame >= 3.0, qPrintable(QStringLiteral("focus frame %1:1").arg(frame, 0, 'f', 2)));

    // Clears the question and the report of the first delete, so the size of 1 below counts the
    // second press alone.
    m_boxes->texts.clear();
    m_boxes->setButton(QStringLiteral("No"));
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
    QTRY_COMPARE(m_boxes->texts.size(), 1);
    // Only the quoted name is looked for, so one check serves the different wordings for users and
    // roles.
    QVERIFY2(m_boxes->texts.first().contains(QStringLiteral("\"%1\"").arg(highlightedAfter)),
             qPrintable(m_boxes->texts.first()));
}

// The runs with a closing button open the form twice, those without open it once. On the own row
// the name cannot be changed, so there the password is the first field expected.
void UserListsTest::modifyFormOpensOnTheFirstField_data()
{
    QTest::addColumn<bool>("roles");
    QTest::addColumn<bool>("own"); // the logged-in user's own row: its name is greyed
    QTest::addColumn<QString>("closedWith"); // the button that closed the form before; empty: none
    QTest::newRow("user, first opening") << false << false << "";
    QTest::newRow("user, after Cancel") << false << false << "Cancel";
    QTest::newRow("user, after Save") << false << false << "Save";
    QTest::newRow("user, after Save by keyboard") << false << false << "Save by keyboard";
    QTest::newRow("own user, first opening: the password") << false << true << "";
    QTest::newRow("own user, after Save: the password") << false << true << "Save";
    QTest::newRow("role, after Cancel") << true << false << "Cancel";
    QTest::newRow("role, after Save") << true << false << "Save";
}

// The operator opens a row's form with its Modify button, closes it with
// Cancel or Save (a click, or Tab and Space), and opens it again: each opening
// puts the keyboard on the first field that may be changed, never on the
// button that closed it.
void UserListsTest::modifyFormOpensOnTheFirstField()
{
    QFETCH(bool, roles);
    QFETCH(bool, own);
    QFETCH(QString, closedWith);
    addRole(QStringLiteral("guards"), 0x1);
    addUser(QStringLiteral("clerk"), QStringLiteral("pw"), 1, 0x1);
    // The own-user runs use admin's row and the others clerk's or a role's, so one login serves
    // them all.
    QVERIFY(CCommon::Instance()->setLoginUser(QStringLiteral("admin"), QStringLiteral("first-secret"),
                                              MenuRights::FirstRunMask));
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, roles);
    QVERIFY(page);
    QApplication::setActiveWindow(&window);
    AccountDialogFrame *dialog = roles ? static_cast<AccountDialogFrame *>(window.rolePage()->roleDialog())
                                       : window.userPage()->userDialog();
    const QString name = roles ? QStringLiteral("guards") : own ? QStringLiteral("admin") : QStringLiteral("clerk");
    QVERIFY(rowOf(page->table(), name) >= 0);
    // The fields are told apart by their object names; renaming one in the dialog breaks this
    // comparison.
    const QString firstField = own ? QStringLiteral("userPasswordEdit")
                                   : roles ? QStringLiteral("roleNameEdit") : QStringLiteral("userNameEdit");

    // Opens the row's form and closes it with the button; the field that had
    // the keyboard when it showed, or why there was none.
    const auto openAndClose = [&](const QString &button) {
        QString keyboardOn = QStringLiteral("the form never showed");
        bool closed = false;
        whileDialogOpen(
            dialog,
            [&] {
                // The press reaches the page once the button's own handling has
                // returned. A save reloads the list, and may reorder it: the
                // row's buttons are clicked where they show.
                QTableWidget *table = page->table();
                const int row = rowOf(table, name);
                // Visible buttons are not enough after a reload, as they may not yet be in their
                // final place. Their centre must also lie over the very row they are meant for
                // before they are clicked.
                const bool shown = row >= 0 && QTest::qWaitFor([&] {
                    OperatorGroupButton *buttons = page->rowButtons(row);
                    return buttons && buttons->isVisible()
                           && table->indexAt(buttons->geometry().center()).row() == row;
                });
                if (shown && RowButtons::clickTheWord(page->rowButtons(row)->modifyButton()))
                    (void)QTest::qWaitFor([&] { return closed; });
            },
            [&] {
                QApplication::setActiveWindow(dialog);
                // The keyboard counts only once the focus widget of the application is inside this
                // form. If the form does not become active in time, the field it remembers as its
                // focus is taken instead.
                const bool active = QTest::qWaitFor([dialog] {
                    return QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog;
                });
                QWidget *focused = active ? QApplication::focusWidget() : dialog->focusWidget();
                keyboardOn = focused ? focused->objectName() : QStringLiteral("nowhere");
                // Both "Save" and "Save by keyboard" begin with Save; the ending below decides
                // between Tab with Space and a click.
                QPushButton *close = button.startsWith(QLatin1String("Save")) ? dialog->saveButton()
                                                                                : dialog->cancelButton();
                if (button.endsWith(QLatin1String("by keyboard"))) {
                    // Tab from the field that has the keyboard until the button has it, then Space.
                    for (int press = 0; press < 20 && QApplication::focusWidget() != close; ++press)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QTest::keyClick(close, Qt::Key_Space);
                } else {
                    QTest::mouseClick(close, Qt::LeftButton);
                }
                // A save that was turned down leaves the form open. It is cancelled here, so the
                // form does not stay open and block the rest of the test.
                if (dialog->isVisible())
                    dialog->cancelButton()->click();
                closed = true;
            });
        return keyboardOn;
    };
    // The first round leaves the keyboard on the button that closed the form. The round after it
    // shows whether the form remembers that button or starts again at its first field.
    if (!closedWith.isEmpty())
        QCOMPARE(openAndClose(closedWith), firstField);
    QCOMPARE(openAndClose(QStringLiteral("Cancel")), firstField);
    QVERIFY(!dialog->isVisible());
}

void UserListsTest::clickOnARowLeavesTheKeyboardOnTheList_data()
{
    QTest::addColumn<bool>("roles");
    QTest::addColumn<bool>("fromRowButton"); // else from the add button
    QTest::newRow("users, from the add button") << false << false;
    QTest::newRow("users, from another row's Modify") << false << true;
    QTest::newRow("roles, from the add button") << true << false;
}

// A click on a row's name highlights it and leaves the keyboard on the list,
// whose frame shows, not on a button of the row: Down picks the next row, Tab
// goes on to that row's Delete and Backtab back to the list.
void UserListsTest::clickOnARowLeavesTheKeyboardOnTheList()
{
    QFETCH(bool, roles);
    QFETCH(bool, fromRowButton);
    QVERIFY(addNumberedRows(roles, 12));
    qApp->setStyleSheet(loadStyleSheet());
    KeyboardFocusRing::install();
    UserManagerTabWidget window;
    AccountListPage *page = openListPage(window, roles);
    QVERIFY(page);
    QTableWidget *table = page->table();
    QApplication::setActiveWindow(&window);
    QWidget *before = fromRowButton ? static_cast<QWidget *>(page->rowButtons(2)->modifyButton()) : page->addButton();
    before->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), before);
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    // The examined strip is two ring widths wide. The grabbed area reaches half of that beyond the
    // table on each side, so with a ring of 2 pixels the strip is 4 wide, 2 outside the table and
    // 2 inside, as far as the window's edge allows.
    const int band = 2 * KeyboardFocusRing::Width;
    const QRect around = QRect(table->mapTo(&window, QPoint(0, 0)), table->size()).adjusted(-band / 2, -band / 2, band / 2, band / 2)
                         & window.rect();
    // Taken with the pointer at the same spot as in the second picture, so a hover effect does not
    // count as a difference.
    const QImage elsewhere = window.grab(around).toImage();

    const int row = 7;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
    QTRY_COMPARE(RowButtons::selectedRow(table), row);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    // The list's frame: pixels along its edges that the keyboard elsewhere left
    // plain stand out, as much of its outline as the list's height at least.
    table->clearSelection();
    // Without a highlight and a current cell, the strip changes through the frame and not through
    // a selected row that reaches the table's edge.
    table->setCurrentCell(-1, -1);
    const QImage framed = window.grab(around).toImage();
    int changed = 0;
    for (int y = 0; y < framed.height(); ++y) {
        for (int x = 0; x < framed.width(); ++x) {
            // True within one strip's width of any of the four sides; the inside of the list is
            // left out.
            const bool edge = x < band || y < band || x >= framed.width() - band || y >= framed.height() - band;
            if (edge && framed.pixel(x, y) != elsewhere.pixel(x, y))
                ++changed;
        }
    }
    QVERIFY2(changed >= table->height(), qPrintable(QStringLiteral("%1 frame pixels").arg(changed)));
    // Puts back the highlight that was taken away for the picture; the key steps below start from
    // row 7, and Down must lead to row 8.
    table->selectRow(row);

    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Down));
    QCOMPARE(RowButtons::selectedRow(table), row + 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page->rowButtons(row + 1)->deleteButton()));
    QCOMPARE(RowButtons::selectedRow(table), row + 1);
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Backtab));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    // Going back to the list must not move the highlight: it is still on row 8, where Down had put
    // it.
    QCOMPARE(RowButtons::selectedRow(table), row + 1);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(UserListsTest)
#include "tst_user_lists.moc"
