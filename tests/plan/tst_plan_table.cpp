// The alarm-plan table and the plan bar's ".ep" export and import.

#include "core/CCommon.h"
#include "core/InstanceSegment.h"
#include "plan/PlanArchive.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanConfigTable.h"
#include "plan_fixture.h"
#include "EnterOnBoxes.h"
#include "playback/running_downloads.h"
#include "row_buttons_fixture.h"
#include "text_fit_fixture.h"
#include "widgets/CheckBox.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"
#include "widgets/SwitchButton.h"
#include "widgets/TextContrast.h"
#include "widgets/YHeaderView.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

// Drives the plan table and the plan bar as an operator would and checks both the message boxes
// shown and what is left in the stores. Each test makes an EngineFolder, whose engine saves the
// plans before the widget under test is built. A BoxAnswerer, or EnterOnBoxes, has to exist before
// the action that opens a box, since it presses the button and records the text while the action
// is still running.
class PlanTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deleteAllActsOnYesOnly_data();
    void deleteAllActsOnYesOnly();
    void singleDeleteActsOnYesOnly();
    void levelsAndNull();
    void failedSwitchFlipsBack();
    void failedDeleteSaysSoAndKeepsThePlan();
    void importMarksAnAttachedSegment();
    void barTabsShowTheOperations();
    void exportWithoutPlansOpensNoDialog();
    void exportFailureSaysWhy();
    void exportDialogWritesAPlanFile_data();
    void exportDialogWritesAPlanFile();
    void refusedImportChangesNothing();
    void acceptedImportIsStagedAndRestarts_data();
    void acceptedImportIsStagedAndRestarts();
    void importQuestionNamesTheDownloads_data();
    void importQuestionNamesTheDownloads();
    void enterOnTheImportQuestionKeepsTheDownloads_data();
    void enterOnTheImportQuestionKeepsTheDownloads();
    void rowWordsAreButtons_data();
    void rowWordsAreButtons();
    void rowButtonsReadInEverySkin_data();
    void rowButtonsReadInEverySkin();
    void rowWordsFollowTheSelection();
    void keysActOnTheHighlightedPlan_data();
    void keysActOnTheHighlightedPlan();
};

namespace {

// Asks the engine, not the table, so a test can tell whether a plan is really gone or merely no
// longer shown. With an empty store the list stays empty and so do the names.
QStringList planNames(EventPlanManage *engine)
{
    QList<EPDATA> plans;
    engine->GetAllPlans(plans);
    QStringList names;
    for (const EPDATA &plan : plans)
        names << plan.name();
    return names;
}

// A device store with the tables the import asks for.
void makeDeviceStore()
{
    {
        // The inner block destroys the database handle and the query before removeDatabase, which
        // Qt wants called with neither in use.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "table-test-devices");
        database.setDatabaseName("Source.db");
        database.open();
        QSqlQuery query(database);
        for (const char *table : {"DeviceTable", "ChannelTable", "GroupTable", "ChanBindGroupTable"})
            query.exec(QStringLiteral("create table %1(ID INT)").arg(QLatin1String(table)));
        database.close();
    }
    QSqlDatabase::removeDatabase("table-test-devices");
}

// A plan file of the one plan "exported" and of the device store, written to
// EPDB.ep in the current folder; why it could not be, or empty.
QString writeExportedPlanFile(EventPlanManage &engine)
{
    // Adds its plan to the engine of the caller. The archive is then made from the two store files
    // in the current folder, so the test's EngineFolder must be alive.
    PlanFixture::savePlan(engine, PlanSpec{"exported"});
    makeDeviceStore();
    QString error;
    // A failure without a reason still gives a text, because the callers take an empty string for
    // success.
    if (!PlanArchive::write(QDir::current().filePath("EPDB.ep"), QDir::current().filePath("EPDB.db"),
                            QDir::current().filePath("Source.db"), &error))
        return error.isEmpty() ? QStringLiteral("the plan file was not written") : error;
    return QString();
}

// The plan bar's file dialog once it shows.
QFileDialog *openFileDialog()
{
    // Dialogs that are closed but not yet destroyed are still among the top-level widgets, hence
    // the check for visibility.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Types the full path into the open file dialog and presses Enter: the dialog
// may open in the folder an earlier dialog visited.
void chooseInFileDialog(const QString &path)
{
    // A failed check returns from this helper only. The caller goes on, and its own wait for the
    // message boxes then fails.
    QTRY_VERIFY(openFileDialog());
    QFileDialog *dialog = openFileDialog();
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // This is the object name Qt gives the name field of its own file dialog; a native dialog has
    // no such child to find.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    // The field may be filled in already, and typing would add to that text.
    name->clear();
    QTest::keyClicks(name, path);
    QTest::keyClick(name, Qt::Key_Return);
}

} // namespace

void PlanTableTest::initTestCase()
{
    // The client's own segment stays out of the tests' way.
    qputenv("TALVEX_INSTANCE_KEY", QByteArray("talvex-plan-table-test-") + QByteArray::number(QCoreApplication::applicationPid()));
}

void PlanTableTest::deleteAllActsOnYesOnly_data()
{
    // The answer is the caption of the button to press; an empty one closes the box without
    // choosing.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("yes deletes the ticked") << "Yes" << QStringList{"two"};
    QTest::newRow("no keeps them") << "No" << QStringList{"one", "two", "three"};
    QTest::newRow("dismissed keeps them") << "" << QStringList{"one", "two", "three"};
}

void PlanTableTest::deleteAllActsOnYesOnly()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, left);
    // The plans must be saved before the table is built, which fills its rows from the engine.
    EngineFolder folder;
    for (const char *name : {"one", "two", "three"})
        QVERIFY(PlanFixture::savePlan(*folder.engine(), PlanSpec{name}) > 0);
    PlanConfigTable table;
    QCOMPARE(table.rowCount(), 3);
    // Ticking the first and the last row leaves "two" as the only plan not chosen. It also gives
    // the header its partial state, two boxes out of three.
    table.rowCheckBox(0)->findChild<QCheckBox *>()->click();
    table.rowCheckBox(2)->findChild<QCheckBox *>()->click();
    QCOMPARE(table.checkHeader()->checkState(0), int(Qt::PartiallyChecked));

    BoxAnswerer answerer(answer);
    // Returns after the question has been answered, so the results can be checked without waiting.
    table.deleteSelectedPlans();
    QCOMPARE(answerer.texts, QStringList{"Are you sure to delete the selected plan?"});
    // Store and table are checked separately: a row could vanish while its plan stays, or the
    // other way round.
    QCOMPARE(planNames(folder.engine()), left);
    QCOMPARE(table.rowCount(), left.size());
}

