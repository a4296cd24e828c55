// Event exports: the workbook read back (header, widths, texts,
// numbers, order), Export Page and Export All from the event table, the
// suffix rule, and failed or cancelled exports leaving no file.

#include "event_fixture.h"
#include "save_dialog_fixture.h"
#include "workbook_fixture.h"

#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/EventExport.h"
#include "event/EventMessages.h"
#include "event/ExportProgressDialog.h"
#include "event/LeftEventListWidget.h"
#include "widgets/YMessageBox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The sheet's rows (an empty cell is null) and the widths of columns B and E.
QJsonObject readBack(const QString &path)
{
    // An unreadable or absent workbook gives an empty object, which rowsOf() turns into an empty
    // array, so a test then fails on its comparison instead of crashing.
    const WorkbookCells cells = WorkbookCells::read(path);
    if (!cells.isValid())
        return {};
    QJsonArray rows;
    // Sheet rows and columns count from 1 while the JSON arrays count from 0: the cell at row 2,
    // column 5 ends up as rows.at(1) and, inside it, at(4).
    for (int row = 1; row <= cells.lastRow(); ++row) {
        QJsonArray line;
        for (int column = 1; column <= cells.lastColumn(); ++column)
            line.append(QJsonValue::fromVariant(cells.value(row, column)));
        rows.append(line);
    }
    const QJsonObject sheet{{"rows", rows}, {"B", cells.columnWidth(2)}, {"E", cells.columnWidth(5)}};
    return QJsonObject{{"sheets", QJsonArray{sheet}}};
}

// Stops at the end of a short row, so absent cells make the result shorter and the comparison
// fails, rather than being padded out unnoticed.
QJsonArray part(const QJsonArray &row, int from, int count)
{
    QJsonArray cells;
    for (int i = from; i < from + count && i < row.size(); ++i)
        cells.append(row.at(i));
    return cells;
}

QJsonArray rowsOf(const QJsonObject &book)
{
    return book.value("sheets").toArray().first().toObject().value("rows").toArray();
}

// Type and subtype get the same value; a test that needs them to differ sets alarmsubtype
// afterwards. The id doubles as the minute of the alarm time, so it has to stay below 60 to give a
// real time.
EventDBInfo makeEvent(int id, int type, int level, int chan, int result, const char *opinion = "")
{
    EventDBInfo e;
    e.id = id;
    e.alarmtype = e.alarmsubtype = type;
    e.alarmlevel = level;
    e.dev = 1;
    e.chan = chan;
    e.dealresult = result;
    // Padded to two digits: id 3 gives 10:03:00, and id 0 gives 10:00:00.
    copyFixedText(e.alarmtime, QStringLiteral("2026-12-14 10:%1:00").arg(id, 2, 10, QLatin1Char('0')));
    copyFixedText(e.dealview, QString::fromUtf8(opinion));
    return e;
}

// Stores `count` marked events, the i-th at timeOf(i).
bool storeMarkedEvents(int count, const std::function<QString(int)> &timeOf)
{
    std::vector<EventDBInfo> stored;
    for (int i = 0; i < count; ++i) {
        EventDBInfo e = makeEvent(0, 3, 2, 1, 0);
        copyFixedText(e.alarmtime, timeOf(i));
        stored.push_back(e);
    }
    // The pointers are taken only once the vector is full, because a push_back may move its
    // elements and leave earlier pointers dangling.
    QList<EventDBInfo *> batch;
    for (EventDBInfo &e : stored)
        batch.append(&e);
    // The update has no where clause, so rows stored earlier by the same test are marked as well.
    // It is skipped if the batch could not be stored.
    QSqlQuery mark(EventStoreFixture::database());
    return SqlEventDatabase::instance()->batAddAlarmEvent(batch)
           && mark.exec(QStringLiteral("update table_alarm set marked=1"));
}

