// The detail panel against the simulated site: playback of the minute around
// the alarm in the panel's pane, stops that name what the pane started, the
// download and its notices, the watchdog and the actions.

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DownloadActivity.h"
#include "core/GlobalDataCenter.h"
#include "core/LogicBuffer.h"
#include "core/MessageCenter.h"
#include "db/SqlEventDatabase.h"
#include "event/EventDetailWidget.h"
#include "event/EventMessages.h"
#include "event/LayoutLabel.h"
#include "event/EventPlayWidget.h"
#include "event/EventPlayback.h"
#include "event/StagedDownload.h"
#include "players_fixture.h"
#include "row_buttons_fixture.h"
#include "text_fit_fixture.h"
#include "widgets/EventChangeStore.h"
#include "widgets/PushButton.h"
#include "widgets/TextContrast.h"
#include "widgets/WidgetSetup.h"

#include "DownloadedSeconds.h"
#include "rvplaysdk_test.h"
#include "StampedAlarm.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSysInfo>
#include <QtTest>

#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

QList<int> codesOf(const QList<QJsonObject> &requests)
{
    QList<int> codes;
    for (const QJsonObject &request : requests) {
        const int code = request.value("code").toInt();
        if (code != 0 && code != 401 && code != 402)
            codes << code;
    }
    return codes;
}

// A save of the span on channel 2 of device 1, as the pane names its file.
EventPlayback::Target targetOf(qint64 start, qint64 end)
{
    EventPlayback::Target target;
    target.deviceId = 1;
    target.channel = 2;
    target.start = start;
    target.end = end;
    target.active = true;
    return target;
}

QString timeText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QString::fromLatin1(kTimeFormat));
}

// What the operator is told of a save that holds fewer seconds than the
// minute around the alarm.
QString shortSaveText(const QString &path, int seconds, qint64 alarm)
{
    return QStringLiteral("The alarm recording saved as %1 holds %2 s of the 121 s from %3 to %4. A later save may "
                          "hold more.")
        .arg(QDir::toNativeSeparators(path))
        .arg(seconds)
        .arg(timeText(alarm - 60), timeText(alarm + 60));
}

// A reply of the recorder to a download or its stop, as the library hands it on.
LogicMessage downloadReply(int code, int channel, qint64 start, qint64 end, int result)
{
    LogicMessage reply;
    std::memset(&reply, 0, sizeof reply);
    reply.code = code;
    reply.param1 = result;
    reply.param2 = channel - 1;
    qstrncpy(reply.text1, "1", sizeof reply.text1);
    const RecordAttribute span = RecordAttribute::forRange(start, end);
    std::memcpy(reply.text3, span.bytes, sizeof span.bytes);
    return reply;
}

LogicMessage downloadProgress(int channel, qint64 start, qint64 end, int percent, const QString &base)
{
    LogicMessage progress;
    std::memset(&progress, 0, sizeof progress);
    progress.code = NTF_DOWNLOAD;
    progress.param1 = percent;
    progress.param2 = channel - 1;
    progress.param3 = int(start);
    progress.param4 = int(end);
    qstrncpy(progress.text1, "1", sizeof progress.text1);
    qstrncpy(progress.text2, base.toUtf8().constData(), sizeof progress.text2);
    return progress;
}

// A process id no process of this computer has: one that ran and ended.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    if (!process.waitForStarted())
        return -1;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// A lock file as QLockFile writes it, of a save that holder made; its file
