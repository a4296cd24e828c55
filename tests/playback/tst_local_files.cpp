/*
 * Runs the local records page against real folders and checks which files a search lists, what the
 * cells show and what Save writes. init() sets up the folders, their settings and one named
 * channel before it builds the page; the tests then put files in those folders, call search() with
 * a condition() and read the list's model. Save works on the current row, so selectRow() comes
 * before pressSave(), and a SaveDialogHand must be in place before the press to answer the file
 * dialog and any box. A copy ends later, with copyEnded, so the tests wait for that signal before
 * they read the target.
 */
#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "db/NlogRecords.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadProgressDialog.h"
#include "playback/LocalFileRules.h"
#include "playback/LocalFilesModel.h"
#include "playback/LocalInfoWidget.h"
#include "playback/LocalTableWidget.h"
#include "playback/LocalVideoWidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"
#include "playback/WorkThread.h"
#include "players_fixture.h"
#include "records_fixture.h"
#include "save_dialog_fixture.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

using PlaybackRecords::at;
using PlaybackRecords::keptPaths;
using PlaybackRecords::readFile;

// The form of the start time inside a file name: "20240301080000" is 2024-03-01 08:00:00.
const QString kNameTime = QStringLiteral("yyyyMMddhhmmss");

// Without a valid time the file keeps the time of writing. The time is set while the file is still
// open, as setFileTime() needs an open file.
void writeBytes(const QString &path, int size, const QDateTime &modified = QDateTime())
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(QByteArray(size, 'v')), qint64(size));
    // Written out first, or the close would stamp the file again.
    QVERIFY(file.flush());
    if (modified.isValid())
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Packs a search the way the list's slot takes it. Times are whole seconds since the epoch; file
// type 1 finds videos and 2 finds pictures. The channel counts from 1, while file names count it
// from 0.
QVariant condition(int deviceId, int channel, int fileType, const QDateTime &begin, const QDateTime &end)
{
    RecordSearchCond cond;
    cond.deviceId = deviceId;
    cond.channel = channel;
    cond.fileType = fileType;
    cond.searchFlag = 1;
    cond.beginTime = uint(begin.toSecsSinceEpoch());
    cond.endTime = uint(end.toSecsSinceEpoch());
    return QVariant::fromValue(cond);
}

} // namespace

class TestLocalFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesOfThisClient();
    void simulatorFilesListed();
    void channelPrefixKeepsItsSeparator();
    void timeBounds_data();
    void timeBounds();
    void cellsOfUnusualFiles();
    void missingFolderGivesTheMessage();
    void saveCopiesUnderTheRealTarget();
    void saveAsksBeforeReplacing();
    void saveRefusesTheSourceItself();
    void saveDialogAsksOnlyAboutTheRealTarget();

private:
    // Runs a search and waits until the list is filled; the messages it showed.
    QStringList search(const QVariant &cond);
    QString cell(int row, int column) const;
    void selectRow(int row);
    // The operator presses Save on the local search panel.
    void pressSave();

    // The page is declared after the fixture and so is destroyed before it, the same order as in
    // cleanup().
    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<PlaybackWidget> m_page;
    // The page's local files list.
    LocalInfoWidget *m_list = nullptr;
    // The folders set as videofile, downfile and capturefile. All three lie in the fixture's data
    // folder.
    QString m_video;
    QString m_down;
    QString m_capture;
};

