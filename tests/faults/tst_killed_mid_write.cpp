// A program killed (SIGKILL) in the middle of a write leaves nothing half
// done: an Export All leaves no workbook at its target, a view-plan save
// leaves the plan as it was or as saved, never with part of its windows, and
// a plan import cut off at any step of its swap is completed by the next start.
// The writes run in a child process (this program again, in a child role).

#include "faults_fixture.h"

#include "TestDataFolder.h"

#include "db/PlanViewDatabase.h"
#include "db/SqlEventDatabase.h"
#include "event/EventExport.h"
#include "plan/PlanArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

// Windows in the test's one view plan. The saves bind all of them and the row count after a kill
// is held against this number, so the two can't drift apart; the text of the recorded figures has
// 64 written out.
const int kWindows = 64;

// The plan as one save writes it: same id each time, with the round in its name. bindsOf puts the
// same round in every bind, so a reader of the store can tell whether plan row and binds come from
// one save.
PLANVIEW viewPlan(int round)
{
    PLANVIEW plan;
    plan.planviewId = 1;
    plan.name = QStringLiteral("round %1").arg(round);
    plan.wndNum = kWindows;
    plan.switch_ = 0;
    return plan;
}

// One bind for each window, all stamped with the round in playTime, which is what shows a mixed
// save afterwards. Window 5, for example, gets channel 6 and waynum 1.
QList<CHANNELBIND> bindsOf(int round)
{
    QList<CHANNELBIND> binds;
    for (int window = 0; window < kWindows; ++window) {
        CHANNELBIND bind;
        bind.wndIndex = window;
        bind.deviceId = 1;
        bind.planViewId = 1;
        bind.channelId = window + 1;
        bind.waynum = window % 4;
        bind.playTime = round;
        binds << bind;
    }
    return binds;
}

// Saves the view plan again and again, telling each committed round.
int saveViewPlansForever()
{
    PlanViewDatabase store;
    if (!store.connectSqlite() || !store.createTable())
        return 2;
    // Round 1 is the plan the parent stored before it started this child, so the first save here
    // is already a change. A round is told only after its save returned success; a failed one is
    // passed over in silence and the next is tried.
    for (int round = 2;; ++round) {
        if (store.modifyPlanViewWithBinds(1, viewPlan(round), bindsOf(round)))
            Faults::tell(QByteArray::number(round));
    }
}

// Export All of a large alarm store, telling its progress.
int exportForever()
{
    EventDBInfo marked;
    // The rows the parent inserts carry marked 1 as well, so this filter is meant to take in the
    // whole store.
    marked.marked = 1;
    marked.dealresult = -1;
    QString error;
    EventExport::Progress progress;
    progress.report = [](int rows) { Faults::tell(QByteArray::number(rows)); };
    EventExport::writeStoredEvents(QStringLiteral("events.xlsx"), QStringLiteral("zozarudaz.db"), {{marked}},
                                   EventExport::ChannelNames(), progress, &error);
    // Lets the parent see that the export ran to its end before the kill, in which case the run
    // proves nothing about a cut export.
    Faults::tell("done");
    return 0;
}

int runWriterChild(const QByteArray &role)
{
    if (role == "view-plan")
        return saveViewPlansForever();
    if (role == "export")
        return exportForever();
    // An unknown role ends here with an error code instead of running the tests again inside a
    // child.
    return 2;
}

// A store with the tables the plan archive checks, and one row that tells it apart.
QByteArray makeStore(const QString &file, const QStringList &tables, const QString &mark)
{
    {
        // The inner block ends the lives of the query and the database handle before
        // removeDatabase, which Qt requires. The connection name is fixed, so it has to be gone
        // before the next call uses it again.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        database.setDatabaseName(file);
        database.open();
        QSqlQuery query(database);
        for (const QString &table : tables)
            query.exec(QStringLiteral("create table %1 (name text)").arg(table));
        // The row goes into the first table, so the list must not be empty. The mark makes an old
        // and a new store with the same tables differ in their bytes.
        query.exec(QStringLiteral("insert into %1 values ('%2')").arg(tables.first(), mark));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    // Read only after the connection is closed, so the bytes are those of the finished store.
    QFile read(file);
    read.open(QIODevice::ReadOnly);
    return read.readAll();
}

// An unreadable file gives empty bytes, which can't equal a store made by makeStore, so a missing
// store fails the comparison.
QByteArray contents(const QString &file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

} // namespace

class KilledMidWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void viewPlanSaveIsWholeOrNot();
    void exportLeavesNoHalfWorkbook();
    void cutImportSwapIsCompleted_data();
    void cutImportSwapIsCompleted();

private:
    // Starts this program in a child role in the current folder and kills it
    // once it has told `lines` lines; returns them.
    QList<QByteArray> runAndKill(const QByteArray &role, int lines);
};