// last changed an hour ago.
bool writeLock(const QString &path, const QByteArray &contents)
{
    QFile lock(path);
    if (!lock.open(QIODevice::WriteOnly) || lock.write(contents) != contents.size())
        return false;
    return lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

QByteArray lockOfThisComputer(qint64 pid)
{
    return QByteArray::number(pid) + "\ntalvex\n" + QSysInfo::machineHostName().toUtf8() + '\n'
           + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// The same process id, on another computer: nothing here tells whether it runs.
QByteArray lockOfAnotherComputer(qint64 pid)
{
    return QByteArray::number(pid) + "\ntalvex\nsecond-desk\n0123456789abcdef0123456789abcdef\n"
                                     "01234567-89ab-cdef-0123-456789abcdef\n";
}

bool writePart(const QString &path, const QByteArray &contents = QByteArrayLiteral("part"))
{
    QDir().mkpath(QFileInfo(path).path());
    QFile part(path);
    return part.open(QIODevice::WriteOnly) && part.write(contents) == contents.size();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's identity on its file system: a file put in another's place has another.
quint64 fileIdOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

} // namespace

class EventDetailTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void playRequestsTheMinuteAroundTheAlarm();
    void newSelectionStopsWhatThePaneStarted();
    void downloadNotices_data();
    void downloadNotices();
    void downloadRunsToCompletion();
    void downloadHoldsTheSpanItIsNamedFor_data();
    void downloadHoldsTheSpanItIsNamedFor();
    void downloadJudgedByTheRecordersClock_data();
    void downloadJudgedByTheRecordersClock();
    void downloadFollowsTheRecordersLastWord_data();
    void downloadFollowsTheRecordersLastWord();
    void secondDownloadKeepsTheFirstUntilWhole_data();
    void secondDownloadKeepsTheFirstUntilWhole();
    void aSaveThatCannotTakeItsPlaceIsTold();
    void everySaveEndsWithAFileOrAWord_data();
    void everySaveEndsWithAFileOrAWord();
    void aShortRecordingIsNamedForWhatItHolds_data();
    void aShortRecordingIsNamedForWhatItHolds();
    void heldSpanNamesTheSecondsHeld_data();
    void heldSpanNamesTheSecondsHeld();
    void aRecordingThatBeginsLateIsNamedFromItsFirstSecond();
    void aStagedFileThatIsNoWholeRecordingReplacesNothing_data();
    void aStagedFileThatIsNoWholeRecordingReplacesNothing();
    void aRecordingOfUnknownLengthIsKept();
    void aSaveWithNowhereToWriteIsTold();
    void aClockThatLostItsTimeCutsNoDownload_data();
    void aClockThatLostItsTimeCutsNoDownload();
    void aLeftoverPartNeverTakesTheFilesPlace();
    void startSweepsWhatNoSaveOwns_data();
    void startSweepsWhatNoSaveOwns();
    void aSaveRunsBesideAnotherOne_data();
    void aSaveRunsBesideAnotherOne();
    void watchdogCountsStallsInARow_data();
    void watchdogCountsStallsInARow();
    void intelligentEventShowsSnapshotOnly();
    void gpiChannelNamesThePort();
    void deviceEventsNameTheRecorder_data();
    void deviceEventsNameTheRecorder();
    void actions_data();
    void actions();
    void favoriteDoubleClickMarksOnce();
    void favoriteWordReadsInEveryState_data();
    void favoriteWordReadsInEveryState();

private:
    EventDBInfo eventRow(int id, int channel, int type = 3) const;
    // The one row of the alarm store.
    EventDBInfo storedEvent() const;
    void show(EventDBInfo info);
    void play();
    // An alarm of channel 2 arrives now, stamped `late` seconds before the now
    // of a recorder `offset` seconds from the computer's clock.
    void alarmArrives(int offset, int late);
    // Saves the shown event's minute and checks that the operator was told the
    // span kept and that the file is named for it and holds every second of it.
    void saveAndCheckSpan(qint64 start, qint64 end);
    // The site again, the recorder's clock that many seconds from the
    // computer's, downloads at that many recorded seconds a second.
    static bool configureSite(int clockOffset, int downloadRate);
    // Steps the clocks until the pane's save has ended.
    void runSaveToItsEnd();
    QString videoFolder() const;
    QString stagingFolder() const { return StagedDownload::stagingFolderOf(videoFolder()); }
    // What the staging folder holds, files and folders.
    QStringList staged() const;
    struct LeftSave
    {
        QString save;                       // its folder, or its part where earlier clients kept it beside the lock
        QString part;                       // the part's path
        std::unique_ptr<QLockFile> running; // held while this test plays its holder
    };
    // A save of the named file as its holder left it in the staging folder: the
    // part in a folder of its own, or beside its lock as earlier clients kept
    // it, and a lock of a process gone from this computer ("gone"), of this
    // test ("running"), of another computer, one that names no holder
    // ("unnamed"), or none. An empty part path when it could not be made.
    LeftSave leaveSave(const QString &name, bool inFolder, const QString &holder) const;

    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<EventDetailWidget> m_panel;
    QDateTime m_alarmTime;
    QStringList m_messages;
    QStringList m_titles;
};

bool EventDetailTest::configureSite(int clockOffset, int downloadRate)
{
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert(QStringLiteral("clockOffset"), clockOffset);
    devices.replace(0, recorder);
    QJsonObject site = QJsonDocument::fromJson(BridgeFixture::siteJson(devices)).object();
    site.insert(QStringLiteral("downloadRate"), downloadRate);
    return VellixSim_configure(QJsonDocument(site).toJson(QJsonDocument::Compact).constData()) == 0;
}

void EventDetailTest::runSaveToItsEnd()
{
    for (int step = 0; step < 200 && m_panel->download().active; ++step)
        m_fixture->advance(500);
}

QString EventDetailTest::videoFolder() const
{
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    return folder;
}

QStringList EventDetailTest::staged() const
{
    return QDir(stagingFolder()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

EventDetailTest::LeftSave EventDetailTest::leaveSave(const QString &name, bool inFolder, const QString &holder) const
{
    const QDir staging(stagingFolder());
    LeftSave left;
    left.save = inFolder ? QStringLiteral("a1b2c3") : name;
    const QString lockPath = staging.filePath(left.save + QStringLiteral(".lock"));
    const QString part = staging.filePath(inFolder ? left.save + QLatin1Char('/') + name : name);
    bool made = writePart(part);
    if (holder == QLatin1String("gone")) {
        made = made && writeLock(lockPath, lockOfThisComputer(endedProcess()));
    } else if (holder == QLatin1String("running")) {
        left.running = std::make_unique<QLockFile>(lockPath);
        left.running->setStaleLockTime(0);
        made = made && left.running->tryLock(0);
    } else if (holder == QLatin1String("other computer")) {
        made = made && writeLock(lockPath, lockOfAnotherComputer(endedProcess()));
    } else if (holder == QLatin1String("unnamed")) {
        made = made && writeLock(lockPath, QByteArray());
    }
    if (made)
        left.part = part;
    return left;
}

void EventDetailTest::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    registerSharedMetaTypes();
    SqlEventDatabase::instance()->createTable();
    m_alarmTime = QDateTime::fromSecsSinceEpoch(PlayersFixture::now() - 600);
    m_panel = std::make_unique<EventDetailWidget>();
    m_panel->resize(262, 700);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_messages.clear();
    m_titles.clear();
    EventMessages::setShower([this](QWidget *, const QString &title, const QString &text) {
        m_titles.append(title);
        m_messages.append(text);
    });
}

void EventDetailTest::cleanup()
{
    m_panel.reset();
    qApp->setStyleSheet(QString());
    EventMessages::setShower(nullptr);
    SqlEventDatabase::release();
    MessageCenter::release();
    m_fixture.reset();
}

EventDBInfo EventDetailTest::eventRow(int id, int channel, int type) const
{
    EventDBInfo info;
    info.id = id;
    info.dev = 1;
    info.chan = channel;
    info.alarmtype = type;
    info.alarmsubtype = type;
    info.alarmlevel = 2;
    qstrncpy(info.alarmtime, m_alarmTime.toString(kTimeFormat).toUtf8().constData(), sizeof info.alarmtime);
    return info;
}

EventDBInfo EventDetailTest::storedEvent() const
{
    EventDBInfo filter;
    filter.dealresult = -1;
    EventDBInfo *rows = nullptr;
    int count = 0;
    EventDBInfo row;
    if (SqlEventDatabase::instance()->getAlarmEvent(filter, &rows, count) >= 0 && count == 1)
        row = rows[0];
    else
        qWarning("the alarm store holds %d rows", count);
    SqlEventDatabase::instance()->freeBuffer(rows, count);
    return row;
}

void EventDetailTest::show(EventDBInfo info)
{
    m_panel->onSlotChangeCurrentEventInfo(info);
}

void EventDetailTest::play()
{
    m_panel->pane()->playButton()->click();
    m_fixture->simulator().settle();
}

void EventDetailTest::playRequestsTheMinuteAroundTheAlarm()
{
    show(eventRow(5, 2));
    play();
    const QList<QJsonObject> starts = BridgeFixture::requests(CMD_START_PLAYBACK);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.first().value("p3").toInt(), m_panel->pane()->playWindowId());
    QCOMPARE(starts.first().value("p1").toInt(), 1);
    QCOMPARE(qint64(starts.first().value("start").toDouble()), m_alarmTime.toSecsSinceEpoch() - 60);
    QCOMPARE(qint64(starts.first().value("end").toDouble()), m_alarmTime.toSecsSinceEpoch() + 60);
    QCOMPARE(PlayersFixture::windowInfo(m_panel->pane()->playWindowId()).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    QVERIFY(m_panel->isWatchdogRunning());
    QTRY_VERIFY(PlayersFixture::sinkOf(m_panel->pane()->pictureArea()));
}

void EventDetailTest::newSelectionStopsWhatThePaneStarted()
{
    show(eventRow(5, 2));
    play();
    BridgeFixture::clearLog();
    show(eventRow(6, 4));
    m_fixture->simulator().settle();
    const QList<QJsonObject> log = BridgeFixture::requestLog();
    // Playback control of the old channel in the pane's window, then the stop; no
    // download stop, as the pane started none.
    QCOMPARE(codesOf(log), (QList<int>{CMD_PLAYBACK_CONTROL, CMD_STOP_PLAYBACK}));
    QCOMPARE(log.first().value("p1").toInt(), 1);
    QCOMPARE(log.first().value("p3").toInt(), m_panel->pane()->playWindowId());
    QCOMPARE(BridgeFixture::requests(CMD_STOP_PLAYBACK).first().value("p1").toInt(), 1);
    QCOMPARE(PlayersFixture::windowInfo(m_panel->pane()->playWindowId()).kind, int(VELLIX_SIM_WINDOW_NONE));
    QVERIFY(!m_panel->isWatchdogRunning());
    QCOMPARE(m_panel->currentEvent().id, 6);
}

void EventDetailTest::downloadNotices_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("channelShift");
    QTest::addColumn<int>("rangeShift");
    QTest::addColumn<bool>("markShown");
    QTest::addColumn<bool>("stopPosted");
    QTest::newRow("512 at 99") << 512 << 99 << 0 << 0 << true << false;
    QTest::newRow("512 at 100") << 512 << 100 << 0 << 0 << false << true;
    QTest::newRow("512 of another channel") << 512 << 100 << 1 << 0 << true << false;
    QTest::newRow("512 of another range") << 512 << 100 << 0 << 30 << true << false;
    QTest::newRow("510 failed") << 510 << 0 << 0 << 0 << false << false;
    QTest::newRow("510 failed elsewhere") << 510 << 0 << 1 << 0 << true << false;
    QTest::newRow("511") << 511 << 0 << 0 << 0 << false << false;
}

void EventDetailTest::downloadNotices()
{
    QFETCH(int, code);
    QFETCH(int, progress);
    QFETCH(int, channelShift);
    QFETCH(int, rangeShift);
    QFETCH(bool, markShown);
    QFETCH(bool, stopPosted);
    show(eventRow(5, 2));
    m_panel->pane()->downloadButton()->click();
    QVERIFY(m_panel->pane()->isRecordMarkShown());
    // The request goes out after a pause, without blocking the event loop.
    QVERIFY(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).isEmpty());
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    BridgeFixture::clearLog();

    auto *notice = new DEVICENOTICE;
    notice->type = code;
    notice->deviceId = QStringLiteral("1");
    notice->channel = 1 + channelShift;
    notice->value2 = progress;
    notice->result = code == 510 ? -1 : 1;
    const qint64 time = m_alarmTime.toSecsSinceEpoch();
    const RecordAttribute range = RecordAttribute::forRange(time - 60 + rangeShift, time + 60 + rangeShift);
    notice->adoptData(LogicBuffer::copyOf(range.bytes, 1, sizeof range.bytes));
    notice->AddRef();
    m_panel->onSlotReceiveMessage(notice);
    notice->Release();

    QCOMPARE(m_panel->pane()->isRecordMarkShown(), markShown);
    QCOMPARE(BridgeFixture::requests(CMD_STOP_DOWNLOAD).size(), stopPosted ? 1 : 0);
    if (stopPosted)
        QCOMPARE(BridgeFixture::requests(CMD_STOP_DOWNLOAD).first().value("p2").toInt(), 1);
}