void PlanTableTest::singleDeleteActsOnYesOnly()
{
    EngineFolder folder;
    const int planId = PlanFixture::savePlan(*folder.engine(), PlanSpec{"one"});
    PlanConfigTable table;
    {
        // The block ends this answerer before the next one is made, so that only one of them
        // reacts to a box.
        BoxAnswerer dismiss("");
        table.deleteSelectRow(planId);
    }
    QCOMPARE(planNames(folder.engine()), QStringList{"one"});
    BoxAnswerer yes("Yes");
    table.deleteSelectRow(planId);
    QCOMPARE(planNames(folder.engine()), QStringList{});
    QCOMPARE(table.rowCount(), 0);
    // With no rows left the header box must not stay ticked.
    QCOMPARE(table.checkHeader()->checkState(0), int(Qt::Unchecked));
}

void PlanTableTest::levelsAndNull()
{
    EngineFolder folder;
    // 0 and 3 have names of their own; 4 and -1 lie on either side of the known levels and must
    // show as "NULL" instead of reading past a list.
    for (int level : {0, 3, 4, -1}) {
        PlanSpec spec{QString::number(level)};
        spec.level = level;
        PlanFixture::savePlan(*folder.engine(), spec);
    }
    PlanConfigTable table;
    QStringList shown;
    // Column 2 holds the level text, in the order in which the plans were saved.
    for (int row = 0; row < table.rowCount(); ++row)
        shown << table.item(row, 2)->text();
    QCOMPARE(shown, (QStringList{"Alarm", "Notification", "NULL", "NULL"}));
}

void PlanTableTest::failedSwitchFlipsBack()
{
    EngineFolder folder;
    PlanSpec spec{"watched"};
    spec.active = true;
    const int planId = PlanFixture::savePlan(*folder.engine(), spec);
    // Created after the save, so the plan is stored normally and only later updates fail.
    QVERIFY(PlanFixture::execOnFile(
        "create trigger refuse before update on EventPlan begin select raise(abort, 'read only'); end"));
    PlanConfigTable table;
    SwitchButton *toggle = table.rowSwitch(0);
    QVERIFY(toggle->isOn());

    BoxAnswerer answerer;
    // The click turns the switch before the engine is asked, so after the refusal the widget has
    // to go back to the stored state.
    toggle->pictureButton()->click();
    QCOMPARE(answerer.texts, QStringList{"The plan could not be switched!"});
    QVERIFY(toggle->isOn());
    EPDATA plan;
    plan.ID = planId;
    // The engine's own copy must still say active, not just the switch.
    folder.engine()->GetPlanById(plan);
    QCOMPARE(plan.Active, 1);
}

void PlanTableTest::failedDeleteSaysSoAndKeepsThePlan()
{
    EngineFolder folder;
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"kept"});
    const int second = PlanFixture::savePlan(*folder.engine(), PlanSpec{"stuck"});
    // Deletes alone are refused. Both plans are saved by then and can still be read.
    QVERIFY(PlanFixture::execOnFile(
        "create trigger refuse before delete on EventPlan begin select raise(abort, 'read only'); end"));
    PlanConfigTable table;
    BoxAnswerer answerer("Yes");
    table.deleteSelectRow(second);
    // Two boxes in a fixed order: the question that names the plan, then the notice of the
    // failure, both dealt with by the same answerer.
    QCOMPARE(answerer.texts, (QStringList{"OK to delete this item \"stuck\"?", "The plan could not be deleted!"}));
    QCOMPARE(planNames(folder.engine()), (QStringList{"kept", "stuck"}));
    QCOMPARE(table.rowCount(), 2);
}

