/*
 * Drives the download window against a simulated recorder and checks which tasks run, wait, pause
 * or end, and what the operator is told. A test adds spans, starts them by slot or button, and
 * lets simulated time pass with runUntil or advance. It then compares the task list, the row
 * texts, the notice, the files and the database. The bridge's log of requests shows what was asked
 * of the device, and tests clear it just before the action they measure. Answers arrive as events,
 * so the simulator has to settle before results are read.
 */
#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "resource/AddDevicePage.h"
#include "widgets/EndingQuestion.h"
#include "EnterOnBoxes.h"
#include "players_fixture.h"
#include "DownloadedSeconds.h"
#include "SystemLogRows.h"
#include "text_fit_fixture.h"
#include "widgets/PushButton.h"
#include "widgets/TextContrast.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Only the type is set in the filter, so the rows of that type come back whatever their user or
// text.
QList<SysLogDBInfo> logRows(int type)
{
    SysLogDBInfo filter;
    filter.type = type;
    return systemLogRows(filter);
}

// The rows are copied into the list before the buffer is handed back, so callers can keep the
// result while the database changes.
QList<VideoDownDBInfo> downloadRows()
{
    VideoDownDBInfo filter;
    VideoDownDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase::instance()->getVideoDownload(filter, &rows, count);
    QList<VideoDownDBInfo> list;
    for (int i = 0; i < count; ++i)
        list << rows[i];
    SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return list;
}

// Spans as "<channel ch0>@<start>" of the requests of one code, in order.
QStringList requested(int code)
{
    // The start comes out of JSON as a double, which holds whole seconds exactly, and is turned
    // into an integer so that it prints without an exponent. Channel 0 starting at 1588320000
    // gives "0@1588320000".
    QStringList spans;
    for (const QJsonObject &request : BridgeFixture::requests(code))
        spans << QStringLiteral("%1@%2").arg(request.value("p2").toInt()).arg(qint64(request.value("start").toDouble()));
    return spans;
}

// Writes a task in the form requested() uses so the two can be compared. A task counts channels
// from 1 and a request from 0, so channel 1 becomes "0@...".
QString spanOf(const TaskDownInfo &task)
{
    return QStringLiteral("%1@%2").arg(task.channel - 1).arg(task.start.toSecsSinceEpoch());
}

// The background of a rendered cell (its pixel of median luminance).
QColor backgroundOf(const QImage &image, const QRect &rect)
{
    // The copy is brought to a format without alpha, so luminance is taken from plain colours. The
    // rectangle must hold at least one pixel, as the median is read by index.
    const QImage box = image.copy(rect).convertToFormat(QImage::Format_RGB32);
    QVector<QColor> pixels;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x)
            pixels.append(QColor(box.pixel(x, y)));
    }
    // nth_element puts just the middle pixel in its place, which is cheaper than a full sort. The
    // median is the background as long as the ink covers less than half of the rectangle: of 100
    // pixels, with 30 of dark text on white, place 50 is white.
    std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end(),
                     [](const QColor &a, const QColor &b) {
                         return TextContrast::luminance(a) < TextContrast::luminance(b);
                     });
    return pixels.at(pixels.size() / 2);
}

// How wide the ink of the rectangle runs: from its first to its last column
// holding a pixel that stands out from the background as text does.
int inkWidthOf(const QImage &image, const QRect &rect)
{
    const QColor background = backgroundOf(image, rect);
    const QImage box = image.copy(rect).convertToFormat(QImage::Format_RGB32);
    // The start values lie outside the box on the wrong sides, so the first hit replaces both. If
    // there is no hit, last stays below first and the result is 0.
    int first = box.width();
    int last = -1;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            // A ratio of 3 leaves out the pale edge pixels of smoothed glyphs, which would make
            // the ink look wider than what can be read.
            if (TextContrast::ratio(QColor(box.pixel(x, y)), background) >= 3) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // Both end columns count: ink from column 10 to column 59 is 50 px wide.
    return last < first ? 0 : last - first + 1;
}

// Reads the last 16 bytes of the file. A file that is missing or shorter gives an empty array, so
// a startsWith check on it fails rather than reading before the file's beginning.
QByteArray trailerOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return QByteArray();
    file.seek(file.size() - 16);
    return file.read(16);
}

} // namespace

// Every test, and every row of a _data slot, gets its own window, fixture and data center through
// init and cleanup. No download or notice carries over from one to the next.
class TestDownloadManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void descriptorBytes_data();
    void descriptorBytes();
    void duplicateAddKeepsOneTaskAndOneLogRow();
    void startAllStartsFirstOfEachChannel();
    void completionRecordsAndStartsNextOnce();
    void rowActionsStartTheNextTask_data();
    void rowActionsStartTheNextTask();
    void offlineDeviceKeepsPartialFileAndResumes_data();
    void offlineDeviceKeepsPartialFileAndResumes();
    void startAllBringsPausedTasksBack_data();
    void startAllBringsPausedTasksBack();
    void lossNoticeCountsWhatStillWaits_data();
    void lossNoticeCountsWhatStillWaits();
    void lossHoldsWhatWaitsBehind_data();
    void lossHoldsWhatWaitsBehind();
    void lossHoldsWhatWaitsWhileNoneRuns_data();
    void lossHoldsWhatWaitsWhileNoneRuns();
    void deviceSaveHoldsDownloadsOnlyForANewLogin_data();
    void deviceSaveHoldsDownloadsOnlyForANewLogin();
    void overallBarKeepsWhatPausedDownloadsReached_data();
    void overallBarKeepsWhatPausedDownloadsReached();
    void startOfOfflineDevicePostsNothing();
    void refusedStartBringsStartBack();
    void failedStartHandsTheChannelOn_data();
    void failedStartHandsTheChannelOn();
    void deletedDeviceLeavesNoRows();
    void cancelAllAsksFirst_data();
    void cancelAllAsksFirst();
    void foreignNoticesChangeNothing_data();
    void cancelledUnstartedTaskKeepsTheFinishedFile_data();
    void cancelledUnstartedTaskKeepsTheFinishedFile();
    void finishedDownloadJoinsTheListKeepingTheSelection();
    void refusalFollowsTheFinishedList();
    void rowsTellWhyTheyWait();
    void stateTextsReadWhole_data();
    void stateTextsReadWhole();
    void windowIsDraggedByAnEmptyArea_data();
    void windowIsDraggedByAnEmptyArea();
    void foreignNoticesChangeNothing();
    void selectedRowIconsRead();
    void endingQuestionSaysWhatTheEndDoes_data();
    void endingQuestionSaysWhatTheEndDoes();

private:
    TaskDownInfo task(int channel, int startBack, int seconds) const;
    QString fileOf(const TaskDownInfo &task) const;
    // Each step is advance(250), so the default 200 steps let 50000 units of simulated time pass
    // before the helper gives up. Tests that wait for several long downloads on one channel pass
    // 400.
    bool runUntil(const std::function<bool()> &done, int steps = 200);
    void click(PushButton *button);
    // Whether the window takes the span as a new task.
    bool added(TaskDownInfo span);
    // The simulated device 1 drops off the network, and the client hears of it.
    bool loseDevice();
    // Device 1 answers again and the client has logged in to it again.
    bool bringDeviceBack();
    // The operator opens device 1 in its dialog, types what is not empty over
    // its name, address and password, and saves.
    bool saveDeviceInDialog(const QString &name, const QString &address, const QString &password);
    // Device 1's password is changed at the device, then in its dialog.
    bool giveDeviceANewPassword();
    // Two downloads of channel 1 are added and started: the first, handed
    // back, runs past 20 %, the second is queued behind it.
    bool runFirstOfTwo(TaskDownInfo &first);
    // What the running list says of the row's task.
    QString stateText(int row) const;

    // The window is declared after the fixture so that it is destroyed before it, also when
    // cleanup was not reached.
    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<VideoDownloadWidget> m_window;
    QString m_folder;
};

// The data center is released first so that nothing left from before is reused. The folder setting
// and the login user are in place before the window is built; the user's name turns up in the log
// row checked by duplicateAddKeepsOneTaskAndOneLogRow.
void TestDownloadManager::init()
{
    GlobalDataCenter::release();
    m_fixture = std::make_unique<PlayersFixture>();
    // The device list holds the recorder, so the operator can delete it there.
    QVERIFY(m_fixture->storeRecorder());
    m_folder = m_fixture->dataFolder() + QStringLiteral("/down");
    QDir().mkpath(m_folder);
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), m_folder);
    m_fixture->bridge()->setLoginUser(QStringLiteral("admin"), QStringLiteral("pw"), 1);
    m_window = std::make_unique<VideoDownloadWidget>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first, while the bridge that the fixture owns can still be reached, and the
// shared data is released after both.
void TestDownloadManager::cleanup()
{
    m_window.reset();
    m_fixture.reset();
    GlobalDataCenter::release();
}