void EventDetailTest::downloadRunsToCompletion()
{
    show(eventRow(5, 2));
    m_panel->pane()->downloadButton()->click();
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    for (int step = 0; step < 200 && m_panel->pane()->isRecordMarkShown(); ++step)
        m_fixture->advance(500);
    QVERIFY(!m_panel->pane()->isRecordMarkShown());
    QCOMPARE(BridgeFixture::requests(CMD_STOP_DOWNLOAD).size(), 1);
    QVERIFY(!m_panel->download().active);
}

void EventDetailTest::downloadHoldsTheSpanItIsNamedFor_data()
{
    QTest::addColumn<int>("alarmAgo");
    QTest::addColumn<int>("intoSecond"); // milliseconds of the computer's second under way
    QTest::newRow("alarm ten minutes ago") << 600 << 0;
    QTest::newRow("alarm twenty seconds ago") << 20 << 0;
    QTest::newRow("alarm twenty seconds ago, 0.4 s into the second") << 20 << 400;
    QTest::newRow("alarm twenty seconds ago, 0.6 s into the second") << 20 << 600;
}

// The minute around the alarm is downloaded with the pane's button: the file
// holds every second its name gives, the operator is told at its end when that
// is less than the alarm's minutes, and the download is named in the questions
// before the end. The computer's clock, standing in for the recorder's, runs
// to the millisecond.
void EventDetailTest::downloadHoldsTheSpanItIsNamedFor()
{
    QFETCH(int, alarmAgo);
    QFETCH(int, intoSecond);
    m_fixture->bridge()->setWallClockMs([] { return VellixSim_now(); });
    m_fixture->advance(intoSecond);
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    const qint64 now = PlayersFixture::now();
    m_alarmTime = QDateTime::fromSecsSinceEpoch(now - alarmAgo);
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    const qint64 start = m_alarmTime.toSecsSinceEpoch() - 60;
    // The second under way is not recorded yet.
    const qint64 end = qMin(m_alarmTime.toSecsSinceEpoch() + 60, now - 1);
    // No box is open while the save runs.
    QCOMPARE(m_messages, QStringList());
    QVERIFY(DownloadActivity::instance()
                .questionBeforeEnding(QStringLiteral("Exit?"))
                .startsWith(QStringLiteral("1 alarm recording is being saved.")));

    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    for (int step = 0; step < 200 && m_panel->pane()->isRecordMarkShown(); ++step)
        m_fixture->advance(500);
    QVERIFY(!m_panel->download().active);
    QCOMPARE(DownloadActivity::instance().questionBeforeEnding(QStringLiteral("Exit?")), QStringLiteral("Exit?"));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.dav")});
    QCOMPARE(files.size(), 1);
    const QString nameFormat = QStringLiteral("yyyyMMddhhmmss");
    QCOMPARE(files.first(), QStringLiteral("1_1_%1_%2.dav")
                                .arg(QDateTime::fromSecsSinceEpoch(start).toString(nameFormat),
                                     QDateTime::fromSecsSinceEpoch(end).toString(nameFormat)));
    const QVector<qint64> seconds = recordedSecondsOf(QDir(folder).filePath(files.first()));
    QCOMPARE(seconds.size(), int(end - start + 1));
    QCOMPARE(seconds.first(), start);
    QCOMPARE(seconds.last(), end);
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    QCOMPARE(m_messages, end < alarm + 60
                             ? QStringList{shortSaveText(QDir(folder).filePath(files.first()), seconds.size(), alarm)}
                             : QStringList());
}

void EventDetailTest::downloadJudgedByTheRecordersClock_data()
{
    QTest::addColumn<int>("clockOffset"); // the recorder's clock minus the computer's, seconds
    QTest::newRow("recorder 30 s behind") << -30;
    QTest::newRow("recorder on time") << 0;
    QTest::newRow("recorder 90 s ahead") << 90;
}

// The alarm came 20 s ago by the recorder's own clock, whatever the computer's
// says: the download keeps the 80 s recorded since a minute before it, named
// for what it holds, and says so.
void EventDetailTest::downloadJudgedByTheRecordersClock()
{
    QFETCH(int, clockOffset);
    QVERIFY(BridgeFixture::configureRecorderClock(clockOffset));
    // The alarm tells the client the recorder's time.
    QCOMPARE(VellixSim_injectAlarm(kSimDevices[0].address, kSimDevices[0].port, 2, 2, 1), 1);
    m_fixture->simulator().settle();
    const qint64 alarm = PlayersFixture::now() + clockOffset;
    m_fixture->advance(20000);
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    m_alarmTime = QDateTime::fromSecsSinceEpoch(alarm);
    show(eventRow(5, 2));

    saveAndCheckSpan(alarm - 60, alarm + 19);
}

void EventDetailTest::downloadFollowsTheRecordersLastWord_data()
{
    QTest::addColumn<int>("laterOffset"); // the recorder's clock against the computer's at the second alarm
    QTest::addColumn<int>("late");        // seconds the second alarm was on its way
    QTest::newRow("clock set back mid-connection") << 0 << 0;
    QTest::newRow("late alarm") << 90 << 5;
}

// A recorder 90 s ahead tells its time on an alarm; then another alarm comes,
// after the recorder was set back to the computer's time or late, and the
// operator saves its minute 7 s after it arrived. The file is named for what
// the recorder has recorded by then and holds it whole; a late alarm only
// makes that shorter.
void EventDetailTest::downloadFollowsTheRecordersLastWord()
{
    QFETCH(int, laterOffset);
    QFETCH(int, late);
    QVERIFY(BridgeFixture::configureRecorderClock(90));
    alarmArrives(90, 0);
    m_fixture->advance(30000);
    QVERIFY(BridgeFixture::configureRecorderClock(laterOffset));
    alarmArrives(laterOffset, late);
    const qint64 alarm = PlayersFixture::now() + laterOffset - late;
    m_fixture->advance(7000);
    m_alarmTime = QDateTime::fromSecsSinceEpoch(alarm);
    show(eventRow(5, 2));
    saveAndCheckSpan(alarm - 60, alarm + 6);
}

void EventDetailTest::alarmArrives(int offset, int late)
{
    if (late == 0) {
        QCOMPARE(VellixSim_injectAlarm(kSimDevices[0].address, kSimDevices[0].port, 2, 2, 1), 1);
    } else {
        const LogicMessage sentEarlier = motionAlarmStamped("1", 2, PlayersFixture::now() + offset - late);
        QCOMPARE(VellixSim_injectRaw(&sentEarlier), 0);
    }
    m_fixture->simulator().settle();
}

