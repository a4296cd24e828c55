// The login dialog against real users in qellogs.db: loginconfig.txt read and
// written back, the first start, refused logins and their messages, the kept
// password standing in as a mask, and a Return during the wait.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "records/SharedRecords.h"
#include "db/PasswordHash.h"
#include "db/SqlNlogDatabase.h"
#include "shell/LoginConfigFile.h"
#include "shell/LoginWindow.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using ShellWidgets::child;

// An unopenable file yields the marker text instead of an empty array, so comparing with
// QByteArray() tells an existing empty file from an absent one. configWrittenWithoutLineEnd relies
// on that difference.
QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the whole content, and the bytes are flushed when the local QFile is destroyed on
// return, before the code under test reads the file. A failing QVERIFY here marks the test as
// failed but leaves only this helper, so the calling test goes on running.
void writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Puts the user straight into the store without passing through the dialog. With one row in the
// table, a later login is checked against it and no longer counts as a first start. The default
// rights are 0x1 | 0x2 = 3; tests that compare the level after a login pass a value of their own.
void addUser(const QString &name, const QString &password, int rights = 0x1 | 0x2)
{
    UserDBInfo user;
    copyFixedText(user.name, name);
    copyFixedText(user.password, password);
    user.role = 1;
    user.right = rights;
    QVERIFY(SqlNlogDatabase::instance()->addUser(user));
}

// Returns -1 when the query cannot run, for example because the connection is not open or the
// table does not exist. An expected 0 therefore also proves that the table is there. The table
// name is pasted into the statement, so callers pass plain literals.
int rowCount(const QString &table)
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
    if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

// Drives LoginConfigFile on its own first, then the real LoginWindow through the object names of
// its child widgets. Every test function and data row runs in a fresh folder with the singletons
// released, so no row depends on an earlier one. Windows are mostly held in a QPointer because the
// dialog deletes itself after a login or a close; the pointer turns null at that moment, which the
// tests wait for.
class TestLoginWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void configLineParsing_data();
    void configLineParsing();
    void configLogoutClearsAutoLogin_data();
    void configLogoutClearsAutoLogin();
    void configWrittenWithoutLineEnd();
    void configFileIsOwnerOnly_data();
    void configFileIsOwnerOnly();
    void logoutKeepsTheUserItRead_data();
    void logoutKeepsTheUserItRead();

    void initLoginFromConfig_data();
    void initLoginFromConfig();
    void configWrittenBackAfterLogin_data();
    void configWrittenBackAfterLogin();
    void keptPasswordIsAMask();
    void typingReplacesTheMask();
    void firstStartCreatesRoleUserAndLogEntry();
    void firstStartNeedsAPassword();
    void firstUserNameFollowsTheNameRule();
    void brokenStoreCreatesNoUser();
    void refusedLogins_data();
    void refusedLogins();
    void plainTextPasswordIsUpgraded();
    void returnDuringTheWaitLogsInOnce();
    void closingDuringTheWaitLogsNobodyIn();
    void escapeDoesNotClose();
    void checkBoxesAreCoupled();
    void dragMovesTheDialog_data();
    void dragMovesTheDialog();
    void cursorNearTheLoginButton_data();
    void cursorNearTheLoginButton();

private:
    LoginWindow *newWindow();

    // Lives for the whole run and covers the shared preparation, while m_folder is replaced around
    // each test.
    std::unique_ptr<TestDataFolder> m_suiteFolder;
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestLoginWindow::initTestCase()
{
    m_suiteFolder = std::make_unique<TestDataFolder>();
    prepareShellTests();
    Theme::instance();
}

// Qt Test calls this before each data row as well as before each plain test, so relative names
// such as loginconfig.txt start out missing every time.
void TestLoginWindow::init()
{
    m_folder = std::make_unique<TestDataFolder>();
}

// Also runs after a failed test, so a failure does not leak its stores or its user into the next
// one. The order matters: the singletons let go of their files first, and the folder goes last.
void TestLoginWindow::cleanup()
{
    // The stores and services bind their files at first use; the next test has its own folder.
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    // The logged-in user outlives a test, so it is overwritten with a name no test expects.
    // Otherwise a comparison with "admin" could pass on what an earlier login left behind. The
    // check keeps the reset from asking for an instance that no test has needed.
    if (CCommon::hasInstance())
        CCommon::Instance()->setLoginUser(QStringLiteral("-"), QString(), 0);
    m_folder.reset();
}

LoginWindow *TestLoginWindow::newWindow()
{
    auto *window = new LoginWindow;
    return window;
}

