// The device pages' rules without widgets: the status texts of the three
// writers, the online record read within its fields, which page lists a found
// device, the password of each search pass, and the search field's cursor and
// placeholder.

#include "db/ConfigFile.h"
#include "resource/DeviceSearchRules.h"
#include "resource/DeviceStatusTexts.h"
#include "resource/OnlineDeviceRecord.h"

#include "TestDataFolder.h"

#include <QtTest>

#include <cstring>

// Checks plain functions that turn raw values into what the device pages show. Slots that have a
// partner ending in _data run once per row of that partner's table and fetch the row's columns by
// name, so column names and types must match in both. The other slots build their input
// themselves: byte buffers for the record reader, a written setting for the passwords, and a
// running cursor for the search. Comparisons are exact, down to upper and lower case.
class TestDevicePageRules : public QObject
{
    Q_OBJECT
private slots:
    void statusTexts_data();
    void statusTexts();
    void recordFieldsStayWithin();
    void recordOfAFullDevice();
    void pageOfAFoundDevice_data();
    void pageOfAFoundDevice();
    void passwordOfAPass_data();
    void passwordOfAPass();
    void passwordsAreSettings();
    void matchCursorWraps();
    void placeholder_data();
    void placeholder();
};

void TestDevicePageRules::statusTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("refill");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("reply");
    // The three writers word this code differently, and the spelling counts: "Passwd" for a
    // refill, "user" for an added row, "passwd" for a login reply. Merging them into one text
    // would fail this row.
    QTest::newRow("-9998") << -9998 << "Offline/Wrong Passwd" << "Offline/Wrong user" << "Offline/Wrong passwd";
    QTest::newRow("-9997") << -9997 << "Offline/Timeout" << "Offline/Timeout" << "Offline/Timeout";
    QTest::newRow("-9930") << -9930 << "Offline/Timeout" << "Offline/Timeout" << "Offline/Timeout";
    QTest::newRow("-9996") << -9996 << "Offline/Device is locked" << "Offline/Device is locked"
                           << "Offline/Device is locked";
    QTest::newRow("-9995") << -9995 << "Offline/Join the blacklist" << "Offline/Join the blacklist"
                           << "Offline/Join the blacklist";
    // The refill text has a capital B in "Busy", the other two a small one.
    QTest::newRow("-9994") << -9994 << "Offline/System Busy" << "Offline/System busy" << "Offline/System busy";
    QTest::newRow("pending") << 999999999 << "Offline" << "Offline" << "Offline";
    // Status 1 goes in with an online argument of 0, and plain "Offline" must come out: the online
    // argument decides, not the status.
    QTest::newRow("logged in, library says no") << 1 << "Offline" << "Offline" << "Offline";
}

void TestDevicePageRules::statusTexts()
{
    QFETCH(int, status);
    QFETCH(QString, refill);
    QFETCH(QString, added);
    QFETCH(QString, reply);
    QCOMPARE(deviceStatusText(StatusWriter::Refill, 0, status), refill);
    QCOMPARE(deviceStatusText(StatusWriter::AddedRow, 0, status), added);
    QCOMPARE(deviceStatusText(StatusWriter::LoginReply, 0, status), reply);
    // With the online argument at 1 the status no longer matters, so even the -9998 row has to
    // give "Online" for the three writers.
    for (StatusWriter writer : {StatusWriter::Refill, StatusWriter::AddedRow, StatusWriter::LoginReply})
        QCOMPARE(deviceStatusText(writer, 1, status), QStringLiteral("Online"));
}

// Every text runs to the end of its field without a terminator.
void TestDevicePageRules::recordFieldsStayWithin()
{
    // Filling the buffer with a visible letter leaves no zero byte behind a text, so a reader has
    // to stop by field length instead of looking for a terminator.
    QByteArray bytes(OnlineDeviceRecord::kSize, 'A');
    const int32_t port = 8000;
    // The port follows straight after the address field, which spans bytes 4 to 19. On a
    // little-endian machine 8000 is stored as 40 1F 00 00 (hex), so an address read up to the
    // first zero would come out 18 characters long instead of 16.
    std::memcpy(bytes.data() + 20, &port, 4);
    const int32_t flag = 0;
    std::memcpy(bytes.data() + 160, &flag, 4);
    const OnlineDeviceRecord record = OnlineDeviceRecord::read(bytes.constData());
    QCOMPARE(record.address, QString(16, 'A'));
    QCOMPARE(record.port, 8000);
    // The expected lengths follow from the offsets: the identity runs from 56 to 96, which is 40
    // bytes, and the type text from 96 to 160, which is 64.
    QCOMPARE(record.identity, QByteArray(40, 'A'));
    QCOMPARE(record.typeText, QString(64, 'A'));
    QCOMPARE(record.serial, QString(32, 'A'));
}

void TestDevicePageRules::recordOfAFullDevice()
{
    // The zero fill is the opposite case: texts shorter than their fields must end at the first
    // zero, without padding in the result.
    QByteArray bytes(OnlineDeviceRecord::kSize, '\0');
    std::strcpy(bytes.data() + 4, "192.168.1.10");
    const int32_t port = 37777, flag = 1;
    std::memcpy(bytes.data() + 20, &port, 4);
    std::strcpy(bytes.data() + 56, "00:11:22:00:00:10");
    std::strcpy(bytes.data() + 96, "NVR-4");
    // The flag takes the four bytes from 160 to 163, between the type text and the serial, which
    // therefore starts at 164.
    std::memcpy(bytes.data() + 160, &flag, 4);
    std::strcpy(bytes.data() + 164, "SN-1");
    const OnlineDeviceRecord record = OnlineDeviceRecord::read(bytes.constData());
    QCOMPARE(record.address, QStringLiteral("192.168.1.10"));
    QCOMPARE(record.port, 37777);
    QCOMPARE(record.identity, QByteArray("00:11:22:00:00:10"));
    QCOMPARE(record.typeText, QStringLiteral("NVR-4"));
    QCOMPARE(record.loginFlag, 1);
    QCOMPARE(record.serial, QStringLiteral("SN-1"));
}