void TestLocalFiles::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    const QString data = m_fixture->dataFolder();
    m_video = data + QStringLiteral("/rec");
    m_down = data + QStringLiteral("/down");
    m_capture = data + QStringLiteral("/cap");
    for (const QString &folder : {m_video, m_down, m_capture})
        QVERIFY(QDir().mkpath(folder));
    // Written before the page is built, so anything the page reads while it is constructed already
    // names these folders.
    QVERIFY(ConfigFile(GlobalDataCenter::instance()->programFolder())
                .write({{QStringLiteral("FilePath/videofile"), m_video},
                        {QStringLiteral("FilePath/downfile"), m_down},
                        {QStringLiteral("FilePath/capturefile"), m_capture}}));
    // The list names channels from the device store.
    SourceDatabase source;
    source.connectSqlite();
    QVERIFY(source.createTable());
    // Channel 2 of device 1 is the one channel with a name: searches for it show "gate", and
    // searches for other channels show an empty cell.
    CHANNEL channel;
    channel.channelId = 102;
    channel.waynum = 2;
    channel.myDevice = 1;
    channel.name = QStringLiteral("gate");
    QVERIFY(source.addChannel(channel));
    // The connection is closed again before the page is created, so the page does not share it.
    source.disconnectSqlite();
    m_page = std::make_unique<PlaybackWidget>();
    m_page->resize(1000, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // The local records tab, whose panel holds Save.
    QTabBar *tabs = m_page->tabs()->tabBar();
    // Tabs count from 0, so this is the second one. It has to be in front because pressSave()
    // clicks the button with the mouse, which needs it visible.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QTRY_VERIFY(m_page->localSearch()->saveButton()->isVisible());
    m_list = m_page->localInfo();
}

void TestLocalFiles::cleanup()
{
    // The list belongs to the page, so the pointer is cleared before the page goes. The device
    // store is released after the page and before the fixture that it was opened under.
    m_list = nullptr;
    m_page.reset();
    SqlDeviceDatabase::release();
    m_fixture.reset();
}

// The wait sits in a lambda because QTRY_COMPARE returns without a value when it fails, which
// would not compile in a function that returns a QStringList. The answerer lives through the whole
// search, so a message at its end is collected too.
QStringList TestLocalFiles::search(const QVariant &cond)
{
    BoxAnswerer answerer;
    // Connected before the search starts, or a quick scan could finish unseen.
    QSignalSpy finished(m_list, &LocalInfoWidget::searchFinished);
    m_list->onSlotSearchRecord(cond);
    // The scan runs off the GUI thread behind the busy indicator.
    [&] { QTRY_COMPARE(finished.count(), 1); }();
    return answerer.texts;
}

// Gives the text shown in the cell; a cell with no value comes back as an empty string.
QString TestLocalFiles::cell(int row, int column) const
{
    return m_list->model()->index(row, column).data().toString();
}

// Makes the row current, which is what both Save and a double click go by.
void TestLocalFiles::selectRow(int row)
{
    m_list->table()->setCurrentIndex(m_list->model()->index(row, 0));
}

// Clicks the button on the page's search panel instead of calling the list, so the link between
// the two is tested as well.
void TestLocalFiles::pressSave()
{
    QTest::mouseClick(m_page->localSearch()->saveButton(), Qt::LeftButton);
}

void TestLocalFiles::namesOfThisClient()
{
    // Device 1 and channel 2 give "1_1_": the channel is one less in the name.
    QCOMPARE(LocalFileRules::namePrefix(1, 2), QStringLiteral("1_1_"));
    QCOMPARE(LocalFileRules::startText(QStringLiteral("5_0_20240301120000")), QStringLiteral("20240301120000"));
    QCOMPARE(LocalFileRules::startText(QStringLiteral("3_1_20240301080000_20240301090000")),
             QStringLiteral("20240301080000"));
    // The start is the third field between underscores; a counter or an end time behind it makes
    // no difference.
    QCOMPARE(LocalFileRules::startText(QStringLiteral("3_1_20240301080000_2")), QStringLiteral("20240301080000"));
    QCOMPARE(LocalFileRules::startOfName(QStringLiteral("5_0_20240301120000")), at("2024-03-01 12:00:00"));
    // A third field that is no time, or no third field at all, gives an invalid date, and the
    // search then goes by the file's modification time.
    QVERIFY(!LocalFileRules::startOfName(QStringLiteral("5_0_clip")).isValid());
    QVERIFY(!LocalFileRules::startOfName(QStringLiteral("nothing")).isValid());
}

