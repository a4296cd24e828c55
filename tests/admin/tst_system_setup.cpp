// The basic and file settings pages over a real config.ini: defaults, what a
// save writes and keeps, the restart question, refused folders, choosers,
// test plays, and the device clocks set against the simulator.

#include "admin_fixture.h"

#include "admin/BasicDeviceWidget.h"
#include "admin/FileConfigWidget.h"
#include "admin/SystemSetupTabWidget.h"
#include "core/AlarmSoundPlayer.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "shell/LanguageManage.h"
#include "widgets/PushButton.h"
#include "widgets/YMessageBox.h"

#include "EnterOnBoxes.h"
#include "ModalBoxWatch.h"
#include "TestDataFolder.h"
#include "Vellix.h"
#include "VellixSim.h"
#include "bridge_fixture.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/running_downloads.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtEndian>
#include <QtTest>

namespace {

// The path is worked out at each call, so it follows the working folder of the running test.
// QSettings cannot be copied; returning the unnamed object builds it directly in the caller.
QSettings config()
{
    return QSettings(QDir::current().filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
}

// A missing key gives an invalid value, which reads as an empty string but also as the number 0.
// Tests that must tell a stored 0 from a missing key compare strings.
QVariant stored(const QString &key)
{
    return config().value(key);
}

// The settings object is destroyed on return, which writes the value out before a page under test
// reads the file.
void store(const QString &key, const QVariant &value)
{
    QSettings settings(QDir::current().filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    settings.setValue(key, value);
}

// The names come without the "system/" prefix and sorted, so a test can compare them with a fixed
// list and notice both a missing and an extra key.
QStringList systemKeys()
{
    QSettings settings(QDir::current().filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("system"));
    QStringList keys = settings.childKeys();
    keys.sort();
    return keys;
}

// Writes a small PCM WAV file: a 44-byte header and 800 one-byte mono samples, a tenth of a second
// at 8000 samples per second. The numbers are put in little-endian order, as the format demands
// whatever the machine. Returns the file name, or an empty string when the file could not be
// written whole.
QString writeWave(const QString &fileName)
{
    const QByteArray samples(800, char(0x90));
    QByteArray data("RIFF");
    const auto put32 = [&data](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        data.append(bytes, 4);
    };
    const auto put16 = [&data](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        data.append(bytes, 2);
    };
    // The RIFF size counts what follows this field: 36 remaining header bytes plus 800 samples,
    // 836.
    put32(36 + samples.size());
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    // Bytes per second: 8000 samples of one channel and one byte, which also makes the block size
    // below 1.
    put32(8000);
    put16(1);
    put16(8);
    data.append("data");
    put32(samples.size());
    data.append(samples);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return fileName;
}

} // namespace

class SystemSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void basicDefaultsWithoutConfig_data();
    void basicDefaultsWithoutConfig();
    void basicSaveWritesItsKeysOnly();
    void clockReadsInTheChosenFormat_data();
    void clockReadsInTheChosenFormat();
    void unlistedValuesAreKept_data();
    void unlistedValuesAreKept();
    void saveAsksResetNever_data();
    void saveAsksResetNever();
    void failedWriteIsToldAndNoRestart();
    void restartQuestionNamesTheDownloads_data();
    void restartQuestionNamesTheDownloads();
    void enterOnTheRestartQuestionKeepsTheDownloads_data();
    void enterOnTheRestartQuestionKeepsTheDownloads();
    void downloadFinishingWhileTheRestartIsAskedStays();
    void fileDefaultsWithoutConfig();
    void unusableFolderIsRefused();
    void unplayableSoundIsRefusedAtSave_data();
    void unplayableSoundIsRefusedAtSave();
    void saveTellsEveryProblemAtOnce();
    void cancelledChooserKeepsText();
    void testPlaysWithinGapPlayOnce();
    void windowTitleFollowsPage();
    void synchroTimeCountsEveryAnswer_data();
    void synchroTimeCountsEveryAnswer();

private:
    // Made anew by init() for each data row. Tests that talk to the simulator delete it and set it
    // to null, so that cleanup() has nothing left to delete.
    AdminFolder *m_folder = nullptr;
    // Its timer answers boxes from init() on; a test that answers boxes itself deletes it first,
    // or the two would compete for the same box.
    BoxAnswerer *m_boxes = nullptr;
};

// Runs once, before the first init(). The process id in the key keeps two runs at the same time
// from sharing it.
void SystemSetupTest::initTestCase()
{
    qputenv("TALVEX_INSTANCE_KEY", QByteArray("talvex-test-system-setup-") + QByteArray::number(QCoreApplication::applicationPid()));
    // The language list of a bare data folder is missing: told once, here.
    BoxAnswerer answerer;
    LanguageManage::instance();
}

// The folder comes first, so the page under test finds a fresh working folder with nothing stored
// by the row before.
void SystemSetupTest::init()
{
    m_folder = new AdminFolder;
    m_boxes = new BoxAnswerer;
}

// Either pointer may be null here, which delete accepts. The folder goes last and takes the
// singletons with it.
void SystemSetupTest::cleanup()
{
    delete m_boxes;
    delete m_folder;
}

void SystemSetupTest::basicDefaultsWithoutConfig_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("log keep: 7 days") << "system/logkeep" << QVariant(0);
    QTest::newRow("aspect: full window") << "system/aspect" << QVariant(0);
    QTest::newRow("net profile: low") << "system/netprofile" << QVariant(0);
    QTest::newRow("play profile: quality") << "system/playprofile" << QVariant(0);
    QTest::newRow("capture: JPEG") << "system/capfmt" << QVariant(0);
    QTest::newRow("time: 12-hour") << "system/timefmt" << QVariant(0);
    QTest::newRow("language: first") << "system/syslang" << QVariant(0);
    // Qt Test calls the data function before init(), so this is not the folder the row will run
    // in. The test works out the expected path itself for this key and does not use the value
    // here.
    QTest::newRow("storage root: the data folder") << "system/storepath" << QVariant(QDir::currentPath());
}

