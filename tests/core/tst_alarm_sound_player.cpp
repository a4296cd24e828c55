/*
 * Drives the alarm sound player with WAV files that are built byte by byte in a test data folder.
 * Tests of the start gap hand the player a lambda over a local `now`, so time passes by
 * assignment. The gap counts from creation or from the last successful start, so a test has to
 * move `now` on before it can expect play() to succeed. Tests of the file checks and of the fill
 * routine call load() directly, which opens no device. The shared helpers assemble headers from
 * chunks, and a chunk may claim a size other than the one it has.
 */
#include "core/AlarmSoundPlayer.h"
#include "core/GlobalDataCenter.h"

#include "TestDataFolder.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

namespace {
// A mono 8-bit unsigned PCM file: its silence byte is 0x80, not 0, so a fill
// that pads with zeros instead of silence shows.
QString writeWave(const QString &fileName, const QByteArray &samples)
{
    QByteArray data;
    auto put32 = [&data](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        data.append(bytes, 4);
    };
    auto put16 = [&data](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        data.append(bytes, 2);
    };
    data.append("RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data header make 36, so 400 samples give 436.
    put32(36 + samples.size());
    data.append("WAVEfmt ");
    put32(16);
    put16(1);     // PCM
    put16(1);     // channels
    put32(8000);  // frequency
    put32(8000);  // bytes per second
    put16(1);     // block align
    put16(8);     // bits per sample
    data.append("data");
    put32(samples.size());
    data.append(samples);
    QFile file(fileName);
    // A failed open or a short write gives an empty string, which startGap() checks before it uses
    // the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return fileName;
}

QByteArray le32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The claimed size is written as given, whatever the body holds. No pad byte follows an odd body,
// so "abc" leaves the next chunk at an odd offset.
QByteArray chunk(const char *id, const QByteArray &body, quint32 claimed)
{
    return QByteArray(id, 4) + le32(claimed) + body;
}

QByteArray chunk(const char *id, const QByteArray &body)
{
    return chunk(id, body, quint32(body.size()));
}

// A format chunk: format, channels, frequency, bytes per second, block align, bits.
QByteArray format(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    QByteArray body(16, '\0');
    // Integer division: 1 channel of 8 bits gives 1 byte, while the 4-bit row gives 4 / 8 = 0 and
    // so also 0 bytes per second.
    const quint16 align = quint16(channels * bits / 8);
    qToLittleEndian(tag, body.data());
    qToLittleEndian(channels, body.data() + 2);
    qToLittleEndian(rate, body.data() + 4);
    // The argument type decides how many bytes are written. A quint32 times a quint16 stays 32
    // bits wide and fills offsets 8 to 11.
    qToLittleEndian(rate * align, body.data() + 8);
    qToLittleEndian(align, body.data() + 12);
    qToLittleEndian(bits, body.data() + 14);
    return chunk("fmt ", body);
}

QByteArray riff(const QByteArray &chunks)
{
    // This size is true even when an inner chunk lies about its own. It counts the WAVE tag and
    // the chunks: 4 + 24 + 408 = 436 for 400 samples.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// Counts upwards from start and wraps at 256, but puts 0x81 where 0x80 would come. No sample can
// then be mistaken for silence.
QByteArray rampSamples(int count, int start)
{
    QByteArray samples;
    for (int i = 0; i < count; ++i)
        samples.append(char((start + i) % 256 == 0x80 ? 0x81 : (start + i) % 256));
    return samples;
}
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for its
// namesake, which runs once per row.
class AlarmSoundPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void startGap_data();
    void startGap();
    void laterStartReplacesRunningSound();
    void emptyPathChangesNothing();
    void failedLoadLeavesClockAlone();
    void failedOpenFreesSamplesOnce();
    void fillCopiesShortSoundThenSilence();
    void damagedOrHugeFilesAreRefused_data();
    void damagedOrHugeFilesAreRefused();
    void shippedSoundsLoad_data();
    void shippedSoundsLoad();
};

void AlarmSoundPlayerTest::startGap_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("starts");
    // The limit is inclusive: 2999 ms is refused and 3000 ms is enough.
    QTest::newRow("2999 ms after creation") << qint64(2999) << false;
    QTest::newRow("3000 ms after creation") << qint64(3000) << true;
    QTest::newRow("an hour after creation") << qint64(3600000) << true;
}

void AlarmSoundPlayerTest::startGap()
{
    QFETCH(qint64, elapsed);
    QFETCH(bool, starts);
    TestDataFolder folder;
    const QString wave = writeWave(folder.filePath("a.wav"), rampSamples(400, 1));
    QVERIFY(!wave.isEmpty());

    // Starting at 1000 shows that the creation time is subtracted. A player comparing the bare
    // clock with 3000 would see 3999 in the first row and start too early.
    qint64 now = 1000;
    AlarmSoundPlayer player([&now] { return now; });
    QVERIFY(player.isAudioReady());
    now += elapsed;
    QCOMPARE(player.play(wave), starts);
    QCOMPARE(player.isDeviceOpen(), starts);
    QCOMPARE(player.soundLength(), starts ? 400u : 0u);
}

void AlarmSoundPlayerTest::laterStartReplacesRunningSound()
{
    TestDataFolder folder;
    const QString first = writeWave(folder.filePath("first.wav"), rampSamples(400, 1));
    const QString second = writeWave(folder.filePath("second.wav"), rampSamples(250, 7));
    qint64 now = 0;
    AlarmSoundPlayer player([&now] { return now; });

    now = 3000;
    QVERIFY(player.play(first));
    // Only 2999 ms after the start at 3000, so the call is refused and the running sound keeps its
    // samples and its device.
    now = 5999;
    QVERIFY(!player.play(second));
    QCOMPARE(player.soundLength(), 400u);
    QVERIFY(player.isDeviceOpen());

    // The refused call at 5999 must not have restarted the gap, or this start would be refused
    // too. The two lengths, 400 and 250, tell which sound is loaded.
    now = 6000;
    QVERIFY(player.play(second));
    QCOMPARE(player.soundLength(), 250u);
    QVERIFY(player.isDeviceOpen());
}

void AlarmSoundPlayerTest::emptyPathChangesNothing()
{
    TestDataFolder folder;
    const QString wave = writeWave(folder.filePath("a.wav"), rampSamples(400, 1));
    qint64 now = 0;
    AlarmSoundPlayer player([&now] { return now; });
    now = 3000;
    QVERIFY(player.play(wave));
    // Far beyond the gap, so the refusal below can only come from the empty path.
    now = 60000;
    QVERIFY(!player.play(QString()));
    QVERIFY(player.isDeviceOpen());
    QCOMPARE(player.soundLength(), 400u);
}

void AlarmSoundPlayerTest::failedLoadLeavesClockAlone()
{
    TestDataFolder folder;
    const QString wave = writeWave(folder.filePath("a.wav"), rampSamples(400, 1));
    QFile notWave(folder.filePath("notwave.wav"));
    QVERIFY(notWave.open(QIODevice::WriteOnly));
    notWave.write("this is not a RIFF file at all");
    // Closing writes the buffered text to disk before the player opens the file by name.
    notWave.close();

    qint64 now = 0;
    AlarmSoundPlayer player([&now] { return now; });
    now = 3000;
    QVERIFY(player.play(wave));

    // The gap is over, so play() gets as far as loading. Unlike an empty path or an early call, a
    // failed load ends the running sound.
    now = 6000;
    QVERIFY(!player.play(folder.filePath("missing.wav")));
    QVERIFY(!player.isDeviceOpen());
    QCOMPARE(player.soundLength(), 0u);
    now = 6001;
    QVERIFY(!player.play(notWave.fileName()));

    // Had a failed call restarted the clock, this start would be refused.
    now = 6002;
    QVERIFY(player.play(wave));
    QCOMPARE(player.soundLength(), 400u);
}

void AlarmSoundPlayerTest::failedOpenFreesSamplesOnce()
{
    TestDataFolder folder;
    const QString wave = writeWave(folder.filePath("a.wav"), rampSamples(400, 1));
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    // SDL chooses its driver when audio is initialised, so the name has to be set before the
    // player is constructed. The inner block destroys the player before the variable is put back.
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    {
        qint64 now = 0;
        AlarmSoundPlayer player([&now] { return now; });
        QVERIFY(!player.isAudioReady());
        now = 3000;
        QVERIFY(!player.play(wave));
        QVERIFY(!player.isDeviceOpen());
        QCOMPARE(player.soundLength(), 0u);
        // Still refused afterwards, and teardown frees nothing a second time.
        now = 3001;
        QVERIFY(!player.play(wave));
    }
    qputenv("SDL_AUDIODRIVER", driver);
}

void AlarmSoundPlayerTest::fillCopiesShortSoundThenSilence()
{
    TestDataFolder folder;
    const QByteArray samples = rampSamples(100, 1);
    const QString wave = writeWave(folder.filePath("short.wav"), samples);
    AlarmSoundPlayer player;
    // Loaded with the device closed: no audio thread competes for the samples.
    QVERIFY(player.load(wave));

    // The filler 0x11 marks bytes that the fill leaves unwritten.
    QByteArray device(256, '\x11');
    GlobalDataCenter::fillAudio(&player, reinterpret_cast<quint8 *>(device.data()), device.size());
    QCOMPARE(device.left(100), samples);
    // The sound covers 100 of the 256 bytes, which leaves 156 for silence. The position stops at
    // the end of the samples, not at the end of the buffer.
    QCOMPARE(device.mid(100), QByteArray(156, '\x80'));
    QCOMPARE(player.playPosition(), 100);

    // Without a fresh filler, silence left over from the first call would hide a second call that
    // wrote nothing.
    device.fill('\x11');
    GlobalDataCenter::fillAudio(&player, reinterpret_cast<quint8 *>(device.data()), device.size());
    QCOMPARE(device, QByteArray(256, '\x80'));
    QCOMPARE(player.playPosition(), 100);
}

void AlarmSoundPlayerTest::damagedOrHugeFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loads");
    const QByteArray pcm = format(1, 1, 8000, 8);
    const QByteArray samples(400, '\x10');
    QTest::newRow("8-bit mono") << riff(pcm + chunk("data", samples)) << true;
    QTest::newRow("odd data after an even list") << riff(pcm + chunk("LIST", "abcd") + chunk("data", "abc")) << true;
    // Only 400 bytes follow the claim. The number is also above 2147483647, so it would turn
    // negative in a signed 32-bit integer.
    QTest::newRow("data claiming 3 GB") << riff(pcm + chunk("data", samples, 3000000000u)) << false;
    QTest::newRow("format claiming 3 GB") << riff(chunk("fmt ", pcm.mid(8), 3000000000u)) << false;
    // RIFF pads odd chunks to an even length. This list has no pad byte, so a reader that skips
    // one starts one byte late, at "ata".
    QTest::newRow("odd list before the data") << riff(pcm + chunk("LIST", "abc") + chunk("data", samples)) << false;
    QTest::newRow("data before its format") << riff(chunk("data", samples) + pcm) << false;
    QTest::newRow("compressed format") << riff(format(2, 1, 8000, 4) + chunk("data", samples)) << false;
    QTest::newRow("no channels") << riff(format(1, 0, 8000, 8) + chunk("data", samples)) << false;
    QTest::newRow("32 bits") << riff(format(1, 1, 8000, 32) + chunk("data", samples)) << false;
    // The samples alone are exactly 16 MiB; the 44 header bytes take the file to 16777260.
    QTest::newRow("past 16 MiB") << riff(pcm + chunk("data", QByteArray(16 * 1024 * 1024, '\x10'))) << false;