void EventDetailTest::saveAndCheckSpan(qint64 start, qint64 end)
{
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList());
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    for (int step = 0; step < 200 && m_panel->pane()->isRecordMarkShown(); ++step)
        m_fixture->advance(500);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.dav")});
    QCOMPARE(files.size(), 1);
    const QString nameFormat = QStringLiteral("yyyyMMddhhmmss");
    QCOMPARE(files.first(), QStringLiteral("1_1_%1_%2.dav")
                                .arg(QDateTime::fromSecsSinceEpoch(start).toString(nameFormat),
                                     QDateTime::fromSecsSinceEpoch(end).toString(nameFormat)));
    const QVector<qint64> seconds = recordedSecondsOf(QDir(folder).filePath(files.first()));
    QCOMPARE(seconds.size(), int(end - start + 1));
    QCOMPARE(seconds.first(), start);
    QCOMPARE(seconds.last(), end);
    // The one word, after the save: what it holds of the alarm's minutes.
    QCOMPARE(m_messages, QStringList{shortSaveText(QDir(folder).filePath(files.first()), seconds.size(), start + 60)});
}

void EventDetailTest::secondDownloadKeepsTheFirstUntilWhole_data()
{
    QTest::addColumn<QString>("road"); // what becomes of the second save
    QTest::newRow("device lost mid-save") << "lost";
    QTest::newRow("stopped mid-save") << "stopped";
    QTest::newRow("another event shown mid-save") << "other event";
    QTest::newRow("panel closed mid-save") << "closed";
    QTest::newRow("saved whole, shorter") << "shorter";
    QTest::newRow("saved whole again") << "again";
}

// The minute around an alarm saved a second time: the file saved first stays
// whole until the new one is, and only a whole one of the same span replaces
// it; a shorter one is named for what it holds and lands beside it.
void EventDetailTest::secondDownloadKeepsTheFirstUntilWhole()
{
    QFETCH(QString, road);
    const bool shorter = road == QLatin1String("shorter");
    const bool again = road == QLatin1String("again");
    QJsonObject site = QJsonDocument::fromJson(BridgeFixture::siteJson()).object();
    // 121 recorded seconds take 12 s to download.
    site.insert(QStringLiteral("downloadRate"), 10);
    QCOMPARE(VellixSim_configure(QJsonDocument(site).toJson(QJsonDocument::Compact).constData()), 0);
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    show(eventRow(5, 2));
    QPushButton *save = m_panel->pane()->downloadButton();
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    for (int step = 0; step < 100 && m_panel->pane()->isRecordMarkShown(); ++step)
        m_fixture->advance(500);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.dav")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString saved = QDir(folder).filePath(files.first());
    QCOMPARE(recordedSecondsOf(saved).size(), 121);
    const QByteArray first = contentsOf(saved);
    const quint64 firstFile = fileIdOf(saved);
    QVERIFY(firstFile != 0);

    // Unless it saves the same again, by the second save the recorder keeps
    // the last ten seconds of the minute after the alarm no more.
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    if (!again) {
        QJsonArray devices = site.value(QStringLiteral("devices")).toArray();
        QJsonObject recorder = devices.at(0).toObject();
        QJsonArray segments;
        segments.append(QJsonArray{alarm - 600, alarm + 51});
        recorder.insert(QStringLiteral("recording"),
                        QJsonObject{{QStringLiteral("segments"), QJsonObject{{QStringLiteral("2"), segments}}}});
        devices.replace(0, recorder);
        site.insert(QStringLiteral("devices"), devices);
        QCOMPARE(VellixSim_configure(QJsonDocument(site).toJson(QJsonDocument::Compact).constData()), 0);
    }
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 2);
    m_fixture->advance(3000);
    QVERIFY(m_panel->pane()->isRecordMarkShown());
    QCOMPARE(recordedSecondsOf(saved).size(), 121);
    if (road == QLatin1String("lost")) {
        QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
        m_fixture->simulator().settle();
    } else if (road == QLatin1String("stopped")) {
        QTest::mouseClick(save, Qt::LeftButton);
        m_fixture->simulator().settle();
    } else if (road == QLatin1String("other event")) {
        show(eventRow(6, 3));
        m_fixture->simulator().settle();
    } else if (road == QLatin1String("closed")) {
        m_panel.reset();
        m_fixture->simulator().settle();
    } else {
        for (int step = 0; step < 100 && m_panel->pane()->isRecordMarkShown(); ++step)
            m_fixture->advance(500);
    }
    QVERIFY(!m_panel || !m_panel->download().active);
    const QVector<qint64> seconds = recordedSecondsOf(saved);
    QCOMPARE(seconds.size(), 121);
    QCOMPARE(seconds.first(), alarm - 60);
    QCOMPARE(seconds.last(), alarm + 60);
    // Replaced only by the whole save of its span, in one step.
    QCOMPARE(fileIdOf(saved) != firstFile, again);
    if (!again)
        QCOMPARE(contentsOf(saved), first);
    QStringList expected{saved};
    if (shorter) {
        const QString beside = QDir(folder).filePath(StagedDownload::fileName(targetOf(alarm - 60, alarm + 50)));
        const QVector<qint64> held = recordedSecondsOf(beside);
        QCOMPARE(held.size(), 111);
        QCOMPARE(held.first(), alarm - 60);
        QCOMPARE(held.last(), alarm + 50);
        expected << beside;
    }
    // Nothing half written is left anywhere in the folder.
    QDirIterator every(folder, {QStringLiteral("*.dav")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList left;
    while (every.hasNext())
        left << every.next();
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

// The finished file cannot take its name (a folder holds it): the operator is
// told, what held the name stays as it was, and nothing is left in the staging folder.
void EventDetailTest::aSaveThatCannotTakeItsPlaceIsTold()
{
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    show(eventRow(5, 2));
    EventPlayback::Target target;
    target.deviceId = 1;
    target.channel = 2;
    target.start = m_alarmTime.toSecsSinceEpoch() - 60;
    target.end = m_alarmTime.toSecsSinceEpoch() + 60;
    const QString name = StagedDownload::fileName(target);
    const QString taken = QDir(folder).filePath(name);
    QVERIFY(QDir().mkpath(taken));
    QFile kept(QDir(taken).filePath(QStringLiteral("kept.txt")));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();

    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    for (int step = 0; step < 200 && m_panel->pane()->isRecordMarkShown(); ++step)
        m_fixture->advance(500);
    QVERIFY(!m_panel->download().active);
    QCOMPARE(m_messages, QStringList{QStringLiteral("The alarm recording could not be saved as %1; a file saved "
                                                    "there before stays as it was.")
                                         .arg(QDir::toNativeSeparators(taken))});
    QVERIFY(QFileInfo(taken).isDir());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QCOMPARE(QDir(StagedDownload::stagingFolderOf(folder)).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void EventDetailTest::everySaveEndsWithAFileOrAWord_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("told"); // %1 - %2: the span the save keeps
    const QString silent = QStringLiteral("The recorder said nothing of the alarm recording %1 - %2 for 60 s: saving "
                                          "stopped, nothing was saved.");
    QTest::newRow("stopped by the operator") << "operator" << "";
    QTest::newRow("another event shown") << "other event"
                                         << "Saving the alarm recording %1 - %2 stopped with the playback: nothing "
                                            "was saved.";
    const QString refused = QStringLiteral("The download of the alarm recording %1 - %2 was refused: nothing was "
                                           "saved.");
    QTest::newRow("refused: the recorder's clock set back") << "refused" << refused;
    QTest::newRow("refused: link dropped unnoticed") << "link dropped" << refused;
    QTest::newRow("stopped by the recorder") << "recorder stops"
                                             << "The recorder stopped sending the alarm recording %1 - %2: nothing "
                                                "was saved.";
    QTest::newRow("device lost") << "lost"
                                 << "The recorder went offline while saving the alarm recording %1 - %2: nothing "
                                    "was saved.";
    QTest::newRow("post not taken") << "post refused" << silent;
    QTest::newRow("the recorder's clock set back, its refusal late") << "late refusal" << silent;
    QTest::newRow("nowhere to write") << "nowhere"
                                      << "The alarm recording %1 - %2 cannot be saved: no file can be made in %3.";
}

// The recorder told its time on an alarm 20 s ago, and the operator saves the
// alarm's minute: whatever becomes of the save, it ends with a file or a
// message that says why not, within the bound the message names, and leaves
// nothing behind. That message is the operator's one word of it: none comes
// before it (a box open meanwhile would be left under it), and it names the
// minutes around the alarm by the recorder's stamp, not the end estimated
// from its clock.
void EventDetailTest::everySaveEndsWithAFileOrAWord()
{
    QFETCH(QString, road);
    QFETCH(QString, told);
    // 80 recorded seconds take 8 s to download.
    QVERIFY(configureSite(0, 10));
    alarmArrives(0, 0);
    const qint64 alarm = PlayersFixture::now();
    m_fixture->advance(20000);
    m_alarmTime = QDateTime::fromSecsSinceEpoch(alarm);
    show(eventRow(5, 2));
    const qint64 start = alarm - 60;
    const qint64 end = alarm + 19;
    if (road == QLatin1String("refused") || road == QLatin1String("late refusal")) {
        // By its own clock the recorder has recorded nothing of that span yet.
        QVERIFY(configureSite(-300, 10));
        if (road == QLatin1String("late refusal"))
            VellixSim_override(CMD_DOWNLOAD_RECORD, VELLIX_SIM_KEEP_RESULT, 150000, 1);
    } else if (road == QLatin1String("post refused")) {
        VellixSim_refusePosts(CMD_DOWNLOAD_RECORD, 1);
    } else if (road == QLatin1String("link dropped")) {
        QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1), 0);
    } else if (road == QLatin1String("nowhere")) {
        QVERIFY(writePart(stagingFolder()));
    }
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    if (road == QLatin1String("nowhere")) {
        QTRY_VERIFY(!m_panel->download().active);
    } else {
        QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
        QCOMPARE(m_messages, QStringList());
    }
    if (road == QLatin1String("nowhere")) {
        m_fixture->simulator().settle();
        QVERIFY(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).isEmpty());
    } else if (road == QLatin1String("refused") || road == QLatin1String("link dropped")) {
        m_fixture->simulator().settle();
    } else if (road == QLatin1String("post refused") || road == QLatin1String("late refusal")) {
        // Short of the bound the save waits ...
        m_fixture->advance((EventDetailWidget::kSaveSilenceSeconds - 1) * 1000);
        QSignalSpy ticks(&m_panel->saveWatch(), &QTimer::timeout);
        QVERIFY(ticks.wait(3000));
        QVERIFY(m_panel->download().active);
        QVERIFY(m_panel->pane()->isRecordMarkShown());
        QVERIFY(m_messages.isEmpty());
        // ... and at the bound it gives up; an answer after that changes nothing.
        m_fixture->advance(1000);
        QTRY_VERIFY(!m_panel->download().active);
        m_fixture->advance(150000);
    } else {
        m_fixture->advance(3000);
        QVERIFY(m_panel->pane()->isRecordMarkShown());
        QVERIFY(!staged().isEmpty());
        if (road == QLatin1String("operator")) {
            QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
        } else if (road == QLatin1String("other event")) {
            show(eventRow(6, 3));
        } else if (road == QLatin1String("recorder stops")) {
            const LogicMessage stopped = downloadReply(CMD_STOP_DOWNLOAD, 2, start, end, 0);
            QCOMPARE(VellixSim_injectRaw(&stopped), 0);
        } else {
            QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
        }
        m_fixture->simulator().settle();
    }
    QVERIFY(!m_panel->download().active);
    QVERIFY(!m_panel->pane()->isRecordMarkShown());
    QStringList words;
    if (!told.isEmpty())
        words << told.arg(timeText(start), timeText(alarm + 60));
    if (road == QLatin1String("nowhere"))
        words.first() = words.first().arg(QDir::toNativeSeparators(stagingFolder()));
    QCOMPARE(m_messages, words);
    // Each outcome's box is titled for what it tells of.
    QCOMPARE(m_titles.size(), words.size());
    for (const QString &title : qAsConst(m_titles))
        QCOMPARE(title, QStringLiteral("Alarm recording"));
    QCOMPARE(staged(), QStringList());
    QCOMPARE(QDir(videoFolder()).entryList({QStringLiteral("*.dav")}, QDir::Files), QStringList());
    QCOMPARE(DownloadActivity::instance().questionBeforeEnding(QStringLiteral("Exit?")), QStringLiteral("Exit?"));
}