void TestDevicePageRules::pageOfAFoundDevice_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("encoderPage");
    QTest::addColumn<bool>("decoderPage");
    QTest::newRow("NVD") << "NVD-0404" << false << true;
    // The match ignores case and position: "nvd" at the end of a longer name still sends the
    // device to the decoder page.
    QTest::newRow("nvd") << "box-nvd" << false << true;
    QTest::newRow("NVR") << "NVR-4" << true << false;
    // A device that reports no type is listed on the encoder page, so it does not vanish from
    // both.
    QTest::newRow("empty") << "" << true << false;
}

void TestDevicePageRules::pageOfAFoundDevice()
{
    QFETCH(QString, type);
    QFETCH(bool, encoderPage);
    QFETCH(bool, decoderPage);
    QCOMPARE(listedOnPage(type, 1), encoderPage);
    QCOMPARE(listedOnPage(type, 2), decoderPage);
    // Page numbers are 1 for encoders and 2 for decoders; 0 is neither and lists none of these
    // types.
    QCOMPARE(listedOnPage(type, 0), false);
}

void TestDevicePageRules::passwordOfAPass_data()
{
    QTest::addColumn<int>("pass");
    QTest::addColumn<QString>("password");
    QTest::newRow("1") << 1 << "907385";
    QTest::newRow("2") << 2 << "zelka";
    QTest::newRow("3") << 3 << "80716";
    QTest::newRow("4") << 4 << "907385";
    QTest::newRow("5") << 5 << "907385";
}

void TestDevicePageRules::passwordOfAPass()
{
    QFETCH(int, pass);
    QFETCH(QString, password);
    TestDataFolder folder;
    // The pass number does double duty: it selects the password and is stored as the manufactory.
    // The 3 comes back as text in addingMode, and with an empty last argument the name is the
    // address.
    const DEVICE device = onlineDevice("10.0.0.5", 8000, pass, 3, QString());
    QCOMPARE(device.passwd, password);
    QCOMPARE(device.user, QStringLiteral("admin"));
    QCOMPARE(device.manufactory, pass);
    QCOMPARE(device.addingMode, QStringLiteral("3"));
    QCOMPARE(device.name, QStringLiteral("10.0.0.5"));
}

void TestDevicePageRules::passwordsAreSettings()
{
    TestDataFolder folder;
    // The setting's key ends in the pass number, so this value replaces the password of pass 2 and
    // leaves pass 3 on its default, as the two comparisons below show.
    QVERIFY(ConfigFile().write(QStringLiteral("system/searchpassword2"), QStringLiteral("site-own")));
    QCOMPARE(searchPassword(2), QStringLiteral("site-own"));
    QCOMPARE(searchPassword(3), QStringLiteral("80716"));
}

void TestDevicePageRules::matchCursorWraps()
{
    // The cursor is changed by the call and counts matches from 1, with 0 for nothing selected
    // yet. With three matches it goes 0, 1, 2, 3 and back to 1.
    int cursor = 0;
    QList<int> selected;
    for (int press = 0; press < 4; ++press)
        selected << DeviceSearchRules::nextMatch(cursor, 3);
    QCOMPARE(selected, (QList<int>{1, 2, 3, 1}));
    // One of the matches went: the next press stays within the two left.
    QCOMPARE(DeviceSearchRules::nextMatch(cursor, 2), 2);
    // The cursor stands on 2, the last of two matches, so the press wraps to 1.
    QCOMPARE(DeviceSearchRules::nextMatch(cursor, 2), 1);
    // Without matches there is nothing to divide by or select: the result is 0 and the cursor goes
    // back to its starting value.
    QCOMPARE(DeviceSearchRules::nextMatch(cursor, 0), 0);
    QCOMPARE(cursor, 0);
}

void TestDevicePageRules::placeholder_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("isPlaceholder");
    QTest::newRow("emptied") << "" << "Search" << true;
    QTest::newRow("placeholder") << "Search" << "Search" << true;
    // The field is recognised as a placeholder although the current one passed in is "Search", so
    // a text left over from the other language is not taken for a search key. It is kept as it
    // stands.
    QTest::newRow("chinese placeholder") << "搜索" << "搜索" << true;
    // Typing in front of the placeholder leaves both in the field; the placeholder is cut off the
    // end and the typed part remains as a real key.
    QTest::newRow("typed before placeholder") << "10.0Search" << "10.0" << false;
    QTest::newRow("typed before chinese") << "Hall搜索" << "Hall" << false;
    QTest::newRow("plain key") << "Hall" << "Hall" << false;
}

void TestDevicePageRules::placeholder()
{
    QFETCH(QString, edited);
    QFETCH(QString, shown);
    QFETCH(bool, isPlaceholder);
    // The second argument is the placeholder to put back when the field was emptied.
    const DeviceSearchRules::FieldText field = DeviceSearchRules::afterEdit(edited, QStringLiteral("Search"));
    QCOMPARE(field.text, shown);
    QCOMPARE(field.placeholder, isPlaceholder);
}

QTEST_MAIN(TestDevicePageRules)
#include "tst_device_page_rules.moc"