void SystemSetupTest::basicDefaultsWithoutConfig()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    // The settings service may have written its sound entries already.
    QFile::remove(QStringLiteral("config.ini"));
    BasicDeviceWidget page;
    QVERIFY(page.qualityButton()->isChecked());
    QCOMPARE(page.logKeepBox()->currentText(), QStringLiteral("7 days"));
    // With false the page saves without the restart question, so the last check can demand that no
    // box appeared.
    QVERIFY(page.onClickedSave(false));
    const QString expected = key == QLatin1String("system/storepath") ? QDir::cleanPath(QDir::currentPath())
                                                                         : value.toString();
    // Compared as text: a key that was not written reads as an empty string and so cannot pass for
    // the default 0.
    QCOMPARE(stored(key).toString(), expected);
    QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join('|')));
}

void SystemSetupTest::clockReadsInTheChosenFormat_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("pattern");
    // Hours run from 01 to 12, so a midnight shown as 00 or an afternoon hour shown as 13 fails,
    // as does a missing AM or PM.
    const QString twelve = QStringLiteral("^(0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (AM|PM)$");
    const QString twentyFour = QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$");
    QTest::newRow("12-hour stored") << 0 << 0 << twelve;
    QTest::newRow("24-hour stored") << 1 << 1 << twentyFour;
    QTest::newRow("12-hour chosen in the box") << 1 << 0 << twelve;
    QTest::newRow("24-hour chosen in the box") << 0 << 1 << twentyFour;
}

// The clock beside "Synchro Time" reads in the format the box shows, at once,
// and whole in its field.
void SystemSetupTest::clockReadsInTheChosenFormat()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(QString, pattern);
    store(QStringLiteral("system/timefmt"), stored);
    BasicDeviceWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QComboBox *box = page.timeFormatBox();
    if (chosen != stored) {
        box->setFocus();
        // One key press is enough, as the two formats are neighbours in the box; the comparison
        // below confirms that the press arrived.
        QTest::keyClick(box, chosen > stored ? Qt::Key_Down : Qt::Key_Up);
    }
    QCOMPARE(box->currentData().toInt(), chosen);
    const QLineEdit *clock = page.clockField();
    // Read once, so the pattern and the width are judged on the same text even if the clock ticks
    // in between.
    const QString shown = clock->text();
    QVERIFY2(QRegularExpression(pattern).match(shown).hasMatch(), qPrintable(shown));
    // Inside the frame and the line edit's own margins of a few pixels.
    QVERIFY2(clock->fontMetrics().horizontalAdvance(shown) <= clock->contentsRect().width() - 8,
             qPrintable(QStringLiteral("\"%1\" in %2 px").arg(shown).arg(clock->contentsRect().width())));
}

// Values that the page does not let the operator change have to survive its save. The exact key
// list catches a key written in excess, and the three values stored beforehand catch one
// overwritten.
void SystemSetupTest::basicSaveWritesItsKeysOnly()
{
    store(QStringLiteral("system/netprofile"), 2);
    store(QStringLiteral("system/syslayout"), 1);
    store(QStringLiteral("FilePath/videofile"), QStringLiteral("/somewhere"));
    BasicDeviceWidget page;
    // The page is not shown, so isVisible() would be false for any of its widgets; isHidden() is
    // true for a child just when it was hidden on purpose.
    QVERIFY(page.netProfileBox()->isHidden());
    page.logKeepBox()->setCurrentIndex(3);
    page.fluentButton()->click();
    QVERIFY(page.onClickedSave(false));
    QCOMPARE(systemKeys(), (QStringList{"aspect", "capfmt", "logkeep", "netprofile", "playprofile", "storepath",
                                       "syslang", "syslayout", "timefmt"}));
    QCOMPARE(stored("system/netprofile").toInt(), 2);
    QCOMPARE(stored("system/logkeep").toInt(), 3);
    QCOMPARE(stored("system/playprofile").toInt(), 1);
    QCOMPARE(stored("system/syslayout").toInt(), 1);
    QCOMPARE(stored("FilePath/videofile").toString(), QStringLiteral("/somewhere"));
}

