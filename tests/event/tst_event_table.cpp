// The paged event table on an alarm store: the pinned view of marked events,
// a search paging the marked, favourite and other events as one sequence,
// rows stored later kept off the pages, and the favourite star.

#include "event_fixture.h"

#include "db/SqlEventDatabase.h"
#include "event/EventGradeWidget.h"
#include "event/LeftEventListWidget.h"
#include "text_fit_fixture.h"
#include "widgets/EventChangeStore.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/TextContrast.h"
#include "widgets/Theme.h"
#include "widgets/ToggleButton.h"
#include "widgets/WidgetSetup.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Stores n alarms of one device and channel (0-based), one minute apart from the start.
QList<int> storeAlarms(int n, int type, int channel, const QString &start = QStringLiteral("2026-12-14 08:00:00"),
                       int device = 1)
{
    // Sized once before any address is taken, so the pointers collected in batch stay valid. qMax
    // turns a negative n into an empty vector instead of a huge size_t.
    std::vector<EventDBInfo> events(size_t(qMax(n, 0)));
    QList<EventDBInfo *> batch;
    const QDateTime first = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int i = 0; i < n; ++i) {
        EventDBInfo &event = events[size_t(i)];
        event.alarmtype = event.alarmsubtype = type;
        event.alarmlevel = 2;
        event.dev = device;
        event.chan = channel;
        // Times rise with the index: with the default start, i = 2 gives 08:02:00, so the last
        // alarm of a batch is its newest.
        copyFixedText(event.alarmtime, first.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        batch.append(&event);
    }
    QList<int> ids;
    // The store writes each new id back through the pointers, so the ids are read from events
    // afterwards. With n of 0 or a refused batch the list stays empty.
    if (n > 0 && SqlEventDatabase::instance()->batAddAlarmEvent(batch)) {
        for (const EventDBInfo &event : events)
            ids << event.id;
    }
    return ids;
}

void setColumn(const QList<int> &ids, const char *column)
{
    // Sets the flag straight in the database, past the widget, so the tests call it before the
    // table loads its rows. A column name cannot be a bound value in SQL, hence the text
    // substitution; callers pass plain literals.
    QSqlQuery query(EventStoreFixture::database());
    for (int id : ids)
        query.exec(QStringLiteral("update table_alarm set %1=1 where id=%2").arg(QLatin1String(column)).arg(id));
}

QList<int> rowIds(LeftEventListWidget &table)
{
    // A row without an event gives -1 rather than being skipped, so the list is as long as the
    // table and a comparison also shows a hole.
    QList<int> ids;
    for (int row = 0; row < table.table()->rowCount(); ++row)
        ids << (table.rowEvent(row) ? table.rowEvent(row)->id : -1);
    return ids;
}

QList<int> newestFirst(QList<int> ids)
{
    // Sorts by id, which matches newest first only within one storeAlarms batch, where later times
    // get higher ids. Groups from different calls are sorted separately and then joined.
    std::sort(ids.begin(), ids.end(), std::greater<int>());
    return ids;
}

SearchEventInfo dayOfChannel(int device, int channel)
{
    // The channel is 1-based here but 0-based in storeAlarms: dayOfChannel(1, 2) finds what
    // storeAlarms stored with channel 1. A dealresult of -1 sets no filter on the handling result.
    SearchEventInfo condition;
    condition.kind = 0;
    condition.begintime = QStringLiteral("2026-12-14 00:00:00");
    condition.endtime = QStringLiteral("2026-12-14 23:59:59");
    condition.dev = device;
    condition.chan = channel;
    condition.dealresult = -1;
    return condition;
}

} // namespace

// QtTest runs init and cleanup around every test function and every data row, so each starts with
// an empty store and a new table.
class EventTableTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noMarkedEventsShowNoRecords();
    void fiftyOneMarkedGiveTwoPinnedPages();
    void searchPagesTheThreeGroupsAsOne();
    void channelSearchWithDeviceEventsFillsItsPages();
    void rowsStoredAfterASearchStayOff();
    void starWritesTheFavourite();
    void handledRowLeavesOnlyAFilteredSearch_data();
    void handledRowLeavesOnlyAFilteredSearch();
    void selectedNumberReads_data();
    void selectedNumberReads();
    void emptyStarReadsOnTheSelection();