void TestLocalFiles::simulatorFilesListed()
{
    CCommon *bridge = m_fixture->bridge();
    int channel = 2;
    int stream = 0;
    int value = 0;
    QCOMPARE(bridge->startRecord(&channel, &stream, QStringLiteral("1"), m_video + QLatin1Char('/'), &value, 0), 0);
    m_fixture->advance(5000);
    bridge->stopRecord(&channel, &stream, QStringLiteral("1"), 0);
    m_fixture->advance(1000);
    const QString download = m_fixture->recordFile(m_down, 2, 30);
    // An empty path means that no recording was made, and the checks below would have nothing to
    // compare with.
    QVERIFY(!download.isEmpty());
    PLAYDATA play;
    QCOMPARE(bridge->capturePicture(&channel, &stream, &play, QStringLiteral("1"), m_capture), 0);
    m_fixture->advance(1000);

    const QStringList recordings = QDir(m_video).entryList(QDir::Files);
    // Exactly one file, so that first() further down is certain to be the recording just made.
    QCOMPARE(recordings.size(), 1);
    // Taken from the fixture, not from the system clock. The search covers the 3600 seconds up to
    // this moment, both ends included.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
    QVERIFY(search(condition(1, 2, 1, now.addSecs(-3600), now)).isEmpty());
    QCOMPARE(m_list->rowCount(), 2);
    // The video folder before the download folder; paths keep "/".
    QCOMPARE(m_list->model()->pathAt(0), m_video + QLatin1Char('/') + recordings.first());
    QCOMPARE(m_list->model()->pathAt(1), download);
    QCOMPARE(cell(0, LocalFilesModel::IndexColumn), QStringLiteral("1"));
    QCOMPARE(cell(1, LocalFilesModel::IndexColumn), QStringLiteral("2"));
    QCOMPARE(cell(0, LocalFilesModel::TypeColumn), QStringLiteral("Video"));
    QCOMPARE(cell(0, LocalFilesModel::ChannelColumn), QStringLiteral("gate"));
    // The third field of this name is the start, which the time column shows in its readable form:
    // "20240301080000" becomes "2024-03-01 08:00:00".
    const QString base = QFileInfo(download).completeBaseName();
    QCOMPARE(cell(1, LocalFilesModel::NameColumn), base);
    QCOMPARE(cell(1, LocalFilesModel::TimeColumn),
             QDateTime::fromString(base.section(QLatin1Char('_'), 2, 2), kNameTime)
                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The time cell also carries the file's full path under UserRole.
    QCOMPARE(m_list->model()->index(1, LocalFilesModel::TimeColumn).data(Qt::UserRole).toString(), download);
    // Sizes are whole kilobytes, rounded down by the integer division.
    QCOMPARE(cell(1, LocalFilesModel::SizeColumn), QString::number(QFileInfo(download).size() / 1024));

    QVERIFY(search(condition(1, 2, 2, now.addSecs(-3600), now)).isEmpty());
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(cell(0, LocalFilesModel::TypeColumn), QStringLiteral("Picture"));
    // Pictures carry the same prefix as videos, "1_1_" for device 1 and channel 2.
    QVERIFY(m_list->model()->pathAt(0).startsWith(m_capture + QStringLiteral("/1_1_")));

    // A double click plays the current row's file.
    QSignalSpy play2(m_list, &LocalInfoWidget::signalShowSelectFileInfo);
    selectRow(0);
    m_list->onSlotDoubleClicked(0, 2);
    QCOMPARE(play2.count(), 1);
    QCOMPARE(play2.first().first().toString(), m_list->model()->pathAt(0));
}

void TestLocalFiles::channelPrefixKeepsItsSeparator()
{
    // Each name but the first catches a looser match. "1_10_", "1_19_" and "1_1x_" begin with
    // "1_1" without its underscore, and "11_1_" contains "1_1_" but does not begin with it.
    for (const char *name : {"1_1_20240301080000.dav", "1_10_20240301080000.dav", "1_19_20240301080000.dav",
                             "11_1_20240301080000.dav", "1_1x_20240301080000.dav"})
        writeBytes(m_video + QLatin1Char('/') + QLatin1String(name), 2048);
    const QDateTime begin = at("2024-03-01 00:00:00");
    const QDateTime end = at("2024-03-01 23:59:59");
    search(condition(1, 2, 1, begin, end));
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(cell(0, LocalFilesModel::NameColumn), QStringLiteral("1_1_20240301080000"));
    // Channel 11 is written as 10, so this finds "1_10_" and not "1_19_" or "1_1_".
    search(condition(1, 11, 1, begin, end));
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(cell(0, LocalFilesModel::NameColumn), QStringLiteral("1_10_20240301080000"));
    QCOMPARE(cell(0, LocalFilesModel::ChannelColumn), QString());
}

void TestLocalFiles::timeBounds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<bool>("listed");
    const QDateTime inside = at("2024-03-01 08:30:00");
    // The search runs from 08:00:00 to 09:00:00 and both ends belong to it; one second outside
    // either end is already too far.
    QTest::newRow("start at begin") << "5_0_20240301080000.dav" << inside << true;
    QTest::newRow("start at end") << "5_0_20240301090000.dav" << inside << true;
    QTest::newRow("a second after end") << "5_0_20240301090001.dav" << inside << false;
    QTest::newRow("a second before begin") << "5_0_20240301075959.dav" << inside << false;
    // Its end, 09:30:00, lies after the search, but the start at 08:30:00 decides.
    QTest::newRow("download starting inside") << "5_0_20240301083000_20240301093000.dav" << inside << true;
    // The name's start holds, whenever the file was copied or restored.
    QTest::newRow("earlier name, new file") << "5_0_20240301070000.dav" << inside << false;
    QTest::newRow("inside name, old file") << "5_0_20240301081500.dav" << at("2020-01-01 00:00:00") << true;
    // "clip" is no time, so the modification time takes its place: 08:30:00 is inside and, in the
    // next row, 10:00:00 is not.
    QTest::newRow("no start, modified inside") << "5_0_clip.dav" << inside << true;
    QTest::newRow("no start, modified after") << "5_0_clip.dav" << at("2024-03-01 10:00:00") << false;
}

