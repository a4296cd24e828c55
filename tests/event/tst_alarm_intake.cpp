// Alarm notices turned into event records: which codes are stored, with which
// type, sub-type and level, and what is copied from intelligent notices.

#include "core/DEVICENOTICE.h"
#include "core/LogicBuffer.h"
#include "event/AlarmIntake.h"
#include "event/EventText.h"
#include "event/EventTypeTexts.h"
#include "widgets/WidgetSetup.h"

#include <QtTest>

#include <cstring>

namespace {

// Fills the same device, channel, time and picture path for every code, so a difference between
// two records can only come from the code, the result or what a test adds. The device id is text
// here and must arrive as the number 12.
void fill(DEVICENOTICE &n, int code, int result = 0)
{
    n.subType = code;
    n.result = result;
    n.deviceId = QStringLiteral("12");
    n.channel = 3;
    n.text = QStringLiteral("2026-12-14 10:20:30");
    n.text3 = QStringLiteral("/data/alarm pictures/12_3_20261214102030_1.jpg");
}

// Plan level 2 is stored as level 2 too, which lets tests that are not about levels expect the
// same number on both sides.
int planLevelTwo(int, int, int)
{
    return 2;
}

} // namespace

class AlarmIntakeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initWidgetResources(); }
    void codesAreRouted_data();
    void codesAreRouted();
    void planLevelGivesStoredLevel_data();
    void planLevelGivesStoredLevel();
    void levelIsAskedWithOneBasedChannel();
    void plainAlarmFields();
    void intelligentAlarmPaths();
    void faceItemsComeFromBytes200To215();
    void itemCountAboveArrayIsNotBelieved_data();
    void itemCountAboveArrayIsNotBelieved();
    void code56CarriesNoItems();
    void plateTextsAreCutOnCharacters();
    void rawPictureIsCopied();
    void unreadableTimeGivesNoSeconds_data();
    void unreadableTimeGivesNoSeconds();
    void utf8CutKeepsWholeCharacters_data();
    void utf8CutKeepsWholeCharacters();
    void typeTexts_data();
    void typeTexts();
};

void AlarmIntakeTest::codesAreRouted_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    // Plain codes keep the stored type as sub-type; intelligent ones the notice's result.
    QTest::newRow("0") << 0 << true << 0 << 0;
    QTest::newRow("1 video loss") << 1 << true << 1 << 1;
    // Stored types are numbered apart from notice codes: 2 becomes 3 and 3 becomes 2, so a code
    // passed through unmapped would fail here.
    QTest::newRow("2 motion") << 2 << true << 3 << 3;
    QTest::newRow("3 blocking") << 3 << true << 2 << 2;
    QTest::newRow("4 input") << 4 << true << 7 << 7;
    QTest::newRow("5") << 5 << true << 0 << 0;
    // Code 5 is stored as type 0, while 6 is dropped; type and sub-type are not compared for
    // dropped codes.
    QTest::newRow("6") << 6 << false << 0 << 0;
    QTest::newRow("40") << 40 << false << 0 << 0;
    QTest::newRow("50 atm") << 50 << true << 100 << 50;
    QTest::newRow("51 atm face") << 51 << true << 100 << 51;
    QTest::newRow("56 atm") << 56 << true << 100 << 56;
    // The result is 120 here as well, yet sub-type 0 is expected: a code without a family does not
    // keep the notice's result.
    QTest::newRow("120 no family") << 120 << true << 0 << 0;
    QTest::newRow("151 face") << 151 << true << 103 << 151;
    QTest::newRow("161 plate") << 161 << true << 104 << 161;
    QTest::newRow("163 plate") << 163 << true << 104 << 163;
    QTest::newRow("200 bzs") << 200 << true << 102 << 200;
    QTest::newRow("230 no family") << 230 << true << 0 << 0;
    // Codes 231 to 233 become types 4 to 6, with the type repeated as sub-type like the other
    // plain codes.
    QTest::newRow("231 disk full") << 231 << true << 4 << 4;
    QTest::newRow("232 disk error") << 232 << true << 5 << 5;
    QTest::newRow("233 offline") << 233 << true << 6 << 6;
    QTest::newRow("240") << 240 << false << 0 << 0;
}

void AlarmIntakeTest::codesAreRouted()
{
    QFETCH(int, code);
    QFETCH(bool, stored);
    QFETCH(int, type);
    QFETCH(int, subType);
    DEVICENOTICE n;
    // The result equals the code in every row. For code 2 the expected sub-type is 3, which shows
    // that a plain alarm does not take its sub-type from the result of 2.
    fill(n, code, code);
    EventDBInfo record;
    QCOMPARE(AlarmIntake::buildEventRecord(n, planLevelTwo, record), stored);
    if (!stored) {
        // A refused notice must leave the record as it was: dev would be 12 if the fields had been
        // copied before the code was judged.
        QCOMPARE(record.dev, 0);
        return;
    }
    QCOMPARE(record.alarmtype, type);
    QCOMPARE(record.alarmsubtype, subType);
    QCOMPARE(record.alarmlevel, 2);
    QCOMPARE(record.dev, 12);
    QCOMPARE(record.chan, 3);
    QCOMPARE(QByteArray(record.alarmtime), QByteArray("2026-12-14 10:20:30"));
}