// Each value lies outside what the page offers, such as 9 for the log keep or a folder that does
// not exist. A save that the operator did not mean to touch it with must write it back as it was,
// not replace it with a default.
void SystemSetupTest::unlistedValuesAreKept_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("log keep out of range") << "system/logkeep" << "9";
    QTest::newRow("negative aspect") << "system/aspect" << "-1";
    QTest::newRow("net profile out of range") << "system/netprofile" << "4";
    QTest::newRow("unknown play profile") << "system/playprofile" << "7";
    QTest::newRow("unknown language") << "system/syslang" << "12";
    QTest::newRow("storage root that is gone") << "system/storepath" << "/media/gone-disk";
}

void SystemSetupTest::unlistedValuesAreKept()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    store(key, value);
    BasicDeviceWidget page;
    QVERIFY(page.onClickedSave(false));
    QCOMPARE(stored(key).toString(), value);
}

// Both pages get the three answers, six rows in all. An empty answer makes the box answerer reject
// the box, which has to count as No.
void SystemSetupTest::saveAsksResetNever_data()
{
    QTest::addColumn<bool>("filePage");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restarts");
    for (bool filePage : {false, true}) {
        const QString page = filePage ? QStringLiteral("file page") : QStringLiteral("basic page");
        QTest::newRow(qPrintable(page + ", yes")) << filePage << "Yes" << true;
        QTest::newRow(qPrintable(page + ", no")) << filePage << "No" << false;
        QTest::newRow(qPrintable(page + ", dismissed")) << filePage << "" << false;
    }
}

void SystemSetupTest::saveAsksResetNever()
{
    QFETCH(bool, filePage);
    QFETCH(QString, answer);
    QFETCH(bool, restarts);
    BasicDeviceWidget basic;
    FileConfigWidget file;
    // The spy stands in for the restart: the tests count the signal.
    QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
    // Reset writes and never asks.
    if (filePage)
        file.resetButton()->click();
    else
        basic.resetButton()->click();
    QCOMPARE(m_boxes->texts, QStringList());
    QVERIFY(QFile::exists(QStringLiteral("config.ini")));
    QCOMPARE(reboot.size(), 0);

    m_boxes->setButton(answer);
    // The result tells whether the settings were written, not what was answered: it is true after
    // No and after a dismissed box as well.
    const bool written = filePage ? file.onClickedSave(true) : basic.onClickedSave(true);
    QVERIFY(written);
    QCOMPARE(m_boxes->texts,
             QStringList{QStringLiteral("Click \"Yes\" to restart the program and apply the configuration.")});
    QCOMPARE(reboot.size(), restarts ? 1 : 0);
}

// Running downloads and waiting ones get a sentence each, with its own singular and plural. With
// three downloads on one channel one runs and two wait, so the question holds both sentences, the
// running one first.
void SystemSetupTest::restartQuestionNamesTheDownloads_data()
{
    QTest::addColumn<bool>("filePage");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("perChannel");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("ending");
    const QString one = QStringLiteral("1 download is not finished. It will be stopped and its partial file deleted.");
    const QString three =
        QStringLiteral("3 downloads are not finished. They will be stopped and their partial files deleted.");
    const QString twoWaiting =
        QStringLiteral("2 downloads are waiting to start. They will be removed from the download list.");
    const QString oneWaiting =
        QStringLiteral("1 download is waiting to start. It will be removed from the download list.");
    for (bool filePage : {false, true}) {
        const QString page = filePage ? QStringLiteral("file page") : QStringLiteral("basic page");
        QTest::newRow(qPrintable(page + ", 1 download")) << filePage << 1 << 1 << true << one;
        QTest::newRow(qPrintable(page + ", 3 downloads")) << filePage << 3 << 1 << true << three;
        // Start All runs the first of the channel; the other two queue behind it.
        QTest::newRow(qPrintable(page + ", 3 downloads of one channel"))
            << filePage << 1 << 3 << true << one + QLatin1Char('\n') + twoWaiting;
        // Added and never started.
        QTest::newRow(qPrintable(page + ", 1 download not started")) << filePage << 1 << 1 << false << oneWaiting;
    }
}