// The first character is the keep flag and the second the automatic login, which counts only
// together with the first: "01admin" gives neither flag and no name. A line of one character is
// too short to set anything, while "10" is valid and keeps an empty name.
void TestLoginWindow::configLineParsing_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("name");
    QTest::newRow("10admin") << "10admin" << true << false << "admin";
    QTest::newRow("11admin") << "11admin" << true << true << "admin";
    QTest::newRow("11 chinese name") << QStringLiteral("11管理员") << true << true << QStringLiteral("管理员");
    QTest::newRow("0000") << "0000" << false << false << "";
    QTest::newRow("1") << "1" << false << false << "";
    QTest::newRow("empty") << "" << false << false << "";
    QTest::newRow("01admin") << "01admin" << false << false << "";
    QTest::newRow("10 without name") << "10" << true << false << "";
}

void TestLoginWindow::configLineParsing()
{
    QFETCH(QString, line);
    QFETCH(bool, keep);
    QFETCH(bool, autoLogin);
    QFETCH(QString, name);
    const LoginConfigFile::Flags flags = LoginConfigFile::parse(line);
    QCOMPARE(flags.keepPassword, keep);
    QCOMPARE(flags.autoLogin, autoLogin);
    QCOMPARE(flags.userName, name);
    // The way back is checked only for lines with the keep flag, because parsing the others drops
    // information: "01admin" and "0000" both come out as two false flags and an empty name, so the
    // line cannot be rebuilt from them.
    if (keep)
        QCOMPARE(LoginConfigFile::format(keep, autoLogin, name), line);
}

// Only the second character changes, and the name behind it stays. A single "1" is filled up to
// "10", which then reads as keep without a name, whereas an empty line stays empty and gains no
// flags.
void TestLoginWindow::configLogoutClearsAutoLogin_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("11admin") << "11admin" << "10admin";
    QTest::newRow("10admin") << "10admin" << "10admin";
    QTest::newRow("0000") << "0000" << "0000";
    QTest::newRow("one character") << "1" << "10";
    QTest::newRow("empty") << "" << "";
}

void TestLoginWindow::configLogoutClearsAutoLogin()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(LoginConfigFile::withoutAutoLogin(before), after);
    writeBytes(QStringLiteral("loginconfig.txt"), before.toUtf8());
    // Success is expected even when there is nothing to clear, as for "10admin" or an empty file.
    // The byte comparison that follows shows that the file path gives the same result as the pure
    // string function.
    QVERIFY(LoginConfigFile().clearAutoLogin());
    QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), after.toUtf8());
}

void TestLoginWindow::configWrittenWithoutLineEnd()
{
    const LoginConfigFile config;
    // Reading has a side effect: the missing file comes back as an empty line and exists on disk
    // afterwards.
    QCOMPARE(config.readLine(), QString());
    QVERIFY2(QFile::exists(QStringLiteral("loginconfig.txt")), "a missing file is created empty");
    QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), QByteArray());

    QVERIFY(config.write(true, false, QStringLiteral("操作员")));
    // The comparison covers the exact bytes, so a line end or a byte order mark added by the
    // writer would fail here. The name is stored as UTF-8.
    QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), QStringLiteral("10操作员").toUtf8());
    QCOMPARE(config.read().userName, QStringLiteral("操作员"));

    // A line end added by hand is not part of the name.
    writeBytes(QStringLiteral("loginconfig.txt"), "11admin\r\nrest");
    // The line "11admin\r\nrest" is cut at the carriage return, so neither the line end nor the
    // second line reaches the name.
    QCOMPARE(config.read().userName, QStringLiteral("admin"));
}

// Logging out rewrites the line, and the name read afterwards must equal the one read before, even
// for files with odd bytes. The tests therefore compare two reads and not the raw content.
void TestLoginWindow::logoutKeepsTheUserItRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    // The explicit length keeps the bytes behind the embedded NUL, where a plain literal would
    // end. The 14 bytes are the 13 written characters plus the literal's own closing NUL; in the
    // next row 11 is 10 plus 1. In that row the name ends at the NUL, giving "adm".
    QTest::newRow("line end before a NUL") << QByteArray("10admin\r\0rest", 14) << "admin";
    QTest::newRow("NUL inside the name") << QByteArray("11adm\0in\r\n", 11) << "adm";
    QTest::newRow("automatic login with a line end") << QByteArray("11admin\r\n") << "admin";
    // Inputs kept by the fuzz runs of the file.
    const QDir kept(QFINDTESTDATA("../../fuzz/regressions/login_config"));
    // Without this check a wrong path would give an empty listing, and the kept inputs would
    // silently drop out of the test.
    QVERIFY(kept.exists());
    // These rows have no known name, so they carry a null QString, which tells the test to skip
    // the fixed comparison and compare only before with after.
    for (const QString &file : kept.entryList(QDir::Files))
        QTest::addRow("kept %s", qPrintable(file)) << fileBytes(kept.filePath(file)) << QString();
}