// The two scales run in opposite directions: for plan levels 0 to 3 the stored level is 4 minus
// the plan level, so 0 gives 4 and 3 gives 1. The lookup answers -1 when no plan covers the alarm,
// and that is stored as 1, the lowest level.
void AlarmIntakeTest::planLevelGivesStoredLevel_data()
{
    QTest::addColumn<int>("planLevel");
    QTest::addColumn<int>("stored");
    QTest::newRow("no plan") << -1 << 1;
    QTest::newRow("alarm") << 0 << 4;
    QTest::newRow("important") << 1 << 3;
    QTest::newRow("normal") << 2 << 2;
    QTest::newRow("notification") << 3 << 1;
}

void AlarmIntakeTest::planLevelGivesStoredLevel()
{
    QFETCH(int, planLevel);
    QFETCH(int, stored);
    DEVICENOTICE n;
    fill(n, 2);
    EventDBInfo record;
    QVERIFY(AlarmIntake::buildEventRecord(n, [planLevel](int, int, int) { return planLevel; }, record));
    QCOMPARE(record.alarmlevel, stored);
    // Both levels start out equal, so a new event does not look as if it had been raised from
    // another level.
    QCOMPARE(record.lastlevel, stored);
}

void AlarmIntakeTest::levelIsAskedWithOneBasedChannel()
{
    QList<QList<int>> asked;
    // The lookup records its arguments instead of judging them. Comparing the whole list
    // afterwards also proves that each notice asks exactly once.
    const auto lookup = [&asked](int code, int device, int channel) {
        asked.append({code, device, channel});
        return 0;
    };
    DEVICENOTICE plainNotice;
    fill(plainNotice, 2);
    DEVICENOTICE smartNotice;
    fill(smartNotice, 152, 152);
    EventDBInfo plain;
    EventDBInfo smart;
    QVERIFY(AlarmIntake::buildEventRecord(plainNotice, lookup, plain));
    QVERIFY(AlarmIntake::buildEventRecord(smartNotice, lookup, smart));
    // The notices carry channel 3 and the lookup must be asked for 4, for plain and intelligent
    // codes alike. The record itself keeps the zero-based 3, as codesAreRouted checks.
    QCOMPARE(asked, (QList<QList<int>>{{2, 12, 4}, {152, 12, 4}}));
}

void AlarmIntakeTest::plainAlarmFields()
{
    DEVICENOTICE n;
    fill(n, 1);
    EventDBInfo record;
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, record));
    // fill() has set a picture path in text3, but a plain alarm ignores it and gets the built-in
    // resource picture, with no second path and no items.
    QCOMPARE(QByteArray(record.picture), QByteArray(":/event/alarm-test"));
    QCOMPARE(QByteArray(record.hispicture), QByteArray());
    QCOMPARE(record.itemcount, 0);
    QCOMPARE(record.datalen, 0);
}

void AlarmIntakeTest::intelligentAlarmPaths()
{
    EventDBInfo record;
    DEVICENOTICE n;
    fill(n, 151, 151);
    // Two dots and characters outside ASCII at once: they show where the base name ends and that
    // the path goes through UTF-8 unharmed.
    n.text3 = QStringLiteral("/data/报警图片/a.b.jpg");
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, record));
    QCOMPARE(QString::fromUtf8(record.picture), n.text3);
    // Base name up to the first dot, suffix after the last, no dot between; "/" kept.
    QCOMPARE(QString::fromUtf8(record.hispicture), QStringLiteral("/data/报警图片/pre_ajpg"));

    // A fresh record, so the paths of the first notice cannot linger in it. An empty path must
    // stay empty in both fields, without a lone "pre_".
    EventDBInfo empty;
    n.text3.clear();
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, empty));
    QCOMPARE(QByteArray(empty.picture), QByteArray());
    QCOMPARE(QByteArray(empty.hispicture), QByteArray());
}