void SystemSetupTest::restartQuestionNamesTheDownloads()
{
    QFETCH(bool, filePage);
    QFETCH(int, channels);
    QFETCH(int, perChannel);
    QFETCH(bool, started);
    QFETCH(QString, ending);
    // The downloads of this test run in the simulator.
    delete m_folder;
    // The first folder and its bridge are gone before the simulator's bridge is set up; null keeps
    // cleanup() from deleting the folder twice.
    m_folder = nullptr;
    TestDataFolder folder;
    BridgeFixture simulator;
    QVERIFY(RunningDownloads::logIn(simulator));
    {
        // Lives in an inner block together with the pages, so that they are destroyed before the
        // bridge is taken down below.
        RunningDownloads running(simulator);
        if (!started)
            running.addWaiting(channels);
        else if (perChannel > 1)
            QVERIFY(running.startOnOneChannel(perChannel));
        else
            QVERIFY(running.start(channels));
        const int tasks = running.window().tasks().count();
        // Guards the set-up: three channels with one download each, or one channel with three,
        // have to give three tasks, or the texts below would count something else.
        QCOMPARE(tasks, channels * perChannel);
        BasicDeviceWidget basic;
        FileConfigWidget file;
        QWidget *page = filePage ? static_cast<QWidget *>(&file) : &basic;
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
        // The client ends its downloads as it restarts.
        QObject::connect(CCommon::Instance(), &CCommon::signalAppReboot, &running.window(),
                         &VideoDownloadWidget::endForExit);
        m_boxes->setButton(QStringLiteral("Yes"));
        QTest::mouseClick(filePage ? file.saveButton() : basic.saveButton(), Qt::LeftButton);
        // The file page saves on the next turn of the event loop.
        QTRY_COMPARE(reboot.size(), 1);
        QCOMPARE(m_boxes->texts,
                 QStringList{ending + QStringLiteral("\nClick \"Yes\" to restart the program and apply the configuration.")});
        // Every task the question named is dropped, and no partial file stays.
        QVERIFY(running.window().tasks().isEmpty());
        QCOMPARE(QDir(running.folder()).entryList(QDir::Files), QStringList());
    }
    simulator.destroy();
    // The AdminFolder that would release the store was deleted at the start, so the test does it,
    // while the temporary folder still exists.
    SqlNlogDatabase::release();
}

// Three downloads share one channel, so one runs and two wait. While the question is open the
// first finishes and the second starts, leaving one running and one waiting. The Yes no longer
// fits, and the page has to ask again with the new counts before it restarts.
void SystemSetupTest::downloadFinishingWhileTheRestartIsAskedStays()
{
    // This test answers the question itself, once the first download has ended.
    delete m_boxes;
    m_boxes = nullptr;
    delete m_folder;
    m_folder = nullptr;
    TestDataFolder folder;
    BridgeFixture simulator;
    QVERIFY(RunningDownloads::logIn(simulator));
    {
        RunningDownloads running(simulator);
        // Ten minutes of the first span end soon; two spans queue behind it.
        QVERIFY(running.startOnOneChannel(3, 600));
        QList<TaskDownInfo> tasks;
        // The list is copied now because the first task has left the window by the time its file
        // name is needed for the last check.
        running.window().getDownloadTasks(tasks);
        QCOMPARE(tasks.size(), 3);
        QSignalSpy finished(&running.window(), &VideoDownloadWidget::onSignalFinishedTask);
        QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
        QObject::connect(CCommon::Instance(), &CCommon::signalAppReboot, &running.window(),
                         &VideoDownloadWidget::endForExit);
        QStringList texts;
        const ModalBoxWatch hand([&](YMessageBox *box) {
            // The same text twice in a row is taken for the box already dealt with and skipped. At
            // most two questions are answered, so a page that went on asking would not reach its
            // restart.
            if (texts.size() >= 2 || (!texts.isEmpty() && texts.last() == box->text()))
                return;
            texts << box->text();
            // The first download ends while the question waits; the next one starts.
            for (int step = 0; step < 200 && finished.isEmpty(); ++step) {
                simulator.advance(250);
                simulator.settle();
            }
            for (QPushButton *button : box->findChildren<QPushButton *>()) {
                if (button->text() == QLatin1String("Yes"))
                    button->click();
            }
        });
        BasicDeviceWidget basic;
        basic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&basic));
        QTest::mouseClick(basic.saveButton(), Qt::LeftButton);
        QTRY_COMPARE(reboot.size(), 1);
        // The Yes was given to what the question named; the download begun
        // meanwhile is named before it goes.
        QCOMPARE(texts,
                 QStringList({QStringLiteral("1 download is not finished. It will be stopped and its partial file "
                                             "deleted.\n2 downloads are waiting to start. They will be removed from "
                                             "the download list.\nClick \"Yes\" to restart the program and apply "
                                             "the configuration."),
                              QStringLiteral("The downloads changed while the question was open.\n1 download is not "
                                             "finished. It will be stopped and its partial file deleted.\n1 download "
                                             "is waiting to start. It will be removed from the download list.\n"
                                             "Click \"Yes\" to restart the program and apply the configuration.")}));
        // The finished download stays, listed; the one the second question
        // names as waiting is dropped, the one begun meanwhile without its partial file.
        QCOMPARE(finished.size(), 1);
        QVERIFY(running.window().tasks().isEmpty());
        QCOMPARE(running.window().finishedWidget()->rowCount(), 1);
        // The folder has to hold the finished file and nothing else. The listing gives bare names,
        // so the path of the first task is cut down to its file name.
        QCOMPARE(QDir(running.folder()).entryList(QDir::Files),
                 QStringList{QFileInfo(running.fileOf(tasks.at(0))).fileName()});
    }
    simulator.destroy();
    SqlNlogDatabase::release();
}