// A second of 2026-12-01 per event, the i-th at second i.
QString timeOfSecond(int i)
{
    // Times rise with the index, so the first stored event is the oldest. Index 12000 gives
    // 03:20:00, still within the day.
    return QDateTime(QDate(2026, 12, 1), QTime(0, 0)).addSecs(i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Damages the table page of the oldest alarms (read last, newest first) of the
// store file `file`, known to the store's connection as `schema`.
bool damageOldestRows(const QString &schema, const QString &file)
{
    // dbstat lists the pages of a database. Sorted by path, the first leaf of the table is the
    // leftmost one in its tree, which holds the lowest row ids and so the alarms stored first.
    QSqlQuery query(EventStoreFixture::database());
    if (!query.exec(QStringLiteral("select pageno from dbstat('%1') where name='table_alarm' and pagetype='leaf' "
                                   "order by path limit 1")
                        .arg(schema))
        || !query.next())
        return false;
    // SQLite numbers pages from 1, hence the page - 1 in the seek below: with pages of 4096 bytes,
    // page 3 starts at byte 8192.
    const qint64 page = query.value(0).toLongLong();
    if (!query.exec(QStringLiteral("pragma %1.page_size").arg(schema)) || !query.next())
        return false;
    const qint64 pageSize = query.value(0).toLongLong();
    // Ends the read statement before the file is written to outside SQLite.
    query.finish();
    QFile damaged(file);
    // The overwritten bytes include the page's type byte, and 0xff is no valid type, so SQLite
    // reports corruption once it reads this page while the pages before it still read normally.
    // The file is flushed and closed on return.
    return damaged.open(QIODevice::ReadWrite) && damaged.seek((page - 1) * pageSize)
           && damaged.write(QByteArray(16, '\xff')) == 16;
}

bool progressWindowShown()
{
    // A dialog that exists but is still waiting out its delay is hidden and does not count. The
    // cast also accepts classes derived from QProgressDialog.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QProgressDialog *>(window) && window->isVisible())
            return true;
    }
    return false;
}

} // namespace

// Each test, and each data row of a test, runs between its own init() and cleanup(), so it starts
// from a fresh store. Files are written and read by relative name, in the current folder where the
// store file is also looked up.
class EventExportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void suffixIsAddedOnlyWhenMissing_data();
    void suffixIsAddedOnlyWhenMissing();
    void workbookReadsBack();
    void workbookNamesEachEventAsTheTableDoes_data();
    void workbookNamesEachEventAsTheTableDoes();
    void exportPageWritesTheRowsShown();
    void exportAllStreamsMarkedAndSearchedEvents();
    void storedExportReadsEveryRowAcrossPages();
    void damagedPageMidwayFailsTheExport();
    void exportAllOfADamagedStoreSaysSo();
    void successBoxShowsWithoutTheProgressWindow_data();
    void successBoxShowsWithoutTheProgressWindow();
    void progressWindowIsDueAfterItsShortDelay();
    void unwritableFolderLeavesNoFile();
    void cancelledExportLeavesNoFile();
    void exportOntoOwnFileIsRefused_data();
    void exportOntoOwnFileIsRefused();

private:
    // Rebuilt by init() and dropped last in cleanup(), after the hooks and the device database
    // have been let go.
    std::unique_ptr<EventStoreFixture> m_store;
    // Texts caught by the shower that init() installs. A test that expects one message compares
    // the whole list, so an extra message fails it too.
    QStringList m_messages;
};