// Builds a span of device 1 that starts startBack seconds before the fixture's clock. task(1,
// 7200, 600) runs from two hours ago to 1 hour 50 minutes ago. Tests put spans of one channel far
// enough apart not to overlap, and copy a span when they need the same one twice.
TaskDownInfo TestDownloadManager::task(int channel, int startBack, int seconds) const
{
    TaskDownInfo info;
    info.deviceId = QStringLiteral("1");
    info.channel = channel;
    info.start = QDateTime::fromSecsSinceEpoch(PlayersFixture::now() - startBack);
    info.end = info.start.addSecs(seconds);
    info.filePath = m_folder;
    return info;
}

// Uses the list's own baseName, so the expected path follows the naming rule the window uses and
// the test does not repeat that rule.
QString TestDownloadManager::fileOf(const TaskDownInfo &task) const
{
    return m_folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
}

// The condition is checked before each step, so one that already holds costs no simulated time. It
// is asked once more at the end for the result, so it must not change anything. Running out of
// steps gives false, which the caller's QVERIFY reports.
bool TestDownloadManager::runUntil(const std::function<bool()> &done, int steps)
{
    for (int step = 0; step < steps && !done(); ++step)
        m_fixture->advance(250);
    return done();
}

// Waiting for the simulator to fall idle and then settling it lets the client handle the loss
// before the test reads states and notices. False means that the simulator did not take the
// change.
bool TestDownloadManager::loseDevice()
{
    if (VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0) != 0)
        return false;
    VellixSim_waitIdle(5000);
    m_fixture->simulator().settle();
    return true;
}

// Being reachable is not enough for the client, so the login is asked for explicitly. The device
// status is what decides the result: 1 means that device 1 is logged in again.
bool TestDownloadManager::bringDeviceBack()
{
    if (VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1) != 0)
        return false;
    m_fixture->bridge()->reloginDevices();
    m_fixture->simulator().settle();
    return m_fixture->bridge()->getDeviceStatus(1) == 1;
}

// Goes through the real dialog so that the page itself decides whether a save changes the login.
// An empty argument leaves its field as loaded, but the field must still be found. The result is
// true once the dialog has closed itself.
bool TestDownloadManager::saveDeviceInDialog(const QString &name, const QString &address, const QString &password)
{
    AddDevicePage form;
    form.setDeviceStyle(1);
    form.setMode(AddDevicePage::Modifying);
    form.setModifyDeviceId(1);
    form.loadDevice(1);
    form.show();
    const QList<QPair<QString, QString>> typed{
        {QStringLiteral("nameEdit"), name}, {QStringLiteral("addressEdit"), address},
        {QStringLiteral("passwordEdit"), password}};
    for (const auto &field : typed) {
        auto *edit = form.findChild<QLineEdit *>(field.first);
        if (!edit)
            return false;
        if (field.second.isEmpty())
            continue;
        // The loaded text is selected first, so the typed keys replace it instead of being added
        // to it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, field.second);
    }
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    // The form stays visible if the save is not accepted, and then the steps run out and the
    // result is false.
    return runUntil([&form] { return !form.isVisible(); });
}

// The order matters: the device takes the new password before the dialog sends it, so the login
// after the save can succeed. If the simulator refuses the change, the dialog is not opened at
// all.
bool TestDownloadManager::giveDeviceANewPassword()
{
    const SimDevice &site = kSimDevices[0];
    return VellixSim_setCredentials(site.address, site.port, site.user, "changed") == 0
           && saveDeviceInDialog(QString(), QString(), QStringLiteral("changed"));
}

// The first span is 1200 seconds long, so it is still running once it has passed 20 %. The second
// is checked by its text to be queued, which gives callers one running and one waiting task on the
// same channel. Only the first is handed back; the second can be read from the list.
bool TestDownloadManager::runFirstOfTwo(TaskDownInfo &first)
{
    first = task(1, 7200, 1200);
    TaskDownInfo second = task(1, 3600, 600);
    m_window->newDownloadTask(first);
    m_window->newDownloadTask(second);
    QTest::mouseClick(m_window->detailWidget()->startAllButton(), Qt::LeftButton);
    m_fixture->simulator().settle();
    return runUntil([this] { return m_window->tasks().at(0).progress > 20; })
           && stateText(1) == QLatin1String("Queued behind the channel's download");
}

// The text comes from a role of its own in column 2, which is what the row shows beside or instead
// of a progress figure.
QString TestDownloadManager::stateText(int row) const
{
    const QAbstractItemModel *rows = m_window->detailWidget()->table()->model();
    return rows->index(row, 2).data(DownloadTaskModel::StateTextRole).toString();
}

void TestDownloadManager::click(PushButton *button)
{
    QVERIFY(button);
    // The button is clicked in code, so it need not be reachable with the mouse. The queued
    // handler has to run before the simulator settles, because it is the handler that sends the
    // request the simulator answers.
    button->click();
    // Row clicks are handled queued, after the click itself.
    QCoreApplication::processEvents();
    m_fixture->simulator().settle();
}

// Takes the span by value so the window works on a copy and the caller's span stays unchanged for
// later comparison. A refused span leaves the count as it was. A refusal can open a message box,
// so the caller needs an answerer alive at that time.
bool TestDownloadManager::added(TaskDownInfo span)
{
    const int before = m_window->tasks().count();
    m_window->newDownloadTask(span);
    return m_window->tasks().count() == before + 1;
}

// Each row names a byte offset, a width and the number expected there. The start and end are 5400
// seconds apart, and the last row checks that the eight bytes from offset 32 stay zero.
void TestDownloadManager::descriptorBytes_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("value");
    QTest::newRow("kind") << 0 << 4 << qint64(2);
    QTest::newRow("second") << 4 << 4 << qint64(1);
    QTest::newRow("third") << 8 << 4 << qint64(1);
    QTest::newRow("start") << 16 << 8 << qint64(1588320000);
    QTest::newRow("end") << 24 << 8 << qint64(1588325400);
    QTest::newRow("size") << 96 << 4 << qint64(616);
    QTest::newRow("zero between") << 32 << 8 << qint64(0);
}

void TestDownloadManager::descriptorBytes()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, value);
    // Only the start and end are set, so the other expected values must come from descriptorOf
    // itself and not from the task.
    TaskDownInfo info;
    info.start = QDateTime::fromSecsSinceEpoch(1588320000);
    info.end = QDateTime::fromSecsSinceEpoch(1588325400);
    const RecordAttribute descriptor = VideoDownloadWidget::descriptorOf(info);
    // read begins at zero because a field of width 4 fills only half of it. On a little-endian
    // machine that is the low half, which qint32 then reads with its sign.
    qint64 read = 0;
    std::memcpy(&read, descriptor.bytes + offset, size_t(width));
    if (width == 4)
        read = qint32(read);
    QCOMPARE(read, value);
}

// The second add is an exact copy of the first. It must leave one task, one table row and one log
// entry, so a span that is not taken is not logged either.
void TestDownloadManager::duplicateAddKeepsOneTaskAndOneLogRow()
{
    TaskDownInfo first = task(1, 3600, 600);
    TaskDownInfo again = first;
    m_window->newDownloadTask(first);
    m_window->newDownloadTask(again);
    QCOMPARE(m_window->tasks().count(), 1);
    QCOMPARE(m_window->detailWidget()->table()->model()->rowCount(), 1);
    const QList<SysLogDBInfo> rows = logRows(1004);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(recordText(rows.first().user), QStringLiteral("admin"));
    QCOMPARE(recordText(rows.first().log),
             QStringLiteral("user admin add new download(1_1_%1) task!")
                 .arg(first.start.toString(QStringLiteral("yyyyMMddhhmmss"))));
    // Adding starts nothing.
    QVERIFY(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).isEmpty());
}

// The spans are added as channel 1, channel 2, channel 1, but the list keeps a channel together:
// the third one added lands at index 1, ahead of channel 2. Start all then asks for one span per
// channel, the first in the list.
void TestDownloadManager::startAllStartsFirstOfEachChannel()
{
    TaskDownInfo a1 = task(1, 7200, 600);
    TaskDownInfo b1 = task(2, 7200, 600);
    TaskDownInfo a2 = task(1, 3600, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(b1);
    m_window->newDownloadTask(a2);
    QCOMPARE(m_window->tasks().at(1).task.start, a2.start);
    m_window->detailWidget()->startAllButton()->click();
    m_fixture->simulator().settle();
    QCOMPARE(requested(CMD_DOWNLOAD_RECORD), (QStringList{spanOf(a1), spanOf(b1)}));
    // The request also carries the folder the file is to be written to.
    QCOMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).first().value("t2").toString(), m_folder);
    // A second start all leaves the running tasks alone.
    m_window->detailWidget()->startAllButton()->click();
    QCOMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 2);
}