private:
    // Presses the real button rather than calling a paging slot, so the wiring of the buttons is
    // tested too.
    void click(LeftEventListWidget::PageButton button) { m_table->pageButton(button)->click(); }

    // Declared before the table, so that even without cleanup the table is destroyed first.
    std::unique_ptr<EventStoreFixture> m_store;
    std::unique_ptr<LeftEventListWidget> m_table;
};

void EventTableTest::init()
{
    // The store has to exist before the table that reads from it.
    m_store = std::make_unique<EventStoreFixture>();
    m_table = std::make_unique<LeftEventListWidget>();
    m_table->resize(1000, 600);
}

void EventTableTest::cleanup()
{
    // The table goes while its store is still there. Style sheet, skin and failure reporter belong
    // to the whole process and would carry over into the next test; the reporter may also hold a
    // reference to a local of the test that just ended.
    m_table.reset();
    qApp->setStyleSheet(QString());
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    EventChangeStore::setFailureReporter(nullptr);
    m_store.reset();
}

void EventTableTest::noMarkedEventsShowNoRecords()
{
    // The alarms are there but unmarked, so an empty view shows that the pinned view filters them
    // and does not fall back to listing everything.
    storeAlarms(5, 3, 0);
    m_table->TopFixedMarkedAlarm();
    QCOMPARE(m_table->table()->rowCount(), 0);
    QCOMPARE(m_table->pageText(), QStringLiteral("no records"));
}

void EventTableTest::fiftyOneMarkedGiveTwoPinnedPages()
{
    // One more than the 50 rows of a page, to force a second page with a single row. The ten
    // unmarked alarms stored next must not enter the total of 51.
    const QList<int> marked = storeAlarms(51, 3, 0, QStringLiteral("2025-01-01 00:00:00"), 9);
    storeAlarms(10, 3, 1);
    setColumn(marked, "marked");
    m_table->TopFixedMarkedAlarm();
    QCOMPARE(m_table->pages(), 2);
    QCOMPARE(m_table->pageText(), QStringLiteral("page 1 of 2, total 51"));
    QCOMPARE(rowIds(*m_table), newestFirst(marked).mid(0, 50));
    // Stored as channel 0, read back as 1: events in the table count channels from 1.
    QCOMPARE(m_table->rowEvent(0)->chan, 1);
    click(LeftEventListWidget::Next);
    // The oldest marked event has the lowest id, so it is the one pushed to page 2.
    QCOMPARE(rowIds(*m_table), QList<int>{marked.first()});
    // Next on the last page must change nothing.
    click(LeftEventListWidget::Next);
    QCOMPARE(m_table->currentPage(), 2);
    click(LeftEventListWidget::Previous);
    QCOMPARE(m_table->currentPage(), 1);
    QCOMPARE(m_table->table()->rowCount(), 50);
}