void EventExportTest::init()
{
    m_store = std::make_unique<EventStoreFixture>();
    // The device store gets one device with one named channel, so that exports made through the
    // table widget have "gate NVR" and "yard" to look up. It is closed again before the test body
    // runs.
    SourceDatabase devices;
    QVERIFY(devices.connectSqlite());
    QVERIFY(devices.createTable());
    DEVICE device;
    device.deviceId = 1;
    device.name = QStringLiteral("gate NVR");
    QVERIFY(devices.addDevice(device));
    CHANNEL channel;
    channel.channelId = 11;
    channel.waynum = 2;
    channel.name = QStringLiteral("yard");
    channel.myDevice = 1;
    QVERIFY(devices.addChannel(channel));
    devices.disconnectSqlite();
    m_messages.clear();
    // Recording the text in place of a message box keeps a simulated click from blocking in a
    // modal loop. The lambda captures this object, so cleanup() has to remove it.
    EventMessages::setShower([this](QWidget *, const QString &, const QString &text) { m_messages << text; });
}

void EventExportTest::cleanup()
{
    // The shower and the file chooser are static and would outlive the test, leaking one test's
    // answers into the next.
    EventMessages::setShower(nullptr);
    LeftEventListWidget::setFileChooser(nullptr);
    SqlDeviceDatabase::release();
    m_store.reset();
}

void EventExportTest::suffixIsAddedOnlyWhenMissing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("path");
    // A suffix in upper case counts as present and keeps its case, while a different suffix is
    // kept and extended, not replaced: a.xls becomes a.xls.xlsx.
    QTest::newRow("bare") << "a" << "a.xlsx";
    QTest::newRow("with suffix") << "a.xlsx" << "a.xlsx";
    QTest::newRow("upper case") << "A.XLSX" << "A.XLSX";
    QTest::newRow("other suffix") << "a.xls" << "a.xls.xlsx";
}

void EventExportTest::suffixIsAddedOnlyWhenMissing()
{
    QFETCH(QString, answer);
    QFETCH(QString, path);
    QCOMPARE(EventExport::withSuffix(answer), path);
}

void EventExportTest::workbookReadsBack()
{
    EventExport::ChannelNames names;
    // Names are looked up by device and channel number: the events on channel 2 of device 1 come
    // out as "yard", while the offline event is named after device 1 although it carries channel
    // 1.
    names.addChannel(1, 2, QStringLiteral("yard"));
    names.addDevice(1, QStringLiteral("gate NVR"));
    // The one event whose subtype differs from its type: type 100 gives the text "Atm", and with
    // subtype 61 on channel 3 the channel column reads "out alarm port-3" instead of a channel
    // name.
    EventDBInfo gpi = makeEvent(3, 100, 3, 3, 100);
    gpi.alarmsubtype = 61;
    const std::vector<EventDBInfo> events{makeEvent(1, 3, 2, 2, 1001, "看过了"), makeEvent(2, 6, 4, 1, 1002), gpi,
                                          makeEvent(4, 105, 1, 2, 0)};
    QString error;
    QVERIFY2(EventExport::writeEvents("book.xlsx", events, names, {}, &error), qPrintable(error));
    const QJsonObject book = readBack("book.xlsx");
    const QJsonObject sheet = book.value("sheets").toArray().first().toObject();
    QCOMPARE(sheet.value("B").toDouble(), 20.0 + 0.7109375);
    QCOMPARE(sheet.value("E").toDouble(), 20.0 + 0.7109375);
    const QJsonArray rows = sheet.value("rows").toArray();
    // One title row and four events. Comparing the size first makes the indexed rows below
    // meaningful.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0).toArray(), (QJsonArray{"Order", "Time", "Event", "Level", "Channel", "Status", "Opinion"}));
    QCOMPARE(rows.at(1).toArray(),
             (QJsonArray{1, "2026-12-14 10:01:00", "MotionDetect", "Normal", "yard", "Handled", "看过了"}));
    // The device's own event names the device, as the table does.
    QCOMPARE(part(rows.at(2).toArray(), 0, 6),
             (QJsonArray{2, "2026-12-14 10:02:00", "Offline", "Alarm", "gate NVR", "Ignored"}));
    // From the third cell on: type, level, channel and status. Result 100 reads "BeAlarm" and
    // result 0 reads "Unalarm"; type 105 has no name of its own and falls back to "Unknown".
    QCOMPARE(part(rows.at(3).toArray(), 2, 4), (QJsonArray{"Atm", "Important", "out alarm port-3", "BeAlarm"}));
    QCOMPARE(part(rows.at(4).toArray(), 2, 4), (QJsonArray{"Unknown", "Notice", "yard", "Unalarm"}));
}

