/*
 * Checks how settings in config.ini turn into values, fallbacks and folders, and how writes go
 * back to that file. A test typically puts the file in place, creates the service and compares
 * what a getter returns; others write through the service and read the file with QSettings. The
 * test code and its QSettings objects use the relative name config.ini, so the current folder ties
 * them together. Creating the service is itself a step with effects, since it fills in missing
 * sound settings, so what is in the file beforehand matters.
 */
#include "db/ConfigFile.h"
#include "core/GlobalDataCenter.h"

#include "TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {
// Replaces the whole file, and the QFile destructor closes it on return, so the text is on disk
// before the caller creates a service. A failed QVERIFY here records the failure but returns from
// this helper only; the calling test goes on.
void writeConfig(const QString &text)
{
    QFile file(QStringLiteral("config.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The service reads the data folder it was created in; each test makes its own.
struct Service
{
    Service() : center(GlobalDataCenter::instance()) {}
    // Releasing here makes the next test start with a new instance. Tests declare the folder
    // before the service, so the service is destroyed first, while the folder object still exists.
    ~Service() { GlobalDataCenter::release(); }
    GlobalDataCenter *center;
};

using IntGetter = void (GlobalDataCenter::*)(int &);
using PathGetter = void (GlobalDataCenter::*)(QString &);

// Ties a key of the [system] section to the getter that reads it, so one loop can write the keys
// and another can call the getters.
struct IntKey
{
    const char *key;
    IntGetter getter;
};

// Keys whose getters share one rule: a whole integer is returned as it is, anything else gives 0.
// An entry added here is run against every row of integerKeys_data.
const IntKey kIntKeys[] = {
    {"aspect", &GlobalDataCenter::getAspect},
    {"syslang", &GlobalDataCenter::getSysLang},
    {"syslayout", &GlobalDataCenter::getSysLayout},
    {"logkeep", &GlobalDataCenter::getLogKeep},
    {"netprofile", &GlobalDataCenter::getNetProfile},
    {"passtip", &GlobalDataCenter::getPassTip},
    {"playprofile", &GlobalDataCenter::getPlayProfile},
    {"timefmt", &GlobalDataCenter::getTimeFmt},
};
} // namespace

// Qt Test keeps column values by meta-type, so PathGetter must be declared before it can be a
// column. The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PathGetter)

class GlobalDataCenterTest : public QObject
{
    Q_OBJECT

private slots:
    void integerKeys_data();
    void integerKeys();
    void smartEnabled_data();
    void smartEnabled();
    void windowSizeKeepsPreset_data();
    void windowSizeKeepsPreset();
    void pathGetters_data();
    void pathGetters();
    void soundDefaultsWrittenOnlyWhenMissing();
    void valuesAreReadAfresh();
    void configFileIsOwnerOnly();
    void failedWriteIsReported();
    void filePathFoldersMadeWithParents();
    void sqliteLoginIsASetting();
};

void GlobalDataCenterTest::integerKeys_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("expected");
    // A null string means that no key lines are written at all, unlike the next row, where the
    // keys exist with nothing after the equals sign.
    QTest::newRow("missing") << QString() << 0;
    QTest::newRow("empty") << QStringLiteral("=") << 0;
    QTest::newRow("word") << QStringLiteral("=abc") << 0;
    // Reading just the leading digits would give 3 here; the whole text has to be a number.
    QTest::newRow("number then text") << QStringLiteral("=3x") << 0;
    QTest::newRow("fraction") << QStringLiteral("=2.5") << 0;
    QTest::newRow("number") << QStringLiteral("=3") << 3;
    QTest::newRow("negative") << QStringLiteral("=-2") << -2;
}

void GlobalDataCenterTest::integerKeys()
{
    QFETCH(QString, line);
    QFETCH(int, expected);
    TestDataFolder folder;
    QString text = QStringLiteral("[system]\n");
    if (!line.isNull()) {
        for (const IntKey &key : kIntKeys)
            text += QLatin1String(key.key) + line + QLatin1Char('\n');
    }
    writeConfig(text);
    Service service;
    for (const IntKey &key : kIntKeys) {
        // A value that no row expects, so a getter that leaves its argument untouched fails even
        // where 0 is expected.
        int value = 77;
        (service.center->*key.getter)(value);
        // The key name is the failure message, because the data row alone doesn't tell which of
        // the getters went wrong.
        QVERIFY2(value == expected, key.key);
    }
}

void GlobalDataCenterTest::smartEnabled_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("0") << QStringLiteral("enablesmart=0") << false;
    QTest::newRow("1") << QStringLiteral("enablesmart=1") << true;
    // Rules out a plain non-zero test: 1 is the one number here that enables it.
    QTest::newRow("2") << QStringLiteral("enablesmart=2") << false;
}