void TestLoginWindow::logoutKeepsTheUserItRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    writeBytes(QStringLiteral("loginconfig.txt"), bytes);
    const LoginConfigFile config;
    const LoginConfigFile::Flags before = config.read();
    // A row is of use here only if its line has the keep flag: without it the parsed name is empty
    // and there would be nothing to preserve. A kept input that lacks the flag fails at this
    // point.
    QVERIFY(before.keepPassword);
    // Tests for null and not for empty, so a row could still demand an empty name by passing "".
    if (!name.isNull())
        QCOMPARE(before.userName, name);

    QVERIFY(config.clearAutoLogin());
    const LoginConfigFile::Flags after = config.read();
    QVERIFY(!after.autoLogin);
    QVERIFY(after.keepPassword);
    QCOMPARE(after.userName, before.userName);
}

// Covers the three ways the file gets onto the disk: created by a read, written after a login and
// rewritten at logout. The rows with an old file matter because opening an existing file for
// writing normally leaves its permissions as they were.
void TestLoginWindow::configFileIsOwnerOnly_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("oldFileReadableByAll");
    QTest::newRow("created at the start") << "read" << false;
    QTest::newRow("written anew") << "write" << false;
    QTest::newRow("replacing a file readable by all") << "write" << true;
    QTest::newRow("logout rewriting a file readable by all") << "logout" << true;
}

void TestLoginWindow::configFileIsOwnerOnly()
{
    QFETCH(QString, step);
    QFETCH(bool, oldFileReadableByAll);
    const QString name = QStringLiteral("loginconfig.txt");
    // The old file is opened up to group and others on purpose, whatever the umask of the machine
    // would have given it.
    if (oldFileReadableByAll) {
        writeBytes(name, "11admin");
        QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    }
    const LoginConfigFile config;
    if (step == QLatin1String("read"))
        QCOMPARE(config.readLine(), QString());
    else if (step == QLatin1String("write"))
        QVERIFY(config.write(true, true, QStringLiteral("admin")));
    else
        QVERIFY(config.clearAutoLogin());
    // The forbidden bits are masked out instead of comparing the whole value, because Qt also
    // reports the rights of the current user in separate flags, which are set here as well.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(name);
    QVERIFY(permissions & QFileDevice::ReadOwner);
    QVERIFY(permissions & QFileDevice::WriteOwner);
    QCOMPARE(permissions & others, QFileDevice::Permissions());
}

// A result of 0 means the dialog still has to be shown, 1 that the login is already done. If the
// remembered user is gone, both boxes stay ticked and the button reads "Auto Login", but the name
// is left empty. The empty button text in the row with result 1 is never compared, since the test
// returns before that.
void TestLoginWindow::initLoginFromConfig_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("adminExists");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("userText");
    QTest::addColumn<QString>("buttonText");

    QTest::newRow("10 fills the name and shows the dialog")
        << QByteArray("10admin") << true << 0 << true << false << "admin" << "Login";
    QTest::newRow("11 logs in without the dialog") << QByteArray("11admin") << true << 1 << true << true << "admin"
                                                   << "";
    QTest::newRow("11 with a deleted user shows the dialog")
        << QByteArray("11admin") << false << 0 << true << true << "" << "Auto Login";
    QTest::newRow("0000") << QByteArray("0000") << true << 0 << false << false << "" << "Login";
    QTest::newRow("1") << QByteArray("1") << true << 0 << false << false << "" << "Login";
    QTest::newRow("empty") << QByteArray() << true << 0 << false << false << "" << "Login";
}

