// The visit-records page over a real store: the search, pages of 50, the
// paging buttons, and the workbook exports of a page and of every visit,
// read back from the written files.

#include "visitor_fixture.h"

#include "save_dialog_fixture.h"
#include "workbook_fixture.h"

#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitExport.h"
#include "visitor/VisitorLogingQueryWidget.h"
#include "visitor/VisitorMatchRules.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

namespace {

using VisitorTexts::numbers;

// count visits of type 1, one a minute before 2026-03-01 12:00, latest with the highest number.
void storeVisits(int count, int passReason = VisitorMatch::AutoRecognition)
{
    // Visit n is stamped 10:00 plus n minutes, so visit 1 falls at 10:01 and visit 120 at 12:00.
    // Name, reason and personId carry the same n, which lets a test tell from any cell which visit
    // it is looking at.
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    const QDateTime first(QDate(2026, 3, 1), QTime(10, 0));
    for (int index = 1; index <= count; ++index) {
        vistorinfo visit;
        visit.personId = index;
        VisitorText::write(visit.name, QStringLiteral("V%1").arg(index));
        visit.passReason = passReason;
        VisitorText::write(visit.visitTime, VisitorMatch::visitTimeText(first.addSecs(60 * index)));
        VisitorText::write(visit.visitReason, QStringLiteral("reason %1").arg(index));
        // A visit the store refuses fails the running test at once, so a later wrong row count is
        // not mistaken for a fault of the page.
        QVERIFY(store->addVistorInfo(visit));
    }
}

// Sets the form's fields and calls the slot directly, so the page need not be shown. The dates
// span the whole of 2026-03-01, the day on which the tests here stamp their visits, leaving the
// type as the field that decides what is found.
void search(VisitorLogingQueryWidget &page, int passReason = VisitorMatch::AutoRecognition)
{
    // findData() gives -1 for a type the box does not list, and setCurrentIndex(-1) then leaves
    // the box with no choice.
    page.typeBox()->setCurrentIndex(page.typeBox()->findData(passReason));
    page.startEdit()->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    page.stopEdit()->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    page.onclickedSearchLoginInfo();
}

// Reads the rows in the table now, which is one page of the search and not its whole result. Each
// cell of the column must hold an item, since item() gives null for a cell without one.
QStringList tableColumn(const QTableWidget &table, int col)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.item(row, col)->text();
    return texts;
}

// Runs one export from chosen name to finished file, with a chooser in place of the save dialog.
// The lambda holds its own copy of the name, so it stays valid if the page calls it after this
// function has returned.
bool exportTo(VisitorLogingQueryWidget &page, const QString &chosen, bool all)
{
    page.setFileChooser([chosen] { return chosen; });
    // The spy has to be connected before the export starts, or the signal could be missed.
    QSignalSpy finished(&page, &VisitorLogingQueryWidget::exportFinished);
    if (all)
        page.onclickedExportAll();
    else
        page.onclickedExportPage();
    // wait() counts only a signal that comes after it begins, so this relies on exportFinished
    // arriving through the event loop and not from within the slot. False is returned for a
    // time-out as well as for a failed export; callers that expect a failure check the box text
    // too.
    if (!finished.wait(20000))
        return false;
    return finished.first().first().toBool();
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the test of the same name, which then runs once for each row.
class TestVisitRecords : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test and every data row, once the test's own locals are destroyed. The page
    // and the fixture are therefore gone before the store is released, and the next run asks for
    // the instance afresh.
    void cleanup() { SqlVistorDatabase::release(); }
    void pagesOfFifty();
    void emptySearch();
    void exportAllReadsBackEveryVisit();
    void exportAllBeforeAnySearchIsEmpty();
    void exportPageWritesRowsOnShow();
    void suffixAppendedOnlyWhenMissing_data();
    void suffixAppendedOnlyWhenMissing();
    void failedSaveIsReported();
    void exportIsOwnerOnly_data();
    void exportIsOwnerOnly();
    void typeNames_data();
    void typeNames();
    void everyExportNamesEveryType_data();
    void everyExportNamesEveryType();
    void exportOntoOwnFileIsRefused_data();
    void exportOntoOwnFileIsRefused();
    void searchFindsEveryStoredName_data();
    void searchFindsEveryStoredName();
    void cutTextsAreWholeUnderThePointer();
};

