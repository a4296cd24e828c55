/*
 * Checks the playback helpers for reading a type number from a file's trailer, parsing device and
 * channel from a file name, building a save path, comparing paths and scaling copy progress. Qt
 * Test calls each `_data` slot before the slot it is named after, then runs that slot once per
 * row, with `QFETCH` picking up columns by name and type. Tests that need real files create them
 * in one shared temporary folder.
 */
#include "playback/PlayerRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPlayerRules : public QObject
{
    Q_OBJECT

private slots:
    void fileType_data();
    void fileType();
    void channelOfFile_data();
    void channelOfFile();
    void saveAsTarget();
    void progressValue_data();
    void progressValue();

private:
    // Lives as long as the test object, so files written by one row or test are still there for
    // the next; the folder is deleted on destruction.
    QTemporaryDir m_folder;
};

void TestPlayerRules::fileType_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("type");
    const QByteArray body(200, 'x');
    // Pads with NULs to 16 bytes, so "VXDAV:1" gets nine. Text longer than 16 bytes would break
    // that width.
    auto trailer = [](const QByteArray &text) { return text + QByteArray(16 - text.size(), '\0'); };
    QTest::newRow("simulator trailer") << body + trailer("VXDAV:1") << true << 1;
    QTest::newRow("other text") << body + trailer("abc:12") << true << 12;
    QTest::newRow("digits end at the first other byte") << body + trailer("T:7x9") << true << 7;
    // The explicit length 5 keeps the bytes after the embedded NUL, which a plain C string would
    // drop.
    QTest::newRow("text after a NUL is not read") << body + trailer(QByteArray("ab\0:5", 5)) << false << 0;
    QTest::newRow("no colon") << body + trailer("VXDAV1") << false << 0;
    QTest::newRow("exactly a trailer") << trailer("X:3") << true << 3;
    QTest::newRow("10-byte file") << QByteArray("VXDAV:1\0\0\0", 10) << false << 0;
    QTest::newRow("empty file") << QByteArray() << false << 0;
}

void TestPlayerRules::fileType()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, readable);
    QFETCH(int, type);
    const QString path = m_folder.filePath(QStringLiteral("file.dav"));
    QFile file(path);
    // Rows reuse one path, so truncation stops a longer earlier file from leaving its tail behind
    // a shorter one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    // The -1 sentinel shows that a failed read leaves the output untouched.
    int read = -1;
    QCOMPARE(PlayerRules::readFileType(path, &read), readable);
    if (readable)
        QCOMPARE(read, type);
    else
        QCOMPARE(read, -1);
}

void TestPlayerRules::channelOfFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<int>("channel");
    // File names count channels from 0 and the result from 1, so 12_3 gives channel 4.
    QTest::newRow("download") << "/d/12_3_20200101080000_20200101081000.dav" << 12 << 4;
    QTest::newRow("recording") << "/d/7_0_20200101080000.dav" << 7 << 1;
    QTest::newRow("dots in the folder") << "/a.b/5_1_x.dav" << 5 << 2;
    QTest::newRow("not a number") << "/d/cam_x_1.dav" << 0 << 1;
    QTest::newRow("no underscore") << "/d/clip.dav" << 0 << 1;
}

void TestPlayerRules::channelOfFile()
{
    QFETCH(QString, path);
    QFETCH(int, deviceId);
    QFETCH(int, channel);
    const PlayerRules::FileChannel parsed = PlayerRules::channelOfFile(path);
    QCOMPARE(parsed.deviceId, deviceId);
    QCOMPARE(parsed.channel, channel);
}

void TestPlayerRules::saveAsTarget()
{
    // The reverse mapping: channel 4 is written as 3.
    QCOMPARE(PlayerRules::saveAsTarget(QStringLiteral("/out"), 12, 4, QStringLiteral("clip"), QStringLiteral("dav")),
             QStringLiteral("/out/12_3_clip.dav"));
    const QString source = m_folder.filePath(QStringLiteral("1_0_a.dav"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The two strings differ by "/./", so plain text comparison would fail here.
    QVERIFY(PlayerRules::sameFile(source, m_folder.path() + QStringLiteral("/./1_0_a.dav")));
    QVERIFY(!PlayerRules::sameFile(source, m_folder.filePath(QStringLiteral("1_0_b.dav"))));
}

void TestPlayerRules::progressValue_data()
{
    QTest::addColumn<qint64>("copied");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("value");
    const qint64 gib = qint64(1) << 30;
    QTest::newRow("start") << qint64(0) << qint64(3670016) << 0;
    QTest::newRow("half") << qint64(1835008) << qint64(3670016) << 500;
    QTest::newRow("end") << qint64(3670016) << qint64(3670016) << 1000;
    // 3 GiB exceeds a signed 32-bit integer; 3 * 1000 / 4 gives 750.
    QTest::newRow("past 2 GiB") << 3 * gib << 4 * gib << 750;
    QTest::newRow("past 4 GiB, complete") << 5 * gib << 5 * gib << 1000;
    QTest::newRow("1 MiB of 3 GiB") << qint64(1) << 3 * gib << 0;
    // Zero total counts as complete, not as a division by zero.
    QTest::newRow("empty source") << qint64(0) << qint64(0) << 1000;
}

void TestPlayerRules::progressValue()
{
    QFETCH(qint64, copied);
    QFETCH(qint64, total);
    QFETCH(int, value);
    QCOMPARE(PlayerRules::progressValue(copied, total), value);
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestPlayerRules)
#include "tst_player_rules.moc"