void GlobalDataCenterTest::smartEnabled()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    TestDataFolder folder;
    writeConfig(QStringLiteral("[system]\n") + text + QLatin1Char('\n'));
    Service service;
    QCOMPARE(service.center->isSmartEnabled(), enabled);
}

// Width and height are judged separately, and only a positive number replaces the caller's value.
// With "width=1600" alone, 1024 x 768 becomes 1600 x 768.
void GlobalDataCenterTest::windowSizeKeepsPreset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("missing") << QString() << 1024 << 768;
    QTest::newRow("zero") << QStringLiteral("width=0\nheight=0") << 1024 << 768;
    QTest::newRow("negative") << QStringLiteral("width=-5\nheight=-1") << 1024 << 768;
    QTest::newRow("not numbers") << QStringLiteral("width=wide\nheight=") << 1024 << 768;
    QTest::newRow("only width") << QStringLiteral("width=1600") << 1600 << 768;
    QTest::newRow("both") << QStringLiteral("width=1280\nheight=720") << 1280 << 720;
}

void GlobalDataCenterTest::windowSizeKeepsPreset()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, height);
    TestDataFolder folder;
    writeConfig(QStringLiteral("[system]\n") + text + QLatin1Char('\n'));
    Service service;
    // These are inputs as well as outputs: the getter must leave them alone when the file has no
    // usable size, whereas the integer getters overwrite with 0.
    int readWidth = 1024;
    int readHeight = 768;
    service.center->getWindowSize(readWidth, readHeight);
    QCOMPARE(readWidth, width);
    QCOMPARE(readHeight, height);
}

// The fallback column is relative to the program folder, and is what the getter returns when the
// key is present but empty.
void GlobalDataCenterTest::pathGetters_data()
{
    QTest::addColumn<PathGetter>("getter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fallback");
    QTest::newRow("capture") << PathGetter(&GlobalDataCenter::getCaptureFilePath) << "FilePath/capturefile" << "/capture";
    QTest::newRow("video") << PathGetter(&GlobalDataCenter::getVideoFilePath) << "FilePath/videofile" << "/video";
    QTest::newRow("video lost") << PathGetter(&GlobalDataCenter::getVideoLostSound) << "SoundFile/videolost" << "/sound/videolost.wav";
    QTest::newRow("motion") << PathGetter(&GlobalDataCenter::getMotionDetectSound) << "SoundFile/motiondetect" << "/sound/motiondetect.wav";
    QTest::newRow("video block") << PathGetter(&GlobalDataCenter::getVideoBlockSound) << "SoundFile/videoblock" << "/sound/videoblock.wav";
    QTest::newRow("external") << PathGetter(&GlobalDataCenter::getOutAlarmSound) << "SoundFile/outalarm" << "/sound/outalarm.wav";
    QTest::newRow("face") << PathGetter(&GlobalDataCenter::getFaceDetectSound) << "SoundFile/facedetect" << "/sound/facedetect.wav";
    QTest::newRow("line") << PathGetter(&GlobalDataCenter::getLineBreakSound) << "SoundFile/linebreak" << "/sound/linebreak.wav";
    QTest::newRow("zone") << PathGetter(&GlobalDataCenter::getZoneBreakSound) << "SoundFile/zonebreak" << "/sound/zonebreak.wav";
}

void GlobalDataCenterTest::pathGetters()
{
    QFETCH(PathGetter, getter);
    QFETCH(QString, key);
    QFETCH(QString, fallback);
    TestDataFolder folder;
    Service service;
    const QString programFolder = QDir::currentPath();
    QCOMPARE(service.center->programFolder(), programFolder);

    // The key is emptied explicitly because creating the service has already stored "/wave/..."
    // defaults for missing sound keys; without this the sound rows would read those instead of the
    // fallback.
    QVERIFY(service.center->writeSettings({{key, QString()}}));
    QString path = QStringLiteral("preset");
    (service.center->*getter)(path);
    QCOMPARE(path, programFolder + fallback);

    // Non-ASCII characters and a space must survive the round trip, and the same service must see
    // the new value without being created again.
    QVERIFY(service.center->writeSettings({{key, QStringLiteral("/srv/媒体/a b.wav")}}));
    (service.center->*getter)(path);
    QCOMPARE(path, QStringLiteral("/srv/媒体/a b.wav"));
}

