// A span cut on the playback page's time line becomes a download that holds
// what its name and row say: cut with the real handles and the Cut button over
// the simulated recorder, downloaded with Start All, and read back from the
// finished file.

#include "core/CCommon.h"
#include "db/ConfigFile.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/DownloadTaskList.h"
#include "playback/OperatorToolwidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"
#include "playback/RowGeometry.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "playback_page_fixture.h"
#include "players_fixture.h"
#include "widgets/PushButton.h"

#include "DownloadedSeconds.h"
#include "RecordedDay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestCutIntoDownloads : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void downloadHoldsTheSpanItIsNamedFor_data();
    void downloadHoldsTheSpanItIsNamedFor();
    void dayShownWithoutRecordsIsNotCut_data();
    void dayShownWithoutRecordsIsNotCut();
    void cutStartingBeforeItsRecordingIsTold();

private:
    // Searches channel 1 over the three hours up to the simulator's now, until
    // the time line shows a record that many seconds before now.
    void searchUpToNow(int recordedSecondsAgo = 60);
    // Cuts window 1 from start to the end handle dragged to endX with the
    // time line and the Cut button: the span the time line reported, invalid
    // when a step did not take.
    QPair<QDateTime, QDateTime> cutWithTheHandles(const QDateTime &start, int endX);

    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<PlaybackWidget> m_page;
};

void TestCutIntoDownloads::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    m_page = std::make_unique<PlaybackWidget>();
    m_page->resize(1000, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestCutIntoDownloads::cleanup()
{
    m_page.reset();
    m_fixture.reset();
}

void TestCutIntoDownloads::downloadHoldsTheSpanItIsNamedFor_data()
{
    // Where the operator drags the end handle, in minutes from the moment of
    // the search; the start stands 30 minutes before it.
    QTest::addColumn<int>("endMinutes");
    QTest::newRow("span recorded whole") << -10;
    QTest::newRow("span running past now") << 40;
    QTest::newRow("span running far past now") << 120;
}

void TestCutIntoDownloads::searchUpToNow(int recordedSecondsAgo)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
    RecordSearchCond cond;
    cond.channels = {{1, 1}};
    cond.beginTime = uint(now.addSecs(-3 * 3600).toSecsSinceEpoch());
    cond.endTime = uint(now.toSecsSinceEpoch());
    cond.fileType = 1;
    cond.searchFlag = 1;
    m_page->onSlotSearchRecord(QVariant::fromValue(cond));
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-recordedSecondsAgo)));
}

QPair<QDateTime, QDateTime> TestCutIntoDownloads::cutWithTheHandles(const QDateTime &start, int endX)
{
    // The operator picks the start on the bar, switches Cut on, drags the end
    // handle and switches Cut off.
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const int rowY = RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2;
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, QPoint(int(bars->xOfTime(start)) + 1, rowY));
    PushButton *cut = m_page->deviceSearch()->cutButton();
    QTest::mouseClick(cut, Qt::LeftButton);
    if (!m_page->isCutMode())
        return {};
    const QPoint to(endX, rowY);
    QTest::mousePress(bars, Qt::LeftButton, Qt::NoModifier, QPoint(bars->cutEndPoint().toPoint().x(), rowY));
    QMouseEvent drag(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bars, &drag);
    QTest::mouseRelease(bars, Qt::LeftButton, Qt::NoModifier, to);
    if (bars->cutEndPoint().toPoint().x() != endX)
        return {};
    QSignalSpy reported(m_page->timeLine(), &YKTimeLineWidget::signalCutTimeLine);
    QTest::mouseClick(cut, Qt::LeftButton);
    if (reported.count() != 1)
        return {};
    const QDate day = m_page->timeLine()->currentDate();
    return {QDateTime(day, reported.at(0).at(0).toDateTime().time()),
            QDateTime(day, reported.at(0).at(1).toDateTime().time())};
}