void TestVisitRecords::pagesOfFifty()
{
    VisitorFixture fixture;
    // 120 visits make pages of 50, 50 and 20 rows: V120 to V71, V70 to V21, V20 to V1. The three
    // refused visits share names and times with V1 to V3, so only their type keeps them out;
    // counted in, they would make the last page 23 rows long.
    storeVisits(120);
    storeVisits(3, VisitorMatch::Refused);
    VisitorLogingQueryWidget page;
    search(page);
    // This label shows the number of pages, not of visits.
    QCOMPARE(page.totalLabel()->text(), QStringLiteral("3"));
    QCOMPARE(tableColumn(*page.table(), 0), numbers(1, 50));
    QCOMPARE(page.table()->item(0, 1)->text(), QStringLiteral("V120"));
    page.onclickedNextPage();
    // Column 0 numbers the rows of the page on show, so it starts again at 1 on each page. The
    // name in column 1 is what proves that the page has turned.
    QCOMPARE(tableColumn(*page.table(), 0), numbers(1, 50));
    QCOMPARE(page.table()->item(0, 1)->text(), QStringLiteral("V70"));
    page.onclickedNextPage();
    QCOMPARE(tableColumn(*page.table(), 0), numbers(1, 20));
    QCOMPARE(page.table()->item(19, 1)->text(), QStringLiteral("V1"));
    // Next on the last page must stay there with its 20 rows, and Prev on the first page, further
    // down, must likewise stay on page 1.
    page.onclickedNextPage();
    QCOMPARE(page.currentPage(), 3);
    QCOMPARE(page.table()->rowCount(), 20);
    page.onclickedFirstPage();
    QCOMPARE(page.pageEdit()->text(), QStringLiteral("1"));
    page.onclickedPrevPage();
    QCOMPARE(page.currentPage(), 1);
    page.onclickedLastPage();
    QCOMPARE(page.currentPage(), 3);
    // The page field serves both ways: the page writes its current number there, and Goto reads
    // the wanted number from it.
    page.pageEdit()->setText(QStringLiteral("2"));
    page.onclickedGotoPage();
    QCOMPARE(page.currentPage(), 2);
    QCOMPARE(page.table()->item(0, 1)->text(), QStringLiteral("V70"));
    QCOMPARE(page.table()->item(0, 2)->text(), QStringLiteral("AutoRecog"));

    // Made before the jump, because the box appears during the call and its text is compared as
    // soon as the call returns.
    BoxAnswerer boxes;
    page.pageEdit()->setText(QStringLiteral("4"));
    page.onclickedGotoPage();
    QCOMPARE(boxes.texts, QStringList{"Invalid page num!"});
    // A refused number is replaced by that of the page still on show, so the field does not keep
    // the 4.
    QCOMPARE(page.pageEdit()->text(), QStringLiteral("2"));

    // Another type, another search.
    search(page, VisitorMatch::Refused);
    // The search starts from page 2 of the old result. Three rows on a single page show that both
    // the page count and the position were worked out anew.
    QCOMPARE(page.totalLabel()->text(), QStringLiteral("1"));
    QCOMPARE(page.table()->rowCount(), 3);
}

void TestVisitRecords::emptySearch()
{
    VisitorFixture fixture;
    VisitorLogingQueryWidget page;
    search(page);
    QCOMPARE(page.table()->rowCount(), 0);
    QCOMPARE(page.totalLabel()->text(), QStringLiteral("0"));
    // With no pages at all, the four paging slots must leave the page field at 1 and not count it
    // down to 0 or up to 2. They share one signature, so a list of member pointers can hold them.
    for (auto slot : {&VisitorLogingQueryWidget::onclickedFirstPage, &VisitorLogingQueryWidget::onclickedLastPage,
                      &VisitorLogingQueryWidget::onclickedNextPage, &VisitorLogingQueryWidget::onclickedPrevPage}) {
        (page.*slot)();
        QCOMPARE(page.pageEdit()->text(), QStringLiteral("1"));
    }
    BoxAnswerer boxes;
    // The field still says 1, but there are 0 pages, so even page 1 is out of range.
    page.onclickedGotoPage();
    QCOMPARE(boxes.texts, QStringList{"Invalid page num!"});
}