void TestLocalFiles::timeBounds()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, modified);
    QFETCH(bool, listed);
    writeBytes(m_video + QLatin1Char('/') + name, 4096, modified);
    // Device 5 and channel 1 look for names that begin with "5_0_", as every name in the table
    // does.
    search(condition(5, 1, 1, at("2024-03-01 08:00:00"), at("2024-03-01 09:00:00")));
    QCOMPARE(m_list->rowCount(), listed ? 1 : 0);
}

void TestLocalFiles::cellsOfUnusualFiles()
{
    // 1023 bytes are one short of a kilobyte and show as 0. The 2048 bytes of the next file show
    // as 2, and its upper-case suffix still counts as a video.
    writeBytes(m_video + QStringLiteral("/5_0_20240301080000.dav"), 1023);
    writeBytes(m_down + QStringLiteral("/5_0_20240301081000.DAV"), 2048);
    search(condition(5, 1, 1, at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59")));
    QCOMPARE(m_list->rowCount(), 2);
    QCOMPARE(cell(0, LocalFilesModel::SizeColumn), QStringLiteral("0"));
    QCOMPARE(cell(1, LocalFilesModel::TypeColumn), QStringLiteral("Video"));
    QCOMPARE(cell(1, LocalFilesModel::SizeColumn), QStringLiteral("2"));

    writeBytes(m_capture + QStringLiteral("/5_0_20240301120000.jpg"), 100);
    // A second picture of the same second has "_1" behind its time; both rows must show 12:00:00.
    writeBytes(m_capture + QStringLiteral("/5_0_20240301120000_1.JPG"), 100);
    search(condition(5, 1, 2, at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59")));
    QCOMPARE(m_list->rowCount(), 2);
    QCOMPARE(cell(0, LocalFilesModel::TimeColumn), QStringLiteral("2024-03-01 12:00:00"));
    QCOMPARE(cell(1, LocalFilesModel::TimeColumn), QStringLiteral("2024-03-01 12:00:00"));
    QCOMPARE(cell(1, LocalFilesModel::TypeColumn), QStringLiteral("Picture"));
}

void TestLocalFiles::missingFolderGivesTheMessage()
{
    const QString data = m_fixture->dataFolder();
    // The settings change after the page was built, so the search has to read the folders anew and
    // not keep those from init().
    QVERIFY(ConfigFile(GlobalDataCenter::instance()->programFolder())
                .write({{QStringLiteral("FilePath/videofile"), data + QStringLiteral("/gone")},
                        {QStringLiteral("FilePath/downfile"), data + QStringLiteral("/gone too")}}));
    // This file fits the condition but lies in the folder that is no longer set; a search still
    // using that folder would list it.
    writeBytes(m_video + QStringLiteral("/5_0_20240301080000.dav"), 2048);
    const QStringList texts = search(condition(5, 1, 1, at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59")));
    QCOMPARE(texts, QStringList{QStringLiteral("No find any local file!!!")});
    QCOMPARE(m_list->rowCount(), 0);
    // Searching must not create the folder that it failed to find.
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/gone")));
}

void TestLocalFiles::saveCopiesUnderTheRealTarget()
{
    // Without a row, nothing to save.
    {
        // The block ends this answerer before the save dialog's own hand takes over further down.
        BoxAnswerer answerer;
        pressSave();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Select a record,please!")});
    }
    const QString source = m_video + QStringLiteral("/3_1_20240301080000_20240301090000.dav");
    // A real recording under a name for device 3 and channel 2. The one it was copied from stays
    // in the download folder, yet the search must list a single row.
    QVERIFY(QFile::copy(m_fixture->recordFile(m_down, 2, 20), source));
    search(condition(3, 2, 1, at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59")));
    QCOMPARE(m_list->rowCount(), 1);
    selectRow(0);
    const QString keep = m_fixture->dataFolder() + QStringLiteral("/keep");
    QVERIFY(QDir().mkpath(keep));
    // All three spies are connected before the press, so a short copy cannot end before they
    // listen.
    QSignalSpy progress(m_list->progressDialog()->workThread(), &WorkThread::progress);
    QSignalSpy ended(m_list->progressDialog(), &DownloadProgressDialog::copyEnded);
    QSignalSpy kept(m_list, &LocalInfoWidget::signalRefreshKeepFileList);
    SaveDialogHand hand(keep + QStringLiteral("/x.dav"));
    pressSave();
    QVERIFY(hand.dialogSeen);
    QCOMPARE(hand.dialogTitle, QStringLiteral("Save video"));
    QCOMPARE(hand.dialogFilters, QStringList{QStringLiteral("Save Video Files (*.dav)")});
    // The row's prefix goes in front of the typed name: "x.dav" is saved as "3_1_x.dav".
    const QString target = keep + QStringLiteral("/3_1_x.dav");
    QVERIFY(m_list->progressDialog()->progressDialog()->labelText().contains(QStringLiteral("3_1_x.dav")));
    QTRY_COMPARE(ended.count(), 1);
    // How often progress is reported is left open; once is enough.
    QVERIFY(progress.count() >= 1);
    QCOMPARE(kept.count(), 1);
    QCOMPARE(readFile(target), readFile(source));
    // The history holds the path really written, not the typed one, and holds it once.
    QCOMPARE(keptPaths(), QStringList{target});
}

void TestLocalFiles::saveAsksBeforeReplacing()
{
    const QString source = m_video + QStringLiteral("/3_1_20240301080000.dav");
    writeBytes(source, 5000);
    const QString keep = m_fixture->dataFolder() + QStringLiteral("/keep");
    QVERIFY(QDir().mkpath(keep));
    const QString target = keep + QStringLiteral("/3_1_y.dav");
    // Ten bytes against the source's 5000, so the size alone tells whether the old file is still
    // there.
    writeBytes(target, 10);
    search(condition(3, 2, 1, at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59")));
    selectRow(0);
    {
        SaveDialogHand hand(keep + QStringLiteral("/y.dav"), QStringLiteral("No"));
        pressSave();
        // One box, so the question is not put twice, once for the typed name and once for the real
        // target.
        QCOMPARE(hand.boxTexts.size(), 1);
        QVERIFY(hand.boxTexts.first().contains(QStringLiteral("already exists")));
    }
    QVERIFY(!m_list->progressDialog()->isCopying());
    QCOMPARE(QFileInfo(target).size(), qint64(10));

    QSignalSpy ended(m_list->progressDialog(), &DownloadProgressDialog::copyEnded);
    {
        SaveDialogHand hand(keep + QStringLiteral("/y.dav"), QStringLiteral("Yes"));
        pressSave();
        QCOMPARE(hand.boxTexts.size(), 1);
        // Waits inside the block, so the hand is still there to answer if a box appears during the
        // copy.
        QTRY_COMPARE(ended.count(), 1);
    }
    QCOMPARE(readFile(target), readFile(source));
}

void TestLocalFiles::saveRefusesTheSourceItself()
{
    const QString source = m_video + QStringLiteral("/3_1_20240301080000.dav");
    writeBytes(source, 5000);
    search(condition(3, 2, 1, at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59")));
    selectRow(0);
    // The typed name lands on "<folder>/3_1_<name>": the source's own path.
    SaveDialogHand hand(m_video + QStringLiteral("/20240301080000.dav"));
    pressSave();
    // This is the sole box: although the target exists, the refusal comes without a question about
    // replacing it.
    QCOMPARE(hand.boxTexts, QStringList{QStringLiteral("A file cannot be saved over itself.")});
    QVERIFY(!m_list->progressDialog()->isCopying());
    // Opening the target for writing would have emptied the source, so its content is compared
    // byte for byte.
    QCOMPARE(readFile(source), QByteArray(5000, 'v'));
    QVERIFY(keptPaths().isEmpty());
}

void TestLocalFiles::saveDialogAsksOnlyAboutTheRealTarget()
{
    const QString source = m_video + QStringLiteral("/3_1_20240301080000.dav");
    writeBytes(source, 5000);
    const QString keep = m_fixture->dataFolder() + QStringLiteral("/keep");
    QVERIFY(QDir().mkpath(keep));
    // The typed name exists; the copy's own name, "3_1_z.dav", does not.
    const QString typed = keep + QStringLiteral("/z.dav");
    writeBytes(typed, 10);
    search(condition(3, 2, 1, at("2024-03-01 00:00:00"), at("2024-03-01 23:59:59")));
    selectRow(0);
    QSignalSpy ended(m_list->progressDialog(), &DownloadProgressDialog::copyEnded);
    // "No" is ready for any question. If one were asked about the typed file, the copy would not
    // start and the wait for its end would fail.
    SaveDialogHand hand(typed, QStringLiteral("No"));
    pressSave();
    QVERIFY(hand.dialogSeen);
    QCOMPARE(hand.boxTexts, QStringList());
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(readFile(keep + QStringLiteral("/3_1_z.dav")), readFile(source));
    // The file under the typed name keeps its ten bytes, as the copy went to the name beside it.
    QCOMPARE(QFileInfo(typed).size(), qint64(10));
}

QTEST_MAIN(TestLocalFiles)
#include "tst_local_files.moc"