// A face record is 244 bytes long, and the 16 bytes from offset 200 become one stored item. The
// second item therefore starts at byte 244 + 200 = 444 of the array.
void AlarmIntakeTest::faceItemsComeFromBytes200To215()
{
    QByteArray faces(2 * 244, '\0');
    // The pattern repeats after 251 bytes, not after 244, so the two records differ at the same
    // offset: byte 200 holds 200 and byte 444 holds 193. Taking an item from the wrong record
    // would be noticed.
    for (int i = 0; i < faces.size(); ++i)
        faces[i] = char(i % 251);
    DEVICENOTICE n;
    fill(n, 51, 51);
    n.itemCount = 2;
    n.adoptFaceItems(LogicBuffer::copyOf(faces.constData(), 2, 244));
    EventDBInfo record;
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, record));
    QCOMPARE(record.itemcount, 2);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record.items[0]), 16), faces.mid(200, 16));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record.items[1]), 16), faces.mid(244 + 200, 16));
}

// The record size picks which array the notice is given: 16 for items, 244 for faces, 292 for
// plates. The number taken is the smaller of the claimed count and the records really there, so 9
// claimed with 2 present gives 2.
void AlarmIntakeTest::itemCountAboveArrayIsNotBelieved_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("recordBytes");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("claimed");
    QTest::addColumn<int>("taken");
    QTest::newRow("items") << 101 << 16 << 2 << 9 << 2;
    QTest::newRow("faces") << 151 << 244 << 1 << 40 << 1;
    QTest::newRow("plates") << 161 << 292 << 1 << 3 << 1;
    QTest::newRow("count within") << 181 << 16 << 3 << 3 << 3;
    QTest::newRow("no array") << 101 << 16 << 0 << 4 << 0;
}

void AlarmIntakeTest::itemCountAboveArrayIsNotBelieved()
{
    QFETCH(int, code);
    QFETCH(int, recordBytes);
    QFETCH(int, records);
    QFETCH(int, claimed);
    QFETCH(int, taken);
    const QByteArray bytes(recordBytes * qMax(records, 1), 'x');
    DEVICENOTICE n;
    fill(n, code, code);
    // The claimed count is set apart from the buffer, which knows its own number of records;
    // trusting the claim alone would read past the end of the array.
    n.itemCount = claimed;
    if (records > 0) {
        LogicBuffer buffer = LogicBuffer::copyOf(bytes.constData(), records, recordBytes);
        if (recordBytes == 244)
            n.adoptFaceItems(std::move(buffer));
        else if (recordBytes == 292)
            n.adoptSmartItems(std::move(buffer));
        else
            n.adoptItems(std::move(buffer));
    }
    EventDBInfo record;
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, record));
    QCOMPARE(record.itemcount, taken);
    // The pointer and the count must agree: with nothing taken items stays null, so a reader may
    // test either one.
    QCOMPARE(record.items != nullptr, taken > 0);
}

// Count and array agree here, three items of 16 bytes, so only the code can be the reason that
// none are kept. The alarm itself is still stored, as type 100 like codes 50 and 51.
void AlarmIntakeTest::code56CarriesNoItems()
{
    const QByteArray bytes(3 * 16, 'x');
    DEVICENOTICE n;
    fill(n, 56, 56);
    n.itemCount = 3;
    n.adoptItems(LogicBuffer::copyOf(bytes.constData(), 3, 16));
    EventDBInfo record;
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, record));
    QCOMPARE(record.alarmtype, 100);
    QCOMPARE(record.itemcount, 0);
    QVERIFY(!record.items);
}

void AlarmIntakeTest::plateTextsAreCutOnCharacters()
{
    QByteArray plate(2 * 292, '\0');
    for (int i = 0; i < 16; ++i)
        plate[i] = char(i + 1);
    // 64 bytes of text with no terminator: 21 three-byte characters and one byte of a 22nd.
    const QByteArray chinese = QStringLiteral("京").toUtf8().repeated(22);
    // All 64 bytes are filled and the next text begins at byte 80, so reading on to a terminator
    // would run into A12345.
    std::memcpy(plate.data() + 16, chinese.constData(), 64);
    std::memcpy(plate.data() + 80, "A12345", 6);
    // The 20-byte field: 7 characters (21 bytes) do not fit in its 19.
    std::memcpy(plate.data() + 208, QStringLiteral("蓝色蓝色蓝色蓝").toUtf8().constData(), 20);
    DEVICENOTICE n;
    fill(n, 161, 161);
    n.itemCount = 2;
    n.adoptSmartItems(LogicBuffer::copyOf(plate.constData(), 2, 292));
    EventDBInfo record;
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, record));
    QCOMPARE(record.itemcount, 2);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record.items[0]), 16), plate.left(16));
    // Each plate record gives an item, the second one all zeros here, while the texts expected
    // below come from the first record.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record.items[1]), 16), QByteArray(16, '\0'));
    QCOMPARE(QString::fromUtf8(record.platetext1), QStringLiteral("京").repeated(21));
    QCOMPARE(QByteArray(record.platetext2), QByteArray("A12345"));
    // The 20 bytes hold six whole characters and two bytes of a seventh; cutting on a character
    // leaves 18 bytes.
    QCOMPARE(QString::fromUtf8(record.platetext4), QStringLiteral("蓝色蓝色蓝色"));
}