void TestVisitRecords::exportAllReadsBackEveryVisit()
{
    VisitorFixture fixture;
    storeVisits(120);
    VisitorLogingQueryWidget page;
    search(page);
    // The export starts from the last page, which shows only 20 rows. The 120 rows found below can
    // then only come from the whole search.
    page.onclickedLastPage();
    BoxAnswerer boxes;
    // Given without an extension; the export adds .xlsx, and the file is read back under that
    // longer name.
    const QString path = QDir::current().filePath(QStringLiteral("all"));
    QVERIFY(exportTo(page, path, true));
    QCOMPARE(boxes.texts, QStringList{"Succeed to export!"});
    const WorkbookCells cells = WorkbookCells::read(path + QStringLiteral(".xlsx"));
    QVERIFY(cells.isValid());
    // The workbook has no heading row: row 1 is already the latest visit, and the last row equals
    // the number of visits.
    QCOMPARE(cells.lastRow(), 120);
    for (int row = 1; row <= 120; ++row)
        QCOMPARE(cells.value(row, 1).toInt(), row);
    QCOMPARE(cells.text(1, 2), QStringLiteral("V120"));
    QCOMPARE(cells.text(120, 2), QStringLiteral("V1"));
    QCOMPARE(cells.text(1, 3), QStringLiteral("AutoRecog"));
    // Row 120 is the earliest visit, number 1, stamped 10:00 plus 60 seconds.
    QCOMPARE(cells.text(120, 4), QStringLiteral("2026-03-01 10:01:00"));
    QCOMPARE(cells.text(120, 5), QStringLiteral("reason 1"));
    // The writer stores widths with its own padding of under one character.
    QVERIFY(qAbs(cells.columnWidth(4) - 40.0) < 1.0);
}

void TestVisitRecords::exportAllBeforeAnySearchIsEmpty()
{
    VisitorFixture fixture;
    // The store holds visits from the start, so an empty workbook shows that the export follows
    // the search and not the store.
    storeVisits(30);
    VisitorLogingQueryWidget page;
    QCOMPARE(page.table()->rowCount(), 0);
    BoxAnswerer boxes;
    const QString path = QDir::current().filePath(QStringLiteral("unsearched.xlsx"));
    // What the table holds is what goes out: nothing, before a search.
    QVERIFY(exportTo(page, path, true));
    QCOMPARE(boxes.texts, QStringList{"Succeed to export!"});
    const WorkbookCells cells = WorkbookCells::read(path);
    QVERIFY(cells.isValid());
    QCOMPARE(cells.lastRow(), 0);
    // After a search, the search's visits.
    search(page);
    // Written to the same path, so the second export also has to replace the empty workbook of the
    // first.
    QVERIFY(exportTo(page, path, true));
    QCOMPARE(WorkbookCells::read(path).lastRow(), 30);
}

void TestVisitRecords::exportPageWritesRowsOnShow()
{
    VisitorFixture fixture;
    storeVisits(120);
    VisitorLogingQueryWidget page;
    search(page);
    // Page 3 holds V20 to V1. An export of the wrong page, or of the whole search, would not have
    // V20 in its first row or would run past row 20.
    page.onclickedLastPage();
    BoxAnswerer boxes;
    const QString path = QDir::current().filePath(QStringLiteral("page3.xlsx"));
    QVERIFY(exportTo(page, path, false));
    const WorkbookCells cells = WorkbookCells::read(path);
    QVERIFY(cells.isValid());
    QCOMPARE(cells.lastRow(), 20);
    QCOMPARE(cells.value(1, 1).toInt(), 1);
    QCOMPARE(cells.value(20, 1).toInt(), 20);
    QCOMPARE(cells.text(1, 2), QStringLiteral("V20"));
    QCOMPARE(cells.text(20, 3), QStringLiteral("AutoRecog"));
}

void TestVisitRecords::suffixAppendedOnlyWhenMissing_data()
{
    // The check for the ending ignores case, so visits.XLSX stays as it is. Another extension is
    // kept and added to: visits.csv becomes visits.csv.xlsx.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "visits" << "visits.xlsx";
    QTest::newRow("already .xlsx") << "visits.xlsx" << "visits.xlsx";
    QTest::newRow("upper case") << "visits.XLSX" << "visits.XLSX";
    QTest::newRow("other extension") << "visits.csv" << "visits.csv.xlsx";
}

void TestVisitRecords::suffixAppendedOnlyWhenMissing()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(VisitExport::withSuffix(chosen), written);
}