void EventDetailTest::aShortRecordingIsNamedForWhatItHolds_data()
{
    QTest::addColumn<bool>("clockSetBack"); // else the recorder cuts the download short
    QTest::addColumn<int>("held");          // recorded seconds the file holds
    QTest::newRow("recorder's clock set back 40 s after the alarm") << true << 34;
    QTest::newRow("recorder sends 61 of 121 s") << false << 61;
}

// The recorder sends fewer seconds than asked: its clock was set back 40 s
// after it told its time on an alarm, the alarm's minutes are saved 14 s
// later, and it has recorded only up to 27 s before the alarm; or it cuts the
// download short. The file is named for the seconds it holds, and the one
// word after the save says what it holds of the alarm's minutes.
void EventDetailTest::aShortRecordingIsNamedForWhatItHolds()
{
    QFETCH(bool, clockSetBack);
    QFETCH(int, held);
    if (clockSetBack) {
        alarmArrives(0, 0);
        m_alarmTime = QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
        m_fixture->advance(14000);
        QCOMPARE(VellixSim_setDeviceClock(kSimDevices[0].address, kSimDevices[0].port, -40), 0);
    } else {
        VellixSim_shapeDownloads(50, 0, 1);
    }
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    runSaveToItsEnd();
    QVERIFY(!m_panel->download().active);
    const qint64 start = alarm - 60;
    const QString saved = QDir(videoFolder()).filePath(StagedDownload::fileName(targetOf(start, start + held - 1)));
    QCOMPARE(QDir(videoFolder()).entryList({QStringLiteral("*.dav")}, QDir::Files),
             QStringList{QFileInfo(saved).fileName()});
    const QVector<qint64> seconds = recordedSecondsOf(saved);
    QCOMPARE(seconds.size(), held);
    QCOMPARE(seconds.first(), start);
    QCOMPARE(seconds.last(), start + held - 1);
    QCOMPARE(m_messages, QStringList{shortSaveText(saved, held, alarm)});
    QCOMPARE(m_titles, QStringList{QStringLiteral("Alarm recording")});
    QCOMPARE(staged(), QStringList());
}

void EventDetailTest::heldSpanNamesTheSecondsHeld_data()
{
    QTest::addColumn<int>("seconds"); // as the play library reads them; -1 untold
    QTest::addColumn<bool>("firstTold");
    QTest::addColumn<int>("first"); // first recorded second, after the span's start
    QTest::addColumn<int>("start"); // the name's span, after the span's start
    QTest::addColumn<int>("end");
    QTest::newRow("121 of 121") << 121 << true << 0 << 0 << 120;
    QTest::newRow("120 of 121") << 120 << true << 0 << 0 << 119;
    QTest::newRow("1 of 121") << 1 << true << 0 << 0 << 0;
    QTest::newRow("130 of 121") << 130 << true << 0 << 0 << 120;
    QTest::newRow("120 of 121, first second untold") << 120 << false << 0 << 0 << 119;
    QTest::newRow("length untold") << -1 << false << 0 << 0 << 120;
    QTest::newRow("nothing held") << 0 << false << 0 << 0 << 120;
    QTest::newRow("91 from 30 s in") << 91 << true << 30 << 30 << 120;
    QTest::newRow("20 from 30 s in") << 20 << true << 30 << 30 << 49;
    QTest::newRow("121 from 10 s before the span") << 121 << true << -10 << 0 << 110;
}