void TestLoginWindow::initLoginFromConfig()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, adminExists);
    QFETCH(int, result);
    QFETCH(bool, keep);
    QFETCH(bool, autoLogin);
    QFETCH(QString, userText);
    QFETCH(QString, buttonText);

    // The table holds a user in either case, so the row with the deleted user meets an unknown
    // name and not a first start. The rights 0x1003 differ from the helper's default, which shows
    // that the level read later comes from this row.
    addUser(adminExists ? QStringLiteral("admin") : QStringLiteral("operator"), QStringLiteral("secret"), 0x1003);
    writeBytes(QStringLiteral("loginconfig.txt"), file);
    MessageBoxCatcher boxes;

    QPointer<LoginWindow> window = newWindow();
    QCOMPARE(window->initLogin(), result);
    QCoreApplication::processEvents(); // the boxes' coupling runs queued
    // Holds for the deleted user too: a failed automatic login falls back to the dialog without a
    // message.
    QVERIFY(boxes.titles.isEmpty());
    if (result == 1) {
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(CCommon::Instance()->getLoginUserName(), QStringLiteral("admin"));
        QCOMPARE(CCommon::Instance()->getUserLevel(), 0x1003);
        // The deletion is deferred to the event loop, so the check has to keep events running
        // until the pointer turns null.
        QTRY_VERIFY2(window.isNull(), "the dialog deletes itself once it is closed");
        QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), file);
        return;
    }
    QCOMPARE(child<QCheckBox>(window, "keepBox")->isChecked(), keep);
    QCOMPARE(child<QCheckBox>(window, "autoBox")->isChecked(), autoLogin);
    QCOMPARE(child<QLineEdit>(window, "userEdit")->text(), userText);
    // A filled-in name and a masked password go together; with no name there is no mask, and the
    // password field is really empty.
    QCOMPARE(window->isPasswordMasked(), !userText.isEmpty());
    if (userText.isEmpty())
        QCOMPARE(child<QLineEdit>(window, "passwordEdit")->text(), QString());
    QCOMPARE(child<QPushButton>(window, "loginButton")->text(), buttonText);
    delete window;
}

// With neither box ticked the file becomes "0000" and the name is dropped, so nothing about the
// user stays behind.
void TestLoginWindow::configWrittenBackAfterLogin_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("keep only") << true << false << QByteArray("10admin");
    QTest::newRow("keep and auto") << true << true << QByteArray("11admin");
    QTest::newRow("neither") << false << false << QByteArray("0000");
}

void TestLoginWindow::configWrittenBackAfterLogin()
{
    QFETCH(bool, keep);
    QFETCH(bool, autoLogin);
    QFETCH(QByteArray, expected);
    addUser(QStringLiteral("admin"), QStringLiteral("secret"));
    // The old line names somebody else and has both flags set, so each expected result differs
    // from it and a file that was not rewritten would be noticed.
    writeBytes(QStringLiteral("loginconfig.txt"), "11someone-else");
    QPointer<LoginWindow> window = newWindow();
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("admin"));
    child<QLineEdit>(window, "passwordEdit")->setText(QStringLiteral("secret"));
    child<QCheckBox>(window, "keepBox")->setChecked(keep);
    child<QCheckBox>(window, "autoBox")->setChecked(autoLogin);
    // Lets the queued coupling of the two boxes settle before the login reads them.
    QCoreApplication::processEvents();
    QCOMPARE(window->loginRightNow(), 1);
    QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), expected);
    QVERIFY(!fileBytes(QStringLiteral("loginconfig.txt")).contains("secret"));
    QTRY_VERIFY(window.isNull());
}

void TestLoginWindow::keptPasswordIsAMask()
{
    addUser(QStringLiteral("admin"), QStringLiteral("secret"), 0x7);
    writeBytes(QStringLiteral("loginconfig.txt"), "10admin");
    QPointer<LoginWindow> window = newWindow();
    QCOMPARE(window->initLogin(), 0);
    auto *password = child<QLineEdit>(window, "passwordEdit");
    QVERIFY(window->isPasswordMasked());
    QVERIFY(!password->text().isEmpty());
    // The placeholder has to differ from the real password, since the field's text can be read by
    // any code that reaches the widget, whatever the echo mode shows.
    QVERIFY(password->text() != QStringLiteral("secret"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);

    // The mask logs the remembered user in.
    QCOMPARE(window->loginRightNow(), 1);
    QCOMPARE(CCommon::Instance()->getLoginUserName(), QStringLiteral("admin"));
    QCOMPARE(CCommon::Instance()->getUserLevel(), 0x7);
    QString name, storedPassword;
    CCommon::Instance()->getLoginUser(&name, &storedPassword);
    QVERIFY2(storedPassword.isEmpty(), "the bridge holds no password");
    QTRY_VERIFY(window.isNull());
}

void TestLoginWindow::typingReplacesTheMask()
{
    addUser(QStringLiteral("admin"), QStringLiteral("secret"));
    addUser(QStringLiteral("guest"), QStringLiteral("guest1"));
    writeBytes(QStringLiteral("loginconfig.txt"), "10admin");
    MessageBoxCatcher boxes;
    QPointer<LoginWindow> window = newWindow();
    window->initLogin();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *password = child<QLineEdit>(window, "passwordEdit");

    // A typed key starts a new password, which is then really checked.
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("wrong"));
    QVERIFY(!window->isPasswordMasked());
    // The field holds just the typed letters, so the first key removed the whole mask and did not
    // add to it.
    QCOMPARE(password->text(), QStringLiteral("wrong"));
    // The refusal proves that the typed text was checked: had the dialog still treated the field
    // as the mask, the remembered user would have been let in.
    QCOMPARE(window->loginRightNow(), 0);
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("Tip")});

    // The mask stands for the remembered user only: another name drops it.
    window->initLogin();
    QVERIFY(window->isPasswordMasked());
    auto *user = child<QLineEdit>(window, "userEdit");
    user->selectAll();
    QTest::keyClicks(user, QStringLiteral("guest"));
    QVERIFY(!window->isPasswordMasked());
    QCOMPARE(password->text(), QString());
    // The user "guest" exists, so the refusal comes from the emptied password field and not from
    // an unknown name. The catcher goes on counting, hence two boxes in all.
    QCOMPARE(window->loginRightNow(), 0);
    QCOMPARE(boxes.titles.size(), 2);
    delete window;
}