void PlanTableTest::importMarksAnAttachedSegment()
{
    EngineFolder folder;
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"exported"});
    // The plan file carries the device store as well, so one has to exist before the export.
    makeDeviceStore();
    InstanceSegment running;
    // This test holds the segment, so the bar finds one to mark when the import is accepted.
    QCOMPARE(running.claim(), InstanceSegment::Outcome::Owner);
    PlanConfigCtrlBar bar;
    BoxAnswerer answerer("Yes");
    QVERIFY(bar.exportPlanFile("EPDB.ep"));
    // Only the signal is watched. The test process goes on after the import and can read the
    // segment.
    QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
    QVERIFY(bar.importPlanFile("EPDB.ep"));
    QCOMPARE(InstanceSegment::read(), QByteArray("BBB"));
    QCOMPARE(reboot.count(), 1);
    // The last text is taken because the export above has already recorded one.
    QCOMPARE(answerer.texts.last(), QString("Successfully imported the event plan!\nNow the program will restart"));
}

void PlanTableTest::barTabsShowTheOperations()
{
    EngineFolder folder;
    PlanConfigCtrlBar bar;
    // isVisible is true only if the parents are shown too, so without this the four buttons would
    // always count as hidden.
    bar.show();
    QSignalSpy event(&bar, &PlanConfigCtrlBar::planEventClicked);
    QSignalSpy add(&bar, &PlanConfigCtrlBar::addNewPlan);
    QSignalSpy view(&bar, &PlanConfigCtrlBar::planViewClicked);
    const auto shown = [&bar] {
        return QList<bool>{bar.deleteAllButton()->isVisible(), bar.newPlanButton()->isVisible(),
                           bar.importButton()->isVisible(), bar.exportButton()->isVisible()};
    };
    // The four operations stay hidden until the event tab is chosen.
    QCOMPARE(shown(), (QList<bool>{false, false, false, false}));
    bar.planEventSlot();
    QCOMPARE(shown(), (QList<bool>{true, true, true, true}));
    // The button's click reaches its slot from the event loop.
    bar.newPlanButton()->click();
    QCOMPARE(add.count(), 0);
    QTRY_COMPARE(add.count(), 1);
    // Starting a new plan hides the operations again, so the next lines have to choose the event
    // tab once more.
    QCOMPARE(shown(), (QList<bool>{false, false, false, false}));
    bar.planEventSlot();
    bar.planViewSlot();
    QCOMPARE(shown(), (QList<bool>{false, false, false, false}));
    // planEventSlot was called twice and planViewSlot once, each giving one signal.
    QCOMPARE(event.count(), 2);
    QCOMPARE(view.count(), 1);
}

void PlanTableTest::exportWithoutPlansOpensNoDialog()
{
    EngineFolder folder;
    PlanConfigCtrlBar bar;
    BoxAnswerer answerer;
    bar.exportPlanSlot();
    QCOMPARE(answerer.texts, QStringList{"Please add a plan first!"});
    // Looks for a file dialog in any state, even a hidden one, so none may have been created at
    // all.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QFileDialog *>(window));
}

void PlanTableTest::exportFailureSaysWhy()
{
    EngineFolder folder;
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"one"});
    makeDeviceStore();
    PlanConfigCtrlBar bar;
    BoxAnswerer answerer;
    // The folder "missing" does not exist, so the file cannot be created there.
    QVERIFY(!bar.exportPlanFile(QDir::current().filePath("missing/EPDB.ep")));
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().startsWith("Export Failed!\nERROR:"), qPrintable(answerer.texts.first()));
    // The text must be longer than its fixed beginning, which means a reason follows it.
    QVERIFY(answerer.texts.first().size() > QString("Export Failed!\nERROR:").size());

    // The same bar and stores succeed with a path that can be written, so the failure above came
    // from the path and left nothing broken.
    QVERIFY(bar.exportPlanFile(QDir::current().filePath("EPDB.ep")));
    QCOMPARE(answerer.texts.last(), QString("Successfully exported the event plan!"));
}