// A save of 121 s is named for the seconds the file holds, from the first one
// the play library reads, within the span asked.
void EventDetailTest::heldSpanNamesTheSecondsHeld()
{
    QFETCH(int, seconds);
    QFETCH(bool, firstTold);
    QFETCH(int, first);
    QFETCH(int, start);
    QFETCH(int, end);
    const qint64 asked = 1765000000;
    StagedDownload::Recording recording;
    recording.seconds = seconds;
    if (firstTold)
        recording.first = asked + first;
    const EventPlayback::Target held = StagedDownload::heldSpan(targetOf(asked, asked + 120), recording);
    QCOMPARE(held.start - asked, qint64(start));
    QCOMPARE(held.end - asked, qint64(end));
}

// The recorder's recording of the channel begins 30 s into the alarm's
// minutes: the file holds 91 s from there and is named for them, not for the
// first 91 s of the span.
void EventDetailTest::aRecordingThatBeginsLateIsNamedFromItsFirstSecond()
{
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    runSaveToItsEnd();
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    const QString name = StagedDownload::fileName(targetOf(alarm - 60, alarm + 60));
    const QString whole = QDir(videoFolder()).filePath(name);
    const QByteArray bytes = contentsOf(whole);
    QCOMPARE(recordedSecondsOf(whole).size(), 121);
    QVERIFY(QFile::remove(whole));
    m_messages.clear();
    m_titles.clear();

    // A 256-byte header, 1024 bytes a recorded second, a 16-byte trailer.
    const QByteArray late = bytes.left(256) + bytes.mid(256 + 30 * 1024, 91 * 1024) + bytes.right(16);
    BridgeFixture::clearLog();
    VellixSim_refusePosts(CMD_DOWNLOAD_RECORD, 1);
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    const QStringList saves = QDir(stagingFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(saves.size(), 1);
    QVERIFY(writePart(QDir(stagingFolder()).filePath(saves.first() + QLatin1Char('/') + name), late));
    const LogicMessage answer = downloadReply(CMD_DOWNLOAD_RECORD, 2, alarm - 60, alarm + 60, 0);
    QCOMPARE(VellixSim_injectRaw(&answer), 0);
    const LogicMessage complete =
        downloadProgress(2, alarm - 60, alarm + 60, 100, QDir(videoFolder()).filePath(name.chopped(4)));
    QCOMPARE(VellixSim_injectRaw(&complete), 0);
    m_fixture->simulator().settle();

    QVERIFY(!m_panel->download().active);
    const QString saved = QDir(videoFolder()).filePath(StagedDownload::fileName(targetOf(alarm - 30, alarm + 60)));
    QCOMPARE(QDir(videoFolder()).entryList({QStringLiteral("*.dav")}, QDir::Files),
             QStringList{QFileInfo(saved).fileName()});
    const QVector<qint64> seconds = recordedSecondsOf(saved);
    QCOMPARE(seconds.size(), 91);
    QCOMPARE(seconds.first(), alarm - 30);
    QCOMPARE(seconds.last(), alarm + 60);
    QCOMPARE(m_messages, QStringList{shortSaveText(saved, 91, alarm)});
    QCOMPARE(staged(), QStringList());
}

void EventDetailTest::aStagedFileThatIsNoWholeRecordingReplacesNothing_data()
{
    QTest::addColumn<QString>("written"); // what the library left in the save's folder
    QTest::newRow("a recording cut short") << "cut short";
    QTest::newRow("no recording at all") << "not a recording";
}

// The minute around an alarm is saved whole; a second save of it is answered
// and reported complete, while what the library wrote is no whole recording.
// It never takes the whole one's place, and the panel says nothing was saved.
void EventDetailTest::aStagedFileThatIsNoWholeRecordingReplacesNothing()
{
    QFETCH(QString, written);
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    runSaveToItsEnd();
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    const QString name = StagedDownload::fileName(targetOf(alarm - 60, alarm + 60));
    const QString saved = QDir(videoFolder()).filePath(name);
    const QByteArray whole = contentsOf(saved);
    QCOMPARE(recordedSecondsOf(saved).size(), 121);

    BridgeFixture::clearLog();
    VellixSim_refusePosts(CMD_DOWNLOAD_RECORD, 1);
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    const QStringList saves = QDir(stagingFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(saves.size(), 1);
    // Cut in the middle of a record, before its trailer.
    const QByteArray left = written == QLatin1String("cut short") ? whole.left(whole.size() / 2 + 100)
                                                                 : QByteArrayLiteral("not a recording");
    QVERIFY(writePart(QDir(stagingFolder()).filePath(saves.first() + QLatin1Char('/') + name), left));
    const LogicMessage answer = downloadReply(CMD_DOWNLOAD_RECORD, 2, alarm - 60, alarm + 60, 0);
    QCOMPARE(VellixSim_injectRaw(&answer), 0);
    const LogicMessage complete =
        downloadProgress(2, alarm - 60, alarm + 60, 100, QDir(videoFolder()).filePath(name.chopped(4)));
    QCOMPARE(VellixSim_injectRaw(&complete), 0);
    m_fixture->simulator().settle();

    QVERIFY(!m_panel->download().active);
    QCOMPARE(m_messages, QStringList{QStringLiteral("The recorder sent no recording of %1 - %2: nothing was saved.")
                                         .arg(timeText(alarm - 60), timeText(alarm + 60))});
    QCOMPARE(contentsOf(saved), whole);
    QCOMPARE(QDir(videoFolder()).entryList({QStringLiteral("*.dav")}, QDir::Files), QStringList{name});
    QCOMPARE(staged(), QStringList());
}

// The play library has no port free when a save ends, so it cannot tell how
// long the recording is: the whole recording is kept all the same.
void EventDetailTest::aRecordingOfUnknownLengthIsKept()
{
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    RVPLAYTEST_ForceResult(RVPLAY_ORD_GetFreePort, 0, RVPLAY_ERR_NO_FREE_PORT);
    runSaveToItsEnd();
    RVPLAYTEST_Reset();
    QVERIFY(!m_panel->download().active);
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    const QString saved = QDir(videoFolder()).filePath(StagedDownload::fileName(targetOf(alarm - 60, alarm + 60)));
    QCOMPARE(recordedSecondsOf(saved).size(), 121);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(staged(), QStringList());
}

// Where the staging folder should be, a file stands: no save can be made
// beside the download folder's files, and the operator is told where.
void EventDetailTest::aSaveWithNowhereToWriteIsTold()
{
    QVERIFY(writePart(stagingFolder()));
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    QTRY_COMPARE(m_messages, QStringList{QStringLiteral("The alarm recording %1 - %2 cannot be saved: no file can be "
                                                        "made in %3.")
                                             .arg(timeText(alarm - 60), timeText(alarm + 60),
                                                  QDir::toNativeSeparators(stagingFolder()))});
    QVERIFY(!m_panel->download().active);
    QVERIFY(!m_panel->pane()->isRecordMarkShown());
    m_fixture->simulator().settle();
    QVERIFY(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).isEmpty());
    QCOMPARE(contentsOf(stagingFolder()), QByteArray("part"));
}

void EventDetailTest::aClockThatLostItsTimeCutsNoDownload_data()
{
    QTest::addColumn<QString>("stamp"); // the time on the alarm of the reset recorder
    QTest::newRow("1970, midnight") << "1970-01-01 00:00:00";
    QTest::newRow("1970, in the morning") << "1970-01-01 08:00:00";
    QTest::newRow("its maker's 2000") << "2000-01-01 00:00:05";
}

// The recorder told its time on an alarm; then its clock loses its time and an
// alarm comes stamped with what it reads now. The minute around an alarm of
// ten minutes ago is saved whole all the same.
void EventDetailTest::aClockThatLostItsTimeCutsNoDownload()
{
    QFETCH(QString, stamp);
    alarmArrives(0, 0);
    m_fixture->advance(5000);
    const LogicMessage reset =
        motionAlarmStamped("1", 2, QDateTime::fromString(stamp, QString::fromLatin1(kTimeFormat)).toSecsSinceEpoch());
    QCOMPARE(VellixSim_injectRaw(&reset), 0);
    m_fixture->simulator().settle();
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    runSaveToItsEnd();
    QCOMPARE(m_messages, QStringList());
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    const QVector<qint64> seconds =
        recordedSecondsOf(QDir(videoFolder()).filePath(StagedDownload::fileName(targetOf(alarm - 60, alarm + 60))));
    QCOMPARE(seconds.size(), 121);
}

// The minute around an alarm is saved whole; a second save of it is answered
// and reported complete while the library writes nothing. Parts of the same
// name left in the staging folder meanwhile, by a client killed mid-save and by
// another computer's running save, never take the file's place: the operator
// is told that nothing was saved, and the first file stays whole.
void EventDetailTest::aLeftoverPartNeverTakesTheFilesPlace()
{
    show(eventRow(5, 2));
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    runSaveToItsEnd();
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    const QString name = StagedDownload::fileName(targetOf(alarm - 60, alarm + 60));
    const QString saved = QDir(videoFolder()).filePath(name);
    QCOMPARE(recordedSecondsOf(saved).size(), 121);
    QCOMPARE(m_messages, QStringList());

    // Ten seconds of another minute, a recording the play library reads.
    const QString part = m_fixture->recordFile(QDir(m_fixture->dataFolder()).filePath(QStringLiteral("elsewhere")), 2, 10);
    QVERIFY(!part.isEmpty());
    const QByteArray partBytes = contentsOf(part);
    const QDir staging(stagingFolder());
    QVERIFY(writePart(staging.filePath(name), partBytes));
    QVERIFY(writePart(staging.filePath(QStringLiteral("second-desk/") + name), partBytes));
    QVERIFY(writeLock(staging.filePath(QStringLiteral("second-desk.lock")), lockOfAnotherComputer(endedProcess())));

    BridgeFixture::clearLog();
    VellixSim_refusePosts(CMD_DOWNLOAD_RECORD, 1);
    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    const LogicMessage answer = downloadReply(CMD_DOWNLOAD_RECORD, 2, alarm - 60, alarm + 60, 0);
    QCOMPARE(VellixSim_injectRaw(&answer), 0);
    m_fixture->simulator().settle();
    QVERIFY(m_panel->pane()->isRecordMarkShown());
    const LogicMessage complete =
        downloadProgress(2, alarm - 60, alarm + 60, 100, QDir(videoFolder()).filePath(name.chopped(4)));
    QCOMPARE(VellixSim_injectRaw(&complete), 0);
    m_fixture->simulator().settle();

    QVERIFY(!m_panel->download().active);
    QCOMPARE(m_messages, QStringList{QStringLiteral("The recorder sent no recording of %1 - %2: nothing was saved.")
                                         .arg(timeText(alarm - 60), timeText(alarm + 60))});
    QCOMPARE(recordedSecondsOf(saved).size(), 121);
    QCOMPARE(staged(), (QStringList{name, QStringLiteral("second-desk"), QStringLiteral("second-desk.lock")}));
    QCOMPARE(contentsOf(staging.filePath(QStringLiteral("second-desk/") + name)), partBytes);
}

void EventDetailTest::startSweepsWhatNoSaveOwns_data()
{
    QTest::addColumn<bool>("inFolder"); // the part in a save's folder, or beside the lock as earlier clients left it
    QTest::addColumn<QString>("holder"); // what the lock says of the save's holder
    QTest::addColumn<bool>("swept");
    QTest::newRow("part without a lock") << false << "none" << true;
    QTest::newRow("save folder without a lock") << true << "none" << true;
    QTest::newRow("save of a process gone from this computer") << true << "gone" << true;
    QTest::newRow("part of a process gone from this computer") << false << "gone" << true;
    QTest::newRow("save running on this computer") << true << "running" << false;
    QTest::newRow("save of another computer") << true << "other computer" << false;
    QTest::newRow("part of another computer") << false << "other computer" << false;
    QTest::newRow("save whose lock names no holder") << true << "unnamed" << false;
}

// A panel that starts removes what saves of a client that did not live to
// finish left in the staging folder, where the lock proves its holder gone,
// and leaves every other save's part alone: nothing here tells whether a
// process of another computer runs.
void EventDetailTest::startSweepsWhatNoSaveOwns()
{
    QFETCH(bool, inFolder);
    QFETCH(QString, holder);
    QFETCH(bool, swept);
    const LeftSave left = leaveSave(QStringLiteral("1_1_20260101100000_20260101100200.dav"), inFolder, holder);
    QVERIFY(!left.part.isEmpty());
    const QStringList before = staged();
    m_panel.reset();
    m_panel = std::make_unique<EventDetailWidget>();
    QCOMPARE(staged(), swept ? QStringList() : before);
    if (!swept)
        QCOMPARE(contentsOf(left.part), QByteArray("part"));
}

void EventDetailTest::aSaveRunsBesideAnotherOne_data()
{
    QTest::addColumn<bool>("inFolder"); // the part in a save's folder, or beside the lock as earlier clients keep it
    QTest::addColumn<QString>("holder");
    QTest::newRow("another client of this computer") << true << "running";
    QTest::newRow("a client of another computer") << true << "other computer";
    QTest::newRow("a lock that names no holder") << true << "unnamed";
    QTest::newRow("an earlier client of this computer") << false << "running";
    QTest::newRow("an earlier client of another computer") << false << "other computer";
    QTest::newRow("an earlier lock that names no holder") << false << "unnamed";
}

// Another save of the same minute is under way in the staging folder, or a
// lock there names no holder: this save runs to its end beside it, and leaves
// that part as it is.
void EventDetailTest::aSaveRunsBesideAnotherOne()
{
    QFETCH(bool, inFolder);
    QFETCH(QString, holder);
    show(eventRow(5, 2));
    const qint64 alarm = m_alarmTime.toSecsSinceEpoch();
    const QString name = StagedDownload::fileName(targetOf(alarm - 60, alarm + 60));
    const LeftSave left = leaveSave(name, inFolder, holder);
    QVERIFY(!left.part.isEmpty());

    QTest::mouseClick(m_panel->pane()->downloadButton(), Qt::LeftButton);
    QTRY_COMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 1);
    runSaveToItsEnd();
    QVERIFY(!m_panel->download().active);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(recordedSecondsOf(QDir(videoFolder()).filePath(name)).size(), 121);
    QCOMPARE(contentsOf(left.part), QByteArray("part"));
    QCOMPARE(staged(), (QStringList{left.save, left.save + QStringLiteral(".lock")}));
}