// Two spans share a channel, so the second must start by itself when the first ends, and just
// once. The same events are followed through the request log, the database, the finished page and
// the overall bar.
void TestDownloadManager::completionRecordsAndStartsNextOnce()
{
    TaskDownInfo a1 = task(1, 7200, 600);
    TaskDownInfo a2 = task(1, 3600, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(a2);
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return finished.size() == 1; }));
    // One more step lets the start of the second download reach the device before the log is read.
    // The log then holds one stop, for the first span, and two starts.
    m_fixture->advance(250);
    QCOMPARE(requested(CMD_STOP_DOWNLOAD), QStringList{spanOf(a1)});
    QCOMPARE(requested(CMD_DOWNLOAD_RECORD), (QStringList{spanOf(a1), spanOf(a2)}));
    QList<VideoDownDBInfo> rows = downloadRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(recordText(rows.first().name), DownloadTaskList::baseName(a1));
    QCOMPARE(recordText(rows.first().path), fileOf(a1));
    QCOMPARE(rows.first().chanid, 1);
    QCOMPARE(qint64(rows.first().start), a1.start.toSecsSinceEpoch());
    // The trailer shows that the file was closed properly, not just cut off at its last data.
    QVERIFY(trailerOf(fileOf(a1)).startsWith("VXDAV:1"));
    QCOMPARE(m_window->finishedWidget()->rowCount(), 1);
    QCOMPARE(m_window->tasks().count(), 1);
    QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Running);
    // One of two finished: at least half of the batch is done.
    QTRY_VERIFY(m_window->detailWidget()->overallBarValue() >= 50);

    QVERIFY(runUntil([&] { return finished.size() == 2; }));
    m_fixture->advance(250);
    QCOMPARE(downloadRows().size(), 2);
    // Still two start requests in all: the second completion finds nothing left to start and
    // repeats nothing.
    QCOMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 2);
    QVERIFY(m_window->tasks().isEmpty());
    QCOMPARE(m_window->finishedWidget()->countText(), QStringLiteral("downloaded 2"));
    // Both of the batch are done: the overall bar says so.
    QTRY_COMPARE(m_window->detailWidget()->overallBarValue(), 100);
}

void TestDownloadManager::rowActionsStartTheNextTask_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("pause") << false;
    QTest::newRow("cancel") << true;
}

// The first span is an hour long, so it is still running when the operator acts. Pausing or
// cancelling it must stop it and start the next of the channel, in both cases with exactly one
// request each.
void TestDownloadManager::rowActionsStartTheNextTask()
{
    QFETCH(bool, cancel);
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo a2 = task(1, 3600, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(a2);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress > 0; }));
    QVERIFY(QFile::exists(fileOf(a1)));
    BridgeFixture::clearLog();
    DownloadDetailWidget *rows = m_window->detailWidget();
    rows->makeVisibleRowControls();
    // Page 1 of the row's buttons belongs to a running task and page 0 to one that can be started.
    // The controls are brought up to date before each look at them.
    QCOMPARE(rows->operatorOf(0)->page(), 1);
    // Answers the question that cancelling asks. It must exist before the click, as the box opens
    // while the click is handled.
    BoxAnswerer answerer(QStringLiteral("Yes"));
    click(cancel ? rows->operatorOf(0)->cancelButton() : rows->operatorOf(0)->pauseButton());
    QCOMPARE(requested(CMD_STOP_DOWNLOAD), QStringList{spanOf(a1)});
    QCOMPARE(requested(CMD_DOWNLOAD_RECORD), QStringList{spanOf(a2)});
    if (cancel) {
        QVERIFY(!QFile::exists(fileOf(a1)));
        QCOMPARE(m_window->tasks().count(), 1);
    } else {
        QVERIFY(QFile::exists(fileOf(a1)));
        QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Paused);
        rows->makeVisibleRowControls();
        QCOMPARE(rows->operatorOf(0)->page(), 0);
        // Another step is let pass to show that no late progress report brings the paused row's
        // figure back up.
        m_fixture->advance(250);
        QCOMPARE(m_window->tasks().at(0).progress, 0);
    }
    // A cancelled task leaves the list, so the second one moves up from index 1 to index 0. A
    // paused one keeps its place above it.
    QCOMPARE(m_window->tasks().at(cancel ? 0 : 1).state, DownloadTaskList::State::Running);
}

// The notice differs between one download and several in verb and pronoun, so both forms are
// compared as whole texts.
void TestDownloadManager::offlineDeviceKeepsPartialFileAndResumes_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<QString>("told");
    QTest::newRow("one running") << 1
                                 << "The device device 1 is unavailable: 1 download was paused. Once it is online, "
                                    "\"start all\" or a row's start button starts it again.";
    QTest::newRow("two running") << 2
                                 << "The device device 1 is unavailable: 2 downloads were paused. Once it is online, "
                                    "\"start all\" or a row's start button starts them again.";
}

void TestDownloadManager::offlineDeviceKeepsPartialFileAndResumes()
{
    QFETCH(int, running);
    QFETCH(QString, told);
    // The device is named as the device list names it.
    QCOMPARE(m_fixture->bridge()->getDeviceName(1), QStringLiteral("device 1"));
    TaskDownInfo a1 = task(1, 7200, 3600);
    m_window->newDownloadTask(a1);
    // For one running download the loop adds nothing. For two it adds an hour of channel 2, so
    // both run at the same time instead of queuing.
    for (int channel = 2; channel <= running; ++channel) {
        TaskDownInfo other = task(channel, 7200, 3600);
        m_window->newDownloadTask(other);
    }
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress > 20; }));
    QVERIFY(loseDevice());
    QCOMPARE(m_window->tasks().count(), running);
    QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Paused);
    QCOMPARE(m_window->noticeText(), told);
    // The case of two is there for the wording of the notice; the partial file and the new start
    // are followed with one download.
    if (running > 1)
        return;
    // The file left by the loss already ends in a trailer, so it is a closed recording even though
    // the span is not complete.
    QVERIFY(trailerOf(fileOf(a1)).startsWith("VXDAV:1"));

    QVERIFY(bringDeviceBack());
    m_window->onSlotSingleStartTask(a1, true);
    // Watching after the start loses nothing, because the download advances only as runUntil moves
    // the simulator on. One stored row at the end shows that the interrupted first run was not
    // recorded as finished.
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    QVERIFY(runUntil([&] { return finished.size() == 1; }));
    QCOMPARE(downloadRows().size(), 1);
    QVERIFY(trailerOf(fileOf(a1)).startsWith("VXDAV:1"));
}

// The first column says how the running task came to be paused, the second how it is brought back.
void TestDownloadManager::startAllBringsPausedTasksBack_data()
{
    QTest::addColumn<bool>("deviceLost"); // else the operator paused it
    QTest::addColumn<bool>("startAll");   // else its own row's start
    QTest::newRow("operator's pause, start all") << false << true;
    QTest::newRow("device lost, start all") << true << true;
    QTest::newRow("device lost, row start") << true << false;
}

// The second task of a channel runs and is paused (by its row or the device's
// loss) while the first, never started, waits above it. The row's pause hands
// the channel to the first; the loss pauses only the one that ran, and the
// first keeps waiting for its first start. Once the device is back the notice
// says so; start all brings both back, one behind the other, the notice goes
// once the paused one runs again, and both end.
void TestDownloadManager::startAllBringsPausedTasksBack()
{
    QFETCH(bool, deviceLost);
    QFETCH(bool, startAll);
    TaskDownInfo a1 = task(1, 7200, 1200);
    TaskDownInfo a2 = task(1, 3600, 1200);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(a2);
    DownloadDetailWidget *rows = m_window->detailWidget();
    rows->makeVisibleRowControls();
    // Starts the lower row directly, passing over the one above it on the same channel, which has
    // not been started yet.
    click(rows->operatorOf(1)->startButton());
    QVERIFY(runUntil([&] { return m_window->tasks().at(1).progress > 20; }));
    if (deviceLost) {
        QVERIFY(loseDevice());
        QCOMPARE(m_window->noticeText(), QStringLiteral("The device device 1 is unavailable: 1 download was paused. "
                                                        "Once it is online, \"start all\" or a row's start button "
                                                        "starts it again."));
        QCOMPARE(stateText(0), QStringLiteral("Waiting: press start"));
        QVERIFY(bringDeviceBack());
        QCOMPARE(m_window->noticeText(), QStringLiteral("The device device 1 is online again: 1 download it paused "
                                                        "waits for \"start all\" or a row's start button."));
    } else {
        rows->makeVisibleRowControls();
        click(rows->operatorOf(1)->pauseButton());
        // The row's pause hands the channel to the task above.
        QTRY_COMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Running);
    }
    // Both ways lead to the same state here: the second task is paused. They differ in the first,
    // which runs after the operator's pause and still waits after the loss.
    QCOMPARE(m_window->tasks().at(1).state, DownloadTaskList::State::Paused);
    QCOMPARE(stateText(1), QStringLiteral("Paused"));

    // Start all serves the channel in list order, so the first task runs and the paused one queues
    // behind it. The row's own start puts the second task in front instead, and the first becomes
    // the one queued.
    if (startAll) {
        QTest::mouseClick(rows->startAllButton(), Qt::LeftButton);
        m_fixture->simulator().settle();
        QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Running);
        QCOMPARE(stateText(1), QStringLiteral("Queued behind the channel's download"));
        QCOMPARE(m_window->noticeText(), QString());
    } else {
        rows->makeVisibleRowControls();
        click(rows->operatorOf(1)->startButton());
        QCOMPARE(m_window->tasks().at(1).state, DownloadTaskList::State::Running);
        // The first waits behind it, and follows it on the channel.
        QCOMPARE(stateText(0), QStringLiteral("Queued behind the channel's download"));
        QCOMPARE(m_window->noticeText(), QString());
    }
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    // Two spans of 1200 seconds run one after the other, so twice the usual number of steps is
    // allowed.
    QVERIFY(runUntil([&] { return finished.size() == 2; }, 400));
    QCOMPARE(downloadRows().size(), 2);
    // A span of 1200 seconds holds 1201 recorded seconds, as its first and last are both counted.
    // The paused download must therefore be whole after its second run, not just the part that was
    // left.
    QCOMPARE(recordedSecondsOf(fileOf(a2)).size(), 1201);
}

