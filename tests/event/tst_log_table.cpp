// The operation log table over a logs store: pages of 50 read from the store,
// page turns and jumps, type words, the type and time filter, and both exports
// read back from the workbook.

#include "save_dialog_fixture.h"
#include "workbook_fixture.h"
#include "TestDataFolder.h"

#include "db/SqlNlogDatabase.h"
#include "event/EventMessages.h"
#include "event/LeftLogListWidget.h"
#include "event/LogItemLabel.h"
#include "widgets/LayoutPushButton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

#include <array>
#include <memory>

namespace {

// Entry times are whole seconds counted from this point. The tests reach from entry -5, at
// 07:59:55, to entry 259, at 08:04:19, so they all fall on one day.
const QDateTime kBase(QDate(2026, 12, 1), QTime(8, 0, 0));

// The text has the same form as the bounds in wholeDay(), with fixed-width fields running from
// year to second, so comparing it as text gives the order in time. A negative k gives a time
// before the base.
QString entryTime(int k)
{
    return kBase.addSecs(k).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Entries k = first..first+count-1, one second apart from 08:00:00 on; entry k
// is "entry k" of `type(k)`.
void storeEntries(int count, const std::function<int(int)> &type = [](int) { return 1001; }, int first = 0)
{
    // The rows go straight into the table with SQL, so the tests choose type and time themselves.
    // A failed QVERIFY leaves just this helper; the calling test goes on with whatever was stored.
    QSqlDatabase db = SqlNlogDatabase::instance()->database();
    // One transaction spans the inserts, so SQLite commits once instead of once per row.
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into table_log (devid, chanid, type, alarmtime, user, log, favorite)"
                                  " values (0, 0, ?, ?, ?, ?, 0)"));
    for (int k = first; k < first + count; ++k) {
        // The values bind by position, so their order has to match the question marks: type,
        // alarmtime, user, log. After exec() the binding starts again at the first mark.
        insert.addBindValue(type(k));
        insert.addBindValue(entryTime(k));
        insert.addBindValue(QStringLiteral("admin"));
        insert.addBindValue(QStringLiteral("entry %1").arg(k));
        QVERIFY(insert.exec());
    }
    QVERIFY(db.commit());
}

// A logType of 0 leaves the type out of the filter: typeWordsAndFilter() finds all six of its
// entries with it.
SearchEventInfo wholeDay(int logType = 0)
{
    SearchEventInfo condition;
    condition.kind = 1;
    condition.begintime = QStringLiteral("2026-12-01 00:00:00");
    condition.endtime = QStringLiteral("2026-12-01 23:59:59");
    condition.logtype = logType;
    return condition;
}

// Builds the text expected from the widget's own pageText(): pageText(3, 6, 260) gives "page 3 of
// 6, total 260". An empty list shows other words, so callers handle that case themselves.
QString pageText(int page, int pages, qint64 total)
{
    return QStringLiteral("page %1 of %2, total %3").arg(page).arg(pages).arg(total);
}

} // namespace