void EventTableTest::searchPagesTheThreeGroupsAsOne()
{
    // Marked events outside the condition are listed all the same.
    const QList<int> marked = storeAlarms(30, 3, 0, QStringLiteral("2025-06-01 00:00:00"), 7);
    // With the marked events, 30 + 30 + 100 make 160 rows on four pages. Page 1 holds 30 marked
    // and 20 favourites, page 2 the other 10 favourites and 40 others, page 3 another 50 and page
    // 4 the last 10. Two pages thus cross a group boundary, where a wrong offset would repeat or
    // lose rows.
    const QList<int> favourite = storeAlarms(30, 3, 1);
    const QList<int> other = storeAlarms(100, 3, 1, QStringLiteral("2026-12-14 09:00:00"));
    // Another channel, unmarked and no favourite: these 20 must stay out of the total.
    storeAlarms(20, 3, 2);
    setColumn(marked, "marked");
    setColumn(favourite, "favorate");
    SearchEventInfo condition = dayOfChannel(1, 2);
    m_table->onClickedSearchLog(condition);
    QCOMPARE(m_table->total(), qint64(160));
    QCOMPARE(m_table->pages(), 4);
    const QList<int> sequence = newestFirst(marked) + newestFirst(favourite) + newestFirst(other);
    for (int page = 1; page <= 4; ++page) {
        QCOMPARE(m_table->currentPage(), page);
        QCOMPARE(rowIds(*m_table), sequence.mid((page - 1) * 50, 50));
        // On page 4 this press has no effect, so the way back below starts from page 4 and its
        // first Previous shows page 3.
        click(LeftEventListWidget::Next);
    }
    // Back from the last page, each page read beside the one shown before it.
    for (int page = 3; page >= 1; --page) {
        click(LeftEventListWidget::Previous);
        QCOMPARE(rowIds(*m_table), sequence.mid((page - 1) * 50, 50));
    }
    click(LeftEventListWidget::Last);
    // mid() stops at the end of the list, so this expects the 10 rows from 150 to 159.
    QCOMPARE(rowIds(*m_table), sequence.mid(150, 50));
    click(LeftEventListWidget::First);
    QCOMPARE(rowIds(*m_table), sequence.mid(0, 50));
}

void EventTableTest::channelSearchWithDeviceEventsFillsItsPages()
{
    const QList<int> favourite = storeAlarms(12, 3, 1);
    setColumn(favourite, "favorate");
    storeAlarms(60, 3, 1, QStringLiteral("2026-12-14 10:00:00"));
    // The device's own events (offline) carry no channel and join a channel search.
    const QList<int> offline = storeAlarms(7, 6, 0, QStringLiteral("2026-12-14 12:00:00"));
    // Two of the seven join the favourites, so device events occur in both groups: 14 favourites
    // and 65 others, 79 in all. Page 1 must be filled to 50 and page 2 must hold the remaining 29.
    // If the count and the page query treated device events differently, these numbers would not
    // agree.
    setColumn(offline.mid(0, 2), "favorate");
    SearchEventInfo condition = dayOfChannel(1, 2);
    m_table->onClickedSearchLog(condition);
    QCOMPARE(m_table->total(), qint64(79));
    QCOMPARE(m_table->table()->rowCount(), 50);
    click(LeftEventListWidget::Next);
    QCOMPARE(m_table->table()->rowCount(), 29);
}

void EventTableTest::rowsStoredAfterASearchStayOff()
{
    storeAlarms(10, 3, 1);
    SearchEventInfo condition = dayOfChannel(1, 2);
    m_table->onClickedSearchLog(condition);
    const QList<int> before = rowIds(*m_table);
    // These match the search condition and are newer than every listed row, so a page read without
    // regard to the time of the search would show them at the top.
    const QList<int> later = storeAlarms(5, 3, 1, QStringLiteral("2026-12-14 20:00:00"));
    click(LeftEventListWidget::Last);
    QCOMPARE(rowIds(*m_table), before);
    for (int id : later)
        QVERIFY(!rowIds(*m_table).contains(id));
}

void EventTableTest::starWritesTheFavourite()
{
    const QList<int> marked = storeAlarms(2, 3, 0);
    setColumn(marked, "marked");
    m_table->TopFixedMarkedAlarm();
    // Created after the view is loaded, so only signals caused by the star are counted.
    QSignalSpy updates(m_table.get(), &LeftEventListWidget::signalUpdateEventInfo);
    // Column 7 holds the star. The second row is used, so a handler that simply takes the first
    // row would be noticed.
    auto *star = qobject_cast<ToggleButton *>(m_table->table()->cellWidget(1, 7));
    QVERIFY(star);
    star->click();
    const int id = m_table->rowEvent(1)->id;
    QCOMPARE(EventStoreFixture::column(QStringLiteral("select favorate from table_alarm where id=%1").arg(id)),
             QList<QVariant>{1});
    QCOMPARE(updates.size(), 1);
    QVERIFY(star->isChecked());

    QStringList failures;
    EventChangeStore::setFailureReporter([&](QWidget *, const QString &, const QString &text) { failures << text; });
    // From here every update of the table fails. It must come after the first click, whose write
    // has to succeed.
    EventStoreFixture::refuse("table_alarm", "update");
    star->click();
    QCOMPARE(failures.size(), 1);
    // The click itself has already switched the button off, so the widget must set it back to
    // agree with the stored value, and the event in memory must still be a favourite too.
    QVERIFY(star->isChecked());
    QCOMPARE(m_table->rowEvent(1)->favorate, 1);
}