void TestVisitRecords::failedSaveIsReported()
{
    VisitorFixture fixture;
    storeVisits(3);
    VisitorLogingQueryWidget page;
    search(page);
    BoxAnswerer boxes;
    // The test makes no missing/folder, so there is nowhere to write the file.
    QVERIFY(!exportTo(page, QDir::current().filePath(QStringLiteral("missing/folder/x")), true));
    // exportTo() is false for a time-out too; the box is what shows that the failure was noticed
    // and told to the user.
    QCOMPARE(boxes.texts, QStringList{"Failed to export!"});
    // The exporting state must end after a failure as it does after a success.
    QVERIFY(!page.isExporting());
}

void TestVisitRecords::typeNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("cell");
    // The page and the workbook use separate wordings. They differ for type 3 (OutsideVisitor,
    // OutsideVistor), for type 4 (RejectVisit, RejectPass) and for an unknown code, which is blank
    // on the page and "Unknown" in the workbook. The spellings are compared letter by letter.
    QTest::addColumn<QString>("workbook");
    QTest::newRow("1") << 1 << "AutoRecog" << "AutoRecog";
    QTest::newRow("2") << 2 << "ManuRecog" << "ManuRecog";
    QTest::newRow("3") << 3 << "OutsideVisitor" << "OutsideVistor";
    QTest::newRow("4") << 4 << "RejectVisit" << "RejectPass";
    QTest::newRow("5 blacklist") << 5 << "Blacklist" << "Blacklist";
    QTest::newRow("6 door kept shut") << 6 << "Door kept shut" << "Door kept shut";
    QTest::newRow("7 door may not have opened") << 7 << "Door may not have opened" << "Door may not have opened";
    QTest::newRow("other") << 9 << "" << "Unknown";
}

void TestVisitRecords::typeNames()
{
    QFETCH(int, code);
    QFETCH(QString, cell);
    QFETCH(QString, workbook);
    QCOMPARE(VisitorLogingQueryWidget::typeName(code), cell);
    QCOMPARE(VisitExport::workbookTypeName(code), workbook);
}

void TestVisitRecords::everyExportNamesEveryType_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("workbook");
    QTest::newRow("1") << 1 << "AutoRecog";
    QTest::newRow("2") << 2 << "ManuRecog";
    QTest::newRow("3") << 3 << "OutsideVistor";
    QTest::newRow("4") << 4 << "RejectPass";
    QTest::newRow("5 blacklist") << 5 << "Blacklist";
    QTest::newRow("6 door kept shut") << 6 << "Door kept shut";
    QTest::newRow("7 door may not have opened") << 7 << "Door may not have opened";
    // Not a type the page lists (no type chosen: every visit is searched).
    QTest::newRow("0, the column's default") << 0 << "Unknown";
    QTest::newRow("9, a type of no name") << 9 << "Unknown";
}

// The page's Export and "Export all" write the same name for a visit type,
// one of no name too.
void TestVisitRecords::everyExportNamesEveryType()
{
    QFETCH(int, code);
    QFETCH(QString, workbook);
    VisitorFixture fixture;
    storeVisits(2, code);
    VisitorLogingQueryWidget page;
    // For 0 and 9 the type box ends with no choice, and the visits are found because every type is
    // searched. For 1 to 7 the type itself is searched.
    search(page, code);
    QCOMPARE(page.table()->rowCount(), 2);
    for (const bool all : {false, true}) {
        // Each pass has a file of its own, so the second cannot pass by reading what the first
        // wrote.
        const QString path = QDir::current().filePath(all ? QStringLiteral("all.xlsx") : QStringLiteral("page.xlsx"));
        BoxAnswerer boxes;
        QVERIFY(exportTo(page, path, all));
        const WorkbookCells cells = WorkbookCells::read(path);
        QCOMPARE(cells.lastRow(), 2);
        QCOMPARE(cells.text(1, 3), workbook);
        QCOMPARE(cells.text(2, 3), workbook);
    }
}

void TestVisitRecords::exportIsOwnerOnly_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("replacing");
    QTest::newRow("Export all, new file") << "Export all" << false;
    QTest::newRow("Export, replacing a file open to all") << "Export" << true;
}