void PlanTableTest::exportDialogWritesAPlanFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");

    QTest::newRow("name without suffix") << "plans" << "plans.ep" << "Successfully exported the event plan!";
    // "EPDB" is the base name of the plan store. The suffix has to be added before the name is
    // judged, or it could be taken for the client's own file.
    QTest::newRow("store name without suffix") << "EPDB" << "EPDB.ep" << "Successfully exported the event plan!";
    // Refused in the dialog, before any question about replacing them.
    const QString own = QStringLiteral(" is one of the client's own files; choose another file.");
    QTest::newRow("plan store") << "EPDB.db" << "" << "EPDB.db" + own;
    QTest::newRow("device store") << "Source.db" << "" << "Source.db" + own;
    QTest::newRow("new store name") << "PlanView.db" << "" << "PlanView.db" + own;
    QTest::newRow("settings") << "config.ini" << "" << "config.ini" + own;
    QTest::newRow("login settings") << "loginconfig.txt" << "" << "loginconfig.txt" + own;
    QTest::newRow("language list") << "language.ini" << "" << "language.ini" + own;
    // The folder may be typed, but the message names the file alone: "Theme/tc.ini" is reported as
    // "tc.ini".
    QTest::newRow("skin settings") << "Theme/tc.ini" << "" << "tc.ini" + own;
}

void PlanTableTest::exportDialogWritesAPlanFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, message);
    EngineFolder folder;
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"one"});
    makeDeviceStore();
    // Both stores must be byte for byte the same at the end, whether the export was made or
    // refused.
    const QByteArray plans = PlanFixture::fileContents("EPDB.db");
    const QByteArray devices = PlanFixture::fileContents("Source.db");
    // The client's settings beside the stores.
    QVERIFY(QDir::current().mkpath("Theme"));
    const QStringList settings{"config.ini", "loginconfig.txt", "language.ini", "Theme/tc.ini"};
    for (const QString &file : settings) {
        QFile kept(file);
        // Append creates a missing file and keeps the contents of one that is already there.
        QVERIFY(kept.open(QIODevice::Append));
        kept.write("\n[kept]\nline=" + file.toUtf8() + "\n");
    }
    QMap<QString, QByteArray> settingsBefore;
    for (const QString &file : settings)
        settingsBefore.insert(file, PlanFixture::fileContents(file));
    PlanConfigCtrlBar bar;
    bar.show();
    BoxAnswerer answerer;
    QTest::mouseClick(bar.eventPlanButton(), Qt::LeftButton);
    // The click is handled from the event loop, so the button appears a little later.
    QTRY_VERIFY(bar.exportButton()->isVisible());
    QTest::mouseClick(bar.exportButton(), Qt::LeftButton);
    QTRY_VERIFY(openFileDialog());
    // The dialog is driven here and not by chooseInFileDialog, which turns the question about
    // overwriting off. With that question left on, the single box expected below shows that the
    // refusal came first.
    QFileDialog *dialog = openFileDialog();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->clear();
    // The full path: the dialog may open in the folder an earlier dialog visited.
    QTest::keyClicks(name, QDir::current().filePath(typed));
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_COMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().startsWith(message), qPrintable(answerer.texts.first()));
    // A refused name leaves the dialog open for another.
    QCOMPARE(dialog->isVisible(), written.isEmpty());
    // A refused name leaves the dialog open; it is closed here so that it does not remain for the
    // next row.
    if (dialog->isVisible())
        QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!openFileDialog());
    // Any other plan file in the folder would show up here, such as one written under a wrong
    // suffix.
    const QStringList planFiles = QDir::current().entryList({QStringLiteral("*.ep")}, QDir::Files);
    QCOMPARE(planFiles, written.isEmpty() ? QStringList() : QStringList{written});
    QCOMPARE(PlanFixture::fileContents("EPDB.db"), plans);
    QCOMPARE(PlanFixture::fileContents("Source.db"), devices);
    // The refused name must not have created the file either.
    QVERIFY(!QFile::exists("PlanView.db"));
    for (const QString &file : settings)
        QCOMPARE(PlanFixture::fileContents(file), settingsBefore.value(file));
}

void PlanTableTest::refusedImportChangesNothing()
{
    EngineFolder folder;
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"one"});
    makeDeviceStore();
    PlanConfigCtrlBar bar;
    BoxAnswerer answerer("Yes");
    QVERIFY(bar.exportPlanFile("EPDB.ep"));
    const QByteArray exported = PlanFixture::fileContents("EPDB.ep");
    QFile truncated("cut.ep");
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // The file keeps its beginning and loses its last 10 bytes, like a copy that broke off.
    truncated.write(exported.left(exported.size() - 10));
    truncated.close();
    const QByteArray plans = PlanFixture::fileContents("EPDB.db");
    const QByteArray devices = PlanFixture::fileContents("Source.db");

    QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
    // Forgets the notice of the export, so that the count below covers the import alone.
    answerer.texts.clear();
    QVERIFY(!bar.importPlanFile("cut.ep"));
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts.first().startsWith("Import Failed!\n"));
    QCOMPARE(reboot.count(), 0);
    QCOMPARE(PlanFixture::fileContents("EPDB.db"), plans);
    QCOMPARE(PlanFixture::fileContents("Source.db"), devices);
    // Used as a probe: it would swap in whatever the import had staged. It comes last because a
    // swap would change the stores compared above.
    QCOMPARE(PlanArchive::swapStaged(QDir::currentPath()), PlanArchive::SwapResult::NothingStaged);
}