void TestDownloadManager::lossNoticeCountsWhatStillWaits_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("one started by its row") << "row start";
    QTest::newRow("one cancelled by its row") << "row cancel";
    QTest::newRow("start all") << "start all";
    QTest::newRow("device deleted") << "deleted";
}

// Two downloads of a device run on two channels when the device is lost: the
// notice counts those still paused as each of them runs again or goes.
void TestDownloadManager::lossNoticeCountsWhatStillWaits()
{
    QFETCH(QString, road);
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo b1 = task(2, 7200, 3600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(b1);
    m_window->onSlotStartAll();
    // Index 1 is the download on channel 2. The two channels run side by side, so both are under
    // way when the device is lost.
    QVERIFY(runUntil([&] { return m_window->tasks().at(1).progress > 10; }));
    QVERIFY(loseDevice());
    QCOMPARE(m_window->noticeText(), QStringLiteral("The device device 1 is unavailable: 2 downloads were paused. "
                                                    "Once it is online, \"start all\" or a row's start button "
                                                    "starts them again."));
    QVERIFY(bringDeviceBack());
    // Back online, nothing has run again yet: the device is no longer called unavailable.
    QCOMPARE(m_window->noticeText(), QStringLiteral("The device device 1 is online again: 2 downloads it paused wait "
                                                    "for \"start all\" or a row's start button."));

    DownloadDetailWidget *rows = m_window->detailWidget();
    rows->makeVisibleRowControls();
    BoxAnswerer answerer(QStringLiteral("Yes"));
    // Start all and deleting the device each deal with both downloads at once, so the notice goes
    // straight away and there is no count of one in between.
    if (road == QLatin1String("start all") || road == QLatin1String("deleted")) {
        if (road == QLatin1String("start all"))
            QTest::mouseClick(rows->startAllButton(), Qt::LeftButton);
        else
            QVERIFY(m_fixture->deleteRecorderInDeviceList());
        QCOMPARE(m_window->noticeText(), QString());
        return;
    }
    click(road == QLatin1String("row start") ? rows->operatorOf(0)->startButton() : rows->operatorOf(0)->cancelButton());
    // One of the two now runs or is gone, so the text changes to the singular and speaks of what
    // is still paused, no longer of the device coming back.
    QCOMPARE(m_window->noticeText(), QStringLiteral("1 download of the device device 1 is still paused: \"start all\" "
                                                    "or a row's start button starts it again."));
    // The last of them runs again: nothing is left to tell.
    rows->makeVisibleRowControls();
    // Looked up instead of assumed: if row 0 was cancelled, the download of channel 2 has moved up
    // to index 0, otherwise it is still at 1.
    const int last = m_window->tasks().indexOf(b1);
    QVERIFY(last >= 0);
    click(rows->operatorOf(last)->startButton());
    QCOMPARE(m_window->tasks().at(last).state, DownloadTaskList::State::Running);
    QCOMPARE(m_window->noticeText(), QString());
}

// The %1 is filled with the device's name at the time of the check. The text for a changed login
// does not ask the operator to wait until the device is online.
void TestDownloadManager::lossHoldsWhatWaitsBehind_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("told");
    QTest::newRow("device lost") << "lost"
                                 << "The device %1 is unavailable: 1 download was paused. Once it is online, \"start "
                                    "all\" or a row's start button starts it again.";
    QTest::newRow("device saved with a new password")
        << "saved"
        << "The connection of the device %1 was changed: 1 download was paused. \"start all\" or a row's start "
           "button starts it again.";
}

// One download runs and a second waits behind it on its channel when the
// device goes or is saved with a new login: the first is paused and counted,
// the second, never started, waits for its first start and says so. Once the
// operator starts the first again the notice goes, and the second follows it
// on the channel.
void TestDownloadManager::lossHoldsWhatWaitsBehind()
{
    QFETCH(QString, road);
    QFETCH(QString, told);
    TaskDownInfo a1;
    QVERIFY(runFirstOfTwo(a1));
    DownloadDetailWidget *rows = m_window->detailWidget();

    // After the new password the client logs in again before the notice is read, and the text must
    // still be the one about the changed connection. After a plain loss the device stays away
    // until the texts have been compared.
    if (road == QLatin1String("lost")) {
        QVERIFY(loseDevice());
    } else {
        QVERIFY(giveDeviceANewPassword());
        QVERIFY(bringDeviceBack());
    }
    const QString device = m_fixture->bridge()->getDeviceName(1);
    QCOMPARE(m_window->noticeText(), told.arg(device));
    QCOMPARE(stateText(0), QStringLiteral("Paused"));
    QCOMPARE(stateText(1), QStringLiteral("Waiting: press start"));
    // Brought back only now, because the notice changes its wording as soon as the device is
    // online again.
    if (road == QLatin1String("lost"))
        QVERIFY(bringDeviceBack());

    rows->makeVisibleRowControls();
    // Only the first row is started by hand. The second must turn from waiting to queued by that
    // alone, and later run without another click.
    click(rows->operatorOf(0)->startButton());
    QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Running);
    QCOMPARE(m_window->noticeText(), QString());
    QCOMPARE(stateText(1), QStringLiteral("Queued behind the channel's download"));
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    QVERIFY(runUntil([&] { return finished.size() == 2; }, 400));
    QCOMPARE(downloadRows().size(), 2);
}

void TestDownloadManager::lossHoldsWhatWaitsWhileNoneRuns_data()
{
    QTest::addColumn<bool>("firstPaused"); // the first was started and paused by the operator
    QTest::addColumn<QString>("told"); // what the first row says
    QTest::newRow("two never started") << false << "Waiting: press start";
    QTest::newRow("one paused by the operator, one never started") << true << "Paused";
}

// No download of the device runs when it goes: nothing is paused and no word
// comes; those never started keep waiting for their start, one the operator
// paused stays paused, and start all brings them back once the device is.
void TestDownloadManager::lossHoldsWhatWaitsWhileNoneRuns()
{
    // The two spans lie on different channels, so starting and pausing the first does not hand
    // anything on to the second.
    QFETCH(bool, firstPaused);
    QFETCH(QString, told);
    TaskDownInfo a1 = task(1, 7200, 600);
    TaskDownInfo b1 = task(2, 7200, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(b1);
    DownloadDetailWidget *rows = m_window->detailWidget();
    if (firstPaused) {
        rows->makeVisibleRowControls();
        click(rows->operatorOf(0)->startButton());
        QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Running);
        rows->makeVisibleRowControls();
        click(rows->operatorOf(0)->pauseButton());
        QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Paused);
    }
    // Still waiting for its own start: the pause of channel 1 has not touched channel 2.
    QCOMPARE(stateText(1), QStringLiteral("Waiting: press start"));
    QVERIFY(loseDevice());
    // Nothing ran: nothing was paused, and the rows say what they wait for.
    QCOMPARE(m_window->noticeText(), QString());
    QCOMPARE(stateText(0), told);
    QCOMPARE(stateText(1), QStringLiteral("Waiting: press start"));

    QVERIFY(bringDeviceBack());
    // Start all must take up both kinds alike, the one paused by the operator and the one that was
    // never started.
    QTest::mouseClick(rows->startAllButton(), Qt::LeftButton);
    m_fixture->simulator().settle();
    QCOMPARE(m_window->noticeText(), QString());
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    QVERIFY(runUntil([&] { return finished.size() == 2; }, 400));
    QCOMPARE(downloadRows().size(), 2);
}

// An empty name or address means that the field is left alone in the dialog. The row with both
// empty is the change of password, which goes through giveDeviceANewPassword.
void TestDownloadManager::deviceSaveHoldsDownloadsOnlyForANewLogin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("held");
    QTest::newRow("renamed") << "NVR-A" << "" << false;
    QTest::newRow("new password") << "" << "" << true;
    QTest::newRow("renamed and moved to another address") << "NVR-A" << kSimDevices[1].address << true;
}