// With no user in the store, the first login creates the account it then logs in. The test follows
// that one call through the role, user and log tables, the login bridge and the config file, and
// the same rights value must turn up in the role, the user and the bridge.
void TestLoginWindow::firstStartCreatesRoleUserAndLogEntry()
{
    QPointer<LoginWindow> window = newWindow();
    QCOMPARE(window->initLogin(), 0);
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("管理员"));
    child<QLineEdit>(window, "passwordEdit")->setText(QStringLiteral("first-pass"));
    child<QCheckBox>(window, "keepBox")->setChecked(true);
    QCoreApplication::processEvents();
    QCOMPARE(window->loginRightNow(), 1);

    // The connection is looked up by name only after the login, when the store has opened it.
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
    QVERIFY(query.exec(QStringLiteral("select id, name, right, org, mark from table_role")));
    QVERIFY(query.next());
    // The id is read back and compared with the user's role below, so the link between the two
    // rows is tested and not a fixed number.
    const int roleId = query.value(0).toInt();
    QCOMPARE(query.value(1).toString(), QStringLiteral("sysmanage"));
    QCOMPARE(query.value(2).toInt(), 40951);
    QCOMPARE(query.value(3).toInt(), 0);
    QCOMPARE(query.value(4).toString(), QStringLiteral("demo"));
    // No second row may follow: exactly one role was made. The same check closes the user and log
    // queries.
    QVERIFY(!query.next());

    QVERIFY(query.exec(QStringLiteral("select name, password, role, right from table_user")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("管理员"));
    QVERIFY2(PasswordHash::isHash(query.value(1).toByteArray()), "the first password is stored hashed");
    // The format check alone would accept the hash of some other text; this ties it to the
    // password that was typed.
    QVERIFY(PasswordHash::verify(QStringLiteral("first-pass"), query.value(1).toByteArray()));
    QCOMPARE(query.value(2).toInt(), roleId);
    QCOMPARE(query.value(3).toInt(), 40951);
    QVERIFY(!query.next());

    QVERIFY(query.exec(QStringLiteral("select type, user, log from table_log")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1001);
    QCOMPARE(query.value(1).toString(), QStringLiteral("管理员"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("user 管理员 succeed to login system!"));
    QVERIFY(!query.next());

    QCOMPARE(CCommon::Instance()->getLoginUserName(), QStringLiteral("管理员"));
    QCOMPARE(CCommon::Instance()->getUserLevel(), 40951);
    QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), QStringLiteral("10管理员").toUtf8());
    QTRY_VERIFY(window.isNull());
}

// An empty password must stop the first start before anything is written. The three zero counts
// show that no half-made account is left, neither a role without a user nor a log entry, and the
// typed name stays for the next attempt.
void TestLoginWindow::firstStartNeedsAPassword()
{
    MessageBoxCatcher boxes;
    QPointer<LoginWindow> window = newWindow();
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("admin"));
    QCOMPARE(window->loginRightNow(), 0);
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("Tip")});
    QCOMPARE(rowCount(QStringLiteral("table_user")), 0);
    QCOMPARE(rowCount(QStringLiteral("table_role")), 0);
    QCOMPARE(rowCount(QStringLiteral("table_log")), 0);
    QCOMPARE(child<QLineEdit>(window, "userEdit")->text(), QStringLiteral("admin"));
    QVERIFY(child<QPushButton>(window, "loginButton")->isEnabled());
    delete window;
}