void TestVisitRecords::exportIsOwnerOnly()
{
    QFETCH(QString, button);
    QFETCH(bool, replacing);
    VisitorFixture fixture;
    // Named so that it lives until the test returns; an unnamed temporary would be destroyed
    // before the export runs.
    const OpenFileMode openFiles;
    storeVisits(3);
    VisitorLogingQueryWidget page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    search(page);
    const QString path = QDir::current().filePath(QStringLiteral("visits.xlsx"));
    // The file put in place is readable by group and others. The export must leave it owner-only,
    // so keeping the permissions of the replaced file would fail here.
    if (replacing) {
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    }
    // Set before the click, so that the button takes this path and does not open a save dialog.
    page.setFileChooser([path] { return path; });
    BoxAnswerer boxes;
    QSignalSpy finished(&page, &VisitorLogingQueryWidget::exportFinished);
    QPushButton *exportButton = nullptr;
    // The button is found by its exact caption, because "Export" is also the beginning of "Export
    // all".
    for (QPushButton *candidate : page.findChildren<QPushButton *>()) {
        if (candidate->text() == button)
            exportButton = candidate;
    }
    QVERIFY(exportButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QVERIFY(finished.first().first().toBool());
    // Three rows show that the file is the new workbook and not the empty one made above, so the
    // permissions checked next are those of the export.
    QCOMPARE(WorkbookCells::read(path).lastRow(), 3);
    QVERIFY(isOwnerOnly(path));
}

void TestVisitRecords::exportOntoOwnFileIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    const QString own = QStringLiteral(" is one of the client's own files; choose another file.");
    QTest::newRow("the visitor store") << "Export" << "vistorsystem.db" << "vistorsystem.db" + own;
    QTest::newRow("the visitor store, all") << "Export all" << "vistorsystem.db" << "vistorsystem.db" + own;
    // These names are refused as typed: the box names config.ini, not config.ini.xlsx. The rows
    // further down name the file with its suffix, so the typed name and the suffixed one both
    // count.
    QTest::newRow("settings not made yet") << "Export" << "config.ini" << "config.ini" + own;
    QTest::newRow("journal of a store") << "Export" << "zozarudaz.db-journal" << "zozarudaz.db-journal" + own;
    // The suffixed name is judged too: here a link to the store.
    QTest::newRow("a name whose workbook is a link to the store")
        << "Export" << "report" << "report.xlsx" + own;
    // Asked by the client about the file it would write, and answered No.
    QTest::newRow("an earlier export kept") << "Export" << "visits"
                                            << "visits.xlsx already exists. Do you want to replace it?";
}

