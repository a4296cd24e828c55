/*
 * Checks the .xlsx export by writing cells through Workbook, saving them and reading the file back
 * through the fixture's WorkbookCells. The cases cover value types, column widths, row order and
 * the spread of long tables over several sheets, and then what a save does to the disk: failure,
 * replacement, scratch files and permissions. A Workbook takes writes until its saveAs() and is
 * closed from then on, so each case writes first, saves once and reads afterwards. The cases share
 * one output folder and one scratch folder for the whole run.
 */
#include "widgets/Workbook.h"
#include "workbook_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. TMPDIR points to the same
    // m_scratch all along, so scratchFilesAreRemoved() also notices what the cases run before it
    // left behind.
    void init()
    {
        // Scratch files go to the temporary folder: give each case its own.
        QVERIFY(m_folder.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_scratch.path()));
    }

    void cellsComeBackAsWritten_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("readBack");
        // Numbers come back as doubles whatever integer type went in, so 42 is compared with 42.0.
        QTest::newRow("int") << QVariant(42) << QVariant(42.0);
        // 2 to the 40th does not fit in 32 bits but is exact in a double, so a value cut short on
        // the way would show.
        QTest::newRow("long long") << QVariant(qlonglong(1) << 40) << QVariant(double(qlonglong(1) << 40));
        QTest::newRow("real") << QVariant(2.5) << QVariant(2.5);
        QTest::newRow("bool") << QVariant(true) << QVariant(true);
        // The characters <, & and > have a meaning in the XML inside an .xlsx file and must come
        // back as plain text, next to Chinese ones.
        QTest::newRow("text") << QVariant(QStringLiteral("通道 1 <&>")) << QVariant(QStringLiteral("通道 1 <&>"));
        // Text that looks like a date must stay text and not turn into a date number.
        QTest::newRow("time text") << QVariant(QStringLiteral("2026-12-14 18:00:00"))
                                   << QVariant(QStringLiteral("2026-12-14 18:00:00"));
        QTest::newRow("null stays empty") << QVariant() << QVariant();
    }
    void cellsComeBackAsWritten()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, readBack);
        const QString path = m_folder.filePath(QStringLiteral("cells.xlsx"));
        {
            Workbook workbook;
            QVERIFY(workbook.write(1, 1, QStringLiteral("Order")));
            workbook.write(2, 3, value);
            QVERIFY(workbook.saveAs(path));
        }
        const WorkbookCells cells = WorkbookCells::read(path);
        QVERIFY(cells.isValid());
        QCOMPARE(cells.text(1, 1), QStringLiteral("Order"));
        QCOMPARE(cells.value(2, 3), readBack);
        // A cell nobody wrote, just left of the one written; a value that slipped by a column
        // would show up here.
        QCOMPARE(cells.value(2, 2), QVariant());
    }

    void columnWidthsAreKept()
    {
        const QString path = m_folder.filePath(QStringLiteral("widths.xlsx"));
        Workbook workbook;
        workbook.setColumnWidth(2, 20.0);
        workbook.setColumnWidth(4, 50.0);
        workbook.write(1, 1, 1);
        QVERIFY(workbook.saveAs(path));
        const WorkbookCells cells = WorkbookCells::read(path);
        // The width read back may be a fraction above the one set, so less than one unit more is
        // accepted.
        QVERIFY(cells.columnWidth(2) >= 20.0 && cells.columnWidth(2) < 21.0);
        QVERIFY(cells.columnWidth(4) >= 50.0 && cells.columnWidth(4) < 51.0);
        // Column 3 lies between two columns with widths and must not pick up either of them; 0.0
        // is what is read for a column without a width.
        QCOMPARE(cells.columnWidth(3), 0.0);
    }

    void manyRowsInOrder()
    {
        const QString path = m_folder.filePath(QStringLiteral("rows.xlsx"));
        Workbook workbook;
        for (int row = 1; row <= 5000; ++row) {
            workbook.write(row, 1, row);
            workbook.write(row, 2, QStringLiteral("row %1").arg(row));
        }
        QVERIFY(workbook.saveAs(path));
        const WorkbookCells cells = WorkbookCells::read(path);
        // The last row shows that none of the 5000 was lost, and the text from row 4321 that the
        // rows did not shift.
        QCOMPARE(cells.lastRow(), 5000);
        QCOMPARE(cells.text(4321, 2), QStringLiteral("row 4321"));
    }

    void rowsPastOneSheetStartFurtherSheets_data()
    {
        QTest::addColumn<int>("dataRows");
        // This limit includes the header row: with 10 rows a sheet, 9 are left for data, so 25
        // lines make 9 + 9 + 7.
        QTest::addColumn<int>("rowsPerSheet");
        QTest::addColumn<QList<int>>("rowsOnSheets");
        QTest::newRow("three sheets") << 25 << 10 << QList<int>{9, 9, 7};
        // Two full sheets must not bring an empty third one with them.
        QTest::newRow("exactly full") << 18 << 10 << QList<int>{9, 9};
        QTest::newRow("one over") << 10 << 10 << QList<int>{9, 1};
        QTest::newRow("fits one") << 9 << 10 << QList<int>{9};
        // Without data there is still one sheet, which holds the header alone.
        QTest::newRow("header only") << 0 << 10 << QList<int>{0};
        QTest::newRow("one data row a sheet") << 3 << 2 << QList<int>{1, 1, 1};
    }
    void rowsPastOneSheetStartFurtherSheets()
    {
        QFETCH(int, dataRows);
        QFETCH(int, rowsPerSheet);
        QFETCH(QList<int>, rowsOnSheets);
        const QString path = m_folder.filePath(QStringLiteral("sheets.xlsx"));
        {
            Workbook workbook(rowsPerSheet);
            workbook.setColumnWidth(2, 20.0);
            QVERIFY(workbook.write(1, 1, QStringLiteral("Order")));
            QVERIFY(workbook.write(1, 2, QStringLiteral("Time")));
            for (int line = 1; line <= dataRows; ++line) {
                // The caller numbers its rows as if there were a single sheet, here up to row 26
                // for 25 lines; spreading them over sheets is the Workbook's work.
                QVERIFY(workbook.write(line + 1, 1, line));
                QVERIFY(workbook.write(line + 1, 2, QStringLiteral("line %1").arg(line)));
            }
            QCOMPARE(workbook.sheetCount(), rowsOnSheets.size());
            QVERIFY(workbook.saveAs(path));
        }
        QCOMPARE(WorkbookCells::sheetCount(path), rowsOnSheets.size());
        // Every sheet has the header and the widths; the lines run on in order.
        int line = 0;
        for (int sheet = 1; sheet <= rowsOnSheets.size(); ++sheet) {
            const WorkbookCells cells = WorkbookCells::read(path, sheet);
            QVERIFY(cells.isValid());
            QCOMPARE(cells.text(1, 1), QStringLiteral("Order"));
            QCOMPARE(cells.text(1, 2), QStringLiteral("Time"));
            QVERIFY(cells.columnWidth(2) >= 20.0 && cells.columnWidth(2) < 21.0);
            QCOMPARE(cells.lastRow(), rowsOnSheets.at(sheet - 1) + 1);
            for (int row = 2; row <= cells.lastRow(); ++row) {
                ++line;
                QCOMPARE(cells.value(row, 1), QVariant(double(line)));
                QCOMPARE(cells.text(row, 2), QStringLiteral("line %1").arg(line));
            }
        }
        // Catches lines missing at the end, which the comparisons inside the loop would not
        // notice.
        QCOMPARE(line, dataRows);
    }

    void aFailedSaveLeavesNoTarget()
    {
        const QString path = m_folder.filePath(QStringLiteral("no such folder/out.xlsx"));
        Workbook workbook;
        workbook.write(1, 1, 1);
        QVERIFY(!workbook.saveAs(path));
        QVERIFY(!QFile::exists(path));
        // The workbook is closed after a save, whatever came of it.
        QVERIFY(!workbook.write(2, 1, 2));
        // This folder does exist, so the refusal comes from the closed workbook and not from the
        // path.
        QVERIFY(!workbook.saveAs(m_folder.filePath(QStringLiteral("again.xlsx"))));
    }

    void aSaveReplacesAnOlderFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("old.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The older content is no workbook at all, so the save can only succeed by replacing the
        // file and not by opening it.
        old.write("not a workbook");
        old.close();
        Workbook workbook;
        workbook.write(1, 1, QStringLiteral("new"));
        QVERIFY(workbook.saveAs(path));
        QCOMPARE(WorkbookCells::read(path).text(1, 1), QStringLiteral("new"));
    }

    // Covers both ways a Workbook ends: destroyed without a save, and destroyed after one. Each
    // sits in its own block so that its destructor has run before the folder is listed.
    void scratchFilesAreRemoved()
    {
        {
            Workbook unsaved;
            unsaved.write(1, 1, 1);
        }
        {
            Workbook saved;
            saved.write(1, 1, 1);
            QVERIFY(saved.saveAs(m_folder.filePath(QStringLiteral("saved.xlsx"))));
        }
        QCOMPARE(QDir(m_scratch.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }

    // An export is the operator's alone, also where it replaces a file open to everybody.
    void savedWorkbookIsOwnerOnly_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::newRow("new file") << false;
        QTest::newRow("replacing a file open to all") << true;
    }
    void savedWorkbookIsOwnerOnly()
    {
        QFETCH(bool, replacing);
        // Under this mask a newly created file would normally be readable by everybody. Owner-only
        // permissions can then come only from the save itself, not from a strict mask the tests
        // happen to run under.
        const mode_t previous = umask(022);
        const QString path = m_folder.filePath(QStringLiteral("export.xlsx"));
        if (replacing) {
            QFile existing(path);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.close();
            // Set explicitly, because the "new file" row may have left an export.xlsx behind, and
            // opening an existing file keeps its permissions.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // The result is checked only after the mask is put back. A QVERIFY failing earlier would
        // return at once and leave the changed mask to the cases that follow.
        bool saved = false;
        {
            Workbook workbook;
            workbook.write(1, 1, QStringLiteral("Order"));
            saved = workbook.saveAs(path);
        }
        umask(previous);
        QVERIFY(saved);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // None of the six group and other bits may be left, while the owner must still be able to
        // read the file.
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(path) & QFileDevice::ReadOwner);
        QCOMPARE(WorkbookCells::read(path).text(1, 1), QStringLiteral("Order"));
    }

private:
    // Both folders are deleted with their content when the test object is destroyed.
    QTemporaryDir m_folder;
    QTemporaryDir m_scratch;
};

// Runs with a QCoreApplication, so the workbook has to work without a display.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