void TestLoginWindow::firstUserNameFollowsTheNameRule()
{
    MessageBoxCatcher boxes;
    QPointer<LoginWindow> window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *name = child<QLineEdit>(window, "userEdit");
    auto *password = child<QLineEdit>(window, "passwordEdit");
    auto *login = child<QPushButton>(window, "loginButton");
    QTest::keyClicks(name, QStringLiteral("ops@hq"));
    QTest::keyClicks(password, QStringLiteral("first-secret"));
    QTest::mouseClick(login, Qt::LeftButton);
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("Can't contains special characters!")});
    QCOMPARE(rowCount(QStringLiteral("table_user")), 0);
    // Rejected is also the value a QDialog starts with, so this says that the dialog has not been
    // accepted; it does not mean it was closed.
    QCOMPARE(window->result(), int(QDialog::Rejected));

    // Without the refused character the first user is made.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("ops"));
    // The spy has to be connected before the click, or a signal sent during the click would be
    // lost.
    QSignalSpy accepted(window.data(), &QDialog::accepted);
    QTest::mouseClick(login, Qt::LeftButton);
    QTRY_COMPARE(accepted.count(), 1);
    // Still the single message from the first attempt, so the corrected name raised no new one.
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(rowCount(QStringLiteral("table_user")), 1);
    // The dialog may already have deleted itself after the login. The QPointer is null then, and
    // deleting null does nothing.
    delete window;
}

// A store that cannot be read must not pass for one without users, or anybody could create the
// first account on it.
void TestLoginWindow::brokenStoreCreatesNoUser()
{
    // The text is 27 bytes long, so the file has 5400 bytes. It must not be empty, because SQLite
    // takes an empty file for a new database.
    const QByteArray garbage = QByteArray("this is not an SQLite file ").repeated(200);
    writeBytes(QStringLiteral("qellogs.db"), garbage);
    writeBytes(QStringLiteral("loginconfig.txt"), "0000");
    MessageBoxCatcher boxes;
    QPointer<LoginWindow> window = newWindow();
    QCOMPARE(window->initLogin(), 0);
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("intruder"));
    child<QLineEdit>(window, "passwordEdit")->setText(QStringLiteral("anything"));
    QCOMPARE(window->loginRightNow(), 0);
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("Tip")});
    QCOMPARE(fileBytes(QStringLiteral("qellogs.db")), garbage);
    QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), QByteArray("0000"));
    // A refused login need not have created the bridge, so its absence is as good as a bridge that
    // holds another name.
    QVERIFY(!CCommon::hasInstance() || CCommon::Instance()->getLoginUserName() != QStringLiteral("intruder"));
    QVERIFY(!window.isNull());
    QCOMPARE(window->result(), int(QDialog::Rejected));
    delete window;
}

// Three outcomes are told apart by what stays in the fields: an unknown name clears both, a wrong
// password clears only the password, and text that is too long stays in place to be shortened.
// Names are compared with regard to case.
void TestLoginWindow::refusedLogins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("passwordAfter");

    // The shortest lengths that are refused. The limit counts UTF-8 bytes: 11 Chinese characters
    // of 3 bytes each make 33 and are refused like the 32 plain letters.
    const QString longName = QString(32, QLatin1Char('n'));
    const QString longPassword = QString(64, QLatin1Char('p'));
    // 11 Chinese characters are 33 bytes of UTF-8 though only 11 characters.
    const QString longChineseName = QString(11, QChar(0x7528));
    QTest::newRow("empty name") << "" << "secret" << "Alarm" << "" << "secret";
    QTest::newRow("unknown name clears both") << "nobody" << "secret" << "Tip" << "" << "";
    QTest::newRow("name in other case") << "ADMIN" << "secret" << "Tip" << "" << "";
    QTest::newRow("wrong password clears the password") << "admin" << "Secret" << "Tip" << "admin" << "";
    QTest::newRow("empty password") << "admin" << "" << "Tip" << "admin" << "";
    QTest::newRow("name of 32 bytes kept") << longName << "secret" << "Tip" << longName << "secret";
    QTest::newRow("name of 33 UTF-8 bytes kept")
        << longChineseName << "secret" << "Tip" << longChineseName << "secret";
    QTest::newRow("password of 64 bytes kept") << "admin" << longPassword << "Tip" << "admin" << longPassword;
}