void TestVisitRecords::exportOntoOwnFileIsRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    VisitorFixture fixture;
    storeVisits(3);
    QFile earlier(QStringLiteral("visits.xlsx"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export");
    earlier.close();
    // The link gives the store a second, harmless-looking name. Typing "report" leads to
    // report.xlsx, and writing through that would overwrite the database.
    QVERIFY(QFile::link(QStringLiteral("vistorsystem.db"), QStringLiteral("report.xlsx")));
    VisitorLogingQueryWidget page;
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    search(page);
    // Taken after the search, so whatever the page creates while opening and searching is already
    // in it. Any difference at the end comes from the export attempt.
    const QMap<QString, QByteArray> before = currentFolderFiles();
    QVERIFY(before.contains(QStringLiteral("vistorsystem.db")));

    QSignalSpy finished(&page, &VisitorLogingQueryWidget::exportFinished);
    // No chooser is set in this test, so the click opens the real save dialog. The hand must exist
    // beforehand, as its findings are checked as soon as the click returns. "No" is its answer to
    // the question about replacing visits.xlsx.
    SaveDialogHand hand(typed, QStringLiteral("No"));
    QPushButton *exportButton = nullptr;
    for (QPushButton *candidate : page.findChildren<QPushButton *>()) {
        if (candidate->text() == button)
            exportButton = candidate;
    }
    QVERIFY(exportButton);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QVERIFY(hand.dialogSeen);
    QCOMPARE(hand.boxTexts, QStringList{box});
    // A refusal leaves the dialog open, so that another name can be typed.
    QVERIFY(hand.dialogLeftOpen);
    // The dialog has closed without a file: no export was started.
    QVERIFY(!page.isExporting());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(currentFolderFiles(), before);
}

void TestVisitRecords::searchFindsEveryStoredName_data()
{
    // Eleven Chinese characters are 33 bytes of UTF-8; twenty-one fill a name's 63.
    const QString eleven = QString(11, QChar(0x738B));
    const QString twentyOne = eleven + QString(10, QChar(0x5C0F));
    const QString ascii = QString(63, QLatin1Char('n'));
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("eleven Chinese characters") << eleven << QStringList{eleven};
    QTest::newRow("twenty-one Chinese characters") << twentyOne << QStringList{twentyOne};
    QTest::newRow("63 ASCII letters") << ascii << QStringList{ascii};
    // Ten of the eleven stored characters: a search by beginning would find two visits, an exact
    // one finds none.
    QTest::newRow("a stored name's beginning") << eleven.left(10) << QStringList{};
}

// A name typed into the search form finds its visits, however long a name a
// visit can store, and only the visits of exactly that name.
void TestVisitRecords::searchFindsEveryStoredName()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    VisitorFixture fixture;
    const QString eleven = QString(11, QChar(0x738B));
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    // The second name begins with the whole of the first, so a search for the eleven characters
    // must not bring up the longer name as well.
    const QStringList names{eleven, eleven + QString(10, QChar(0x5C0F)), QString(63, QLatin1Char('n')),
                            QStringLiteral("Bob")};
    for (int index = 0; index < names.size(); ++index) {
        vistorinfo visit;
        visit.personId = index + 1;
        VisitorText::write(visit.name, names[index]);
        // Reading the name back shows that it was stored uncut. If the search then misses it, the
        // cause lies in the search.
        QCOMPARE(VisitorText::read(visit.name), names[index]);
        visit.passReason = VisitorMatch::AutoRecognition;
        // The index fills the last digit of the minutes, giving 10:00 to 10:03, which works for
        // indexes of one digit.
        VisitorText::write(visit.visitTime, QStringLiteral("2026-03-01 10:0%1:00").arg(index));
        QVERIFY(store->addVistorInfo(visit));
    }
    VisitorLogingQueryWidget page;
    page.resize(1200, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.startEdit()->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    page.stopEdit()->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    VisitorTexts::type(page.nameEdit(), typed);
    // A length limit on the field would cut the typed name and fail here, before the search is
    // blamed.
    QCOMPARE(page.nameEdit()->text(), typed);
    QTest::mouseClick(page.queryButton(), Qt::LeftButton);
    QCOMPARE(page.recordCount(), found.size());
    QCOMPARE(tableColumn(*page.table(), 1), found);
}

// At the size the client gives the page on a 1024 x 768 screen, a name or a
// reason cut with "…" in its column is whole in the tip under the pointer.
void TestVisitRecords::cutTextsAreWholeUnderThePointer()
{
    VisitorFixture fixture;
    const QString name = QString(11, QChar(0x738B)) + QString(10, QChar(0x5C0F));
    const QString reason = QStringLiteral("Delivery of the new badge printer, met at the gate by facilities, "
                                          "then escorted to the second floor store room");
    vistorinfo visit;
    visit.personId = 1;
    VisitorText::write(visit.name, name);
    // The type must match the one searched for below, or the table would stay empty.
    visit.passReason = VisitorMatch::ManualRelease;
    VisitorText::write(visit.visitTime, QStringLiteral("2026-03-01 10:00:00"));
    VisitorText::write(visit.visitReason, reason);
    QVERIFY(SqlVistorDatabase::instance()->addVistorInfo(visit));
    VisitorLogingQueryWidget page;
    page.resize(1004, 593);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    search(page, VisitorMatch::ManualRelease);
    QTableWidget *table = page.table();
    QCOMPARE(table->rowCount(), 1);
    // Column 1 holds the name and column 4 the reason.
    for (int column : {1, 4}) {
        const QString whole = table->item(0, column)->text();
        // Cut at this size: the tip is all that shows it whole.
        QTRY_VERIFY(table->fontMetrics().horizontalAdvance(whole) > table->columnWidth(column));
        // The item's rectangle is in viewport coordinates, so the event goes to the viewport and
        // its global position is mapped from there. Sending it directly spares the wait for the
        // hover delay.
        const QRect where = table->visualItemRect(table->item(0, column));
        QHelpEvent hover(QEvent::ToolTip, where.center(), table->viewport()->mapToGlobal(where.center()));
        QApplication::sendEvent(table->viewport(), &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        // The two texts differ, so a tip left over from the name could not pass for that of the
        // reason.
        QCOMPARE(QToolTip::text(), whole);
        QToolTip::hideText();
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestVisitRecords)
#include "tst_visit_records.moc"