void PlanTableTest::acceptedImportIsStagedAndRestarts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("staged");

    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
    QTest::newRow("dismissed") << "" << false;
}

void PlanTableTest::acceptedImportIsStagedAndRestarts()
{
    QFETCH(QString, answer);
    QFETCH(bool, staged);
    EngineFolder folder;
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"exported"});
    makeDeviceStore();
    PlanConfigCtrlBar bar;
    // The export shows a notice that has to be answered in every row. In the dismissed row that is
    // done with "Ok", and the empty answer is set only before the import.
    BoxAnswerer answerer(answer.isEmpty() ? "Ok" : answer);
    QVERIFY(bar.exportPlanFile("EPDB.ep"));
    const QByteArray exportedPlans = PlanFixture::fileContents("EPDB.db");
    // A plan added after the export makes the store differ from the exported one, so the contents
    // tell which of the two is in place.
    PlanFixture::savePlan(*folder.engine(), PlanSpec{"added later"});
    const QByteArray laterPlans = PlanFixture::fileContents("EPDB.db");
    QVERIFY(laterPlans != exportedPlans);

    answerer.setButton(answer);
    QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
    QCOMPARE(bar.importPlanFile("EPDB.ep"), staged);
    // The segment of this test does not exist: the restart is asked for all the same.
    QCOMPARE(reboot.count(), staged ? 1 : 0);
    // Even an accepted import leaves the store in use alone; the staged one takes its place only
    // in swapStaged.
    QCOMPARE(PlanFixture::fileContents("EPDB.db"), laterPlans);

    const auto swapped = PlanArchive::swapStaged(QDir::currentPath());
    QCOMPARE(swapped, staged ? PlanArchive::SwapResult::Swapped : PlanArchive::SwapResult::NothingStaged);
    // After "Yes" the plan added later is gone and the store is again byte for byte what was
    // exported.
    QCOMPARE(PlanFixture::fileContents("EPDB.db"), staged ? exportedPlans : laterPlans);
}

void PlanTableTest::importQuestionNamesTheDownloads_data()
{
    // The question is compared as a whole, so the rows cover singular and plural, both languages,
    // and running as well as queued downloads.
    QTest::addColumn<int>("downloads");
    QTest::addColumn<bool>("oneChannel");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("question");
    const QString english = "All plans and devices will be replaced by the imported ones. Continue?";
    const QString chinese = "所有预案和设备将被导入的内容替换，是否继续？";
    QTest::newRow("1 download") << 1 << false << false
                                << "1 download is not finished. It will be stopped and its partial file deleted.\n"
                                       + english;
    QTest::newRow("3 downloads") << 3 << false << false
                                 << "3 downloads are not finished. They will be stopped and their partial files "
                                    "deleted.\n"
                                        + english;
    QTest::newRow("1 download, Chinese") << 1 << false << true
                                         << "有 1 个下载尚未完成，将被停止，其未完成的文件将被删除。\n" + chinese;
    QTest::newRow("3 downloads, Chinese")
        << 3 << false << true << "有 3 个下载尚未完成，将被停止，其未完成的文件将被删除。\n" + chinese;
    // Three spans of one channel: Start All runs the first, the others queue.
    QTest::newRow("3 downloads of one channel")
        << 3 << true << false
        << "1 download is not finished. It will be stopped and its partial file deleted.\n2 downloads are waiting to "
           "start. They will be removed from the download list.\n"
               + english;
    QTest::newRow("3 downloads of one channel, Chinese")
        << 3 << true << true
        << "有 1 个下载尚未完成，将被停止，其未完成的文件将被删除。\n有 2 个下载正在等待开始，将从下载列表中移除。\n"
               + chinese;
}

void PlanTableTest::importQuestionNamesTheDownloads()
{
    QFETCH(int, downloads);
    QFETCH(bool, oneChannel);
    QFETCH(bool, chinese);
    QFETCH(QString, question);
    EngineFolder folder;
    // The bridge of this test talks to the simulator.
    CCommon::destroyInstance();
    // Made once the old bridge is gone, so that the next instance is created against this
    // simulator.
    BridgeFixture simulator;
    QVERIFY(RunningDownloads::logIn(simulator));
    const QString unwritten = writeExportedPlanFile(*folder.engine());
    QVERIFY2(unwritten.isEmpty(), qPrintable(unwritten));
    QTranslator translation;
    if (chinese) {
        // The translation comes from the folder named by the environment variable, so the Chinese
        // rows need it to be set.
        QVERIFY(translation.load(qEnvironmentVariable("TALVEX_SHIPPED_DATA") + "/language/talvex_zh_CN.qm"));
        // Installed before the bar is built, so that texts set during construction are translated
        // too.
        QCoreApplication::installTranslator(&translation);
    }
    {
        // The block ends the downloads, the bar and the answerer while the simulator and the
        // translation they use still exist.
        RunningDownloads running(simulator);
        // Downloads started on one channel run one at a time: of three, one runs and two wait, and
        // the question counts them apart.
        QVERIFY(oneChannel ? running.startOnOneChannel(downloads) : running.start(downloads));
        PlanConfigCtrlBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The answerer looks for the caption shown on the button, which is translated in the
        // Chinese rows.
        BoxAnswerer answerer(YMessageBox::tr("Yes"));
        QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
        QTest::mouseClick(bar.eventPlanButton(), Qt::LeftButton);
        QTRY_VERIFY(bar.importButton()->isVisible());
        QTest::mouseClick(bar.importButton(), Qt::LeftButton);
        chooseInFileDialog(QDir::current().filePath("EPDB.ep"));
        // Two boxes, the question and then the notice of the restart. The second shows that "Yes"
        // went through with downloads still unfinished.
        QTRY_COMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.texts.first(), question);
        QCOMPARE(reboot.count(), 1);
    }
    QCoreApplication::removeTranslator(&translation);
    simulator.destroy();
}