void AlarmIntakeTest::rawPictureIsCopied()
{
    // The length is given because these are bytes, not text. Building the record must copy them
    // unchanged, without trying to decode them as a picture.
    const QByteArray jpeg("\xff\xd8 not really a picture \xff\xd9", 26);
    DEVICENOTICE n;
    fill(n, 151, 151);
    n.adoptRawData(LogicBuffer::copyOf(jpeg.constData(), jpeg.size(), 1));
    EventDBInfo record;
    QVERIFY(AlarmIntake::buildEventRecord(n, planLevelTwo, record));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.data), record.datalen), jpeg);
}

void AlarmIntakeTest::unreadableTimeGivesNoSeconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("time") << "2026-12-14 10:20:30" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("date only") << "2026-12-14" << false;
    QTest::newRow("garbage") << "yesterday noon" << false;
}

void AlarmIntakeTest::unreadableTimeGivesNoSeconds()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const qint64 seconds = AlarmIntake::alarmSeconds(text);
    QCOMPARE(seconds > 0, valid);
    // A -1 kept in an unsigned 32-bit value reads as 4294967295, a positive number that would pass
    // for a real time.
    QVERIFY(seconds != 4294967295LL);
}

void AlarmIntakeTest::utf8CutKeepsWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("kept");
    QTest::newRow("fits") << "abc" << 5 << "abc";
    QTest::newRow("ascii cut") << "abcdef" << 4 << "abcd";
    // The text is 2 + 3 + 3 bytes. A limit of 4 falls inside the first Chinese character and drops
    // it whole; a limit of 5 falls right behind it and keeps it.
    QTest::newRow("inside a character") << "ab中文" << 4 << "ab";
    QTest::newRow("after a character") << "ab中文" << 5 << "ab中";
    QTest::newRow("four-byte character") << "a😀b" << 4 << "a";
}

void AlarmIntakeTest::utf8CutKeepsWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QString, kept);
    QCOMPARE(QString::fromUtf8(EventText::cutUtf8(text.toUtf8(), maxBytes)), kept);
    // Room for five bytes and the terminator, whatever maxBytes the row has.
    char field[6];
    EventText::copy(field, text);
    QVERIFY(qstrlen(field) <= 5);
    // Half a character would be decoded to a replacement character and encoded back to other
    // bytes, so the round trip only matches if the cut fell between characters.
    QCOMPARE(QString::fromUtf8(field).toUtf8(), QByteArray(field));
}

void AlarmIntakeTest::typeTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("icon");
    // Title and body are looked up separately: type 105 has no title of its own, yet sub-type 173
    // still gives a body text.
    QTest::newRow("staff count") << 105 << 173 << 1 << "Unknown" << "Staffcount multi user"
                                 << ":/event/event-green-small";
    QTest::newRow("plate gpi") << 104 << 163 << 3 << "Plate detect" << "Plate gpi" << ":/event/face-orange-small";
    QTest::newRow("disk error") << 5 << 5 << 4 << "Disk error" << "disk error" << ":/event/diskerror-red-small";
    QTest::newRow("device offline") << 6 << 6 << 1 << "Offline" << "offline" << ":/event/disconnect-green-small";
    QTest::newRow("unmapped") << 0 << 0 << 0 << "Unknown" << "Unknown" << ":/event/event-green-small";
    // Sub-type 0 inside the 100 family reads "N/A", while a sub-type that does not belong to the
    // family, like 120 in the next row, reads "Unknown".
    QTest::newRow("atm code 0") << 100 << 0 << 2 << "ATM detect" << "N/A" << ":/event/atm-yellow-small";
    QTest::newRow("atm family, ssb code") << 100 << 120 << 2 << "ATM detect" << "Unknown" << ":/event/atm-yellow-small";
    QTest::newRow("bzs") << 102 << 199 << 2 << "BZS detect" << "Retrograde" << ":/event/bound-yellow-small";
}

void AlarmIntakeTest::typeTexts()
{
    QFETCH(int, type);
    QFETCH(int, subType);
    QFETCH(int, level);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, icon);
    QCOMPARE(QString::fromLatin1(EventTypeTexts::cardTitle(type)), title);
    QCOMPARE(EventTypeTexts::bodyTypeLine(type, subType), body);
    QCOMPARE(EventTypeTexts::cardIconBase(type) + EventTypeTexts::cardLevelSuffix(level), icon);
    // These are Qt resource paths, so the check fails for a name that matches the table but has no
    // picture registered.
    QVERIFY(QFile::exists(icon));
}

QTEST_MAIN(AlarmIntakeTest)
#include "tst_alarm_intake.moc"
