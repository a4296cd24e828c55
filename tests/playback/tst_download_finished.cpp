/*
 * Runs the page of finished downloads against a stored list and a scratch folder, and checks what
 * its table, count text, row buttons and message boxes do. Each test puts rows into the database
 * through addDownload, has the page read them, and then compares the table with the database and
 * the files on disk. Row buttons exist only after makeVisibleRowControls, so tests call it before
 * operatorOf. The database singleton and the configured download folder are shared state, which
 * init sets up before the page is built and cleanup takes down after it.
 */
#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/VideoDisplayWidget.h"
#include "players_fixture.h"
#include "widgets/PushButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Returns void because QVERIFY leaves its function with a plain return. A failed open therefore
// ends this helper and marks the test failed, but the caller runs on. The file closes, and so is
// flushed, when the QFile goes out of scope.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("VXDAV1 body");
}

// Counts through a default filter, straight from the database, so a test can tell a row gone from
// the table from one gone from the store. The buffer the query hands out goes back through
// freeBuffer.
int storedRows()
{
    VideoDownDBInfo filter;
    VideoDownDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase::instance()->getVideoDownload(filter, &rows, count);
    SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return count;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each test and
// around each row that a matching _data slot supplies.
class TestDownloadFinished : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyListShowsZero();
    void rowsShowChannelNames();
    void rowsShowTheirSpans();
    void missingFileKeepsRow_data();
    void missingFileKeepsRow();
    void playsTheDownload();
    void cleanAllAsksFirst_data();
    void cleanAllAsksFirst();
    void deleteStaysInsideTheFolder();
    void fileFoundAfterFolderChange();
    void rowControlsOnlyForRowsInView();

private:
    // Stores a finished download and, when asked, its file in the folder.
    void addDownload(const QString &name, int channel, bool withFile, const QString &storedPath = QString(),
                     qint64 start = 0, int seconds = 60);
    void click(PushButton *button);

    // Declared before the page, so that members destroyed in reverse order still take the page
    // down first.
    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<DownloadFinishedWidget> m_page;
    QString m_folder;
};

// The folder is created and written to the configuration before the page exists, so the page can
// find it whenever it reads the setting. The size and the wait for exposure matter to tests that
// measure cells or count the rows in view.
void TestDownloadFinished::init()
{
    GlobalDataCenter::release();
    m_fixture = std::make_unique<PlayersFixture>();
    m_folder = m_fixture->dataFolder() + QStringLiteral("/down");
    QDir().mkpath(m_folder);
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), m_folder);
    m_page = std::make_unique<DownloadFinishedWidget>();
    m_page->resize(630, 380);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

// Reverse order of init: the page goes while the fixture it was built on is still there, and the
// data center is released last so the next test starts afresh.
void TestDownloadFinished::cleanup()
{
    m_page.reset();
    m_fixture.reset();
    GlobalDataCenter::release();
}

// An empty storedPath means the file lies in the folder under its name, as in
// "<folder>/1_0_a.dav". Names and paths longer than their fields are cut and still end in a zero,
// as qstrncpy does. The row is stored before the file is written.
void TestDownloadFinished::addDownload(const QString &name, int channel, bool withFile, const QString &storedPath,
                                       qint64 start, int seconds)
{
    VideoDownDBInfo row;
    qstrncpy(row.name, name.toLocal8Bit().constData(), sizeof(row.name));
    qstrncpy(row.time, "2020-05-01 09:31:00", sizeof(row.time));
    // Without a given start, each row gets its own by adding the number of rows already stored:
    // the first starts at 1588320000, the second at 1588320001.
    row.start = int(start > 0 ? start : 1588320000 + storedRows());
    row.stop = row.start + seconds;
    row.devid = 1;
    row.chanid = channel;
    const QString path = storedPath.isEmpty() ? m_folder + QLatin1Char('/') + name + QLatin1String(".dav") : storedPath;
    qstrncpy(row.path, path.toUtf8().constData(), sizeof(row.path));
    QVERIFY(SqlNlogDatabase::instance()->addVideoDownload(row));
    if (withFile)
        writeFile(path);
}

// The events are processed after the click so that work the page queued for it is done before the
// test looks at the result.
void TestDownloadFinished::click(PushButton *button)
{
    QVERIFY(button);
    button->click();
    QCoreApplication::processEvents();
}

void TestDownloadFinished::emptyListShowsZero()
{
    m_page->loadDownloaded();
    QCOMPARE(m_page->rowCount(), 0);
    QCOMPARE(m_page->countText(), QStringLiteral("downloaded 0"));
}