// Stops waiting after 30 seconds or when the child ends by itself, so fewer lines than asked for
// can come back and callers check what they got. More can come back too, since the child goes on
// telling until the kill lands.
QList<QByteArray> KilledMidWriteTest::runAndKill(const QByteArray &role, int lines)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Faults::kChildRole), QString::fromLatin1(role));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // QVERIFY returns without a value when it fails, which a function with a return type can't
    // compile; the lambda gives it a void one.
    [&] { QVERIFY(child.waitForStarted()); }();
    QList<QByteArray> told;
    QElapsedTimer waited;
    waited.start();
    while (told.size() < lines && waited.elapsed() < 30000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(50);
        while (child.canReadLine())
            told << child.readLine().trimmed();
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    // Lines told between the last read and the kill are still in the pipe. Without them the last
    // line returned could be older than what the child really told. A line cut short by the kill
    // has no line end and is left out.
    while (child.canReadLine())
        told << child.readLine().trimmed();
    return told;
}

void KilledMidWriteTest::viewPlanSaveIsWholeOrNot()
{
    TestDataFolder folder;
    {
        // Seeds the plan that the child modifies, and closes the store before any child opens it.
        PlanViewDatabase store;
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        QVERIFY(store.addPlanViewWithBinds(viewPlan(1), bindsOf(1)));
        store.disconnectSqlite();
    }
    const int kills = Faults::fullForm() ? 20 : 4;
    int lastTold = 0;
    // The lines waited for are 3 plus (kill * 7) % 11, so from 3 to 13: the first four kills wait
    // for 3, 10, 6 and 13. Every child begins again at round 2, so the store is compared only with
    // what the latest child told.
    for (int kill = 0; kill < kills; ++kill) {
        // Kill after a different number of saves each time.
        const QList<QByteArray> told = runAndKill("view-plan", 3 + kill * 7 % 11);
        // At least one told save means the store's content is this child's and not left from the
        // kill before.
        QVERIFY(!told.isEmpty());
        lastTold = told.last().toInt();
        const QString file = folder.filePath(QStringLiteral("PlanView.db"));
        QCOMPARE(Faults::integrity(file), QStringLiteral("ok"));
        // One plan, all its windows, all from the same save.
        QCOMPARE(Faults::scalar(file, QStringLiteral("select count(*) from PlanViewTable")), qint64(1));
        QCOMPARE(Faults::scalar(file, QStringLiteral("select count(*) from ChannelBindTable")), qint64(kWindows));
        // Lowest and highest round are equal only if all binds come from one save. Windows partly
        // of round 6 and partly of round 7 would give 6 and 7.
        const qint64 round = Faults::scalar(file, QStringLiteral("select min(playTime) from ChannelBindTable"));
        QCOMPARE(Faults::scalar(file, QStringLiteral("select max(playTime) from ChannelBindTable")), round);
        // Not equality: the kill may land after a save was committed but before it was told, which
        // leaves the store one round ahead.
        QVERIFY(round >= lastTold);
        QCOMPARE(Faults::scalar(file, QStringLiteral("select count(*) from PlanViewTable where name = 'round %1'").arg(round)),
                 qint64(1));
    }
    Faults::recordFigures(QStringLiteral("killed mid view-plan save"),
                          QStringLiteral("plan whole (1 plan, 64 windows of one save, not older than the last commit), "
                                         "integrity_check"),
                          QStringLiteral("kills %1; last save told before the last kill %2; store ok").arg(kills).arg(lastTold));
}

void KilledMidWriteTest::exportLeavesNoHalfWorkbook()
{
    TestDataFolder folder;
    QVERIFY(SqlEventDatabase::instance()->createTable());
    SqlEventDatabase::release();
    // Enough rows that the export is still under way when its second progress report arrives; the
    // check for "done" below confirms it.
    const int rows = 300000;
    QVERIFY(Faults::execute(QStringLiteral("zozarudaz.db"),
                           QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                          "insert into table_alarm (alarmtime, alarmtype, alarmsubtype, alarmlevel, dev, "
                                          "chan, marked) select '2024-05-01 10:00:00', 3, 0, 1, 1, 1, 1 from n")
                                .arg(rows)));
    QCOMPARE(Faults::scalar(QStringLiteral("zozarudaz.db"), QStringLiteral("select count(*) from table_alarm")),
             qint64(rows));
    const QList<QByteArray> told = runAndKill("export", 2);
    QVERIFY(told.size() >= 2);
    QVERIFY(!told.contains("done"));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("events.xlsx"))));
    // Recorded for information, not checked: the alarm store itself is in this folder, and only
    // the workbook's target name has to be absent.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    Faults::recordFigures(QStringLiteral("killed mid Export All"),
                          QStringLiteral("no workbook at the target"),
                          QStringLiteral("rows reported before the kill %1; files at the target folder: %2")
                              .arg(QString::fromLatin1(told.last()))
                              .arg(left.isEmpty() ? QStringLiteral("none") : left.join(QLatin1Char(' '))));
}

