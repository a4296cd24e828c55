// The playback page's cut spans as download tasks: the task a cut makes,
// the playback a second cut stops, and a span cut again once downloaded.

#include "core/CCommon.h"
#include "db/ConfigFile.h"
#include "db/PlanViewDatabase.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/RowGeometry.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadTaskList.h"
#include "widgets/GroupPosTree.h"
#include "playback/LocalFilesModel.h"
#include "playback/LocalInfoWidget.h"
#include "playback/LocalTableWidget.h"
#include "playback/PlaybackSearchRules.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "playback_page_fixture.h"
#include "players_fixture.h"
#include "shell/BottomWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/ViewWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"
#include "widgets/TextContrast.h"
#include "text_fit_fixture.h"

#include "VellixSim.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace PlaybackPage;

// Cuts spans out of the playback page's time line against a simulated recorder and checks what
// becomes of them: a task waiting in the download list, a refusal in words, or a finished file.
// Each test searches first, since a cut where no records were found makes no task. The cut is then
// made with the panel's button and the bars, or by calling the page's slot with exact times. The
// outcome is read from the task list, the simulator's request log and the collected box texts. The
// last test goes on to the pixels of the selected row.
class TestPlaybackPageDownloads : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each data row, not just around each function, so
    // each row starts from initPage().
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void secondCutStopsThePlaybackAndLeavesTheTaskWaiting_data();
    void secondCutStopsThePlaybackAndLeavesTheTaskWaiting();
    void cutSpanBecomesATaskOnTheShownDate_data();
    void cutSpanBecomesATaskOnTheShownDate();
    void cuttingADownloadedSpanAgainKeepsItsFile();
    void selectedRowIconsRead_data();
    void selectedRowIconsRead();
};

void TestPlaybackPageDownloads::secondCutStopsThePlaybackAndLeavesTheTaskWaiting_data()
{
    QTest::addColumn<int>("minutesBeforeNow");
    QTest::addColumn<bool>("recorded");
    // The search finds only the third hour before now: the handles (25 px, about
    // an hour at this width) stand on it from 150 minutes before now, beside it from 60.
    QTest::newRow("span over a recording") << 150 << true;
    // The hour found runs from 180 to 120 minutes ago: 150 is its middle, 60 lies a full hour past
    // its end.
    QTest::newRow("span without a recording") << 60 << false;
}

