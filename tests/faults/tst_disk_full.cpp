// Writes on a full disk (a file-size limit, with the signal it raises
// ignored): the alarm intake keeps every alarm queued and writes them once the
// disk takes them again; a store's failed write is refused whole and leaves
// the file sound.

#include "faults_fixture.h"

#include "TestDataFolder.h"

#include "db/PlanViewDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/EventBatchWriter.h"
#include "event/EventExport.h"
#include "event/EventIntakeQueue.h"
#include "widgets/Workbook.h"

#include <QSignalSpy>
#include <QtTest>


namespace {

// The index fixes each field that varies, so a stored row can be traced to its place in the input.
// Index 75 gives channel 3 and the time 10:01:15. Minutes wrap after 3600 alarms, so index 3600
// has the time 10:00:00 again. The two paths are padded with 400 characters to make the records
// bulky.
EventDBInfo alarm(int index)
{
    EventDBInfo record;
    record.alarmtype = 3;
    record.alarmlevel = 1;
    record.dev = 1;
    record.chan = index % 4;
    copyFixedText(record.alarmtime, QStringLiteral("2024-05-01 10:%1:%2").arg(index / 60 % 60, 2, 10, QLatin1Char('0'))
                                        .arg(index % 60, 2, 10, QLatin1Char('0')));
    copyFixedText(record.picture, QStringLiteral("AlarmPicture/picture-%1-").arg(index) + QString(400, QLatin1Char('p')));
    copyFixedText(record.video, QStringLiteral("AlarmVideo/video-%1-").arg(index) + QString(400, QLatin1Char('v')));
    return record;
}

// A new QFileInfo reads the size at the moment of the call. For a missing file it gives 0, which
// as a limit would refuse even the first byte, so the store has to exist before this is used.
qint64 fileSize(const QString &name)
{
    return QFileInfo(name).size();
}

} // namespace

class DiskFullTest : public QObject
{
    Q_OBJECT

private slots:
    void alarmIntakeKeepsAlarmsUntilTheDiskTakesThem();
    void viewPlanSaveFailsWhole();
    void exportFailsWithoutAWorkbook();
    void workbookCutShortInAMiddleSheetIsNotSaved();
};

// Fills the queue, asks three times for a write that cannot succeed, then lifts the limit and asks
// once more. Refused batches must stay queued in their order, because the last request is expected
// to store all of them.
void DiskFullTest::alarmIntakeKeepsAlarmsUntilTheDiskTakesThem()
{
    TestDataFolder folder;
    QVERIFY(SqlEventDatabase::instance()->createDatabase(Faults::kAlarmStore));
    // The tables are made while there is still room; under the limit below they could not be
    // added.
    QVERIFY(SqlEventDatabase::instance()->createTable());
    SqlEventDatabase::release();
    const int alarms = Faults::fullForm() ? 5000 : 600;

    EventIntakeQueue queue;
    EventBatchWriter writer(queue);
    // The spy is connected before the first request, so its count covers all batches from here on,
    // refused ones included.
    QSignalSpy written(&writer, &EventBatchWriter::batchWritten);
    int refusedWrites = 0;
    {
        // The limit equals the store's present size, so the file cannot grow, though bytes already
        // inside it can still be overwritten.
        FileSizeLimit full(rlim_t(fileSize(Faults::kAlarmStore)));
        for (int index = 0; index < alarms; ++index)
            queue.append(alarm(index));
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The outcome arrives through batchWritten, so the test waits for one more signal
            // before it asks again. A refused write is still announced, with an empty batch.
            writer.requestWrite(Faults::kAlarmStore);
            QTRY_COMPARE(written.count(), attempt + 1);
            QVERIFY(written.last().first().value<StoredEventBatch>()->empty());
            ++refusedWrites;
        }
        // Still counted while nothing could be written.
        QCOMPARE(queue.pendingCount(), alarms);
        QVERIFY(queue.isFailing());
        // scalar gives -1 when a query fails, so 0 shows that the table could be read and really
        // is empty.
        QCOMPARE(Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm")), qint64(0));
        QCOMPARE(Faults::integrity(Faults::kAlarmStore), QStringLiteral("ok"));
    }

    // The limit ended with the block above. This single request has to bring the whole backlog
    // back in one batch, 5000 alarms in the full form.
    writer.requestWrite(Faults::kAlarmStore);
    QTRY_COMPARE(written.count(), refusedWrites + 1);
    const StoredEventBatch stored = written.last().first().value<StoredEventBatch>();
    QCOMPARE(int(stored->size()), alarms);
    QCOMPARE(queue.pendingCount(), 0);
    QVERIFY(!queue.isFailing());
    // In the order they came, each with its own media row.
    QCOMPARE(Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm")), qint64(alarms));
    // An alarm without a media row would lower this count, and one with two would raise it.
    QCOMPARE(Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm a join table_alarm_media m "
                                                        "on m.alarmid = a.id")),
             qint64(alarms));
    // Compares neighbouring ids and counts pairs where the later row has the earlier time. Pairs
    // whose later row lies in the first minute are left out, since the clock wraps in the full
    // form: index 3599 is 10:59:59 and index 3600 is 10:00:00, which is correct order.
    QCOMPARE(Faults::scalar(Faults::kAlarmStore, QStringLiteral("select count(*) from table_alarm a join table_alarm b "
                                                        "on b.id = a.id + 1 where b.alarmtime < a.alarmtime "
                                                        "and b.alarmtime > '2024-05-01 10:00:59'")),
             qint64(0));
    QCOMPARE(Faults::integrity(Faults::kAlarmStore), QStringLiteral("ok"));

    Faults::recordFigures(QStringLiteral("disk full: alarm intake"),
                          QStringLiteral("alarms kept and counted while writes fail, all written in order afterwards, "
                                         "integrity_check"),
                          QStringLiteral("alarms %1; refused writes %2 (queue kept %1); stored after %3; store ok")
                              .arg(alarms)
                              .arg(refusedWrites)
                              .arg(stored->size()));
}