// One download runs and a second waits behind it when the operator saves the
// device in its dialog. A save that keeps its login leaves both to run on and
// end by themselves; one that changes it holds both, and says so truly.
void TestDownloadManager::deviceSaveHoldsDownloadsOnlyForANewLogin()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, held);
    TaskDownInfo a1;
    QVERIFY(runFirstOfTwo(a1));
    // Copied now, since the helper hands back only the first span and the list changes as
    // downloads end.
    const TaskDownInfo a2 = m_window->tasks().at(1).task;
    // The start of the first download is dropped from the log, so what is compared later are just
    // the requests that follow the save.
    BridgeFixture::clearLog();

    if (address.isEmpty() && name.isEmpty()) {
        QVERIFY(giveDeviceANewPassword());
    } else {
        // At the other address a different simulated device answers, so its password has to be
        // typed as well. A plain rename leaves the password field untouched.
        const QString password = address.isEmpty() ? QString() : QString::fromLatin1(kSimDevices[1].password);
        QVERIFY(saveDeviceInDialog(name, address, password));
    }
    const QString device = m_fixture->bridge()->getDeviceName(1);
    // The notice must use the name as it is after the save, so the name is read from the bridge
    // again and checked first.
    QCOMPARE(device, name.isEmpty() ? QStringLiteral("device 1") : name);
    if (held) {
        QCOMPARE(m_window->noticeText(), QStringLiteral("The connection of the device %1 was changed: 1 download "
                                                        "was paused. \"start all\" or a row's start button starts "
                                                        "it again.")
                                             .arg(device));
        QCOMPARE(stateText(0), QStringLiteral("Paused"));
        QCOMPARE(stateText(1), QStringLiteral("Waiting: press start"));
        // Holding the downloads sends a stop for the one that ran and nothing for the one that was
        // waiting.
        QCOMPARE(requested(CMD_STOP_DOWNLOAD), QStringList{spanOf(a1)});
        return;
    }
    QCOMPARE(m_window->noticeText(), QString());
    QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Running);
    QCOMPARE(stateText(1), QStringLiteral("Queued behind the channel's download"));
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    QVERIFY(runUntil([&] { return finished.size() == 2; }, 400));
    // The only start since the save is that of the second span. A further start of the first would
    // show that the rename had interrupted it.
    QCOMPARE(requested(CMD_DOWNLOAD_RECORD), QStringList{spanOf(a2)});
    QCOMPARE(downloadRows().size(), 2);
    QCOMPARE(m_window->noticeText(), QString());
}

// All three roads pause a running download: the operator does it, the device goes, or another
// download of the same channel is started in its place.
void TestDownloadManager::overallBarKeepsWhatPausedDownloadsReached_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("operator's pause") << "pause";
    QTest::newRow("device lost") << "lost";
    QTest::newRow("gives way to its channel's other download") << "give way";
}

// A download paused at some per cent keeps its partial file: the overall bar
// keeps counting it until it runs again, when the device writes it anew.
void TestDownloadManager::overallBarKeepsWhatPausedDownloadsReached()
{
    QFETCH(QString, road);
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo a2 = task(1, 3600, 600);
    m_window->newDownloadTask(a1);
    DownloadDetailWidget *rows = m_window->detailWidget();
    rows->makeVisibleRowControls();
    click(rows->operatorOf(0)->startButton());
    QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress >= 30; }));
    // Kept before the pause, because the row's own progress is set back to 0 by it while the bar
    // has to go on counting this figure.
    const int reached = m_window->tasks().at(0).progress;
    QTRY_COMPARE(rows->overallBarValue(), reached);
    int rowCount = 1;
    if (road == QLatin1String("pause")) {
        rows->makeVisibleRowControls();
        click(rows->operatorOf(0)->pauseButton());
    } else if (road == QLatin1String("lost")) {
        QVERIFY(loseDevice());
    } else {
        m_window->newDownloadTask(a2);
        rowCount = 2;
        // Starting the second span by its own row's slot takes the channel from the first, which
        // is paused for it.
        m_window->onSlotSingleStartTask(a2, true);
    }
    m_fixture->advance(250);
    // The index is looked up because the list decides where the later span is placed.
    const int paused = m_window->tasks().indexOf(a1);
    QCOMPARE(m_window->tasks().at(paused).state, DownloadTaskList::State::Paused);
    // Its row says it is paused, as before.
    QCOMPARE(m_window->tasks().at(paused).progress, 0);
    // With two rows the other index is 1 minus this one: 0 gives 1 and 1 gives 0.
    const int other = rowCount == 2 ? m_window->tasks().at(1 - paused).progress : 0;
    // The average over all rows, rounded to the nearest whole per cent. With 31 reached and 2 on
    // the other, (33 * 100 + 100) / 200 is 17, where plain division would give 16. With one row
    // the result is the figure reached.
    const int expected = int(((reached + other) * 100 + rowCount * 50) / (rowCount * 100));
    // The bar is set once the notices of the moment are handled.
    QCoreApplication::processEvents();
    QCOMPARE(rows->overallBarValue(), expected);
    QVERIFY(expected > 0);
    if (road != QLatin1String("pause"))
        return;
    // Started again, it is written anew: the bar follows what it now reports.
    rows->makeVisibleRowControls();
    click(rows->operatorOf(paused)->startButton());
    m_fixture->advance(250);
    QCoreApplication::processEvents();
    QCOMPARE(m_window->tasks().at(paused).state, DownloadTaskList::State::Running);
    // The new run begins from the start of the span, so it must report less than before. The kept
    // figure may not be added to it or hold the bar up.
    QVERIFY(m_window->tasks().at(paused).progress < reached);
    QCOMPARE(rows->overallBarValue(), m_window->tasks().at(paused).progress);
}

void TestDownloadManager::startOfOfflineDevicePostsNothing()
{
    TaskDownInfo a1 = task(1, 7200, 600);
    TaskDownInfo b1 = task(2, 7200, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(b1);
    // Lost before a start was tried, so the tasks are still in their first state when start all
    // finds the device away.
    QVERIFY(loseDevice());
    BridgeFixture::clearLog();
    BoxAnswerer answerer;
    // The operator gets one message for the whole of start all, not one for each of the two tasks,
    // and no request leaves the client.
    m_window->onSlotStartAll();
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).isEmpty());
    // Never started, they still wait for their first start: none is called paused.
    QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Queued);
    QCOMPARE(stateText(0), QStringLiteral("Waiting: press start"));
}

// The override applies to one start request and must be set before that request is sent. After the
// refusal the row is paused and shows its start button again, and the notice names the download.
void TestDownloadManager::refusedStartBringsStartBack()
{
    TaskDownInfo a1 = task(1, 7200, 600);
    m_window->newDownloadTask(a1);
    VellixSim_override(CMD_DOWNLOAD_RECORD, -1, 0, 1);
    m_window->onSlotSingleStartTask(a1, true);
    m_fixture->advance(250);
    QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Paused);
    m_window->detailWidget()->makeVisibleRowControls();
    QCOMPARE(m_window->detailWidget()->operatorOf(0)->page(), 0);
    QVERIFY(m_window->noticeText().contains(DownloadTaskList::baseName(a1)));
}

// A delay of -1 makes the simulator give no answer at all, and 0 makes it refuse at once. The
// second column is the number of starts in a row that fail this way.
void TestDownloadManager::failedStartHandsTheChannelOn_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("failing");
    QTest::addColumn<bool>("byRow");
    QTest::addColumn<QString>("told");
    QTest::newRow("refused, start all") << 0 << 1 << false << "could not start.";
    QTest::newRow("refused, its row's start") << 0 << 1 << true << "could not start.";
    QTest::newRow("two refused in turn") << 0 << 2 << false << "could not start.";
    QTest::newRow("never answered, start all") << -1 << 1 << false << "could not start: the device did not answer.";
}