void TestLoginWindow::refusedLogins()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, title);
    QFETCH(QString, nameAfter);
    QFETCH(QString, passwordAfter);
    addUser(QStringLiteral("admin"), QStringLiteral("secret"));
    writeBytes(QStringLiteral("loginconfig.txt"), "10admin");
    MessageBoxCatcher boxes;
    QPointer<LoginWindow> window = newWindow();
    child<QLineEdit>(window, "userEdit")->setText(name);
    child<QLineEdit>(window, "passwordEdit")->setText(password);
    QCOMPARE(window->loginRightNow(), 0);
    QCOMPARE(boxes.titles, QStringList{title});
    QCOMPARE(child<QLineEdit>(window, "userEdit")->text(), nameAfter);
    QCOMPARE(child<QLineEdit>(window, "passwordEdit")->text(), passwordAfter);
    // After a refusal the button is back to its normal text and enabled, so another attempt is
    // possible.
    QCOMPARE(child<QPushButton>(window, "loginButton")->text(), QStringLiteral("Login"));
    QVERIFY(child<QPushButton>(window, "loginButton")->isEnabled());
    // A refusal leaves no trace: no user is added, no log entry is written, and the remembered
    // line stays as it was.
    QCOMPARE(rowCount(QStringLiteral("table_user")), 1);
    QCOMPARE(rowCount(QStringLiteral("table_log")), 0);
    QCOMPARE(fileBytes(QStringLiteral("loginconfig.txt")), QByteArray("10admin"));
    delete window;
}

void TestLoginWindow::plainTextPasswordIsUpgraded()
{
    // A row written by an older client keeps the password as typed.
    SqlNlogDatabase::instance();
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
    QVERIFY(query.exec(QStringLiteral(
        "insert into table_user (name, password, role, right) values ('old', 'plain', 1, 3)")));
    QPointer<LoginWindow> window = newWindow();
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("old"));
    child<QLineEdit>(window, "passwordEdit")->setText(QStringLiteral("plain"));
    QCOMPARE(window->loginRightNow(), 1);
    QVERIFY(query.exec(QStringLiteral("select password from table_user where name='old'")));
    QVERIFY(query.next());
    // The login was accepted against the plain text, and afterwards the stored value passes the
    // hash check for the same password.
    QVERIFY(PasswordHash::verify(QStringLiteral("plain"), query.value(0).toByteArray()));
    QTRY_VERIFY(window.isNull());
}

// The login pauses in a running event loop, so further keys can arrive before it is finished. The
// single log row at the end shows that they started no second login.
void TestLoginWindow::returnDuringTheWaitLogsInOnce()
{
    addUser(QStringLiteral("admin"), QStringLiteral("secret"));
    QPointer<LoginWindow> window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *password = child<QLineEdit>(window, "passwordEdit");
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("admin"));
    password->setText(QStringLiteral("secret"));
    password->setFocus();

    bool pressedDuringWait = false;
    // Runs inside the pause of the first login.
    QTimer::singleShot(0, this, [&] {
        auto *button = child<QPushButton>(window, "loginButton");
        pressedDuringWait = button->text() == QStringLiteral("LOGGING") && !button->isEnabled();
        QTest::keyClick(password, Qt::Key_Return);
        QTest::keyClick(password, Qt::Key_Enter);
    });
    QTest::keyClick(password, Qt::Key_Return);
    // Guards the test itself: if the timer had not run during the pause, the extra keys would have
    // proved nothing.
    QVERIFY(pressedDuringWait);
    QTRY_VERIFY(window.isNull());
    QCOMPARE(rowCount(QStringLiteral("table_log")), 1);
}

// The name and password are right, so only the close click during the pause can be what turns the
// result into 0.
void TestLoginWindow::closingDuringTheWaitLogsNobodyIn()
{
    addUser(QStringLiteral("admin"), QStringLiteral("secret"));
    QPointer<LoginWindow> window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("admin"));
    child<QLineEdit>(window, "passwordEdit")->setText(QStringLiteral("secret"));
    QTimer::singleShot(0, this, [&] {
        QTest::mouseClick(child<QPushButton>(window, "closeButton"), Qt::LeftButton);
    });
    // Connecting after the timer was set is early enough, because the timer cannot fire before
    // loginRightNow runs an event loop.
    QSignalSpy rejected(window.data(), &QDialog::rejected);
    QCOMPARE(window->loginRightNow(), 0);
    QCOMPARE(rejected.size(), 1);
    QTRY_VERIFY(window.isNull());
    QCOMPARE(rowCount(QStringLiteral("table_log")), 0);
    // No file was written beforehand, so its absence shows that the cancelled login did not store
    // the name either.
    QVERIFY(!QFile::exists(QStringLiteral("loginconfig.txt")));
}