// The plan row and its bindings go to two tables, so both are counted after the refusal; a plan
// stored without its windows would show up here.
void DiskFullTest::viewPlanSaveFailsWhole()
{
    TestDataFolder folder;
    PlanViewDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    PLANVIEW plan;
    plan.planviewId = 1;
    plan.name = QStringLiteral("lobby");
    plan.wndNum = 64;
    plan.switch_ = 0;
    QList<CHANNELBIND> binds;
    for (int window = 0; window < 64; ++window) {
        CHANNELBIND bind;
        // Windows count from 0 but channels from 1: window 0 gets channel 1 and window 63 gets
        // channel 64.
        bind.wndIndex = window;
        bind.deviceId = 1;
        bind.planViewId = 1;
        bind.channelId = window + 1;
        bind.waynum = window % 4;
        bind.playTime = 10;
        binds << bind;
    }
    const QString file = QStringLiteral("PlanView.db");
    bool saved = true;
    {
        FileSizeLimit full(rlim_t(fileSize(file)));
        // The long text makes the save need far more pages than the file has, so it must try to
        // grow the file.
        plan.demo = QString(200000, QLatin1Char('d'));
        saved = store.addPlanViewWithBinds(plan, binds);
    }
    QVERIFY(!saved);
    QCOMPARE(Faults::scalar(file, QStringLiteral("select count(*) from PlanViewTable")), qint64(0));
    QCOMPARE(Faults::scalar(file, QStringLiteral("select count(*) from ChannelBindTable")), qint64(0));
    QCOMPARE(Faults::integrity(file), QStringLiteral("ok"));
    // The same save goes through once the disk takes it.
    QVERIFY(store.addPlanViewWithBinds(plan, binds));
    QCOMPARE(Faults::scalar(file, QStringLiteral("select count(*) from ChannelBindTable")), qint64(binds.size()));
    store.disconnectSqlite();
    Faults::recordFigures(QStringLiteral("disk full: view-plan save"),
                          QStringLiteral("save refused whole (plan and 64 bindings), file sound, the same save works later"),
                          QStringLiteral("save result while full: %1; rows left 0; store ok").arg(saved ? "true" : "false"));
}

// The limit holds for any file the process writes, so it also hits a temporary file made on the
// way to the workbook.
void DiskFullTest::exportFailsWithoutAWorkbook()
{
    TestDataFolder folder;
    std::vector<EventDBInfo> events;
    for (int index = 0; index < 3000; ++index)
        events.push_back(alarm(index));
    QString error;
    bool written = true;
    {
        // Room for a few kilobytes: the workbook needs far more.
        FileSizeLimit full(8192);
        written = EventExport::writeEvents(folder.filePath(QStringLiteral("events.xlsx")), events,
                                           EventExport::ChannelNames(), {}, &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("events.xlsx"))));
    // Hidden files are listed too, so a leftover under another name in the target's folder would
    // also fail the test.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // With room again the same export is complete.
    QVERIFY(EventExport::writeEvents(folder.filePath(QStringLiteral("events.xlsx")), events,
                                     EventExport::ChannelNames(), {}, &error));
    Faults::recordFigures(QStringLiteral("disk full: Export All"),
                          QStringLiteral("export reports the failure, no file at the target, works with room again"),
                          QStringLiteral("rows 3000; error \"%1\"").arg(error.simplified()));
}

// The disk fills while the second of three sheets takes its rows and has room
// again for the third: the workbook is refused, not saved with a sheet cut short.
void DiskFullTest::workbookCutShortInAMiddleSheetIsNotSaved()
{
    TestDataFolder folder;
    const int rowsPerSheet = 400;
    const auto writeSheet = [](Workbook &workbook, int sheet) {
        for (int line = (sheet - 1) * (rowsPerSheet - 1) + 1; line <= sheet * (rowsPerSheet - 1); ++line) {
            workbook.write(line + 1, 1, line);
            workbook.write(line + 1, 2, QStringLiteral("a line long enough to fill the scratch stream %1").arg(line));
        }
    };
    const QString path = folder.filePath(QStringLiteral("sheets.xlsx"));
    {
        Workbook workbook(rowsPerSheet);
        QVERIFY(workbook.write(1, 1, QStringLiteral("Order")));
        writeSheet(workbook, 1);
        {
            // Only the middle sheet is written under the limit. The results of its writes are not
            // looked at, so the failure has to be remembered until saveAs.
            FileSizeLimit full(4096);
            writeSheet(workbook, 2);
        }
        writeSheet(workbook, 3);
        // Three sheets show that writing went on after the failure, so the refusal below does not
        // come from a missing sheet.
        QCOMPARE(workbook.sheetCount(), 3);
        QVERIFY(!workbook.saveAs(path));
    }
    QVERIFY(!QFile::exists(path));
    // The same rows with room all along make the whole workbook.
    Workbook workbook(rowsPerSheet);
    QVERIFY(workbook.write(1, 1, QStringLiteral("Order")));
    for (int sheet = 1; sheet <= 3; ++sheet)
        writeSheet(workbook, sheet);
    QVERIFY(workbook.saveAs(path));
}

// Runs without a GUI application, so no display is needed; the core event loop still delivers the
// signals waited for above.
QTEST_GUILESS_MAIN(DiskFullTest)
#include "tst_disk_full.moc"