void EventExportTest::workbookNamesEachEventAsTheTableDoes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("chinese");
    struct Row
    {
        const char *name;
        int type, level, result;
    };
    // Levels 0 and 5 and type 105 lie outside the named values, so the fallback words of table and
    // workbook are compared as well. Nine cases in two languages make 18 data rows.
    const Row rows[] = {{"video lost, notice, unhandled", 1, 1, 0},   {"video block, normal, alarmed", 2, 2, 100},
                        {"motion detect, important, handled", 3, 3, 1001}, {"disk full, alarm, ignored", 4, 4, 1002},
                        {"disk error, level 0", 5, 0, 0},             {"offline, level 5", 6, 5, 0},
                        {"out alarm", 7, 1, 0},                       {"atm", 100, 1, 0},
                        {"unknown type 105", 105, 1, 0}};
    for (const Row &row : rows) {
        QTest::addRow("%s, English", row.name) << row.type << row.level << row.result << false;
        QTest::addRow("%s, Chinese", row.name) << row.type << row.level << row.result << true;
    }
}

// The workbook names an event's type, level and status in the words the
// table on screen shows them in, in either language.
void EventExportTest::workbookNamesEachEventAsTheTableDoes()
{
    QFETCH(int, type);
    QFETCH(int, level);
    QFETCH(int, result);
    QFETCH(bool, chinese);
    QTranslator translation;
    if (chinese) {
        // The folder comes from the environment. If the variable is unset, the path starts at
        // /language, the load fails and the Chinese rows fail here instead of quietly comparing
        // English with English.
        QVERIFY(translation.load(qEnvironmentVariable("TALVEX_SHIPPED_DATA") + "/language/talvex_zh_CN.qm"));
        QCoreApplication::installTranslator(&translation);
    }
    // A failing check returns early, so the translator is removed by a guard; otherwise it would
    // stay installed for later rows. The guard is declared after the translator and therefore runs
    // before the translator is destroyed. For English rows the removal has no effect.
    const auto removed = qScopeGuard([&translation] { QCoreApplication::removeTranslator(&translation); });
    EventStoreFixture::storedEvent(level, type, 2);
    // The status is written straight into the row, and the mark brings the event into the list
    // that TopFixedMarkedAlarm() loads.
    QVERIFY(QSqlQuery(EventStoreFixture::database())
                .exec(QStringLiteral("update table_alarm set marked=1, dealresult=%1").arg(result)));
    LeftEventListWidget table;
    table.TopFixedMarkedAlarm();
    QVERIFY(table.table()->rowCount() > 0);
    // Columns 2, 3 and 5 are event type, level and status. The workbook uses the same positions,
    // so the two lists can be compared directly.
    const QStringList onScreen{table.table()->item(0, 2)->text(), table.table()->item(0, 3)->text(),
                               table.table()->item(0, 5)->text()};
    QVERIFY(table.exportPage(QStringLiteral("page.xlsx")));
    const QJsonArray line = rowsOf(readBack("page.xlsx")).at(1).toArray();
    const QStringList inWorkbook{line.at(2).toString(), line.at(3).toString(), line.at(5).toString()};
    QCOMPARE(inWorkbook, onScreen);
}