// Raises the page's own signal instead of calling loadDownloaded, so the reload behind that signal
// is tested too. Channel 9 has no name here, and its cell stays empty while the row is still
// listed and counted.
void TestDownloadFinished::rowsShowChannelNames()
{
    addDownload(QStringLiteral("1_0_a"), 1, true);
    addDownload(QStringLiteral("1_8_b"), 9, true);
    emit m_page->onSignalFinishedTask();
    QCOMPARE(m_page->countText(), QStringLiteral("downloaded 2"));
    const QAbstractItemModel *model = m_page->table()->model();
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("channel 1"));
    QCOMPARE(model->index(1, 1).data().toString(), QString());
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("2020-05-01 09:31:00"));
}

// Two downloads of one channel differ by the span each holds: every row shows
// it, read back from the store and for a download appended as it finishes.
void TestDownloadFinished::rowsShowTheirSpans()
{
    // Built from local date and time and shown as local time, so the expected texts hold in
    // whatever time zone the test runs.
    const QDateTime start(QDate(2020, 5, 1), QTime(9, 30));
    addDownload(QStringLiteral("1_0_a"), 1, true, QString(), start.toSecsSinceEpoch(), 65);
    addDownload(QStringLiteral("1_0_b"), 1, true, QString(), start.addSecs(3600).toSecsSinceEpoch(), 60);
    m_page->loadDownloaded();
    FinishedDownload appended;
    appended.id = 99;
    appended.devid = 1;
    appended.chanid = 1;
    appended.name = QStringLiteral("1_0_c");
    appended.time = QStringLiteral("2020-05-02 08:00:00");
    appended.path = m_folder + QStringLiteral("/1_0_c.dav");
    appended.start = QDateTime(QDate(2020, 5, 1), QTime(23, 59)).toSecsSinceEpoch();
    appended.stop = appended.start + 120;
    m_page->appendDownloaded(appended);
    const QAbstractItemModel *model = m_page->table()->model();
    QCOMPARE(m_page->rowCount(), 3);
    QStringList spans;
    for (int row = 0; row < 3; ++row)
        spans << model->index(row, 2).data().toString();
    // 65 seconds from 09:30:00 end at 09:31:05, and the end leaves out its date as the day is the
    // same. The appended row runs 120 seconds from 23:59:00 into the next day, so its end carries
    // the date.
    QCOMPARE(spans, (QStringList{QString::fromUtf8("2020-05-01 09:30:00 \u2013 09:31:05"),
                                 QString::fromUtf8("2020-05-01 10:30:00 \u2013 10:31:00"),
                                 QString::fromUtf8("2020-05-01 23:59:00 \u2013 2020-05-02 00:01:00")}));
    // Each span and finish time reads whole in its cell at the window's width,
    // broken over the row's lines where one does not hold it.
    QTableView *table = m_page->table();
    const QFontMetrics metrics(table->font());
    for (int row = 0; row < 3; ++row) {
        for (int column : {2, 3}) {
            const QString text = model->index(row, column).data().toString();
            // The cell is taken 3 px narrower on each side and 1 px at top and bottom, so a text
            // touching the grid fails. boundingRect may return more than the rectangle it is
            // given, which is what the containment check catches.
            const QRect cell = table->visualRect(model->index(row, column)).adjusted(3, 1, -3, -1);
            const QRect needed = metrics.boundingRect(cell, Qt::AlignCenter | Qt::TextWordWrap, text);
            QVERIFY2(cell.contains(needed), qPrintable(QStringLiteral("%1 needs %2x%3 px, its cell has %4x%5")
                                                           .arg(text)
                                                           .arg(needed.width())
                                                           .arg(needed.height())
                                                           .arg(cell.width())
                                                           .arg(cell.height())));
        }
    }
}

void TestDownloadFinished::missingFileKeepsRow_data()
{
    QTest::addColumn<bool>("play");
    QTest::newRow("play") << true;
    QTest::newRow("open folder") << false;
}

// The answerer has to exist before the click, since the message box opens during it. Both buttons
// must give the one message and leave the row in the table and the store, with the player still
// hidden.
void TestDownloadFinished::missingFileKeepsRow()
{
    QFETCH(bool, play);
    addDownload(QStringLiteral("1_0_gone"), 1, false);
    m_page->loadDownloaded();
    m_page->makeVisibleRowControls();
    BoxAnswerer answerer;
    FinishedOperatorWidget *row = m_page->operatorOf(0);
    QVERIFY(row);
    click(play ? row->playButton() : row->openDirButton());
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("File is not exists!")});
    QCOMPARE(m_page->rowCount(), 1);
    QCOMPARE(storedRows(), 1);
    QVERIFY(!m_page->player()->isVisible());
}