void TestCutIntoDownloads::downloadHoldsTheSpanItIsNamedFor()
{
    QFETCH(int, endMinutes);
    const QString folder = m_fixture->dataFolder() + QStringLiteral("/down");
    QVERIFY(QDir().mkpath(folder));
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), folder);

    // The recorder has recorded up to now and goes on recording.
    const QDateTime searched = QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
    searchUpToNow();
    const QDateTime start = searched.addSecs(-30 * 60);
    // A time past midnight stands at the day's last column.
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime aimed = searched.addSecs(endMinutes * 60);
    const int endX = aimed.date() == searched.date() ? int(bars->xOfTime(aimed)) : bars->width() - 1;
    std::unique_ptr<BoxAnswerer> told = std::make_unique<BoxAnswerer>();
    const QPair<QDateTime, QDateTime> cut = cutWithTheHandles(start, endX);
    QVERIFY(cut.first.isValid());

    VideoDownloadWidget *downloads = m_page->deviceSearch()->downloadWidget();
    QCOMPARE(downloads->tasks().count(), 1);
    const TaskDownInfo task = downloads->tasks().entries().first().task;
    // A span the recorder has not recorded to its end ends where its
    // recording does: at the moment of the search, and the operator is told.
    QCOMPARE(task.start, cut.first);
    QCOMPARE(task.end, cut.second < searched ? cut.second : searched);
    const auto shortenedTo = [&cut](const TaskDownInfo &kept) {
        const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
        if (kept.end >= cut.second)
            return QStringList();
        return QStringList{QStringLiteral("The records found end at %1: the download keeps %2 - %1. Search "
                                          "again for what was recorded since.")
                               .arg(kept.end.toString(format), kept.start.toString(format))};
    };
    QCOMPARE(told->texts, shortenedTo(task));
    told.reset();

    // The operator downloads it a few minutes later, when the recorder has
    // recorded on.
    m_fixture->advance(3 * 60 * 1000);
    QVERIFY(PlaybackPage::downloadAll(m_page.get(), *m_fixture));

    // Listed under the name of the span it holds, and holding every second of it.
    const QString file = folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    QVERIFY(downloads->finishedWidget()->listsFile(file));
    const QVector<qint64> seconds = recordedSecondsOf(file);
    QVERIFY(!seconds.isEmpty());
    QCOMPARE(seconds.first(), task.start.toSecsSinceEpoch());
    QCOMPARE(seconds.last(), task.end.toSecsSinceEpoch());
    QCOMPARE(seconds.size(), int(task.start.secsTo(task.end)) + 1);

    // The same cut at once: judged by the span it is shortened to, which is
    // downloaded, and the operator is told both.
    const QString refused = refusedAsListed(downloads->finishedWidget(), file);
    QVERIFY(!refused.isEmpty());
    {
        BoxAnswerer again;
        QVERIFY(cutWithTheHandles(start, endX).first.isValid());
        QCOMPARE(again.texts, shortenedTo(task) << refused);
        QVERIFY(downloads->tasks().isEmpty());
    }

    // An hour on, the same cut over what the recorder has recorded since is a
    // span of its own; only a span downloaded whole is refused.
    downloads->hide();
    m_fixture->advance(3600 * 1000);
    searchUpToNow();
    BoxAnswerer answerer;
    QVERIFY(cutWithTheHandles(start, endX).first.isValid());
    if (task.end == cut.second) {
        QCOMPARE(answerer.texts, QStringList{refused});
        QVERIFY(downloads->tasks().isEmpty());
    } else {
        QCOMPARE(downloads->tasks().count(), 1);
        const TaskDownInfo later = downloads->tasks().entries().first().task;
        QVERIFY(later.end > task.end);
        QCOMPARE(answerer.texts, shortenedTo(later));
    }
}

void TestCutIntoDownloads::dayShownWithoutRecordsIsNotCut_data()
{
    QTest::addColumn<bool>("pagedInCutMode");
    QTest::newRow("Cut pressed there") << false;
    QTest::newRow("paged to in cut mode") << true;
}