void EventExportTest::exportPageWritesTheRowsShown()
{
    // A braced list is evaluated from left to right, so the events are stored with levels 2, 3 and
    // 4 in that order and the level 4 event is the newest.
    const QList<int> ids = {EventStoreFixture::storedEvent(2, 3, 1).id, EventStoreFixture::storedEvent(3, 3, 1).id,
                            EventStoreFixture::storedEvent(4, 3, 1).id};
    QSqlQuery(EventStoreFixture::database()).exec(QStringLiteral("update table_alarm set marked=1, dealview='seen'"));
    LeftEventListWidget table;
    table.TopFixedMarkedAlarm();
    // The chosen name has no suffix, yet the file is read back as page.xlsx, so the button's path
    // through the code has to add it.
    LeftEventListWidget::setFileChooser([](QWidget *, const QString &) { return QStringLiteral("page"); });
    QTest::mouseClick(table.exportPageButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{"Succeed to export!"});
    const QJsonArray rows = rowsOf(readBack("page.xlsx"));
    QCOMPARE(rows.size(), 4);
    // Every column a line fills has its title.
    const QJsonArray titles = rows.at(0).toArray();
    QCOMPARE(titles, (QJsonArray{"Order", "Time", "Event", "Level", "Channel", "Status", "Opinion"}));
    for (int line = 1; line <= 3; ++line) {
        const QJsonArray cells = rows.at(line).toArray();
        QCOMPARE(cells.size(), titles.size());
        QCOMPARE(cells.at(0).toInt(), line);
        QCOMPARE(cells.at(4).toString(), QStringLiteral("yard"));
        QCOMPARE(cells.at(6).toString(), QStringLiteral("seen"));
    }
    // Newest first, as the page shows them.
    QCOMPARE(rows.at(1).toArray().at(3).toString(), QStringLiteral("Alarm"));
    // The level 4 event was stored last and leads as "Alarm"; the level 2 event was stored first
    // and ends the page as "Normal".
    QCOMPARE(rows.at(3).toArray().at(3).toString(), QStringLiteral("Normal"));
    QVERIFY(!QFile::exists("page.xlsx.xlsx"));
    Q_UNUSED(ids);
}

void EventExportTest::exportAllStreamsMarkedAndSearchedEvents()
{
    std::vector<EventDBInfo> stored;
    for (int i = 0; i < 1200; ++i)
        stored.push_back(makeEvent(0, 3, 2, 1, 0));
    QList<EventDBInfo *> batch;
    for (EventDBInfo &e : stored) {
        e.chan = 1;
        batch.append(&e);
    }
    QVERIFY(SqlEventDatabase::instance()->batAddAlarmEvent(batch));
    QSqlQuery mark(EventStoreFixture::database());
    // Rows 1 to 5 are marked, 1 and 2 of them are moved to 2020, out of the searched day, and rows
    // 6 to 15 become favourites. The groups differ so that the total shows which rows are taken in
    // and that none counts twice.
    mark.exec(QStringLiteral("update table_alarm set marked=1 where id<=5"));
    mark.exec(QStringLiteral("update table_alarm set alarmtime='2020-01-01 00:00:00' where id<=2"));
    mark.exec(QStringLiteral("update table_alarm set favorate=1 where id>5 and id<=15"));
    LeftEventListWidget table;
    SearchEventInfo condition;
    condition.begintime = QStringLiteral("2026-12-14 00:00:00");
    condition.endtime = QStringLiteral("2026-12-14 23:59:59");
    condition.dev = 1;
    condition.chan = 2;
    // The stored rows have dealresult 0 and are still found, so -1 does not narrow the search by
    // status.
    condition.dealresult = -1;
    table.onClickedSearchLog(condition);
    // 1198 events lie in the searched day; the two from 2020 are counted because they are marked.
    // Rows 3 to 5 are both marked and in the day, but count once.
    QCOMPARE(table.total(), qint64(1200));
    // Stored after the search: left off the pages, written by Export All.
    EventDBInfo later = makeEvent(0, 3, 2, 1, 0);
    QList<EventDBInfo *> one{&later};
    QVERIFY(SqlEventDatabase::instance()->batAddAlarmEvent(one));
    QVERIFY(table.exportAll(QStringLiteral("all.xlsx")));
    const QJsonArray rows = rowsOf(readBack("all.xlsx"));
    // The title row, the 1200 events of the search and the one stored after it.
    QCOMPARE(rows.size(), 1 + 1201);
    for (int line = 1; line <= 1201; ++line)
        QCOMPARE(rows.at(line).toArray().at(0).toInt(), line);
    // The marked events lead, outside the search's day included.
    QCOMPARE(rows.at(5).toArray().at(1).toString(), QStringLiteral("2020-01-01 00:00:00"));
}