// Three downloads of one channel are started; the device refuses the start of
// the first (and of the second) or never answers it. Each that failed waits
// paused and is named; the channel passes to the next, which runs and ends by
// itself, and the one behind it waits its turn, as its row says.
void TestDownloadManager::failedStartHandsTheChannelOn()
{
    QFETCH(int, delayMs);
    QFETCH(int, failing);
    QFETCH(bool, byRow);
    QFETCH(QString, told);
    // Three spans of ten minutes, an hour apart, in the order in which the channel takes them. The
    // loop passes them by reference, so the window gets the list's own elements.
    QList<TaskDownInfo> spans{task(1, 10800, 600), task(1, 7200, 600), task(1, 3600, 600)};
    for (TaskDownInfo &span : spans)
        m_window->newDownloadTask(span);
    VellixSim_override(CMD_DOWNLOAD_RECORD, -1, delayMs, failing);
    if (delayMs < 0)
        m_window->setStartAnswerMs(300);
    DownloadDetailWidget *rows = m_window->detailWidget();
    if (byRow) {
        rows->makeVisibleRowControls();
        click(rows->operatorOf(0)->startButton());
    } else {
        QTest::mouseClick(rows->startAllButton(), Qt::LeftButton);
    }
    m_fixture->simulator().settle();
    // The failed ones come first, so the index of the one that gets to run equals their number:
    // one failure leads to the second span, two lead to the third.
    const TaskDownInfo &next = spans.at(failing);
    if (delayMs < 0) {
        // Given up by the window's own clock; the next start is awaited as long as ever.
        QTRY_COMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Paused);
        m_window->setStartAnswerMs(VideoDownloadWidget::kStartAnswerMs);
    }
    QVERIFY(runUntil([&] { return m_window->tasks().at(failing).state == DownloadTaskList::State::Running; }));
    for (int row = 0; row < failing; ++row)
        QCOMPARE(stateText(row), QStringLiteral("Paused"));
    // After two failures in turn the notice names the later one, spans.at(failing - 1).
    QCOMPARE(m_window->noticeText(),
             QStringLiteral("The download %1 %2").arg(DownloadTaskList::baseName(spans.at(failing - 1)), told));
    // With two failures the third span is the one running, so there is no row left that could be
    // queued.
    if (failing < 2)
        QCOMPARE(stateText(2), QStringLiteral("Queued behind the channel's download"));
    QCOMPARE(requested(CMD_DOWNLOAD_RECORD).last(), spanOf(next));

    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    // The spans that did not fail finish without any further action, two after one failure and one
    // after two. The failed ones stay in the list and are not tried again by themselves.
    QVERIFY(runUntil([&] { return finished.size() == 3 - failing; }, 400));
    QCOMPARE(downloadRows().size(), 3 - failing);
    QCOMPARE(m_window->tasks().count(), failing);
    for (int row = 0; row < failing; ++row)
        QCOMPARE(m_window->tasks().at(row).state, DownloadTaskList::State::Paused);
}

void TestDownloadManager::deletedDeviceLeavesNoRows()
{
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo a2 = task(1, 3600, 600);
    TaskDownInfo b1 = task(2, 7200, 600);
    // The list holds pointers so that the window receives the variables themselves; a braced list
    // of tasks would hold constant copies.
    for (TaskDownInfo *info : {&a1, &a2, &b1})
        m_window->newDownloadTask(*info);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return QFile::exists(fileOf(a1)) && QFile::exists(fileOf(b1)); }));
    // Cleared before the deletion: removing the running tasks must not pass their channel on, so
    // no start may follow in the log.
    BridgeFixture::clearLog();
    QVERIFY(m_fixture->deleteRecorderInDeviceList());
    QVERIFY(m_window->tasks().isEmpty());
    QCOMPARE(m_window->detailWidget()->table()->model()->rowCount(), 0);
    QVERIFY(!QFile::exists(fileOf(a1)));
    QCOMPARE(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).size(), 0);
}

// An empty answer closes the box without a choice. The row "enter" presses the default button,
// which has to be the one that keeps the downloads.
void TestDownloadManager::cancelAllAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("no") << "No" << false;
    QTest::newRow("box closed") << "" << false;
    // Yes cannot be taken back: a hasty Enter keeps the downloads.
    QTest::newRow("enter") << "Enter" << false;
    QTest::newRow("yes") << "Yes" << true;
}

void TestDownloadManager::cancelAllAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, cancelled);
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo a2 = task(1, 3600, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(a2);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress > 0; }));
    BridgeFixture::clearLog();
    QStringList texts;
    {
        // Just one of the two helpers exists at a time, so that only one of them reacts to the
        // box. The block ends their work before the results are compared.
        std::unique_ptr<EnterOnBoxes> enter;
        std::unique_ptr<BoxAnswerer> answerer;
        if (answer == QLatin1String("Enter"))
            enter = std::make_unique<EnterOnBoxes>();
        else
            answerer = std::make_unique<BoxAnswerer>(answer);
        m_window->detailWidget()->cancelAllButton()->click();
        m_fixture->simulator().settle();
        texts = enter ? enter->texts : answerer->texts;
    }
    // The question says what Yes does, before it is given.
    QCOMPARE(texts,
             QStringList{QStringLiteral("Every download is removed from the list, and the partial files of those begun "
                                        "are deleted. They cannot be got back.\nAre you sure to cancel all downloads?")});
    // Without a yes both tasks, the partial file and the running download are left as they were,
    // and the log shows no stop.
    QCOMPARE(m_window->tasks().count(), cancelled ? 0 : 2);
    QCOMPARE(QFile::exists(fileOf(a1)), !cancelled);
    QCOMPARE(requested(CMD_STOP_DOWNLOAD), cancelled ? QStringList{spanOf(a1)} : QStringList{});
    // Nothing is left to start.
    QVERIFY(BridgeFixture::requests(CMD_DOWNLOAD_RECORD).isEmpty());
}

// The kinds of notice that would otherwise finish, start, pause or stop a task, each with the
// result that goes with it.
void TestDownloadManager::foreignNoticesChangeNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::newRow("progress 100") << int(NTF_DOWNLOAD) << 100;
    QTest::newRow("start ok") << int(CMD_DOWNLOAD_RECORD) << 1;
    QTest::newRow("start refused") << int(CMD_DOWNLOAD_RECORD) << 0;
    QTest::newRow("stopped") << int(CMD_STOP_DOWNLOAD) << 0;
}

void TestDownloadManager::foreignNoticesChangeNothing()
{
    QFETCH(int, type);
    QFETCH(int, result);
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo a2 = task(1, 3600, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(a2);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress > 0; }));
    const int progress = m_window->tasks().at(0).progress;
    BridgeFixture::clearLog();

    // A notice of the same channel over a span that is not listed.
    // Held as the notice pump holds it while the receivers run.
    DEVICENOTICE *notice = new DEVICENOTICE;
    // The notice is counted by reference. This reference is held until after the signal, so
    // receivers that take and drop their own do not destroy it in between.
    notice->AddRef();
    notice->type = type;
    notice->deviceId = QStringLiteral("1");
    notice->channel = 0;
    notice->result = result;
    // The same number is put into both fields, so the outcome does not depend on which of them a
    // receiver reads.
    notice->value2 = result;
    // The minute just before the first task, ending where that one starts. Device and channel
    // match the running task, so the span alone tells the notice apart.
    RecordAttribute span = RecordAttribute::forRange(a1.start.toSecsSinceEpoch() - 60, a1.start.toSecsSinceEpoch());
    notice->data = span.bytes;
    emit m_fixture->bridge()->signalDeviceNotice(notice);
    // The bytes belong to the local span and not to the notice, so the pointer is taken out before
    // the last reference is dropped.
    notice->data = nullptr;
    notice->Release();

    QCOMPARE(m_window->tasks().count(), 2);
    QCOMPARE(m_window->tasks().at(0).state, DownloadTaskList::State::Running);
    QCOMPARE(m_window->tasks().at(0).progress, progress);
    QCOMPARE(m_window->tasks().at(1).state, DownloadTaskList::State::Queued);
    // The whole log is checked here, not just one code: no start, stop or other request may follow
    // from the notice.
    QVERIFY(BridgeFixture::requestLog().isEmpty());
    QVERIFY(downloadRows().isEmpty());
}

// The three ways by which a task that was never started can leave the list.
void TestDownloadManager::cancelledUnstartedTaskKeepsTheFinishedFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("row cancel") << "row";
    QTest::newRow("cancel all") << "all";
    QTest::newRow("device deleted") << "device";
}

void TestDownloadManager::cancelledUnstartedTaskKeepsTheFinishedFile()
{
    QFETCH(QString, how);
    TaskDownInfo a1 = task(1, 7200, 600);
    TaskDownInfo first = a1;
    m_window->newDownloadTask(first);
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return finished.size() == 1; }));
    // The content is read whole and compared at the end, so a file emptied or written anew is
    // noticed as well as one deleted. A failed read gives an empty array, which the next check
    // rejects.
    const QByteArray downloaded = [this, &a1] {
        QFile file(fileOf(a1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(!downloaded.isEmpty());

    // The same span again is refused, as its file is on the finished list;
    // another span of the channel, never started, is then dropped.
    BoxAnswerer answerer(QStringLiteral("Yes"));
    TaskDownInfo again = a1;
    m_window->newDownloadTask(again);
    QVERIFY(m_window->tasks().isEmpty());
    // The one box so far is the refusal of the repeated span. The same answerer then says yes to
    // the question that cancelling asks.
    QCOMPARE(answerer.texts.size(), 1);
    TaskDownInfo other = task(1, 3600, 600);
    m_window->newDownloadTask(other);
    QCOMPARE(m_window->tasks().count(), 1);
    if (how == "row") {
        m_window->detailWidget()->makeVisibleRowControls();
        click(m_window->detailWidget()->operatorOf(0)->cancelButton());
    } else if (how == "all") {
        m_window->detailWidget()->cancelAllButton()->click();
    } else {
        QVERIFY(m_fixture->deleteRecorderInDeviceList());
    }
    m_fixture->simulator().settle();
    QVERIFY(m_window->tasks().isEmpty());
    QFile file(fileOf(a1));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), downloaded);
}