void EventTableTest::handledRowLeavesOnlyAFilteredSearch_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<int>("statusFilter");
    QTest::addColumn<bool>("removed");
    // The rows hold result 1001, yet a search for 0 lists them, because marked events are shown
    // whatever the condition. For the same reason a change to 1002 does not remove one here.
    QTest::newRow("search on unhandled") << true << 0 << false;
    QTest::newRow("search on all") << true << -1 << false;
    // The one case that removes the row: it matched 1001 when listed and no longer does at 1002.
    QTest::newRow("search on handled") << true << 1001 << true;
    // The handled search runs first and the pinned view replaces it, so the filter of the earlier
    // search must no longer count.
    QTest::newRow("pinned view after a handled search") << false << 1001 << false;
}

void EventTableTest::handledRowLeavesOnlyAFilteredSearch()
{
    QFETCH(bool, search);
    QFETCH(int, statusFilter);
    QFETCH(bool, removed);
    const QList<int> ids = storeAlarms(3, 3, 1);
    setColumn(ids, "marked");
    QSqlQuery(EventStoreFixture::database()).exec(QStringLiteral("update table_alarm set dealresult=1001"));
    SearchEventInfo condition = dayOfChannel(1, 2);
    condition.dealresult = statusFilter;
    m_table->onClickedSearchLog(condition);
    if (!search)
        m_table->TopFixedMarkedAlarm();
    QCOMPARE(m_table->table()->rowCount(), 3);
    // Opens the middle row the way an operator does before handling it; the update below is then
    // expected on this row.
    m_table->onDoubleClickedTableItem(1, 0);
    // A copy, so the table's own event keeps 1001 until updateSelectedItemInfo brings the new
    // result.
    EventDBInfo handled = *m_table->rowEvent(1);
    handled.dealresult = 1002;
    m_table->updateSelectedItemInfo(&handled);
    QCOMPARE(m_table->table()->rowCount(), removed ? 2 : 3);
    QCOMPARE(m_table->total(), qint64(removed ? 2 : 3));
    if (!removed)
        QCOMPARE(m_table->table()->item(1, 5)->text(), QStringLiteral("Ignore"));
}

void EventTableTest::selectedNumberReads_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("word");
    const QList<QPair<int, QString>> levels{{1, "notice"}, {2, "normal"}, {3, "important"}, {4, "alarm"}};
    // Four skins by four levels give 16 data rows, each named after both.
    for (int skin = 1; skin <= 4; ++skin) {
        for (const auto &level : levels)
            QTest::addRow("%s, skin %d", qPrintable(level.second), skin)
                << QStringLiteral(":/skin/skin_%1").arg(skin) << level.first << level.second;
    }
}