class TestLogTable : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new folder and a newly created table, so totals count just the entries that
    // test stored. The folder comes first because the store is made after it.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        QVERIFY(SqlNlogDatabase::instance()->createTable());
        m_messages.clear();
        // Messages are collected instead of shown, so no box waits for an answer. Only the text is
        // kept, and its count and wording can be compared later.
        EventMessages::setShower([this](QWidget *, const QString &, const QString &text) { m_messages << text; });
    }
    // Both hooks are global to their classes and hold lambdas that refer to this object or to
    // locals of the finished test, so they are emptied before those go away. The database is
    // released before its folder is removed.
    void cleanup()
    {
        LeftLogListWidget::setFileChooser({});
        EventMessages::setShower({});
        SqlNlogDatabase::release();
        m_folder.reset();
    }

    // The counts sit around the page size of 50: 50 entries still make one page, 51 make a second
    // with one row, and 210 make four full pages and a fifth with 10 rows. No entries means 0
    // pages.
    void searchPages_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("firstPageRows");
        QTest::addColumn<int>("lastPageRows");
        QTest::newRow("none") << 0 << 0 << 0 << 0;
        QTest::newRow("one") << 1 << 1 << 1 << 1;
        QTest::newRow("fifty") << 50 << 1 << 50 << 50;
        QTest::newRow("fifty-one") << 51 << 2 << 50 << 1;
        QTest::newRow("two hundred and ten") << 210 << 5 << 50 << 10;
    }
    void searchPages()
    {
        QFETCH(int, entries);
        QFETCH(int, pages);
        QFETCH(int, firstPageRows);
        QFETCH(int, lastPageRows);
        storeEntries(entries);
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        QCOMPARE(table.total(), qint64(entries));
        QCOMPARE(table.pages(), pages);
        // The page box reads 1 even when the search found nothing and pages() is 0; the qMax
        // further down expects the same after the jump to the last page.
        QCOMPARE(table.pageBoxText(), QStringLiteral("1"));
        QCOMPARE(table.pageText(), entries ? pageText(1, pages, entries) : QStringLiteral("no records"));
        QCOMPARE(table.table()->rowCount(), firstPageRows);
        if (entries)  // newest first
            QCOMPARE(table.table()->item(0, 1)->text(), entryTime(entries - 1));

        table.pageButton(LeftLogListWidget::Last)->click();
        QCOMPARE(table.table()->rowCount(), lastPageRows);
        QCOMPARE(table.pageBoxText(), QString::number(qMax(1, pages)));
        if (entries) {
            QCOMPARE(table.pageText(), pageText(pages, pages, entries));
            // The row number is a label set as cell widget, not a table item, so item(0, 0) would
            // not give it. It restarts at 1 on each page: the top row of page 5 of 210 entries
            // shows 1, not 201.
            auto *label = qobject_cast<LogItemLabel *>(table.table()->cellWidget(0, 0));
            QVERIFY(label);
            QCOMPARE(label->text(), QStringLiteral("1"));
            // The bottom row of the last page is the oldest entry. With 210 entries that is row 9
            // of page 5, holding entry 0.
            QCOMPARE(table.table()->item(lastPageRows - 1, 1)->text(), entryTime(0));
        }
        // Past either end nothing moves.
        table.pageButton(LeftLogListWidget::Next)->click();
        QCOMPARE(table.table()->rowCount(), lastPageRows);
        table.pageButton(LeftLogListWidget::First)->click();
        QCOMPARE(table.table()->rowCount(), firstPageRows);
        QCOMPARE(table.pageBoxText(), QStringLiteral("1"));
        table.pageButton(LeftLogListWidget::Previous)->click();
        QCOMPARE(table.table()->rowCount(), firstPageRows);
    }

    void pageTurns()
    {
        storeEntries(260);  // 6 pages, entry k is at list index 259 - k
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        // Column 3 holds the log text; mid(6) cuts off "entry " and leaves k. On page 2 the top
        // row reads "entry 209", which gives 259 - 209 = 50. It needs at least one row in the
        // table.
        const auto firstIndexShown = [&] { return 259 - table.table()->item(0, 3)->text().mid(6).toInt(); };
        table.pageButton(LeftLogListWidget::Next)->click();
        QCOMPARE(firstIndexShown(), 50);
        table.pageButton(LeftLogListWidget::Next)->click();
        QCOMPARE(firstIndexShown(), 100);
        QCOMPARE(table.pageText(), pageText(3, 6, 260));
        QCOMPARE(table.pageBoxText(), QStringLiteral("3"));
        table.pageButton(LeftLogListWidget::Previous)->click();
        QCOMPARE(firstIndexShown(), 50);
        QCOMPARE(table.table()->rowCount(), 50);
        table.pageButton(LeftLogListWidget::Previous)->click();
        QCOMPARE(firstIndexShown(), 0);
        QCOMPARE(table.currentPage(), 1);
    }

    void typeWordsAndFilter_data()
    {
        QTest::addColumn<int>("logType");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("word");
        QTest::newRow("login") << 1001 << 3 << "User Login";
        QTest::newRow("download") << 1004 << 1 << "Video Download";
        QTest::newRow("plan") << 1006 << 1 << "Plan Config";
        // Type 1007 has no word of its own and is shown as "Unknown", yet the filter still finds
        // it by number.
        QTest::newRow("unlisted type") << 1007 << 1 << "Unknown";
        QTest::newRow("none of that type") << 1003 << 0 << "";
    }
    void typeWordsAndFilter()
    {
        QFETCH(int, logType);
        QFETCH(int, rows);
        QFETCH(QString, word);
        // Entries 0, 1 and 5 are of type 1001, which makes the three rows expected for "login";
        // 1003 does not occur.
        const int types[6] = {1001, 1001, 1004, 1006, 1007, 1001};
        storeEntries(6, [&](int k) { return types[k]; });
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay(logType);
        table.onClickedSearchLog(condition);
        QCOMPARE(table.total(), qint64(rows));
        // When no row matches, this loop does not run, so the empty word in the last data row is
        // not compared with anything.
        for (int row = 0; row < table.table()->rowCount(); ++row)
            QCOMPARE(table.table()->item(row, 2)->text(), word);

        // Searching again on the same table has to replace the earlier result and its type filter:
        // the total becomes 6, not the earlier count plus 6.
        condition = wholeDay();
        table.onClickedSearchLog(condition);
        QCOMPARE(table.total(), qint64(6));
    }

    void timeRange_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("rows");
        // Entries 2, 3 and 4 match, since an entry exactly on either bound counts. With equal
        // bounds that still leaves one entry.
        QTest::newRow("both ends inclusive") << entryTime(2) << entryTime(4) << 3;
        QTest::newRow("equal ends") << entryTime(3) << entryTime(3) << 1;
        QTest::newRow("before all") << "2026-11-30 00:00:00" << "2026-11-30 23:59:59" << 0;
        // The quote has to stay part of the value. Compared as text, this begin sorts after the
        // stored times, because its eleventh character is a quote where they have a space, so
        // nothing matches. Joined into the statement it would change the condition instead.
        QTest::newRow("quote in the text") << "2026-12-01' or '1'='1" << entryTime(9) << 0;
    }
    void timeRange()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(int, rows);
        storeEntries(10);
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        condition.begintime = begin;
        condition.endtime = end;
        table.onClickedSearchLog(condition);
        QCOMPARE(table.total(), qint64(rows));
        QCOMPARE(table.table()->rowCount(), rows);
    }

    // Sixty entries make two pages, so Next and Last would have somewhere to go if clearing left
    // the old result behind. Exporting an empty list returns false and creates no file.
    void clearing()
    {
        storeEntries(60);
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        table.clearLogList();
        QCOMPARE(table.table()->rowCount(), 0);
        QCOMPARE(table.total(), qint64(0));
        QCOMPARE(table.pageText(), QStringLiteral("no records"));
        table.pageButton(LeftLogListWidget::Next)->click();
        table.pageButton(LeftLogListWidget::Last)->click();
        QCOMPARE(table.table()->rowCount(), 0);
        QVERIFY(!table.exportAll(m_folder->filePath("none.xlsx")));
        QVERIFY(!QFile::exists(m_folder->filePath("none.xlsx")));
    }

    void pressedRowNumberTurnsWhite()
    {
        storeEntries(3);
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        // The slot is called directly with a model index in column 1, so the label in column 0 has
        // to be found from the row alone. The loop also checks that the other rows are not white.
        table.onSlotCurrentChanged(table.table()->model()->index(1, 1));
        for (int row = 0; row < 3; ++row) {
            auto *label = qobject_cast<LogItemLabel *>(table.table()->cellWidget(row, 0));
            QCOMPARE(label->styleSheet().contains("#ffffff"), row == 1);
        }
    }

    // The suffix is added only when the chosen name lacks it, and the check ignores case: "page"
    // becomes "page.xlsx", while "ALL.XLSX" stays as typed.
    void exports_data()
    {
        QTest::addColumn<bool>("wholeSearch");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("page, no suffix") << false << "page" << "page.xlsx";
        QTest::newRow("page, suffix kept once") << false << "page.xlsx" << "page.xlsx";
        QTest::newRow("all, upper-case suffix") << true << "ALL.XLSX" << "ALL.XLSX";
    }
    void exports()
    {
        QFETCH(bool, wholeSearch);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // Entry 79 is the odd one on purpose. Its list index is 129 - 79 = 50, the top row of page
        // 2, so it lands in workbook row 2 of the page export and row 52 of the full one.
        storeEntries(130, [](int k) { return k == 79 ? 1007 : 1002; });
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        // Leaving page 1 separates the two exports: the page export has to follow the page shown,
        // while the full export has to start at index 0 all the same.
        table.pageButton(LeftLogListWidget::Next)->click();  // list indexes 50..99
        const QString path = m_folder->filePath(chosen);
        LeftLogListWidget::setFileChooser([&](QWidget *, const QString &) { return path; });
        (wholeSearch ? table.exportAllButton() : table.exportPageButton())->click();

        QCOMPARE(m_messages, QStringList{"Succeed to export!"});
        // Catches a suffix added twice, such as "page.xlsx.xlsx".
        QVERIFY(!QFile::exists(m_folder->filePath(written) + ".xlsx"));
        const WorkbookCells cells = WorkbookCells::read(m_folder->filePath(written));
        QVERIFY(cells.isValid());
        QCOMPARE(cells.text(1, 1), QStringLiteral("Order"));
        QCOMPARE(cells.text(1, 5), QStringLiteral("User"));
        // The stored width carries the writer's padding of 0.7109375.
        QCOMPARE(cells.columnWidth(2), 20.7109375);
        QCOMPARE(cells.columnWidth(4), 50.7109375);
        QCOMPARE(cells.columnWidth(5), 20.7109375);
        QCOMPARE(cells.columnWidth(3), 0.0);
        const int lines = wholeSearch ? 130 : 50;
        const int firstIndex = wholeSearch ? 0 : 50;
        // Row 1 holds the headings, so 50 entries end in row 51 and 130 in row 131.
        QCOMPARE(cells.lastRow(), lines + 1);
        for (int n = 0; n < lines; ++n) {
            // Turns the workbook line back into its entry, newest first. The page export runs from
            // k = 79 at n = 0 to k = 30 at n = 49; the full one from 129 to 0. The order number in
            // column 1 starts at 1 in both.
            const int k = 129 - (firstIndex + n);
            QCOMPARE(cells.value(n + 2, 1).toDouble(), double(n + 1));
            QCOMPARE(cells.text(n + 2, 2), entryTime(k));
            QCOMPARE(cells.text(n + 2, 3), k == 79 ? QStringLiteral("Unknown") : QStringLiteral("User Logout"));
            QCOMPARE(cells.text(n + 2, 4), QStringLiteral("entry %1").arg(k));
            QCOMPARE(cells.text(n + 2, 5), QStringLiteral("admin"));
        }
    }

    void entriesLoggedAfterASearchStayOff()
    {
        storeEntries(60);
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        // Logged after the search: some newer, some older than every entry found.
        const auto oneType = [](int) { return 1001; };
        // Entries 60 to 69 are newer than those found and -5 to -1 older. If a page turn picked
        // them up, the newer ones would push each page down by ten rows and the total would no
        // longer be 60.
        storeEntries(10, oneType, 60);
        storeEntries(5, oneType, -5);

        // Checks row count, top and bottom entry and the page text together. The text is held to 2
        // pages and 60 entries, the state at the time of the search.
        const auto shows = [&table](int rows, int top, int bottom) {
            return table.table()->rowCount() == rows && table.table()->item(0, 1)->text() == entryTime(top)
                   && table.table()->item(rows - 1, 1)->text() == entryTime(bottom)
                   && table.pageText() == pageText(table.currentPage(), 2, 60);
        };
        // Each step gives rows, top entry and bottom entry. Page 1 holds entries 59 to 10 and page
        // 2 entries 9 to 0; both are reached more than once and by different buttons.
        const std::pair<LeftLogListWidget::PageButton, std::array<int, 3>> steps[] = {
            {LeftLogListWidget::First, {50, 59, 10}},   {LeftLogListWidget::Next, {10, 9, 0}},
            {LeftLogListWidget::Previous, {50, 59, 10}}, {LeftLogListWidget::Last, {10, 9, 0}},
            {LeftLogListWidget::First, {50, 59, 10}}};
        for (const auto &step : steps) {
            table.pageButton(step.first)->click();
            QVERIFY2(shows(step.second[0], step.second[1], step.second[2]),
                     qPrintable(QStringLiteral("page %1").arg(table.currentPage())));
        }

        const QString path = m_folder->filePath("all.xlsx");
        LeftLogListWidget::setFileChooser([&](QWidget *, const QString &) { return path; });
        table.exportAllButton()->click();
        QCOMPARE(m_messages, QStringList{"Succeed to export!"});
        const WorkbookCells cells = WorkbookCells::read(path);
        // The full export keeps to the searched entries as well: 60 lines under the heading, from
        // entry 59 in row 2 to entry 0 in row 61.
        QCOMPARE(cells.lastRow(), 60 + 1);
        QCOMPARE(cells.text(2, 2), entryTime(59));
        QCOMPARE(cells.text(61, 2), entryTime(0));

        // A new search takes them in.
        table.onClickedSearchLog(condition);
        // 60 + 10 + 5 entries now lie in the range, and the newest is entry 69.
        QCOMPARE(table.total(), qint64(75));
        QCOMPARE(table.table()->item(0, 1)->text(), entryTime(69));
    }

    // The list has entries, so the failure comes from the path, whose folder does not exist. Each
    // failed export gives one message, and the first names the file.
    void failedExportLeavesNoFile()
    {
        storeEntries(5);
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        const QString path = m_folder->filePath("missing/folder/log.xlsx");
        QVERIFY(!table.exportPage(path));
        QVERIFY(!table.exportAll(path));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(m_messages.first().contains("log.xlsx"));
    }

    // The refusal goes by the name typed, so it also has to hold for a file of the client that
    // does not exist yet, as the third row is labelled.
    void exportOntoOwnFileIsRefused_data()
    {
        QTest::addColumn<bool>("wholeSearch");
        QTest::addColumn<QString>("typed");
        QTest::newRow("the logs store, page") << false << "qellogs.db";
        QTest::newRow("the logs store, all") << true << "qellogs.db";
        QTest::newRow("login settings not made yet") << false << "loginconfig.txt";
    }
    void exportOntoOwnFileIsRefused()
    {
        QFETCH(bool, wholeSearch);
        QFETCH(QString, typed);
        storeEntries(5);
        LeftLogListWidget table;
        SearchEventInfo condition = wholeDay();
        table.onClickedSearchLog(condition);
        // Names and contents are taken before the attempt and compared after it, which shows a
        // changed store as well as a newly made file. The check for the store keeps that
        // comparison from passing on a folder without it.
        const QMap<QString, QByteArray> before = currentFolderFiles();
        QVERIFY(before.contains(QStringLiteral("qellogs.db")));

        // No chooser is set in this test, so the click opens a save dialog. The hand has to exist
        // before the click in order to work that dialog.
        SaveDialogHand hand(typed, QStringLiteral("No"));
        QTest::mouseClick(wholeSearch ? table.exportAllButton() : table.exportPageButton(), Qt::LeftButton);
        QVERIFY(hand.dialogSeen);
        QCOMPARE(hand.boxTexts,
                 QStringList{typed + QStringLiteral(" is one of the client's own files; choose another file.")});
        QVERIFY(hand.dialogLeftOpen);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(currentFolderFiles(), before);
    }

private:
    // Held by pointer so that init() can make a new folder for each test and cleanup() can remove
    // it at a chosen moment, after the database is released.
    std::unique_ptr<TestDataFolder> m_folder;
    QStringList m_messages;
};

QTEST_MAIN(TestLogTable)
#include "tst_log_table.moc"