void TestPlaybackPageDownloads::secondCutStopsThePlaybackAndLeavesTheTaskWaiting()
{
    QFETCH(int, minutesBeforeNow);
    QFETCH(bool, recorded);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now.addSecs(-2 * 3600)));
    const QDateTime start = now.addSecs(-minutesBeforeNow * 60);
    QCOMPARE(m_page->timeLine()->hasRecordAt(1, start), recorded);
    // The conversion to int drops the fraction, so one pixel is added to stay at or after the
    // start time; half a row pitch below the top of row 0 is the middle of the first window's row.
    const QPoint at(int(bars->xOfTime(start)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
    AttentionReader reader;
    operatorDoubleClick(bars, at);
    // The cut button is a toggle: this click enters cut mode, the second one leaves it and takes
    // the span between the handles.
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    // Anything said while the playback started or cut mode began is dropped, so the texts compared
    // below come from the second click.
    reader.texts.clear();
    reader.titles.clear();

    BridgeFixture::clearLog();
    BoxAnswerer told;
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(!m_page->isCutMode());
    // The selected window's playback is closed, with a task or without.
    const QList<QJsonObject> closes = BridgeFixture::requests(505);
    QCOMPARE(closes.size(), 1);
    QCOMPARE(closes.first().value("p3").toInt(), 0);
    const DownloadTaskList &tasks = panel->downloadWidget()->tasks();
    if (!recorded) {
        QCOMPARE(reader.texts, QStringList{QStringLiteral("No records here!")});
        QCOMPARE(reader.titles, QStringList{QStringLiteral("Playback")});
        QCOMPARE(tasks.count(), 0);
        return;
    }
    QCOMPARE(reader.texts, QStringList());
    QCOMPARE(tasks.count(), 1);
    // The span runs past the hour found: the operator is told what it keeps.
    QCOMPARE(told.texts.size(), 1);
    // Only the beginning is compared, up to the end of the records, which is known exactly: two
    // hours before now.
    QVERIFY2(told.texts.first().startsWith(QStringLiteral("The records found end at %1: the download keeps ")
                                               .arg(now.addSecs(-2 * 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))),
             qPrintable(told.texts.first()));
    // The task waits for the operator's start.
    QCOMPARE(BridgeFixture::requests(510).size(), 0);
    QAbstractItemModel *rows = panel->downloadWidget()->detailWidget()->table()->model();
    QCOMPARE(rows->index(0, 2).data(DownloadTaskModel::StateTextRole).toString(),
             QStringLiteral("Waiting: press start"));
}

void TestPlaybackPageDownloads::cutSpanBecomesATaskOnTheShownDate_data()
{
    // The handles' times as minutes before now (-1: no time); the date they
    // carry does not count, the time line's does. The time line shows the day
    // searched, or a day without records.
    QTest::addColumn<int>("fromMinutes");
    QTest::addColumn<int>("toMinutes");
    QTest::addColumn<bool>("dayWithoutRecords");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("fifty to forty-five minutes ago") << 50 << 45 << false << QString();
    QTest::newRow("reversed") << 45 << 50 << false << "The cut span is not valid!";
    QTest::newRow("empty") << 50 << 50 << false << "The cut span is not valid!";
    // handle() turns -1 into a null QDateTime, so only the start is invalid here and the end is a
    // real time.
    QTest::newRow("invalid") << -1 << 45 << false << "The cut span is not valid!";
    // Same minutes as the first row, so the day shown is the only difference and the only reason
    // for the refusal.
    QTest::newRow("on a day without records") << 50 << 45 << true << "No records here!";
}

void TestPlaybackPageDownloads::cutSpanBecomesATaskOnTheShownDate()
{
    QFETCH(int, fromMinutes);
    QFETCH(int, toMinutes);
    QFETCH(bool, dayWithoutRecords);
    QFETCH(QString, refusal);
    const QDateTime now = simulatedNow();
    // Channel 2 goes into window 1, so a task that took the window's number for the channel would
    // fail below.
    search(channelSearch({{1, 2}}, now.addSecs(-3600), now));
    if (dayWithoutRecords)
        m_page->timeLine()->setDateText(QStringLiteral("2024-05-03"));
    const QDate shown = m_page->timeLine()->currentDate();
    // A date far from the one shown: if the slot kept the handles' own date, the task would start
    // in 2020 and the comparison would fail.
    const QDate other(2020, 1, 1);
    const auto handle = [&](int minutes) {
        return minutes < 0 ? QDateTime() : QDateTime(other, now.addSecs(-minutes * 60).time());
    };
    // The shown date and the handle's time belong together only if no midnight lies between: with
    // now at 00:30, fifty minutes ago is 23:40 of the day before.
    QVERIFY(now.addSecs(-fromMinutes * 60).date() == shown || dayWithoutRecords);
    BoxAnswerer answerer;
    m_page->onSlotCutTimeLine(handle(fromMinutes), handle(toMinutes));
    const DownloadTaskList &tasks = m_page->deviceSearch()->downloadWidget()->tasks();
    QCOMPARE(tasks.count(), refusal.isEmpty() ? 1 : 0);
    if (!refusal.isEmpty()) {
        QCOMPARE(answerer.texts, QStringList{refusal});
        return;
    }
    QCOMPARE(answerer.texts, QStringList());
    const TaskDownInfo &made = tasks.entries().first().task;
    QCOMPARE(made.deviceId, QStringLiteral("1"));
    QCOMPARE(made.channel, 2);
    QCOMPARE(made.start, QDateTime(shown, handle(fromMinutes).time()));
    QCOMPARE(made.end, QDateTime(shown, handle(toMinutes).time()));
}

void TestPlaybackPageDownloads::cuttingADownloadedSpanAgainKeepsItsFile()
{
    const QString folder = m_fixture->dataFolder() + QStringLiteral("/down");
    QVERIFY(QDir().mkpath(folder));
    // Set before the first cut, so the file lands in the fixture's data folder and its path can be
    // built below.
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), folder);
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now));
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime aimed = now.addSecs(-2 * 3600);
    // A cut on a bare stretch makes no task, so the bar has to be there before the cut.
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, aimed));
    const QPoint onBar(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
    VideoDownloadWidget *downloads = m_page->deviceSearch()->downloadWidget();

    cutAt(onBar);
    QCOMPARE(downloads->tasks().count(), 1);
    // A copy, because the list is empty once the download is done and the file name is still to be
    // built from the task.
    const TaskDownInfo task = downloads->tasks().entries().first().task;
    QVERIFY(downloadAll());
    const QString file = folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    QVERIFY(downloads->finishedWidget()->listsFile(file));
    // The lambda closes the file before the second cut; a file that cannot be read gives an empty
    // array, which the size check stops.
    const QByteArray downloaded = [&file] {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }();
    QVERIFY(downloaded.size() > 256);

    // The same span cut again is refused with a word, and the finished file,
    // still offered on the downloaded page, keeps what it holds.
    {
        BoxAnswerer answerer;
        cutAt(onBar);
        QCOMPARE(answerer.texts, QStringList{refusedAsListed(downloads->finishedWidget(), file)});
    }
    QVERIFY(downloads->tasks().isEmpty());
    // With nothing listed, start all must begin nothing; the 20 steps of 500 give a download begun
    // by mistake time to overwrite the file.
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    for (int step = 0; step < 20; ++step)
        m_fixture->advance(500);
    QFile read(file);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), downloaded);
    QCOMPARE(downloads->finishedWidget()->rowCount(), 1);
}