void GlobalDataCenterTest::soundDefaultsWrittenOnlyWhenMissing()
{
    TestDataFolder folder;
    writeConfig(QStringLiteral("[SoundFile]\nvideolost=\noutalarm=/mine/out.wav\n"));
    Service service;
    const QString programFolder = QDir::currentPath();

    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    // An absent key would also read as an empty string, so contains() is what proves the empty
    // entry is still there.
    QVERIFY(settings.contains("SoundFile/videolost"));
    QCOMPARE(settings.value("SoundFile/videolost").toString(), QString());
    QCOMPARE(settings.value("SoundFile/outalarm").toString(), QStringLiteral("/mine/out.wav"));
    // Sound names don't always follow the key: videoblock is stored as videoshelter.wav, for
    // example.
    const QVector<QPair<QString, QString>> written = {
        {"videoblock", "/wave/videoshelter.wav"}, {"motiondetect", "/wave/motiondetect.wav"},
        {"linebreak", "/wave/lineinvade.wav"},    {"zonebreak", "/wave/earainvade.wav"},
        {"facedetect", "/wave/facedetect.wav"},   {"diskerror", "/wave/diskerror.wav"},
    };
    for (const auto &entry : written)
        QCOMPARE(settings.value("SoundFile/" + entry.first).toString(), programFolder + entry.second);

    // An empty entry falls back to the "/sound" folder when read, while a missing one was filled
    // with a "/wave" path at creation.
    QString path;
    service.center->getVideoLostSound(path);
    QCOMPARE(path, programFolder + "/sound/videolost.wav");

    // A file without the key gets the "wave" default at the next creation.
    GlobalDataCenter::release();
    writeConfig(QString());
    // The old pointer is no longer valid after release(), so it is replaced; the Service
    // destructor then releases this second instance.
    service.center = GlobalDataCenter::instance();
    service.center->getVideoLostSound(path);
    QCOMPARE(path, programFolder + "/wave/videolost.wav");
}

void GlobalDataCenterTest::valuesAreReadAfresh()
{
    TestDataFolder folder;
    Service service;
    int aspect = -1;
    // Neighbouring values differ, so a getter that returned a remembered value would fail on the
    // second pass.
    for (int value : {2, 3, 1}) {
        // Another part of the client writing the file on its own.
        QSettings writer(QStringLiteral("config.ini"), QSettings::IniFormat);
        writer.setValue("system/aspect", value);
        // Pushes the value to disk before the getter runs, as the writer is still alive at that
        // point.
        writer.sync();
        service.center->getAspect(aspect);
        QCOMPARE(aspect, value);
    }
}

void GlobalDataCenterTest::configFileIsOwnerOnly()
{
    TestDataFolder folder;
    Service service;
    QVERIFY(service.center->writeSettings({{"system/aspect", 2}}));
    const auto permissions = QFile::permissions(QStringLiteral("config.ini"));
    // Masks out the owner bits, so what is left is group and other access, which must be empty.
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void GlobalDataCenterTest::failedWriteIsReported()
{
    TestDataFolder folder;
    // A folder where the file should be: no write can succeed, even as root.
    QVERIFY(QDir().mkdir(QStringLiteral("config.ini")));
    Service service;
    QVERIFY(!service.center->writeSettings({{"system/aspect", 2}}));
    QVERIFY(!service.center->initFilePaths());
    int aspect = -1;
    service.center->getAspect(aspect);
    // The getter still sets its argument when there is no readable file: -1 becomes 0, the same as
    // for a missing key.
    QCOMPARE(aspect, 0);
}

void GlobalDataCenterTest::filePathFoldersMadeWithParents()
{
    TestDataFolder folder;
    Service service;
    const QString programFolder = QDir::currentPath();
    // Several levels deep, so creating just the last folder would not be enough.
    const QString nested = folder.filePath(QStringLiteral("media/2024/captures"));
    // The empty downfile entry gets its default stored by initFilePaths(), unlike an empty sound
    // entry, which stays empty in the file.
    QVERIFY(service.center->writeSettings({{"FilePath/capturefile", nested}, {"FilePath/downfile", QString()}}));

    QVERIFY(service.center->initFilePaths());
    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    QCOMPARE(settings.value("FilePath/capturefile").toString(), nested);
    QCOMPARE(settings.value("FilePath/videofile").toString(), programFolder + "/video");
    QCOMPARE(settings.value("FilePath/downfile").toString(), programFolder + "/download");
    QCOMPARE(settings.value("FilePath/configfile").toString(), programFolder + "/config");
    for (const QString &path : {nested, programFolder + "/video", programFolder + "/download", programFolder + "/config"})
        QVERIFY2(QFileInfo(path).isDir(), qPrintable(path));
}

// Needs no service: ConfigFile is used directly, first with its built-in login and then with the
// values written under [system]. The second pair of checks shows that the login is looked up again
// after a write.
void GlobalDataCenterTest::sqliteLoginIsASetting()
{
    TestDataFolder folder;
    QCOMPARE(ConfigFile::sqliteUserName(), QStringLiteral("root"));
    QCOMPARE(ConfigFile::sqlitePassword(), QStringLiteral("907385"));
    QVERIFY(ConfigFile().write({{"system/dbuser", "operator"}, {"system/dbpassword", "s3cret"}}));
    QCOMPARE(ConfigFile::sqliteUserName(), QStringLiteral("operator"));
    QCOMPARE(ConfigFile::sqlitePassword(), QStringLiteral("s3cret"));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(GlobalDataCenterTest)
#include "tst_global_data_center.moc"