void EventDetailTest::watchdogCountsStallsInARow_data()
{
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<int>("stalledAt");
    QTest::newRow("no position ever") << QList<int>{0, 0, 0, 0, 0, 0, 0} << -1;
    QTest::newRow("moving") << QList<int>{10, 11, 12, 13, 14, 15, 16} << -1;
    QTest::newRow("five in a row") << QList<int>{10, 11, 11, 11, 11, 11, 11} << 6;
    QTest::newRow("scattered stalls") << QList<int>{10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15} << -1;
    QTest::newRow("four, a move, four") << QList<int>{10, 11, 11, 11, 11, 12, 12, 12, 12, 13} << -1;
}

void EventDetailTest::watchdogCountsStallsInARow()
{
    QFETCH(QList<int>, readings);
    QFETCH(int, stalledAt);
    PlayWatchdog watchdog;
    int stalled = -1;
    for (int i = 0; i < readings.size() && stalled < 0; ++i) {
        if (watchdog.tick(readings.at(i)))
            stalled = i;
    }
    QCOMPARE(stalled, stalledAt);
}

void EventDetailTest::intelligentEventShowsSnapshotOnly()
{
    EventDBInfo face = eventRow(7, 1, 103);
    face.alarmsubtype = 152;
    face.alarmlevel = 4;
    show(face);
    QCOMPARE(m_panel->typeText(), QStringLiteral("Face known"));
    QCOMPARE(m_panel->descriptionText(), QStringLiteral("Face known"));
    QCOMPARE(m_panel->levelIconPath(), QStringLiteral(":/event/face-red"));
    QVERIFY(!m_panel->pane()->isVideoEnabled());
    QVERIFY(m_panel->pane()->playButton()->isHidden());
    QCOMPARE(m_panel->channelText(), QStringLiteral("channel 1"));
}