// The downloads run one after the other on different channels, so the order on the finished list
// is known: the second joins as row 1. The first is selected in between, and that selection shows
// whether the list was extended or rebuilt.
void TestDownloadManager::finishedDownloadJoinsTheListKeepingTheSelection()
{
    TaskDownInfo a1 = task(1, 7200, 600);
    TaskDownInfo b1 = task(2, 7200, 600);
    m_window->newDownloadTask(a1);
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return finished.size() == 1; }));
    DownloadFinishedWidget *list = m_window->finishedWidget();
    QCOMPARE(list->rowCount(), 1);
    list->table()->selectRow(0);

    m_window->newDownloadTask(b1);
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return finished.size() == 2; }));
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->countText(), QStringLiteral("downloaded 2"));
    QCOMPARE(list->rowAt(1).name, DownloadTaskList::baseName(b1));
    QCOMPARE(list->rowAt(1).path, fileOf(b1));
    // The operator's selection stays where it was: the list was not read again.
    QVERIFY(list->table()->selectionModel()->isRowSelected(0, QModelIndex()));
}

void TestDownloadManager::refusalFollowsTheFinishedList()
{
    TaskDownInfo a1 = task(1, 7200, 600);
    TaskDownInfo b1 = task(2, 7200, 600);
    QVERIFY(added(a1));
    QVERIFY(added(b1));
    QSignalSpy finished(m_window.get(), &VideoDownloadWidget::onSignalFinishedTask);
    QTest::mouseClick(m_window->detailWidget()->startAllButton(), Qt::LeftButton);
    QVERIFY(runUntil([&] { return finished.size() == 2; }));
    // Answers every box from here on with yes and keeps the texts in order, so the whole sequence
    // can be compared at the end.
    BoxAnswerer answerer(QStringLiteral("Yes"));
    QVERIFY(!added(a1));
    QVERIFY(!added(b1));

    // One finished row deleted on its page: that span may come again, the other not.
    QTabBar *tabs = m_window->tabWidget()->tabBar();
    // The finished page is the second tab. It is opened with the mouse because its row buttons are
    // made for rows in view and are then clicked as widgets on screen.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    DownloadFinishedWidget *page = m_window->finishedWidget();
    QVERIFY(page->isVisible());
    page->makeVisibleRowControls();
    // The two downloads run side by side on different channels, so the row is found by name and
    // not by the order in which they finished.
    int rowOfB1 = -1;
    for (int row = 0; row < page->rowCount(); ++row) {
        if (page->rowAt(row).name == DownloadTaskList::baseName(b1))
            rowOfB1 = row;
    }
    QVERIFY(rowOfB1 >= 0);
    QTest::mouseClick(page->operatorOf(rowOfB1)->clearButton(), Qt::LeftButton);
    // Row clicks are handled after the click returns, so the count is polled. Clean all below is
    // read at once.
    QTRY_COMPARE(page->rowCount(), 1);
    QVERIFY(!added(a1));
    QVERIFY(added(b1));

    // Clean all: the first span may come again too, and once both are
    // downloaded anew, both are refused again.
    QTest::mouseClick(page->cleanAllButton(), Qt::LeftButton);
    QCOMPARE(page->rowCount(), 0);
    QVERIFY(added(a1));
    // The second span is still in the running list from the add above, so it gives no second task.
    // No box is expected for it: the list of texts has a single refusal after the clean-all
    // question's place until both are downloaded again.
    QVERIFY(!added(b1));
    QTest::mouseClick(m_window->detailWidget()->startAllButton(), Qt::LeftButton);
    // The spy has counted since the first run, so two earlier completions and two new ones make
    // four.
    QVERIFY(runUntil([&] { return finished.size() == 4; }));
    QCOMPARE(page->rowCount(), 2);
    QVERIFY(!added(a1));
    QVERIFY(!added(b1));
    // Each refusal names the span as the list's row shows it.
    const QString refusedA = refusedAsListed(page, fileOf(a1));
    const QString refusedB = refusedAsListed(page, fileOf(b1));
    QVERIFY(!refusedA.isEmpty() && !refusedB.isEmpty());
    // In order: both refused at first, the question for one row, the first span refused again, the
    // question for all rows, and both refused after the second download.
    QCOMPARE(answerer.texts,
             (QStringList{refusedA, refusedB, QStringLiteral("Are you sure to delete this download?"), refusedA,
                          QStringLiteral("Are you sure to delete all downloads?"), refusedA, refusedB}));
}

void TestDownloadManager::rowsTellWhyTheyWait()
{
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo a2 = task(1, 3600, 600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(a2);
    // Added, nothing runs them until the operator starts them.
    QCOMPARE(stateText(0), QStringLiteral("Waiting: press start"));
    QCOMPARE(stateText(1), QStringLiteral("Waiting: press start"));
    m_window->onSlotStartAll();
    QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress > 0; }));
    // A running task shows its bare percentage, such as "7%", in the place where the others give
    // their reason for waiting.
    QCOMPARE(stateText(0), QStringLiteral("%1%").arg(m_window->tasks().at(0).progress));
    QCOMPARE(stateText(1), QStringLiteral("Queued behind the channel's download"));
    // The same slot that starts a task pauses it when the second argument is false.
    m_window->onSlotSingleStartTask(a1, false);
    QCOMPARE(stateText(0), QStringLiteral("Paused"));
}

// Four skins in two languages make eight rows. Text lengths differ by language and backgrounds by
// skin, so both are needed to find a text that is cut or too pale.
void TestDownloadManager::stateTextsReadWhole_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("chinese");
    for (int skin = 1; skin <= 4; ++skin) {
        for (const bool chinese : {false, true})
            QTest::addRow("skin %d, %s", skin, chinese ? "zh_CN" : "en")
                << QStringLiteral(":/skin/skin_%1").arg(skin) << chinese;
    }
}

void TestDownloadManager::stateTextsReadWhole()
{
    QFETCH(QString, skin);
    QFETCH(bool, chinese);
    // As the client shows the window: its style sheet, fonts, skin and language.
    qApp->setStyleSheet(loadStyleSheet());
    installFontSubstitutions();
    Theme::instance()->setSkinPath(skin);
    QTranslator translator;
    if (chinese) {
        QVERIFY(TextFit::loadChinese(translator));
        QCoreApplication::installTranslator(&translator);
    }
    // The guard runs on every way out from here, also when a check fails and returns. It is
    // declared after the translator, so the translator is removed from the application before it
    // is destroyed.
    const auto restore = qScopeGuard([this, &translator] {
        // Gone first, as cleanup() would take it: its widgets are not polished
        // once more for the plain look.
        m_window.reset();
        QCoreApplication::removeTranslator(&translator);
        Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
        qApp->setStyleSheet(QString());
    });
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo a2 = task(1, 3600, 600);
    TaskDownInfo b1 = task(2, 7200, 3600);
    for (TaskDownInfo *info : {&a1, &a2, &b1})
        m_window->newDownloadTask(*info);
    DownloadDetailWidget *rows = m_window->detailWidget();
    QTest::mouseClick(rows->startAllButton(), Qt::LeftButton);
    QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress > 0 && m_window->tasks().at(2).progress > 0; }));
    rows->makeVisibleRowControls();
    QTest::mouseClick(rows->operatorOf(2)->pauseButton(), Qt::LeftButton);
    // The mouse click's effect on the task comes later through the event loop, so the state is
    // polled.
    QTRY_COMPARE(m_window->tasks().at(2).state, DownloadTaskList::State::Paused);
    // Added after start all, so this one has no start pending and shows the text that asks for
    // one.
    TaskDownInfo c1 = task(3, 7200, 600);
    m_window->newDownloadTask(c1);

    // Row 1 queues behind row 0, row 2 is paused, row 3 waits for Start; the
    // operator selects row 3.
    QTableView *table = rows->table();
    QAbstractItemModel *model = table->model();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(model->index(3, 1)).center());
    QTRY_COMPARE(table->currentIndex().row(), 3);
    QCoreApplication::processEvents();
    const QImage shot = table->viewport()->grab().toImage();
    QStringList unread;
    // Row 0 is left out because it runs and shows a changing percentage. The other three give the
    // three waiting texts.
    for (int row = 1; row <= 3; ++row) {
        const QModelIndex cell = model->index(row, 2);
        const QString text = cell.data(DownloadTaskModel::StateTextRole).toString();
        const QRect rect = table->visualRect(cell);
        // Nothing cut or elided: the ink runs the text's whole width on its line
        // (less the glyphs' side bearings).
        const int whole = table->fontMetrics().horizontalAdvance(text);
        const int shown = inkWidthOf(shot, rect);
        // Six pixels are allowed for the empty margins of the first and last glyph. A text 120 px
        // wide passes with 114 px of ink and fails with 113.
        if (shown < whole - 6)
            unread << QStringLiteral("\"%1\" shows %2 of its %3 px").arg(text).arg(shown).arg(whole);
        // The client's selection green is measured with the other tables.
        const double contrast = TextFit::renderedContrast(shot, rect);
        if (row != 3 && contrast < 4.5)
            unread << QStringLiteral("\"%1\" stands out only %2:1").arg(text).arg(contrast, 0, 'f', 2);
    }
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
}