void EventExportTest::storedExportReadsEveryRowAcrossPages()
{
    // More rows than one read page holds, most of them sharing their second: the
    // page boundaries fall inside runs of equal times.
    const int count = 10007;
    // The index modulo 3 picks one of three times, so 10007 events share them in runs of 3336,
    // 3336 and 3335. Paging by time alone would lose or repeat rows inside such a run.
    QVERIFY(storeMarkedEvents(count, [](int i) { return QStringLiteral("2026-12-14 10:0%1:00").arg(i % 3); }));
    EventDBInfo marked;
    marked.marked = 1;
    marked.dealresult = -1;
    QString error;
    // The store is passed by file name, not by connection; the damaged-copy test relies on this to
    // export from another file.
    QVERIFY2(EventExport::writeStoredEvents("paged.xlsx", QStringLiteral("zozarudaz.db"), {{marked}},
                                            EventExport::ChannelNames(), {}, &error),
             qPrintable(error));
    const WorkbookCells cells = WorkbookCells::read("paged.xlsx");
    QVERIFY(cells.isValid());
    // The row count catches rows lost or read twice at a page boundary, which the running order
    // numbers alone need not show.
    QCOMPARE(cells.lastRow(), 1 + count);
    // Each line once, newest first.
    QString previous = QStringLiteral("9999");
    for (int line = 1; line <= count; ++line) {
        QCOMPARE(cells.value(line + 1, 1).toInt(), line);
        const QString time = cells.text(line + 1, 2);
        // Equal neighbours are allowed because many events share a time; only a step forward in
        // time is an error.
        QVERIFY(!time.isEmpty() && time <= previous);
        previous = time;
    }
}

void EventExportTest::damagedPageMidwayFailsTheExport()
{
    // Enough rows for several read pages, newest last stored.
    QVERIFY(storeMarkedEvents(12000, timeOfSecond));
    QSqlQuery query(EventStoreFixture::database());
    const QString copy = QDir::current().filePath(QStringLiteral("damaged.db"));
    // Damaging a copy leaves the fixture's own store intact. The copy is then attached so that
    // dbstat can find its pages through the same connection.
    QVERIFY(query.exec(QStringLiteral("vacuum into '%1'").arg(copy)));
    QVERIFY(query.exec(QStringLiteral("attach '%1' as copy").arg(copy)));
    QVERIFY(damageOldestRows(QStringLiteral("copy"), copy));
    // Detached so that this connection no longer holds the copy when the export reads it.
    QVERIFY(query.exec(QStringLiteral("detach copy")));
    EventDBInfo marked;
    marked.marked = 1;
    marked.dealresult = -1;
    int written = 0;
    QString error;
    // The first member of the braces is called with the number of rows so far, the second is the
    // cancel flag, which is not used here.
    QVERIFY(!EventExport::writeStoredEvents("damaged.xlsx", copy, {{marked}}, EventExport::ChannelNames(),
                                            {[&written](int rows) { written = rows; }, nullptr}, &error));
    // The export reads newest first and reaches the damaged oldest page late. At least 5000 of the
    // 12000 rows reported shows that the failure came midway and not on opening the file.
    QVERIFY2(written >= 5000, "the pages before the damaged one were read");
    QCOMPARE(error, QStringLiteral("The alarm store cannot be read."));
    QVERIFY(!QFile::exists("damaged.xlsx"));
}