// The window has records of yesterday and today, up to now; tomorrow, which
// the operator pages to, has none: a download of it would hold nothing its
// name says.
void TestCutIntoDownloads::dayShownWithoutRecordsIsNotCut()
{
    QFETCH(bool, pagedInCutMode);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
    RecordSearchCond cond;
    cond.channels = {{1, 1}};
    cond.beginTime = uint(QDateTime(now.date().addDays(-1), QTime(0, 0)).toSecsSinceEpoch());
    cond.endTime = uint(QDateTime(now.date().addDays(1), QTime(23, 59, 59)).toSecsSinceEpoch());
    cond.fileType = 1;
    cond.searchFlag = 1;
    m_page->onSlotSearchRecord(QVariant::fromValue(cond));
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->wndRecordCount(1) > 0);
    const auto pageTo = [this](const QDate &day) {
        QPushButton *nextDay = m_page->timeLine()->toolBar()->nextDayButton();
        while (m_page->timeLine()->currentDate() < day) {
            const QDate before = m_page->timeLine()->currentDate();
            QTest::mouseClick(nextDay, Qt::LeftButton);
            if (m_page->timeLine()->currentDate() <= before)
                return false;
        }
        return m_page->timeLine()->currentDate() == day;
    };

    PushButton *cut = m_page->deviceSearch()->cutButton();
    BoxAnswerer answerer;
    if (pagedInCutMode) {
        QVERIFY(pageTo(now.date()));
        QTest::mouseClick(cut, Qt::LeftButton);
        QVERIFY(m_page->isCutMode());
        QVERIFY(pageTo(now.date().addDays(1)));
        QVERIFY(m_page->isCutMode());
        // Cut ends cut mode there too; the time line finds no record under the handles.
        PlaybackPage::AttentionReader timeLineSays;
        QTest::mouseClick(cut, Qt::LeftButton);
        QCOMPARE(timeLineSays.texts, QStringList{QStringLiteral("No records here!")});
        QCOMPARE(answerer.texts, QStringList());
    } else {
        QVERIFY(pageTo(now.date().addDays(1)));
        QTest::mouseClick(cut, Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Channel has no records!")});
    }
    QVERIFY(!m_page->isCutMode());
    QVERIFY(m_page->deviceSearch()->downloadWidget()->tasks().isEmpty());
}


// The recorder recorded channel 1 from 90 to 30 minutes before now only. The
// start handle stands in the gap before it, the end handle inside it: the
// download begins where the recording does, is named for that, and the
// operator is told.
void TestCutIntoDownloads::cutStartingBeforeItsRecordingIsTold()
{
    const QString folder = m_fixture->dataFolder() + QStringLiteral("/down");
    QVERIFY(QDir().mkpath(folder));
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), folder);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
    const QDateTime recordedFrom = now.addSecs(-90 * 60);
    QVERIFY(now.addSecs(-3 * 3600).date() == now.date());
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert(QStringLiteral("recording"),
                    recordedDay(now.date(), {}, 1, {{recordedFrom.time(), now.addSecs(-30 * 60).time()}}));
    devices.replace(0, recorder);
    QCOMPARE(VellixSim_configure(BridgeFixture::siteJson(devices).constData()), 0);
    searchUpToNow(60 * 60);

    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime start = now.addSecs(-100 * 60);
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, start));
    BoxAnswerer told;
    // The double click in the gap: the time line says there is nothing to play there.
    PlaybackPage::AttentionReader timeLineSays;
    const QPair<QDateTime, QDateTime> cut = cutWithTheHandles(start, int(bars->xOfTime(now.addSecs(-60 * 60))));
    QVERIFY(cut.first.isValid());
    QVERIFY(cut.first < recordedFrom);
    QCOMPARE(timeLineSays.texts, QStringList{QStringLiteral("No records here!")});
    VideoDownloadWidget *downloads = m_page->deviceSearch()->downloadWidget();
    QCOMPARE(downloads->tasks().count(), 1);
    const TaskDownInfo task = downloads->tasks().entries().first().task;
    QCOMPARE(task.start, recordedFrom);
    QCOMPARE(task.end, cut.second);
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QCOMPARE(told.texts.last(), QStringLiteral("The records found begin at %1: the download keeps %1 - %2.")
                                    .arg(task.start.toString(format), task.end.toString(format)));

    QVERIFY(PlaybackPage::downloadAll(m_page.get(), *m_fixture));
    const QVector<qint64> seconds =
        recordedSecondsOf(folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav"));
    QCOMPARE(seconds.size(), int(task.start.secsTo(task.end)) + 1);
    QCOMPARE(seconds.first(), task.start.toSecsSinceEpoch());
    QCOMPARE(seconds.last(), task.end.toSecsSinceEpoch());
}

QTEST_MAIN(TestCutIntoDownloads)
#include "tst_cut_into_downloads.moc"