    const QDir kept(QFINDTESTDATA("../../fuzz/regressions/alarm_sound"));
    QVERIFY(kept.exists());
    // Each file in this folder becomes a row that expects a refusal, so a file that loads must not
    // be put here.
    for (const QString &name : kept.entryList(QDir::Files)) {
        QFile file(kept.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("kept %s", qPrintable(name)) << file.readAll() << false;
    }
}

// SDL believes the sizes a file claims: a damaged or huge file is refused before
// it gets there, with a log line, and the player stays as it was.
void AlarmSoundPlayerTest::damagedOrHugeFilesAreRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    TestDataFolder folder;
    const QString path = folder.filePath("alarm.wav");
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    QCOMPARE(written.write(file), qint64(file.size()));
    written.close();

    AlarmSoundPlayer player;
    // The warning has to be announced before load(). Qt Test fails the row if it never arrives, so
    // a silent refusal does not pass.
    if (!loads)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^alarm sound refused: .*alarm\\.wav - .+")));
    QCOMPARE(player.load(path), loads);
    QCOMPARE(player.soundLength() > 0, loads);
}

void AlarmSoundPlayerTest::shippedSoundsLoad_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"wave/videoshelter.wav", "wave/motiondetect.wav", "wave/videolost.wav",
                             "wave/lineinvade.wav", "wave/earainvade.wav", "wave/facedetect.wav",
                             "wave/diskerror.wav", "wave/externalalarm.wav", "sound/videoblock.wav",
                             "sound/motiondetect.wav", "sound/videolost.wav", "sound/linebreak.wav",
                             "sound/zonebreak.wav", "sound/facedetect.wav", "sound/outalarm.wav"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every file the settings name by default is shipped and is a WAV file SDL plays.
void AlarmSoundPlayerTest::shippedSoundsLoad()
{
    QFETCH(QString, file);
    // The build copies the shipped data folder beside the test folders.
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/../../data/");
    AlarmSoundPlayer player;
    // load() is not subject to the start gap, so no clock is needed here.
    QVERIFY2(player.load(shipped + file), qPrintable(shipped + file));
    QVERIFY(player.soundLength() > 1000);
}

QTEST_GUILESS_MAIN(AlarmSoundPlayerTest)
#include "tst_alarm_sound_player.moc"