void EventExportTest::exportAllOfADamagedStoreSaysSo()
{
    QVERIFY(storeMarkedEvents(12000, timeOfSecond));
    LeftEventListWidget table;
    // The table is filled before the damage is done, so the failure met later belongs to the
    // export and not to the loading of the page.
    table.TopFixedMarkedAlarm();
    QVERIFY(table.table()->rowCount() > 0);
    // The store's own file is damaged while the client has it open.
    QVERIFY(damageOldestRows(QStringLiteral("main"), QDir::current().filePath(QStringLiteral("zozarudaz.db"))));
    LeftEventListWidget::setFileChooser([](QWidget *, const QString &) { return QStringLiteral("all"); });
    QTest::mouseClick(table.exportAllButton(), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{"The alarm store cannot be read."});
    QVERIFY(!QFile::exists("all.xlsx"));
}

void EventExportTest::successBoxShowsWithoutTheProgressWindow_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("Export Page") << false;
    QTest::newRow("Export All") << true;
}

void EventExportTest::successBoxShowsWithoutTheProgressWindow()
{
    QFETCH(bool, all);
    QVERIFY(storeMarkedEvents(20, timeOfSecond));
    LeftEventListWidget table;
    table.resize(900, 500);
    table.show();
    table.TopFixedMarkedAlarm();
    QVERIFY(table.table()->rowCount() > 0);
    LeftEventListWidget::setFileChooser([](QWidget *, const QString &) { return QStringLiteral("events"); });
    // Takes out the recorder that init() installed, so the click brings up the real box.
    EventMessages::setShower(nullptr);
    // The real box, watched: whether the progress window shows as it comes up, and
    // again once its modal loop has run past the progress window's own 300 ms delay.
    QStringList boxTexts;
    // Gets two entries per box: one as the box appears and one 600 ms later.
    QList<bool> progressBesideTheBox;
    QPointer<YMessageBox> seen;
    QTimer watcher;
    // The click on the export button does not return until the box is closed, so the box has to be
    // watched from a timer that keeps firing inside its modal loop.
    watcher.setInterval(5);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        // Handles a box once, however many ticks it stays open. The QPointer goes null when the
        // box is deleted, so a later box at the same address would still be noticed.
        if (!box || !box->isVisible() || box == seen)
            return;
        seen = box;
        boxTexts << box->text();
        progressBesideTheBox << progressWindowShown();
        // 600 ms is twice the progress window's delay, so a progress timer left running would have
        // fired by then. The box is the context object, which drops the call if the box goes away
        // first.
        QTimer::singleShot(600, box, [box, &progressBesideTheBox] {
            progressBesideTheBox << progressWindowShown();
            // Closing the box ends its modal loop and lets the click on the export button return.
            QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
        });
    });
    watcher.start();
    QTest::mouseClick(all ? table.exportAllButton() : table.exportPageButton(), Qt::LeftButton);
    QCOMPARE(boxTexts, QStringList{"Succeed to export!"});
    QCOMPARE(progressBesideTheBox, (QList<bool>{false, false}));
    QVERIFY(QFile::exists("events.xlsx"));
}

void EventExportTest::progressWindowIsDueAfterItsShortDelay()
{
    QWidget events;
    events.show();
    QElapsedTimer clock;
    // Started before the dialog is built, so the measured time cannot come out shorter than the
    // dialog's own wait.
    clock.start();
    ExportProgressDialog progress(&events, QStringLiteral("Exporting events..."), QStringLiteral("Cancel"), 0);
    // Not at once: a quick export ends before any window shows.
    QVERIFY(!progressWindowShown());
    // Up within a fraction of Qt's own 4 s, which a bar never set would wait.
    QTRY_VERIFY_WITH_TIMEOUT(progressWindowShown(), 2000);
    // The lower limit sits 50 ms under the 300 ms delay to allow for coarse timers. Polling can
    // only make the reading later, never earlier.
    QVERIFY2(clock.elapsed() >= 250, qPrintable(QStringLiteral("shown after %1 ms").arg(clock.elapsed())));
    progress.close();
    QVERIFY(!progressWindowShown());
}