// Places that hold no control move the window, while those that act on a click leave it where it
// is.
void TestDownloadManager::windowIsDraggedByAnEmptyArea_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("moves");
    QTest::newRow("the blue strip") << "strip" << true;
    QTest::newRow("the progress caption") << "caption" << true;
    QTest::newRow("beside the tabs") << "beside tabs" << true;
    QTest::newRow("a tab") << "tab" << false;
    QTest::newRow("start all") << "start all" << false;
    QTest::newRow("the close button") << "close" << false;
}

// A press lands where the operator points, on whatever widget lies there, and
// travels on as Qt passes it; the moves follow it.
void TestDownloadManager::windowIsDraggedByAnEmptyArea()
{
    QFETCH(QString, where);
    QFETCH(bool, moves);
    // The target starts as the window itself, which is right for the strip; the other places
    // choose the widget that lies there.
    QWidget *target = m_window.get();
    QPoint at;
    if (where == QLatin1String("strip")) {
        // The blue strip left of the close button holds no control.
        at = QPoint(m_window->width() / 2, AreaWindowFrame::kDialogStripHeight / 2);
        QVERIFY(!m_window->childAt(at));
    } else if (where == QLatin1String("caption")) {
        // The label is found by its English text. If it is not found, the target is still the
        // window and the next check fails.
        for (QLabel *label : m_window->detailWidget()->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("download progress:"))
                target = label;
        }
        QVERIFY(target != m_window.get());
        at = target->rect().center();
    } else if (where == QLatin1String("beside tabs")) {
        QTabWidget *tabs = m_window->tabWidget();
        const QRect bar = tabs->tabBar()->geometry();
        target = tabs;
        // Halfway between the end of the tabs and the right edge of the tab widget. With tabs
        // ending at 200 in a widget 600 wide, x is 400. The checks after it make sure that there
        // is room and that no child lies there.
        at = QPoint((bar.right() + tabs->width()) / 2, bar.center().y());
        QVERIFY(bar.right() + 20 < tabs->width());
        QCOMPARE(tabs->childAt(at), nullptr);
    } else if (where == QLatin1String("tab")) {
        target = m_window->tabWidget()->tabBar();
        at = m_window->tabWidget()->tabBar()->tabRect(1).center();
    } else if (where == QLatin1String("start all")) {
        target = m_window->detailWidget()->startAllButton();
        at = target->rect().center();
    } else {
        target = m_window->closeButton();
        at = target->rect().center();
    }
    QVERIFY(target->isVisible());
    const QPoint before = m_window->pos();
    const QPoint by(40, 25);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
    // Moves go where the press went, as the pointer's grab sends them.
    for (int step = 1; step <= 2; ++step) {
        // Two moves, the first half of the way at (20, 13) after rounding, the second the full
        // (40, 25).
        const QPoint to = at + by * step / 2;
        // Once the window has followed the first move, mapToGlobal already contains that shift.
        // Taking it off gives the pointer's true place on the screen; otherwise the second move
        // would count the first one twice.
        QMouseEvent drag(QEvent::MouseMove, to, target->mapToGlobal(to) - (m_window->pos() - before),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        qApp->notify(target, &drag);
    }
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at + by);
    QCOMPARE(m_window->pos(), moves ? before + by : before);
    // The release comes 40 px right and 25 px down from the press, so it must not count as a click
    // that closes the window.
    if (where == QLatin1String("close"))
        QVERIFY(m_window->isVisible());
}

// The operator selects a row: its mark and its row buttons stand on the
// selection green and read on it as the row's white text does.
void TestDownloadManager::selectedRowIconsRead()
{
    TaskDownInfo a1 = task(1, 7200, 3600);
    TaskDownInfo b1 = task(2, 7200, 3600);
    m_window->newDownloadTask(a1);
    m_window->newDownloadTask(b1);
    DownloadDetailWidget *rows = m_window->detailWidget();
    QTableView *table = rows->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(1, 1)).center());
    QTRY_COMPARE(table->currentIndex().row(), 1);
    rows->makeVisibleRowControls();
    QCoreApplication::processEvents();
    const QImage shot = table->viewport()->grab().toImage();
    QStringList unread;
    // Row 0 is not selected and row 1 is, so the same icons are measured on both backgrounds.
    // Misses are collected and reported together, so one run names all that cannot be read.
    for (int row = 0; row < 2; ++row) {
        const bool selected = row == 1;
        const auto measure = [&](const QString &what, const QRect &rect) {
            const double contrast = TextFit::renderedContrast(shot, rect);
            if (contrast < TextContrast::ReadableRatio)
                unread << QStringLiteral("row %1%2 %3: %4:1")
                              .arg(row)
                              .arg(selected ? QStringLiteral(" (selected)") : QString(), what)
                              .arg(contrast, 0, 'f', 2);
        };
        const QRect mark = table->visualRect(table->model()->index(row, 0));
        // The mark is measured in a square of 16 px around the middle of its cell: with the centre
        // at (20, 15) it begins at (12, 7). The rest of the cell would only add background.
        measure(QStringLiteral("mark"), QRect(mark.center() - QPoint(8, 8), QSize(16, 16)));
        DownOperatorWidget *buttons = rows->operatorOf(row);
        QVERIFY(buttons);
        for (PushButton *button : {buttons->startButton(), buttons->cancelButton(), buttons->openDirButton()}) {
            QVERIFY(button->isVisible());
            // With the row around it, as the eye compares it.
            const QRect around(button->mapTo(table->viewport(), QPoint(0, 0)), button->size());
            measure(button->toolTip(), around.adjusted(-4, -4, 4, 4));
        }
    }
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
}

// Two outcomes for four ways: a download that has written something loses its partial file, and
// one whose start failed has none to lose.
void TestDownloadManager::endingQuestionSaysWhatTheEndDoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("line");
    const QString begun =
        QStringLiteral("1 download is not finished. It will be stopped and its partial file deleted.");
    const QString nothingWritten =
        QStringLiteral("1 download is paused with no partial file. It will be removed from the download list.");
    QTest::newRow("running") << "running" << begun;
    QTest::newRow("paused after writing") << "paused" << begun;
    QTest::newRow("start refused") << "refused" << nothingWritten;
    QTest::newRow("start unanswered") << "unanswered" << nothingWritten;
}

// What the question before the end says of a download is what the end does
// to it: the partial file it names goes, and one that wrote nothing is only
// dropped from the list.
void TestDownloadManager::endingQuestionSaysWhatTheEndDoes()
{
    QFETCH(QString, how);
    QFETCH(QString, line);
    TaskDownInfo a1 = task(1, 7200, 3600);
    m_window->newDownloadTask(a1);
    m_window->detailWidget()->makeVisibleRowControls();
    if (how == QLatin1String("refused") || how == QLatin1String("unanswered")) {
        // Refused at once, or never answered and given up.
        VellixSim_override(CMD_DOWNLOAD_RECORD, -1, how == QLatin1String("refused") ? 0 : -1, 1);
        m_window->setStartAnswerMs(50);
    }
    click(m_window->detailWidget()->operatorOf(0)->startButton());
    if (how == QLatin1String("running") || how == QLatin1String("paused")) {
        QVERIFY(runUntil([&] { return m_window->tasks().at(0).progress > 0; }));
        if (how == QLatin1String("paused")) {
            m_window->detailWidget()->makeVisibleRowControls();
            click(m_window->detailWidget()->operatorOf(0)->pauseButton());
        }
    } else {
        m_fixture->advance(250);
    }
    // Polled, because giving up an unanswered start depends on a timer in real time and not on the
    // simulated clock.
    QTRY_COMPARE(m_window->tasks().at(0).state,
                 how == QLatin1String("running") ? DownloadTaskList::State::Running : DownloadTaskList::State::Paused);
    // Read before the end is carried out, since afterwards the file is gone in every case and
    // could not be compared with the text.
    const bool written = QFile::exists(fileOf(a1));
    {
        BoxAnswerer no(QStringLiteral("No"));
        // Asked without a parent window. The answer no makes it return false, and asking alone
        // must not touch the download, which endForExit removes below.
        QVERIFY(!EndingQuestion::ask(nullptr, QStringLiteral("Tip"), QStringLiteral("Exit the program?")));
        QCOMPARE(no.texts, QStringList{line + QStringLiteral("\nExit the program?")});
    }
    // A partial file is named only where there is one, and the end takes it.
    QCOMPARE(written, line.contains(QLatin1String("partial file deleted")));
    // The list must be empty afterwards for every way, whether the task was running or paused, and
    // no partial file may remain.
    m_window->endForExit();
    QVERIFY(m_window->tasks().isEmpty());
    QVERIFY(!QFile::exists(fileOf(a1)));
}

// Creates the application and runs the slots. As the test class is declared in this source file,
// its moc output is included here.
QTEST_MAIN(TestDownloadManager)
#include "tst_download_manager.moc"
