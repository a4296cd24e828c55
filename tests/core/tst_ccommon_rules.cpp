// The bridge's small rules, without the logic library: the login user's fields,
// the alarm folders, the login loop's retry table and the play-position map.

#include "TestDataFolder.h"
#include "core/AlarmFolders.h"
#include "core/DeviceLoginLoop.h"
#include "core/LoginUser.h"
#include "core/PlayPositionMap.h"

#include <QDir>
#include <QtTest>

// Slots with a _data partner run once per row of that table. Times are passed in as plain numbers,
// so the timeout rules are checked without waiting.
class TestCCommonRules : public QObject
{
    Q_OBJECT

private slots:
    void loginUserFields_data();
    void loginUserFields();
    void loginUserRights();
    void alarmFolders_data();
    void alarmFolders();
    void loginRetryTable_data();
    void loginRetryTable();
    void pendingLoginTimesOut();
    void playPositions();
};

void TestCCommonRules::loginUserFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "admin" << "secret" << true;
    QTest::newRow("empty name") << "" << "secret" << false;
    QTest::newRow("empty password") << "admin" << "" << true;
    // The limits count UTF-8 bytes: 31 for the name and 63 for the password. One byte more is
    // refused, not cut.
    QTest::newRow("name 31 bytes") << QString(31, 'n') << "p" << true;
    QTest::newRow("name 32 bytes") << QString(32, 'n') << "p" << false;
    QTest::newRow("password 63 bytes") << "admin" << QString(63, 'p') << true;
    QTest::newRow("password 64 bytes") << "admin" << QString(64, 'p') << false;
    // 11 characters but 33 bytes in UTF-8: would be cut inside a character.
    QTest::newRow("name 11 CJK characters") << QString(11, QChar(0x7528)) << "p" << false;
    // Ten characters of 3 bytes make 30 and fit within 31; the 22 in the next row make 66, past
    // the 63 a password may have.
    QTest::newRow("name 10 CJK characters") << QString(10, QChar(0x7528)) << "p" << true;
    QTest::newRow("password 22 CJK characters") << "admin" << QString(22, QChar(0x5bc6)) << false;
}

void TestCCommonRules::loginUserFields()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    LoginUser user;
    // A valid user goes in first, so a refused set can be seen to leave all three fields as they
    // were: "before", "old" and 3.
    QVERIFY(user.set("before", "old", 3));
    QCOMPARE(user.set(name, password, 9), accepted);
    QCOMPARE(user.name(), accepted ? name : QStringLiteral("before"));
    QCOMPARE(user.password(), accepted ? password : QStringLiteral("old"));
    QCOMPARE(user.rights(), accepted ? 9 : 3);
}

void TestCCommonRules::loginUserRights()
{
    LoginUser user;
    QVERIFY(user.set("admin", "x", 1));
    // New rights apply only when the name is that of the current user, so a change for "other"
    // must leave 1 in place.
    user.updateRights("other", 7);
    QCOMPARE(user.rights(), 1);
    user.updateRights("admin", 7);
    QCOMPARE(user.rights(), 7);
}

void TestCCommonRules::alarmFolders_data()
{
    QTest::addColumn<QString>("storePath");
    QTest::addColumn<QString>("expectedRoot");
    QTest::newRow("not set") << QString() << QString("data");
    QTest::newRow("missing folder") << QString("store/missing") << QString("data");
    QTest::newRow("folder without slash") << QString("store") << QString("store");
    QTest::newRow("folder with slash") << QString("store/") << QString("store");
    QTest::newRow("non-ASCII folder") << QString::fromUtf8("视频") << QString::fromUtf8("视频");
}

void TestCCommonRules::alarmFolders()
{
    QFETCH(QString, storePath);
    QFETCH(QString, expectedRoot);
    TestDataFolder folder;
    QDir here(folder.path());
    here.mkpath("data");
    // "store" exists but "store/missing" does not; for a store path without a folder the choice
    // falls back to the data folder.
    here.mkpath("store");
    here.mkpath(QString::fromUtf8("视频"));
    // An unset path has to stay empty here: filePath of an empty name would give the test folder
    // itself, which exists and would be chosen.
    const QString store = storePath.isEmpty() ? QString() : here.filePath(storePath);
    const AlarmFolders chosen = AlarmFolders::choose(here.filePath("data"), store);
    const QString root = here.filePath(expectedRoot);
    QCOMPARE(chosen.pictures, QDir::toNativeSeparators(root + "/alarmpic"));
    QCOMPARE(chosen.videos, QDir::toNativeSeparators(root + "/alarmvideo"));
}

void TestCCommonRules::loginRetryTable_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("posted");
    QTest::newRow("not logged in") << 0 << true;
    QTest::newRow("online") << 1 << false;
    // This status and -9996 stop the retries; the other negative codes in the table are tried
    // again.
    QTest::newRow("wrong password") << -9998 << false;
    QTest::newRow("locked") << -9996 << false;
    QTest::newRow("timeout") << -9997 << true;
    QTest::newRow("timeout 9930") << -9930 << true;
    QTest::newRow("blacklist") << -9995 << true;
    QTest::newRow("busy") << -9994 << true;
    QTest::newRow("other failure") << -1 << true;
}

void TestCCommonRules::loginRetryTable()
{
    QFETCH(int, status);
    QFETCH(bool, posted);
    DeviceLoginLoop loop;
    // A fresh loop has no login on record, so the answer depends on the status alone.
    QCOMPARE(loop.shouldLogin(1, status, 0), posted);
}

void TestCCommonRules::pendingLoginTimesOut()
{
    DeviceLoginLoop loop;
    // The wait is 30000 from the posting time: at 30999 the login still counts as pending, at
    // 31000 a new one is due.
    loop.loginPosted(5, 1000);
    QVERIFY(!loop.shouldLogin(5, 999999999, 1000 + 29999));
    QVERIFY(loop.shouldLogin(5, 999999999, 1000 + 30000));
    // Pending before the loop knew of it: the wait counts from the first look.
    QVERIFY(!loop.shouldLogin(6, 999999999, 50000));
    // The order of these calls matters: the look at 50000 started the wait, so it runs out at
    // 80000 and not before.
    QVERIFY(!loop.shouldLogin(6, 999999999, 79999));
    QVERIFY(loop.shouldLogin(6, 999999999, 80000));
}

void TestCCommonRules::playPositions()
{
    PlayPositionMap map;
    // Key 0 is not stored, so its 100 is lost. A missing key also reads as 0, which makes it look
    // the same as a stored 0.
    map.set(0, 100);
    map.set(5, 0);
    QCOMPARE(map.get(0), int64_t(0));
    QCOMPARE(map.get(5), int64_t(0));
    map.set(5, 1700000000);
    map.set(5, 1700000001);
    QCOMPARE(map.get(5), int64_t(1700000001));
    map.remove(5);
    QCOMPARE(map.get(5), int64_t(0));
    map.set(6, 1);
    map.clear();
    QCOMPARE(map.get(6), int64_t(0));
}

QTEST_MAIN(TestCCommonRules)
#include "tst_ccommon_rules.moc"