// A QDialog rejects itself on Escape by default. The key goes once to a field and once to the
// dialog, since a field may pass it on to its parent; the close button still has to work.
void TestLoginWindow::escapeDoesNotClose()
{
    addUser(QStringLiteral("admin"), QStringLiteral("secret"));
    QPointer<LoginWindow> window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(child<QLineEdit>(window, "userEdit"), Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());

    QTest::mouseClick(child<QPushButton>(window, "closeButton"), Qt::LeftButton);
    QTRY_VERIFY(window.isNull());
}

// The boxes depend on each other one way each: ticking the automatic login ticks keep, and
// clearing keep clears the automatic login. Ticking keep again does not bring the automatic login
// back.
void TestLoginWindow::checkBoxesAreCoupled()
{
    QPointer<LoginWindow> window = newWindow();
    auto *keep = child<QCheckBox>(window, "keepBox");
    auto *autoLogin = child<QCheckBox>(window, "autoBox");
    autoLogin->setChecked(true);
    QTRY_VERIFY(keep->isChecked());
    keep->setChecked(false);
    QTRY_VERIFY(!autoLogin->isChecked());
    keep->setChecked(true);
    // Nothing is expected to change here, so there is no state to wait for; the queued work is
    // simply delivered before the check.
    QCoreApplication::processEvents();
    QVERIFY(!autoLogin->isChecked());
    delete window;
}

// The labels cover part of the dialog, so a press on them has to move it just as a press on the
// bare background does.
void TestLoginWindow::dragMovesTheDialog_data()
{
    QTest::addColumn<QString>("handle"); // object name of the pressed widget; empty: the dialog
    QTest::addColumn<QPoint>("pressAt"); // in the handle's coordinates
    QTest::newRow("user label") << "userLabel" << QPoint(10, 10);
    QTest::newRow("password label") << "passwordLabel" << QPoint(10, 10);
    QTest::newRow("background") << "" << QPoint(20, 300);
}

void TestLoginWindow::dragMovesTheDialog()
{
    QFETCH(QString, handle);
    QFETCH(QPoint, pressAt);
    QPointer<LoginWindow> window = newWindow();
    window->move(100, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *target = handle.isEmpty() ? window.data() : window->findChild<QWidget *>(handle);
    QVERIFY(target);
    // Read only once the window is exposed, because the window system may place it somewhere other
    // than at the requested position.
    const QPoint start = window->pos();
    const QPoint global = target->mapToGlobal(pressAt);

    QMouseEvent press(QEvent::MouseButtonPress, pressAt, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The pointer moves by (30, 20) in global coordinates, and the dialog has to follow by the
    // same distance. sendEvent delivers at once, so the position can be compared right after it.
    QMouseEvent move(QEvent::MouseMove, pressAt + QPoint(30, 20), global + QPoint(30, 20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QCOMPARE(window->pos(), start + QPoint(30, 20));
    QMouseEvent release(QEvent::MouseButtonRelease, pressAt + QPoint(30, 20), global + QPoint(30, 20),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);

    // Released: further moves leave the dialog where it is.
    QMouseEvent after(QEvent::MouseMove, pressAt + QPoint(80, 80), global + QPoint(80, 80), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    // Without the release being handled, this event would move the dialog on to an offset of (80,
    // 80).
    QApplication::sendEvent(target, &after);
    QCOMPARE(window->pos(), start + QPoint(30, 20));
    delete window;
}

void TestLoginWindow::cursorNearTheLoginButton_data()
{
    // The login button spans x 210..479 and y 275..324.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("hand");
    // The hand appears within a margin of 3 pixels: 210 - 3 = 207 is still inside and 206 is not.
    // Below, 324 + 3 = 327 is inside; above, 275 - 4 = 271 is outside.
    QTest::newRow("3 left of the button") << QPoint(207, 300) << true;
    QTest::newRow("4 left of the button") << QPoint(206, 300) << false;
    QTest::newRow("3 below the button") << QPoint(300, 327) << true;
    QTest::newRow("4 above the button") << QPoint(300, 271) << false;
    QTest::newRow("far away") << QPoint(20, 100) << false;
}

void TestLoginWindow::cursorNearTheLoginButton()
{
    QFETCH(QPoint, at);
    QFETCH(bool, hand);
    QPointer<LoginWindow> window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event goes to the dialog itself, since these points lie outside the button, and it
    // leaves the real mouse pointer alone.
    QApplication::sendEvent(window, &move);
    QCOMPARE(window->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    delete window;
}

// Creates the QApplication and runs the private slots. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLoginWindow)
#include "tst_login_window.moc"