// The same key has to do different things: with downloads at stake Enter must not restart, without
// them it may. One and three downloads cover both wordings of the question.
void SystemSetupTest::enterOnTheRestartQuestionKeepsTheDownloads_data()
{
    QTest::addColumn<bool>("filePage");
    QTest::addColumn<int>("downloads");
    for (bool filePage : {false, true}) {
        const QString page = filePage ? QStringLiteral("file page") : QStringLiteral("basic page");
        QTest::newRow(qPrintable(page + ", 1 download running")) << filePage << 1;
        QTest::newRow(qPrintable(page + ", 3 downloads running")) << filePage << 3;
        // Nothing to lose: the box's own Enter, Yes, restarts.
        QTest::newRow(qPrintable(page + ", no download")) << filePage << 0;
    }
}

// The operator saves with the Save button and answers the question with Enter.
void SystemSetupTest::enterOnTheRestartQuestionKeepsTheDownloads()
{
    QFETCH(bool, filePage);
    QFETCH(int, downloads);
    delete m_folder;
    m_folder = nullptr;
    delete m_boxes;
    // Enter is pressed by the object made further down; the answerer from init() would click a
    // button before it.
    m_boxes = nullptr;
    TestDataFolder folder;
    BridgeFixture simulator;
    QVERIFY(RunningDownloads::logIn(simulator));
    {
        RunningDownloads running(simulator);
        if (downloads > 0)
            QVERIFY(running.start(downloads));
        BasicDeviceWidget basic;
        FileConfigWidget file;
        QWidget *page = filePage ? static_cast<QWidget *>(&file) : &basic;
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
        // Taken before the save, as the mark from which the downloads have to have written on.
        const QMap<QString, int> progress = running.progress();
        EnterOnBoxes enter;
        QTest::mouseClick(filePage ? file.saveButton() : basic.saveButton(), Qt::LeftButton);
        // The file page saves on the next turn of the event loop.
        QTRY_COMPARE(enter.texts.size(), 1);
        if (downloads == 0) {
            QTRY_COMPARE(reboot.size(), 1);
        } else {
            // Checked at once and again after the downloads have written more, so a restart that
            // comes late is caught as well.
            QCOMPARE(reboot.size(), 0);
            // The downloads go on writing their files.
            QTRY_VERIFY_WITH_TIMEOUT(running.wroteOnSince(progress, downloads), 15000);
            QCOMPARE(reboot.size(), 0);
        }
        // The question has to be settled by the one Enter; a second box would mean it was asked
        // again.
        QCOMPARE(enter.texts.size(), 1);
    }
    simulator.destroy();
    SqlNlogDatabase::release();
}

// A save that fails has to say so, return false and leave out the restart question, on both pages.
void SystemSetupTest::failedWriteIsToldAndNoRestart()
{
    // A folder where the file should be: nothing can be written there.
    GlobalDataCenter::instance();
    // mkdir() fails while a file of that name exists. The settings service is brought up before
    // this, so that anything it writes at its start is removed here as well.
    QFile::remove(QStringLiteral("config.ini"));
    QVERIFY(QDir().mkdir(QStringLiteral("config.ini")));
    QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
    // Yes stands ready on purpose: if the restart question did appear, it would be answered and
    // the reboot counted.
    m_boxes->setButton(QStringLiteral("Yes"));
    BasicDeviceWidget basic;
    QVERIFY(!basic.onClickedSave(true));
    FileConfigWidget file;
    QVERIFY(!file.onClickedSave(true));
    const QString failed = QStringLiteral("The settings could not be written to config.ini!");
    // One failure text from each page and no other box.
    QCOMPARE(m_boxes->texts, (QStringList{failed, failed}));
    QCOMPARE(reboot.size(), 0);
}