void KilledMidWriteTest::cutImportSwapIsCompleted_data()
{
    // How far the swap got: plan store / device store moved aside, put in place.
    QTest::addColumn<int>("steps");
    QTest::newRow("nothing done") << 0;
    QTest::newRow("plan store moved aside") << 1;
    QTest::newRow("both moved aside") << 2;
    QTest::newRow("plan store put in place") << 3;
    QTest::newRow("both put in place") << 4;
}

void KilledMidWriteTest::cutImportSwapIsCompleted()
{
    QFETCH(int, steps);
    TestDataFolder folder;
    const QStringList planTables{QStringLiteral("EventPlan"), QStringLiteral("EPChannel"), QStringLiteral("EPLinkChannel")};
    const QStringList deviceTables{QStringLiteral("DeviceTable"), QStringLiteral("ChannelTable"),
                                   QStringLiteral("GroupTable"), QStringLiteral("ChanBindGroupTable")};
    // The old pair stands under the real names; the new pair is made under other names and only
    // its bytes go into the archive parts.
    makeStore(folder.filePath(QStringLiteral("EPDB.db")), planTables, QStringLiteral("old plan"));
    makeStore(folder.filePath(QStringLiteral("Source.db")), deviceTables, QStringLiteral("old device"));
    PlanArchive::Parts parts;
    parts.planStore = makeStore(folder.filePath(QStringLiteral("new-plans")), planTables, QStringLiteral("new plan"));
    parts.deviceStore = makeStore(folder.filePath(QStringLiteral("new-devices")), deviceTables, QStringLiteral("new device"));
    QString error;
    // Puts the new stores beside the old ones as .import files, which the later renames below rely
    // on.
    QVERIFY2(PlanArchive::stage(parts, folder.path(), &error), qPrintable(error));

    // The swap's renames, in its order, up to where the kill came.
    const QString stores[2] = {folder.filePath(QStringLiteral("EPDB.db")), folder.filePath(QStringLiteral("Source.db"))};
    // Even steps take the plan store, odd ones the device store; steps 0 and 1 move the old files
    // aside, 2 and 3 put the new ones in place. With steps at 3, EPDB.db is already the new store,
    // while Source.db is absent and exists only as its .replaced and .import files.
    for (int step = 0; step < steps; ++step) {
        const QString &store = stores[step % 2];
        if (step < 2)
            QVERIFY(QFile::rename(store, store + QStringLiteral(".replaced")));
        else
            QVERIFY(QFile::rename(store + QStringLiteral(".import"), store));
    }

    // The next start.
    QCOMPARE(PlanArchive::swapStaged(folder.path()), PlanArchive::SwapResult::Swapped);
    QCOMPARE(contents(stores[0]), parts.planStore);
    QCOMPARE(contents(stores[1]), parts.deviceStore);
    for (const QString &store : stores)
        QCOMPARE(Faults::integrity(store), QStringLiteral("ok"));
    // The old stores moved aside, the staged ones and the ready file must all be gone, or a later
    // start would find traces of a swap already finished.
    const QStringList left = QDir(folder.path()).entryList({QStringLiteral("*.import"), QStringLiteral("*.replaced"),
                                                            QStringLiteral("plan-import.ready")},
                                                           QDir::Files);
    QCOMPARE(left, QStringList());
    Faults::recordFigures(QStringLiteral("killed mid plan-import swap: ") + QLatin1String(QTest::currentDataTag()),
                          QStringLiteral("next start puts the imported pair in place, nothing left over"),
                          QStringLiteral("swap steps done before the kill %1 of 4; both stores the imported ones; ok").arg(steps));
}

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv(Faults::kChildRole);
    // Any role makes this process a writer, so a child never reaches the tests and can't start
    // children of its own.
    if (!role.isEmpty()) {
        QCoreApplication application(argc, argv);
        return runWriterChild(role);
    }
    QCoreApplication application(argc, argv);
    KilledMidWriteTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killed_mid_write.moc"