void EventDetailTest::gpiChannelNamesThePort()
{
    EventDBInfo gpi = eventRow(8, 3, 100);
    gpi.alarmsubtype = 61;
    show(gpi);
    QCOMPARE(m_panel->channelText(), QStringLiteral("out alarm port-3"));
    EventDBInfo missing = eventRow(9, 3, 3);
    missing.dev = 77;
    show(missing);
    QCOMPARE(m_panel->channelText(), QStringLiteral("channel not exists!"));
}

void EventDetailTest::deviceEventsNameTheRecorder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("motion detect: the channel") << 3 << "channel 2";
    QTest::newRow("disk full: the recorder") << 4 << "device 1";
    QTest::newRow("disk error: the recorder") << 5 << "device 1";
    QTest::newRow("offline: the recorder") << 6 << "device 1";
}

// The card and the detail panel name an event as the table and the workbook
// do: a recorder's own event after the recorder, whatever channel it carries.
void EventDetailTest::deviceEventsNameTheRecorder()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    EventDBInfo event = eventRow(10, 2, type);
    show(event);
    QCOMPARE(m_panel->channelText(), name);
    LayoutLabel card;
    card.setEventInfo(event);
    QCOMPARE(card.channelText(), name);
}

void EventDetailTest::actions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("dealresult");
    QTest::addColumn<QList<int>>("stored");  // level, result, state, marked; empty: nothing written
    QTest::addColumn<QString>("message");
    QTest::newRow("update") << "update" << 3 << 0 << QList<int>{4, 0, 0, 0} << "";
    QTest::newRow("update at top") << "update" << 4 << 0 << QList<int>{4, 0, 0, 0} << "Event is the highest level!";
    QTest::newRow("mark") << "mark" << 2 << 0 << QList<int>{2, 0, 0, 1} << "";
    QTest::newRow("ignore") << "ignore" << 2 << 0 << QList<int>{2, 1002, 100, 0} << "";
    QTest::newRow("handle ignored") << "handle" << 2 << 1002 << QList<int>{2, 1002, 0, 0} << "Event has been ignored!";
}

void EventDetailTest::actions()
{
    QFETCH(QString, action);
    QFETCH(int, level);
    QFETCH(int, dealresult);
    QFETCH(QList<int>, stored);
    QFETCH(QString, message);
    EventDBInfo info = eventRow(0, 2);
    info.alarmlevel = info.lastlevel = level;
    info.dealresult = dealresult;
    QList<EventDBInfo *> batch{&info};
    QVERIFY(SqlEventDatabase::instance()->batAddAlarmEvent(batch));
    show(info);
    QSignalSpy changed(m_panel.get(), &EventDetailWidget::onSignalRightChangeInfo);
    QSignalSpy ignored(m_panel.get(), &EventDetailWidget::onSignalIgnoreAlarm);
    QSignalSpy handOver(m_panel.get(), &EventDetailWidget::signalTurntoHandlePage);
    QPushButton *button = action == "update" ? m_panel->updateButton()
                          : action == "mark" ? m_panel->markButton()
                          : action == "ignore" ? m_panel->ignoreButton()
                                               : m_panel->handleButton();
    button->click();
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
    const EventDBInfo row = storedEvent();
    QCOMPARE((QList<int>{row.alarmlevel, row.dealresult, row.dealstate, row.marked}), stored);
    QCOMPARE(ignored.size(), action == "ignore" ? 1 : 0);
    QCOMPARE(handOver.size(), 0);
    if (action == "update" && message.isEmpty()) {
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_panel->currentEvent().lastlevel, 3);
        QCOMPARE(m_panel->currentEvent().upgrade, 2);
    }
}

// A double click on the favourite button marks the event once; the second
// press would take the mark back.
void EventDetailTest::favoriteDoubleClickMarksOnce()
{
    EventDBInfo info = eventRow(0, 2);
    QList<EventDBInfo *> batch{&info};
    QVERIFY(SqlEventDatabase::instance()->batAddAlarmEvent(batch));
    show(info);
    QSignalSpy changed(m_panel.get(), &EventDetailWidget::onSignalRightChangeInfo);
    RowButtons::doubleClickAt(m_panel->favoriteButton(), m_panel->favoriteButton()->rect().center(), false);
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_panel->favoriteButton()->isChecked());
    QCOMPARE(storedEvent().favorate, 1);
}

void EventDetailTest::favoriteWordReadsInEveryState_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("pointerOver");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("unmarked") << false << false << false;
    QTest::newRow("unmarked, pointer over") << false << true << false;
    QTest::newRow("unmarked, pressed") << false << true << true;
    QTest::newRow("marked") << true << false << false;
    QTest::newRow("marked, pointer over") << true << true << false;
    QTest::newRow("marked, pressed") << true << true << true;
}

// The word "Favorite" stands out from the panel behind it by what body text
// needs, under the client's style sheet, before and after the event is marked.
void EventDetailTest::favoriteWordReadsInEveryState()
{
    QFETCH(bool, marked);
    QFETCH(bool, pointerOver);
    QFETCH(bool, pressed);
    qApp->setStyleSheet(loadStyleSheet());
    EventDBInfo info = eventRow(0, 2);
    QList<EventDBInfo *> batch{&info};
    QVERIFY(SqlEventDatabase::instance()->batAddAlarmEvent(batch));
    show(info);
    QPushButton *favorite = m_panel->favoriteButton();
    if (marked) {
        QTest::mouseClick(favorite, Qt::LeftButton, {}, favorite->rect().center());
        QTRY_COMPARE(storedEvent().favorate, 1);
    }
    QCOMPARE(favorite->isChecked(), marked);
    favorite->setAttribute(Qt::WA_UnderMouse, pointerOver);
    favorite->setDown(pressed);
    // The word's line, right of the star and clear of the button's frame.
    const QFontMetrics metrics(favorite->font());
    const int wordWidth = metrics.horizontalAdvance(favorite->text());
    const int labelWidth = favorite->iconSize().width() + 4 + wordWidth;
    const QRect word((favorite->width() + labelWidth) / 2 - wordWidth + 2, (favorite->height() - metrics.height()) / 2,
                     wordWidth - 2, metrics.height());
    const QImage shown = m_panel->grab().toImage();
    const double contrast = TextFit::renderedContrast(shown, word.translated(favorite->mapTo(m_panel.get(), QPoint(0, 0))));
    favorite->setDown(false);
    QVERIFY2(contrast >= TextContrast::ReadableRatio, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
}

QTEST_MAIN(EventDetailTest)
#include "tst_event_detail.moc"