void SystemSetupTest::fileDefaultsWithoutConfig()
{
    GlobalDataCenter::instance();
    // Removed after the settings service has started, so its own entries cannot hide the page's
    // defaults.
    QFile::remove(QStringLiteral("config.ini"));
    FileConfigWidget page;
    const QString folder = GlobalDataCenter::instance()->programFolder();
    for (int row = 0; row < FileConfigWidget::SoundRows; ++row)
        QCOMPARE(page.soundField(row)->text(), QString());
    // The order is that of the page's folder rows, and the list has to be at least as long as
    // FolderRows, since it is indexed by row.
    const QStringList folders = {"/capture", "/video", "/download", "/config"};
    for (int row = 0; row < FileConfigWidget::FolderRows; ++row) {
        QCOMPARE(page.folderField(row)->text(), folder + folders[row]);
        // The field is disabled, so the operator cannot type a path into it; the tests change it
        // through the browse button.
        QVERIFY(!page.folderField(row)->isEnabled());
    }
    // Reset writes the sound keys with empty values and makes the folders.
    page.onClickedReback();
    // A missing key would also read as an empty string, so its presence is checked separately.
    QVERIFY(config().contains(QStringLiteral("SoundFile/outalarm")));
    QCOMPARE(stored("SoundFile/outalarm").toString(), QString());
    QVERIFY(QFileInfo(folder + QStringLiteral("/download")).isDir());
}

void SystemSetupTest::unusableFolderIsRefused()
{
    // A plain file where a parent folder would have to be: no folder can be made below it,
    // whatever rights the test runs with.
    QFile blocker(QStringLiteral("plain-file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FileConfigWidget page;
    // Removed after the page was built, so that the file can exist later just if the refused save
    // wrote it.
    QFile::remove(QStringLiteral("config.ini"));
    // Two parent levels are missing as well, so the save has to make the whole path.
    const QString good = QDir::current().filePath(QStringLiteral("new/deep/captures"));
    const QString bad = QDir::current().filePath(QStringLiteral("plain-file/videos"));
    page.setFolderChooser([&](QWidget *, const QString &) { return good; });
    page.folderBrowseButton(0)->click();
    QTRY_COMPARE(page.folderField(0)->text(), good);
    page.setFolderChooser([&](QWidget *, const QString &) { return bad; });
    page.folderBrowseButton(1)->click();
    QTRY_COMPARE(page.folderField(1)->text(), bad);

    QVERIFY(!page.onClickedSave(true));
    // Names the bad folder and not the good one. The list holds a single text, so the restart
    // question did not follow even though it was asked for with true.
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("These folders cannot be created or written: %1").arg(bad)});
    QVERIFY(!QFile::exists(QStringLiteral("config.ini")));

    // Once every folder can be used, the save makes them with their parents.
    page.folderBrowseButton(1)->setEnabled(true);
    // The new chooser replaces the bad folder; the good one of row 0 was kept by the page through
    // the refused save.
    page.setFolderChooser([&](QWidget *, const QString &) { return good + QStringLiteral("-videos"); });
    page.folderBrowseButton(1)->click();
    QTRY_COMPARE(page.folderField(1)->text(), good + QStringLiteral("-videos"));
    QVERIFY(page.onClickedSave(false));
    QVERIFY(QFileInfo(good).isDir());
    QCOMPARE(stored("FilePath/capturefile").toString(), good);
}

// Empty contents mean two things, told apart by `exists`: a good WAV file is written when it is
// true, and no file at all when it is false.
void SystemSetupTest::unplayableSoundIsRefusedAtSave_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: a good WAV file
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");      // empty: saved
    QTest::newRow("an MP3 named .wav") << QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00 frames") << true
                                       << "not a RIFF WAVE file";
    QTest::newRow("a file that is not there") << QByteArray() << false << "cannot be read";
    QTest::newRow("a WAV file") << QByteArray() << true << "";
}

// A sound chosen with "Browser" is checked at "Save" as the alarm player
// checks it: a file it would refuse is named with the reason, and nothing is
// saved; a playable one is saved.
void SystemSetupTest::unplayableSoundIsRefusedAtSave()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    const QString path = QDir::current().filePath(QStringLiteral("chosen.wav"));
    if (exists && contents.isEmpty()) {
        QCOMPARE(writeWave(path), path);
    } else if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // A sound stored before is not judged again.
    store(QStringLiteral("SoundFile/videolost"), QDir::current().filePath(QStringLiteral("missing.wav")));
    FileConfigWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setFileChooser([&path](QWidget *, const QString &) { return path; });
    // Sound row 3 is the one saved under SoundFile/linebreak, the key read back below.
    QTest::mouseClick(page.soundBrowseButton(3), Qt::LeftButton);
    QTRY_COMPARE(page.soundField(3)->text(), path);
    QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
    // Declining the restart keeps the reboot count at 0 for the saved sound too, so the last check
    // holds for each row.
    m_boxes->setButton(QStringLiteral("No"));
    QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    // One box comes in either case, and its text tells which: the restart question after a save,
    // the refusal without one.
    QTRY_COMPARE(m_boxes->texts.size(), 1);
    if (reason.isEmpty()) {
        QCOMPARE(m_boxes->texts.first(),
                 QStringLiteral("Click \"Yes\" to restart the program and apply the configuration."));
        QCOMPARE(stored(QStringLiteral("SoundFile/linebreak")).toString(), path);
    } else {
        QCOMPARE(m_boxes->texts.first(),
                 QStringLiteral("These alarm sounds are no WAV files that can be played: %1 (%2)").arg(path, reason));
        QVERIFY(stored(QStringLiteral("SoundFile/linebreak")).toString() != path);
        // The refused path stays in the field, where the operator can see and change it.
        QCOMPARE(page.soundField(3)->text(), path);
    }
    QCOMPARE(reboot.size(), 0);
}