void TestPlaybackPageDownloads::selectedRowIconsRead_data()
{
    QTest::addColumn<QString>("row");
    QTest::newRow("waiting") << "waiting";
    QTest::newRow("running") << "running";
    QTest::newRow("paused") << "paused";
    QTest::newRow("downloaded") << "downloaded";
}

// A cut's task in the page's own download window, under the client's style
// sheet, as the operator selects its row: the row's mark and buttons stand on
// the selection green in their light form, each in its own shape (not a plain
// light square), and read on it as the row's white text does.
void TestPlaybackPageDownloads::selectedRowIconsRead()
{
    QFETCH(QString, row);
    qApp->setStyleSheet(loadStyleSheet());
    // QVERIFY and QCOMPARE leave by return, so the guard also restores the plain look after a
    // failed check, for the tests that share this application.
    const auto restore = qScopeGuard([this] {
        // Gone first, as cleanup() would take it: its widgets are not polished
        // once more for the plain look.
        m_page.reset();
        qApp->setStyleSheet(QString());
    });
    const QString folder = m_fixture->dataFolder() + QStringLiteral("/down");
    QVERIFY(QDir().mkpath(folder));
    ConfigFile(m_fixture->dataFolder()).write(QStringLiteral("FilePath/downfile"), folder);
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now));
    const QDateTime aimed = now.addSecs(-2 * 3600);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, aimed));
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    cutAt(QPoint(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2));
    VideoDownloadWidget *downloads = m_page->deviceSearch()->downloadWidget();
    QCOMPARE(downloads->tasks().count(), 1);
    DownloadDetailWidget *rows = downloads->detailWidget();
    QTableView *table = rows->table();
    // A finished download is listed on the second tab, the other three states on the first, so
    // table is pointed at the one to photograph.
    if (row == QLatin1String("downloaded")) {
        QVERIFY(downloadAll());
        QTabBar *tabs = downloads->tabWidget()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTRY_COMPARE(downloads->tabWidget()->currentIndex(), 1);
        table = downloads->finishedWidget()->table();
    } else {
        QTest::mouseClick(m_page->deviceSearch()->downButton(), Qt::LeftButton);
        QTRY_VERIFY(downloads->isVisible());
        if (row != QLatin1String("waiting")) {
            QTest::mouseClick(rows->startAllButton(), Qt::LeftButton);
            // Progress above zero shows that data is coming, so the row is running, or is about to
            // be paused in the middle of a download.
            QVERIFY(runUntil([downloads] { return downloads->tasks().at(0).progress > 0; }, 10000));
        }
        if (row == QLatin1String("paused")) {
            rows->makeVisibleRowControls();
            QTest::mouseClick(rows->operatorOf(0)->pauseButton(), Qt::LeftButton);
            QTRY_COMPARE(downloads->tasks().at(0).state, DownloadTaskList::State::Paused);
        }
    }
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(0, 1)).center());
    QTRY_VERIFY(table->selectionModel()->isRowSelected(0, QModelIndex()));
    if (row != QLatin1String("downloaded"))
        rows->makeVisibleRowControls();
    QCoreApplication::processEvents();
    // One picture serves all the measurements; viewport coordinates are used as its pixel
    // positions, which needs a device pixel ratio of 1.
    const QImage shot = table->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList unread;
    // qGray weighs red, green and blue 11:16:5, so white gives 255 and the mark's dark form,
    // 0x34506e, gives 75.
    const auto light = [](QRgb pixel) { return qGray(pixel) > 200; };
    // A button is exactly as large as its picture: where the light form has
    // ink, the row shows light; where it has none, the green shows through.
    const auto measureButton = [&](PushButton *button) {
        const QString what = button->toolTip();
        // A picture that is not there loads as a null image of size 0 by 0, so it fails the size
        // check below like one of another size.
        const QImage form = QPixmap(button->imageName() + QLatin1String("_selected")).toImage();
        if (!button->isVisible() || form.size() != button->size()) {
            unread << QStringLiteral("%1: no light form of its size shown").arg(what);
            return;
        }
        const QPoint at = button->mapTo(table->viewport(), QPoint(0, 0));
        int strayLight = 0;
        int missingInk = 0;
        for (int y = 0; y < form.height(); ++y) {
            for (int x = 0; x < form.width(); ++x) {
                // Alpha from 1 to 200 is counted neither way: at such soft edges the light ink
                // mixes with the green behind it.
                const int alpha = qAlpha(form.pixel(x, y));
                const bool shownLight = light(shot.pixel(at + QPoint(x, y)));
                strayLight += alpha == 0 && shownLight;
                missingInk += alpha > 200 && !shownLight;
            }
        }
        // Two pixels of each kind are let through; a third fails the button.
        if (strayLight > 2 || missingInk > 2)
            unread << QStringLiteral("%1: %2 light pixels off its shape, %3 of its ink not light")
                          .arg(what)
                          .arg(strayLight)
                          .arg(missingInk);
        // Four pixels are added on each side, so a 20 by 20 button is measured in a 28 by 28 area
        // with the green around it.
        const double contrast = TextFit::renderedContrast(shot, QRect(at, button->size()).adjusted(-4, -4, 4, 4));
        if (contrast < TextContrast::ReadableRatio)
            unread << QStringLiteral("%1: %2:1").arg(what).arg(contrast, 0, 'f', 2);
    };
    // The camera mark: drawn light, with nothing of its dark form.
    const QRect mark = table->visualRect(table->model()->index(0, 0));
    int lightInk = 0;
    int darkForm = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y) {
        for (int x = mark.left(); x <= mark.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            lightInk += light(pixel);
            // The three channel differences from 0x34506e are summed: (62, 90, 120) is off by 30
            // and counts as dark form, (72, 100, 110) is off by 40 and does not.
            darkForm += qAbs(qRed(pixel) - 0x34) + qAbs(qGreen(pixel) - 0x50) + qAbs(qBlue(pixel) - 0x6e) < 40;
        }
    }
    if (lightInk < 20 || darkForm > 0)
        unread << QStringLiteral("mark: %1 light pixels, %2 of the dark form").arg(lightInk).arg(darkForm);
    if (row == QLatin1String("downloaded")) {
        FinishedOperatorWidget *buttons = downloads->finishedWidget()->operatorOf(0);
        QVERIFY(buttons);
        // The trash deletes the file.
        QCOMPARE(buttons->clearButton()->toolTip(), QStringLiteral("Delete"));
        for (PushButton *button : {buttons->playButton(), buttons->openDirButton(), buttons->clearButton()})
            measureButton(button);
    } else {
        DownOperatorWidget *buttons = rows->operatorOf(0);
        QVERIFY(buttons);
        // A running row offers pause, a waiting or paused one start; measureButton() reports a
        // hidden button as a failure, so the right one must be picked.
        PushButton *startOrPause = row == QLatin1String("running") ? buttons->pauseButton() : buttons->startButton();
        for (PushButton *button : {startOrPause, buttons->cancelButton(), buttons->openDirButton()})
            measureButton(button);
    }
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
}

// The class with Q_OBJECT is in this source file, so its moc output has to be included here, after
// the declaration.
QTEST_MAIN(TestPlaybackPageDownloads)
#include "tst_playback_page_downloads.moc"