// The row is added with withFile false although the recording exists: writeFile would overwrite it
// with a few bytes that are no recording. The file's base name leads addDownload to the same path.
void TestDownloadFinished::playsTheDownload()
{
    const QString file = m_fixture->recordFile(m_folder, 1, 30);
    QVERIFY(!file.isEmpty());
    addDownload(QFileInfo(file).completeBaseName(), 1, false);
    m_page->loadDownloaded();
    m_page->makeVisibleRowControls();
    click(m_page->operatorOf(0)->playButton());
    QVERIFY(m_page->player()->isVisible());
    QCOMPARE(m_page->table()->currentIndex().row(), 0);
}

// The empty answer is the box closed without a choice, which has to count as a no.
void TestDownloadFinished::cleanAllAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("no") << "No" << false;
    QTest::newRow("box closed") << "" << false;
    QTest::newRow("yes") << "Yes" << true;
}

// Table, store, count text and files must agree after the answer: with yes all are gone, otherwise
// all three downloads remain in each of them.
void TestDownloadFinished::cleanAllAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, removed);
    const QStringList names{QStringLiteral("1_0_a"), QStringLiteral("1_1_b"), QStringLiteral("1_2_c")};
    for (int i = 0; i < names.size(); ++i)
        addDownload(names.at(i), i + 1, true);
    m_page->loadDownloaded();
    BoxAnswerer answerer(answer);
    m_page->cleanAllButton()->click();
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(m_page->rowCount(), removed ? 0 : 3);
    QCOMPARE(storedRows(), removed ? 0 : 3);
    QCOMPARE(m_page->countText(), QStringLiteral("downloaded %1").arg(removed ? 0 : 3));
    for (const QString &name : names)
        QCOMPARE(QFile::exists(m_folder + QLatin1Char('/') + name + QLatin1String(".dav")), !removed);
}

// Both the stored path and the name, as "<folder>/../victim.dav", lead to a file beside the
// download folder. After a yes the row leaves the table and the store, but that file must remain.
void TestDownloadFinished::deleteStaysInsideTheFolder()
{
    const QString outside = m_fixture->dataFolder() + QStringLiteral("/victim.dav");
    writeFile(outside);
    addDownload(QStringLiteral("../victim"), 1, false, outside);
    m_page->loadDownloaded();
    m_page->makeVisibleRowControls();
    BoxAnswerer answerer(QStringLiteral("Yes"));
    click(m_page->operatorOf(0)->clearButton());
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(storedRows(), 0);
    QCOMPARE(m_page->rowCount(), 0);
    QVERIFY(QFile::exists(outside));
}

// The setting changes after the page was built, so this fails if the page keeps to the folder it
// started with or to the stored path alone.
void TestDownloadFinished::fileFoundAfterFolderChange()
{
    // Stored in the old folder, which has gone; the file now lies in the new one.
    addDownload(QStringLiteral("1_0_moved"), 1, false, m_fixture->dataFolder() + QStringLiteral("/old/1_0_moved.dav"));
    const QString newFolder = m_fixture->dataFolder() + QStringLiteral("/new");
    QDir().mkpath(newFolder);
    writeFile(newFolder + QStringLiteral("/1_0_moved.dav"));
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), newFolder);
    m_page->loadDownloaded();
    m_page->makeVisibleRowControls();
    BoxAnswerer answerer(QStringLiteral("Yes"));
    click(m_page->operatorOf(0)->clearButton());
    QVERIFY(!QFile::exists(newFolder + QStringLiteral("/1_0_moved.dav")));
}

// operatorOf gives null for a row out of view. Scrolling alone is not relied on:
// makeVisibleRowControls is called again, after which row 299 has its buttons and row 0 has lost
// them. The name check shows the buttons belong to the row they stand in.
void TestDownloadFinished::rowControlsOnlyForRowsInView()
{
    for (int i = 0; i < 300; ++i)
        addDownload(QStringLiteral("1_0_%1").arg(i), 1, false);
    m_page->loadDownloaded();
    m_page->makeVisibleRowControls();
    QCOMPARE(m_page->rowCount(), 300);
    QVERIFY(m_page->operatorOf(0));
    QVERIFY(!m_page->operatorOf(299));
    m_page->table()->scrollToBottom();
    m_page->makeVisibleRowControls();
    QVERIFY(m_page->operatorOf(299));
    QVERIFY(!m_page->operatorOf(0));
    QCOMPARE(m_page->operatorOf(299)->download().name, QStringLiteral("1_0_299"));
}

// Supplies main with an application object. The moc output is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDownloadFinished)
#include "tst_download_finished.moc"