// With the client's style sheet, in every skin: the number of the selected
// row ("notice#2") reads on the selection, whatever the level colour of its dot.
void EventTableTest::selectedNumberReads()
{
    QFETCH(QString, skin);
    QFETCH(int, level);
    QFETCH(QString, word);
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << EventStoreFixture::storedEvent(level).id;
    setColumn(ids, "marked");
    qApp->setStyleSheet(loadStyleSheet());
    Theme::instance()->setSkinPath(skin);
    m_table->show();
    // The contrast is measured on drawn pixels, so the window must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    m_table->TopFixedMarkedAlarm();
    QTableWidget *table = m_table->table();
    QCOMPARE(table->rowCount(), 3);
    // The number of a row as the badge centres it, measured on the table as shown.
    const auto selectedNumberContrast = [table](int row) {
        auto *badge = qobject_cast<EventGradeWidget *>(table->cellWidget(row, 0));
        // A missing badge gives 0, which fails the ratio check instead of crashing.
        if (!badge)
            return 0.0;
        const QFontMetrics metrics(badge->font());
        const int width = metrics.horizontalAdvance(badge->badgeText());
        // Repeats the badge's own text placement: a 60 pixel text in a 100 pixel badge starts at
        // 50 - 30 = 20, and its top lies 8 pixels above the middle. If the badge draws its text
        // elsewhere, this rectangle has to follow.
        const QRect text(badge->width() / 2 - width / 2, badge->height() / 2 - 8, width, metrics.height());
        const QImage shown = table->viewport()->grab().toImage();
        // The picture is of the viewport, so the rectangle is moved from badge to viewport
        // coordinates.
        return TextFit::renderedContrast(shown, text.translated(badge->mapTo(table->viewport(), QPoint(0, 0))));
    };
    // The operator picks the middle row by its time, then the first one.
    for (int row : {1, 0}) {
        // Column 1 is clicked through the viewport, beside the badge, so the table itself handles
        // the selection.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 1)).center());
        QTRY_VERIFY(table->selectionModel()->isRowSelected(row, QModelIndex()));
        auto *badge = qobject_cast<EventGradeWidget *>(table->cellWidget(row, 0));
        QVERIFY(badge);
        QCOMPARE(badge->badgeText(), word + QLatin1Char('#') + QString::number(row + 1));
        const double contrast = selectedNumberContrast(row);
        QVERIFY2(contrast >= TextContrast::ReadableRatio,
                 qPrintable(QStringLiteral("row %1: %2:1").arg(row).arg(contrast, 0, 'f', 2)));
    }
}

// An empty star (no favourite) reads on the selected row's green as on the
// others, whether the operator's click or the keyboard moved the selection.
void EventTableTest::emptyStarReadsOnTheSelection()
{
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << EventStoreFixture::storedEvent(1).id;
    setColumn(ids, "marked");
    qApp->setStyleSheet(loadStyleSheet());
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    m_table->TopFixedMarkedAlarm();
    QTableWidget *table = m_table->table();
    QCOMPARE(table->rowCount(), 3);
    const auto starContrast = [table](int row) {
        auto *star = qobject_cast<ToggleButton *>(table->cellWidget(row, 7));
        // A missing or filled star gives 0 and fails the limits below, so only an empty star can
        // pass.
        if (!star || star->isChecked())
            return 0.0;
        const QImage shown = table->viewport()->grab().toImage();
        const QRect icon(QPoint(0, 0), star->iconSize());
        // The icon is centred in the button, then moved to viewport coordinates to fit the
        // picture.
        const QRect at = icon.translated(star->rect().center() - icon.center())
                             .translated(star->mapTo(table->viewport(), QPoint(0, 0)));
        return TextFit::renderedContrast(shown, at);
    };
    // Taken before any click, as the reference for the last check.
    const double unselected = starContrast(1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
    QTRY_VERIFY(table->selectionModel()->isRowSelected(1, QModelIndex()));
    QVERIFY2(starContrast(1) >= 3.0, qPrintable(QStringLiteral("clicked row: %1:1").arg(starContrast(1), 0, 'f', 2)));
    // Moves the selection without a mouse event, as the keyboard would, so a star that is
    // recoloured only on clicks fails here.
    table->selectRow(2);
    QVERIFY2(starContrast(2) >= 3.0, qPrintable(QStringLiteral("row selected next: %1:1").arg(starContrast(2), 0, 'f', 2)));
    // The row left again shows the star as before.
    QCOMPARE(starContrast(1), unselected);
}

QTEST_MAIN(EventTableTest)
#include "tst_event_table.moc"