void EventExportTest::unwritableFolderLeavesNoFile()
{
    // A folder that cannot be made (a file stands in its place): even root cannot write there.
    QFile blocker("blocker");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = QDir::current().filePath("blocker/out.xlsx");
    QString error;
    QVERIFY(!EventExport::writeEvents(path, {makeEvent(1, 3, 2, 2, 0)}, EventExport::ChannelNames(), {}, &error));
    // The message has to name the full path, so that the user can tell which target failed.
    QVERIFY(error.contains(path));
    QVERIFY(!QFile::exists(path));
}

void EventExportTest::cancelledExportLeavesNoFile()
{
    // Set before the export starts, so the outcome does not depend on timing: the writer meets the
    // request whenever it first checks.
    std::atomic<bool> cancel{true};
    QString error;
    // The callback for written rows is left null here, so a writer has to cope with a cancel flag
    // and no callback.
    QVERIFY(!EventExport::writeEvents("cancelled.xlsx", {makeEvent(1, 3, 2, 2, 0)}, EventExport::ChannelNames(),
                                      {nullptr, &cancel}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists("cancelled.xlsx"));
    EventDBInfo marked;
    marked.marked = 1;
    marked.dealresult = -1;
    // The same rule for the writer that reads from the store. The first half has already shown
    // that no file of this name was left over.
    QVERIFY(!EventExport::writeStoredEvents("cancelled.xlsx", QStringLiteral("zozarudaz.db"), {{marked}},
                                            EventExport::ChannelNames(), {nullptr, &cancel}, &error));
    QVERIFY(!QFile::exists("cancelled.xlsx"));
}

void EventExportTest::exportOntoOwnFileIsRefused_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("typed");
    QTest::newRow("the alarm store, page") << false << "zozarudaz.db";
    QTest::newRow("the alarm store, all") << true << "zozarudaz.db";
    QTest::newRow("the device store") << false << "Source.db";
    // No such file exists yet, so the refusal has to go by the name and not by finding the file
    // there.
    QTest::newRow("settings not made yet") << true << "config.ini";
}

void EventExportTest::exportOntoOwnFileIsRefused()
{
    QFETCH(bool, all);
    QFETCH(QString, typed);
    EventStoreFixture::storedEvent(2, 3, 1);
    QSqlQuery(EventStoreFixture::database()).exec(QStringLiteral("update table_alarm set marked=1"));
    LeftEventListWidget table;
    table.TopFixedMarkedAlarm();
    // Names and contents of the files in the folder, for comparison after the refusal. The check
    // below makes sure the snapshot really includes the store.
    const QMap<QString, QByteArray> before = currentFolderFiles();
    QVERIFY(before.contains(QStringLiteral("zozarudaz.db")));

    // Has to be in place before the click, which blocks while the save dialog is open.
    SaveDialogHand hand(typed, QStringLiteral("No"));
    QTest::mouseClick(all ? table.exportAllButton() : table.exportPageButton(), Qt::LeftButton);
    QVERIFY(hand.dialogSeen);
    // The text quotes the name as typed, with no .xlsx added to it.
    QCOMPARE(hand.boxTexts, QStringList{typed + QStringLiteral(" is one of the client's own files; choose another file.")});
    // The dialog stays open, so the user can pick another name without starting again.
    QVERIFY(hand.dialogLeftOpen);
    QVERIFY(m_messages.isEmpty());
    // Equal contents show that the client's files were not touched, and equal names that no file
    // was added, such as zozarudaz.db.xlsx.
    QCOMPARE(currentFolderFiles(), before);
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(EventExportTest)
#include "tst_event_export.moc"