void PlanTableTest::rowWordsAreButtons_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("Modify") << true;
    QTest::newRow("Delete") << false;
}

// A click on the word of a row button, away from its picture, is a click on the button.
void PlanTableTest::rowWordsAreButtons()
{
    QFETCH(bool, modify);
    EngineFolder folder;
    PlanSpec spec;
    spec.name = QStringLiteral("one");
    PlanFixture::savePlan(*folder.engine(), spec);
    spec.name = QStringLiteral("two");
    // The identifier and the click both belong to the second row, so a button acting on the first
    // plan would be noticed.
    const int planId = PlanFixture::savePlan(*folder.engine(), spec);
    PlanConfigTable table;
    table.resize(900, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(table.rowCount(), 2);
    OperatorGroupButton *buttons = table.rowButtons(1);
    OperateButton *button = modify ? buttons->modifyButton() : buttons->deleteButton();
    // The word lies wholly to the left of the picture; otherwise a click on the word might hit the
    // picture as well.
    QVERIFY(button->captionRect().right() < button->pictureRect().left());
    QSignalSpy modifying(&table, &PlanConfigTable::signalModify);
    BoxAnswerer yes(QStringLiteral("Yes"));
    QVERIFY(RowButtons::clickTheWord(button));
    if (modify) {
        // The plan area opens its wizard on the plan, loaded for modification.
        QTRY_COMPARE(modifying.size(), 1);
        QCOMPARE(modifying.first().first().toInt(), planId);
        // By the time the signal arrives the plan is already in the edit buffer, so a receiver can
        // open the wizard without loading it.
        QCOMPARE(folder.engine()->GetEditMode(), int(EventPlanManage::EditModify));
        QCOMPARE(folder.engine()->GetCurrentPlanId(), planId);
        QCOMPARE(planNames(folder.engine()), (QStringList{"one", "two"}));
    } else {
        QTRY_COMPARE(yes.texts, QStringList{"OK to delete this item \"two\"?"});
        QTRY_COMPARE(planNames(folder.engine()), QStringList{"one"});
        QCOMPARE(table.rowCount(), 1);
        // Delete must not be taken for Modify as well.
        QCOMPARE(modifying.size(), 0);
    }
}

void PlanTableTest::rowButtonsReadInEverySkin_data()
{
    QTest::addColumn<QString>("skin");
    for (int skin = 1; skin <= 4; ++skin)
        QTest::addRow("skin %d", skin) << QStringLiteral(":/skin/skin_%1").arg(skin);
}

// With the client's style sheet, in every skin: the numbers and the words and
// pictures of the row buttons read on a selected row and on the plain and
// alternate rows around it, and the words are drawn like the row's other texts.
void PlanTableTest::rowButtonsReadInEverySkin()
{
    QFETCH(QString, skin);
    EngineFolder folder;
    for (const char *name : {"one", "two", "three"}) {
        PlanSpec spec;
        spec.name = QLatin1String(name);
        QVERIFY(PlanFixture::savePlan(*folder.engine(), spec) > 0);
    }
    // Style sheet and skin belong to the whole application and would change the look in later
    // tests, so both are reset further down.
    qApp->setStyleSheet(loadStyleSheet());
    Theme::instance()->setSkinPath(skin);
    PlanConfigTable table;
    table.resize(900, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(table.rowCount(), 3);
    // The operator picks the middle plan by its name.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(1, 1)).center());
    QTRY_VERIFY(table.selectionModel()->isRowSelected(1, QModelIndex()));
    // Takes the pointer off the picked row, so that its hover look does not enter the measurement.
    QTest::mouseMove(table.viewport(), QPoint(1, 1));
    // Column 4 holds the row buttons and column 1 the plan's name. Faults are collected, not
    // checked at once, so that one run reports them all.
    QStringList unreadable = RowButtons::unreadable(&table, 4);
    // The row numbers beside their boxes.
    const QImage shown = table.viewport()->grab().toImage();
    for (int row = 0; row < table.rowCount(); ++row) {
        auto *box = table.rowCheckBox(row)->findChild<QCheckBox *>();
        QVERIFY(box);
        // Leaves out the left 20 pixels, where the box itself is drawn, so that only the number is
        // measured. The rectangle is moved into viewport coordinates because the picture is of the
        // viewport.
        const QRect number = box->rect().adjusted(20, 0, 0, 0).translated(box->mapTo(table.viewport(), QPoint(0, 0)));
        const double contrast = TextFit::renderedContrast(shown, number);
        if (contrast < TextContrast::ReadableRatio)
            unreadable << QStringLiteral("row %1 number: %2:1").arg(row).arg(contrast, 0, 'f', 2);
    }
    // Each row's words take the colour of the rest of the row, the plan's name.
    const QStringList offColour = RowButtons::offColourWords(&table, 4, 1);
    // Reset before the two checks, since a failed check returns at once and would leave the skin
    // on for the next test.
    qApp->setStyleSheet(QString());
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    QVERIFY2(offColour.isEmpty(), qPrintable(offColour.join(QStringLiteral("; "))));
}

// The selection moves to another row, and the table is filled again after a
// delete while a row is selected: every row's words look like its other texts.
void PlanTableTest::rowWordsFollowTheSelection()
{
    EngineFolder folder;
    for (const char *name : {"one", "two", "three"}) {
        PlanSpec spec;
        spec.name = QLatin1String(name);
        QVERIFY(PlanFixture::savePlan(*folder.engine(), spec) > 0);
    }
    PlanConfigTable table;
    table.resize(900, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Clicks on the name, a plain cell; the box, the switch and the row buttons are widgets that
    // would take the click themselves.
    const auto pick = [&table](int row) {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(row, 1)).center());
    };
    pick(1);
    QTRY_VERIFY(table.selectionModel()->isRowSelected(1, QModelIndex()));
    // Joined into one text so that a failure prints the words that are off, not just their number.
    QCOMPARE(RowButtons::offColourWords(&table, 4, 1).join("; "), QString());
    pick(2);
    QTRY_VERIFY(table.selectionModel()->isRowSelected(2, QModelIndex()));
    // Only one row may stay selected; the words of row 1 then have to go back to the colours of a
    // plain row.
    QVERIFY(!table.selectionModel()->isRowSelected(1, QModelIndex()));
    QCOMPARE(RowButtons::offColourWords(&table, 4, 1).join("; "), QString());

    BoxAnswerer yes(QStringLiteral("Yes"));
    // Deletes row 0 while the last row is selected, so the table is filled again with a selection
    // to deal with.
    QVERIFY(RowButtons::clickTheWord(table.rowButtons(0)->deleteButton()));
    QTRY_COMPARE(planNames(folder.engine()), (QStringList{"two", "three"}));
    QCOMPARE(table.rowCount(), 2);
    // The new rows' buttons in their cells.
    for (int row = 0; row < 2; ++row)
        QTRY_COMPARE(table.rowButtons(row)->geometry(), table.visualRect(table.model()->index(row, 4)));
    // Measured only after the new buttons have reached their cells, as the check compares them
    // with the other texts of the same row.
    QCOMPARE(RowButtons::offColourWords(&table, 4, 1).join("; "), QString());
}

void PlanTableTest::keysActOnTheHighlightedPlan_data()
{
    QTest::addColumn<bool>("byMouse"); // else by Tab
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("modify");
    QTest::newRow("Tab to row 25, Delete") << false << 25 << false;
    QTest::newRow("Tab to row 25, Modify") << false << 25 << true;
    QTest::newRow("click on row 7, Delete") << true << 7 << false;
    QTest::newRow("click on row 7, Modify") << true << 7 << true;
}

// Thirty plans, the client's style sheet: Tab reaches Delete and Modify of
// every row, keeping the keyboard on the highlighted row; a click on another
// row takes the keyboard along; Space then acts on that row's plan, and the
// focus frame shows on the selection.
void PlanTableTest::keysActOnTheHighlightedPlan()
{
    QFETCH(bool, byMouse);
    QFETCH(int, row);
    QFETCH(bool, modify);
    EngineFolder folder;
    for (int i = 1; i <= 30; ++i) {
        PlanSpec spec;
        // Two digits with a leading zero, plan01 to plan30, so that no name is part of another.
        spec.name = QStringLiteral("plan%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(PlanFixture::savePlan(*folder.engine(), spec) > 0);
    }
    qApp->setStyleSheet(loadStyleSheet());
    // Takes the style sheet off on every way out, including the return of a failed check.
    const auto plainLook = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Gives the keyboard a place ahead of the table, so that the first Tab enters it at the top.
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    auto *table = new PlanConfigTable(&window);
    layout->addWidget(before);
    layout->addWidget(table);
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(table->rowCount(), 30);
    // Keyboard focus is only given to widgets in the active window.
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());

    // Each row holds its box, its switch, Delete and Modify.
    QString fault = RowButtons::tabUntil(table, table->rowButtons(0)->deleteButton(), 10);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (byMouse) {
        // The keyboard is on Delete of row 0 at this point, so the click has to carry it to the
        // clicked row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 1)).center());
        QTRY_COMPARE(RowButtons::selectedRow(table), row);
    } else {
        // With four stops in each row, going from Delete of row 0 to Delete of row 25 takes 4 * 25
        // = 100 steps, which is also the limit given.
        fault = RowButtons::tabUntil(table, table->rowButtons(row)->deleteButton(), 4 * row);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    OperatorGroupButton *buttons = table->rowButtons(row);
    // Holds for both ways: a click on another row moves the keyboard to the same button there,
    // here Delete.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(buttons->deleteButton()));
    QCOMPARE(RowButtons::selectedRow(table), row);
    if (modify) {
        // Modify is the stop right after Delete in the same row.
        QVERIFY(RowButtons::keyOnFocus(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(buttons->modifyButton()));
    }
    // Keeps the hover look of a button out of the measured frame.
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    const double frame = RowButtons::focusFrameContrast(qobject_cast<OperateButton *>(QApplication::focusWidget()));
    QVERIFY2(frame >= 3.0, qPrintable(QStringLiteral("focus frame %1:1").arg(frame, 0, 'f', 2)));

    // Read before the key is pressed, to compare it with the plan named in the question.
    const QString name = table->item(row, 1)->text();
    QSignalSpy modifying(table, &PlanConfigTable::signalModify);
    // "No" keeps all thirty plans; the name in the question is enough to show which plan was
    // meant.
    BoxAnswerer no(QStringLiteral("No"));
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
    if (modify) {
        QTRY_COMPARE(modifying.size(), 1);
        // The name cell carries the plan's identifier as user data, which ties the signal to the
        // highlighted row.
        QCOMPARE(modifying.first().first().toInt(), table->item(row, 1)->data(Qt::UserRole).toInt());
        QCOMPARE(no.texts, QStringList());
    } else {
        QTRY_COMPARE(no.texts, QStringList{QStringLiteral("OK to delete this item \"%1\"?").arg(name)});
        QCOMPARE(planNames(folder.engine()).size(), 30);
    }
}

void PlanTableTest::enterOnTheImportQuestionKeepsTheDownloads_data()
{
    // Enter has a different meaning with and without running downloads, so both cases are needed.
    QTest::addColumn<int>("downloads");
    QTest::newRow("1 download running") << 1;
    QTest::newRow("3 downloads running") << 3;
    // Nothing to lose: the box's own Enter, Yes, imports.
    QTest::newRow("no download") << 0;
}

// The operator imports with the Import button and its file dialog, and answers
// the question with Enter.
void PlanTableTest::enterOnTheImportQuestionKeepsTheDownloads()
{
    QFETCH(int, downloads);
    EngineFolder folder;
    CCommon::destroyInstance();
    BridgeFixture simulator;
    QVERIFY(RunningDownloads::logIn(simulator));
    const QString unwritten = writeExportedPlanFile(*folder.engine());
    QVERIFY2(unwritten.isEmpty(), qPrintable(unwritten));
    {
        RunningDownloads running(simulator);
        if (downloads > 0)
            QVERIFY(running.start(downloads));
        // Taken before the question, so that any growth measured later happened after it was
        // answered.
        const QMap<QString, int> progress = running.progress();
        PlanConfigCtrlBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Presses Enter and names no button, so the outcome depends on which one the box has made
        // its default.
        EnterOnBoxes enter;
        QSignalSpy reboot(CCommon::Instance(), &CCommon::signalAppReboot);
        QTest::mouseClick(bar.eventPlanButton(), Qt::LeftButton);
        QTRY_VERIFY(bar.importButton()->isVisible());
        QTest::mouseClick(bar.importButton(), Qt::LeftButton);
        chooseInFileDialog(QDir::current().filePath("EPDB.ep"));
        if (downloads == 0) {
            // The question, then the notice of the restart.
            QTRY_COMPARE(enter.texts.size(), 2);
            QCOMPARE(reboot.count(), 1);
            // The swap finds stores to put in place, so Enter really accepted the import and did
            // not just close the box.
            QCOMPARE(PlanArchive::swapStaged(QDir::currentPath()), PlanArchive::SwapResult::Swapped);
        } else {
            // One box only: Enter declined, and no notice of a restart may follow.
            QTRY_COMPARE(enter.texts.size(), 1);
            // The downloads go on writing their files; nothing is staged, no restart.
            QTRY_VERIFY_WITH_TIMEOUT(running.wroteOnSince(progress, downloads), 15000);
            // Asked again after the wait for the downloads, which would have given a late second
            // box time to appear.
            QCOMPARE(enter.texts.size(), 1);
            QCOMPARE(reboot.count(), 0);
            QCOMPARE(PlanArchive::swapStaged(QDir::currentPath()), PlanArchive::SwapResult::NothingStaged);
        }
    }
    // Comes after the block, when the downloads and the bar that talk to the simulator are gone.
    simulator.destroy();
}

QTEST_MAIN(PlanTableTest)
#include "tst_plan_table.moc"