// A folder that cannot be made and a sound that cannot be played: the first
// Save names both, and saves nothing.
void SystemSetupTest::saveTellsEveryProblemAtOnce()
{
    QFile blocker(QStringLiteral("plain-file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString sound = QDir::current().filePath(QStringLiteral("not-there.wav"));
    const QString bad = QDir::current().filePath(QStringLiteral("plain-file/videos"));
    FileConfigWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Removed once the page is up, so the last check can tell that the refused save wrote nothing.
    QFile::remove(QStringLiteral("config.ini"));
    page.setFileChooser([&sound](QWidget *, const QString &) { return sound; });
    QTest::mouseClick(page.soundBrowseButton(3), Qt::LeftButton);
    QTRY_COMPARE(page.soundField(3)->text(), sound);
    // click and mouse events do nothing on a disabled button, so it is enabled by hand whatever
    // state the page gave it.
    page.folderBrowseButton(1)->setEnabled(true);
    page.setFolderChooser([&bad](QWidget *, const QString &) { return bad; });
    QTest::mouseClick(page.folderBrowseButton(1), Qt::LeftButton);
    QTRY_COMPARE(page.folderField(1)->text(), bad);
    QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    // Both problems have to arrive in one box, one line each with the folders first; two boxes in
    // a row would fail here or at the text.
    QTRY_COMPARE(m_boxes->texts.size(), 1);
    QCOMPARE(m_boxes->texts.first(),
             QStringLiteral("These folders cannot be created or written: %1\n"
                            "These alarm sounds are no WAV files that can be played: %2 (cannot be read)")
                 .arg(bad, sound));
    QVERIFY(!QFile::exists(QStringLiteral("config.ini")));
}

// An empty path from the chooser stands for a cancelled dialog. It must not be taken as a choice,
// or the browse button would clear the field.
void SystemSetupTest::cancelledChooserKeepsText()
{
    FileConfigWidget page;
    page.soundField(2)->setText(QStringLiteral("/sounds/lost.wav"));
    const QString before = page.folderField(3)->text();
    int asked = 0;
    const auto cancelled = [&asked](QWidget *, const QString &) {
        ++asked;
        return QString();
    };
    page.setFileChooser(cancelled);
    page.setFolderChooser(cancelled);
    page.soundBrowseButton(2)->click();
    page.folderBrowseButton(3)->click();
    // Waits until both choosers were asked; without it the texts would be compared before anything
    // could have changed them.
    QTRY_COMPARE(asked, 2);
    QCOMPARE(page.soundField(2)->text(), QStringLiteral("/sounds/lost.wav"));
    QCOMPARE(page.folderField(3)->text(), before);
}

// Starts of a sound less than 3000 ms after the last one are refused. The test moves the player's
// clock by hand: the first play starts, the one 2999 ms later is refused, and 1 ms after that the
// third starts. So the gap counts from the last sound that started; a refused try does not renew
// it.
void SystemSetupTest::testPlaysWithinGapPlayOnce()
{
    FileConfigWidget page;
    // One audio device per process: the settings service's player goes first.
    GlobalDataCenter::release();
    qint64 now = 100000;
    // The clock is a function over `now`, captured by reference, so each change of the variable is
    // the player's new time.
    AlarmSoundPlayer player([&now] { return now; });
    // Nothing starts within the gap after the player's own start.
    now += AlarmSoundPlayer::kStartGapMs;
    QList<bool> started;
    QStringList paths;
    // Takes the place of the page's own player and notes both the path asked for and whether it
    // started.
    page.setSoundPlayer([&](const QString &path) {
        paths << path;
        started << player.play(path);
    });
    const QString wave = writeWave(QDir::current().filePath(QStringLiteral("motion.wav")));
    QVERIFY(!wave.isEmpty());
    page.soundField(1)->setText(wave);
    page.playButton(1)->click();
    QTRY_COMPARE(started.size(), 1);
    now += 2999;
    page.playButton(1)->click();
    QTRY_COMPARE(started.size(), 2);
    now += 1;
    page.playButton(1)->click();
    QTRY_COMPARE(started.size(), 3);
    // An empty row plays nothing.
    page.soundField(0)->clear();
    // The page hands an empty path on and the player refuses it: the click is counted in both
    // lists, with false and an empty string.
    page.playButton(0)->click();
    QTRY_COMPARE(started.size(), 4);
    QCOMPARE(started, (QList<bool>{true, false, true, false}));
    QCOMPARE(paths, (QStringList{wave, wave, wave, QString()}));
}

void SystemSetupTest::windowTitleFollowsPage()
{
    SystemSetupTabWidget window;
    window.showFilePage();
    QCOMPARE(window.titleText(), QStringLiteral("File Config"));
    window.tabs()->setCurrentIndex(0);
    // The title still shows the old page right after the switch and follows on a later turn of the
    // event loop, which the next line waits for.
    QCOMPARE(window.titleText(), QStringLiteral("File Config"));
    QTRY_COMPARE(window.titleText(), QStringLiteral("Basic Config"));
    window.resize(1024, 768);
    window.setDragoutMode();
    // Puts the window into full screen so that closing it has something to undo.
    window.maxButton()->click();
    QVERIFY(window.isFullScreenMode());
    QSignalSpy closed(&window, &SystemSetupTabWidget::closeWindow);
    window.showFilePage();
    window.closeButton()->click();
    QCOMPARE(closed.size(), 1);
    // The signal carries 1 when the window is closed on the file page.
    QCOMPARE(closed.first().first().toInt(), 1);
    // Closing has to leave full screen, and the button has to show the maximise picture again, or
    // the next opening would start out of step.
    QVERIFY(!window.isFullScreenMode());
    QCOMPARE(window.maxButton()->imageName(), QStringLiteral(":/sysButton/max"));
}

// Three devices are logged in. When one refuses or stays silent, two clocks count as set and
// device 1 is named on a line of its own. The silent row shortens the wait to 100 ms, as its
// answer never comes and the page has to run into its timeout.
void SystemSetupTest::synchroTimeCountsEveryAnswer_data()
{
    QTest::addColumn<int>("overrideResult"); // 0: every device answers as it should
    QTest::addColumn<int>("overrideDelayMs"); // < 0: the first answer is lost
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("report");

    QTest::newRow("every device answers") << 0 << 0 << 5000 << QStringLiteral("Clocks set: 3 device(s).");
    QTest::newRow("one refuses") << -1 << 0 << 5000
                                 << QStringLiteral("Clocks set: 2 device(s).\nRefused: device 1");
    QTest::newRow("one stays silent") << int(VELLIX_SIM_KEEP_RESULT) << -1 << 100
                                      << QStringLiteral("Clocks set: 2 device(s).\nNo answer: device 1");
}

void SystemSetupTest::synchroTimeCountsEveryAnswer()
{
    QFETCH(int, overrideResult);
    QFETCH(int, overrideDelayMs);
    QFETCH(int, timeoutMs);
    QFETCH(QString, report);

    // The bridge of this test talks to the simulator.
    delete m_folder;
    m_folder = nullptr;
    TestDataFolder folder;
    BridgeFixture fixture;
    CCommon *bridge = fixture.create();
    fixture.addSiteDevices();
    // A copy of a simulated device under another address and number 4, which therefore does not
    // log in. The report has to name it as not set, apart from the devices that were asked.
    DEVICE absent = BridgeFixture::device(4, kSimDevices[0]);
    absent.ip = QStringLiteral("10.9.9.9");
    absent.name = QStringLiteral("unreachable NVR");
    bridge->addDevice(absent);
    bridge->reloginDevices();
    fixture.settle();
    // Guards the set-up: device 1 has to be logged in and device 4 not, or the counts in the
    // report would mean something else.
    QCOMPARE(bridge->getDeviceStatus(1), 1);
    QVERIFY(bridge->getDeviceStatus(4) != 1);
    // Forgets the requests of the logins, so that the count at the end covers the button press.
    BridgeFixture::clearLog();
    // Both values 0 mean that the simulator is left to answer as usual.
    if (overrideResult != 0 || overrideDelayMs != 0)
        VellixSim_override(CMD_SYNC_TIME, overrideResult, overrideDelayMs, 1);
    {
        BasicDeviceWidget page;
        page.setClockAnswerTimeout(timeoutMs);
        page.synchroTimeButton()->click();
        // Nothing is reported before the devices have answered.
        QVERIFY(m_boxes->texts.isEmpty());
        // The button stays disabled while answers are awaited, so a second press cannot start
        // another round; it is enabled again with the report.
        QVERIFY(!page.synchroTimeButton()->isEnabled());
        fixture.settle();
        QTRY_COMPARE(m_boxes->texts.size(), 1);
        // The report begins with the counts and ends with the devices that were not asked, so its
        // two ends are checked separately.
        QVERIFY2(m_boxes->texts.first().startsWith(report), qPrintable(m_boxes->texts.first()));
        QVERIFY2(m_boxes->texts.first().endsWith(QStringLiteral("Not set (not logged in): unreachable NVR")),
                 qPrintable(m_boxes->texts.first()));
        QVERIFY(page.synchroTimeButton()->isEnabled());
    }
    // Three requests for four devices: the one that is not logged in was not asked.
    QCOMPARE(BridgeFixture::requests(413).size(), 3);
    fixture.destroy();
}

QTEST_MAIN(SystemSetupTest)
#include "tst_system_setup.moc"
