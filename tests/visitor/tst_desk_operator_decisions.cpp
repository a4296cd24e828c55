// The operator's decisions at the visitor desk: the manual pass and refusal
// recorded with their reasons and the person on show; a blacklisted person let
// in only when the operator, asked by name, says so. The forms act on what the
// panel showed when they opened, whatever captures, matches and renames arrive
// while they or the blacklist question are open; a blacklisted person shown at
// any moment while the release form is open is asked about at its "Ok", and a
// Yes releases her. A release whose door stayed shut keeps its word on the
// panel through the captures that are not matched.


#include "desk_fixture.h"

#include "MatchPanelWords.h"
#include "VisitorDeskHand.h"
#include "workbook_fixture.h"

#include "core/LogicBuffer.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorLogingQueryWidget.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"
#include "widgets/WidgetSetup.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {


// A capture that is not matched, of the kind named: one whose picture can't be
// read, one arriving while the match of the capture before it is in flight, or
// one whose feature is longer than a person's record holds. Then, when person
// is not 0, the match result of that person. The panel keeps its verdict
// through the unmatched capture.
void unmatchedThenMatch(VisitorFixture &fixture, Desk &desk, const QString &unmatched, int person)
{
    const QString verdict = desk.page->matchResult()->statusText();
    const int requests = desk.count(905);
    desk.nowMs += 1000;
    if (unmatched == QLatin1String("unreadable")) {
        desk.deliver(unreadableCapture().get());
    } else if (unmatched == QLatin1String("during a match")) {
        // The reply comes a second later, or never when no person is to be matched.
        if (person != 0) {
            const int similarity = 95;
            VellixSim_setNextMatch(1, &person, &similarity);
        }
        VellixSim_override(905, VELLIX_SIM_KEEP_RESULT, person != 0 ? 1000 : -1, 1);
        desk.deliver(capture().get());
        fixture.simulator().settle();
        QVERIFY(desk.page->isMatching());
        desk.deliver(capture(152, 90).get());
        QCOMPARE(desk.count(905), requests + 1);
    } else if (unmatched == QLatin1String("refused feature")) {
        fixture.setFaceFeatureLength(perinfo::kMaxFeatureCount + 1);
        desk.deliver(capture().get());
        fixture.setFaceFeatureLength(128);
        QCOMPARE(desk.count(905), requests);
    } else {
        QFAIL(qPrintable(unmatched));
    }
    QCOMPARE(desk.page->matchResult()->statusText(), verdict);
    if (person == 0)
        return;
    if (unmatched == QLatin1String("during a match")) {
        fixture.simulator().advance(1000);
        fixture.simulator().settle();
    } else {
        showFace(fixture, desk, {person}, {95});
    }
    QVERIFY(!desk.page->isMatching());
}

} // namespace

class TestDeskOperatorDecisions : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SqlVistorDatabase::release(); }
    void manualPassFieldsByReason_data();
    void manualPassFieldsByReason();
    void manualPassAndRefusalRecorded();
    void refusalRecordedWhileTheLogIsRead_data();
    void refusalRecordedWhileTheLogIsRead();
    void blacklistedReleaseAsksByName_data();
    void blacklistedReleaseAsksByName();
    void releaseRowsCarryTheDoorsTime_data();
    void releaseRowsCarryTheDoorsTime();
    void yesInAForeignReleaseNamesTheBlacklisted_data();
    void yesInAForeignReleaseNamesTheBlacklisted();
    void operatorRecordsCarryThePersonOnShow_data();
    void operatorRecordsCarryThePersonOnShow();
    void personOnShowEndsWithThePanel_data();
    void personOnShowEndsWithThePanel();
    void doorFollowsTheRecorderAtOnce_data();
    void doorFollowsTheRecorderAtOnce();
    void formsActOnWhatThePanelShowedAtOpening_data();
    void formsActOnWhatThePanelShowedAtOpening();
    void blacklistQuestionOutlastsWhatArrives_data();
    void blacklistQuestionOutlastsWhatArrives();
    void recorderRenamedWhileTheFormIsOpen_data();
    void recorderRenamedWhileTheFormIsOpen();
    void undecidedFormLeavesThePanel_data();
    void undecidedFormLeavesThePanel();
    void latestBlacklistedIsAskedAbout_data();
    void latestBlacklistedIsAskedAbout();
    void releaseKeptShutOutlastsUnmatchedCaptures_data();
    void releaseKeptShutOutlastsUnmatchedCaptures();
};

void TestDeskOperatorDecisions::manualPassFieldsByReason_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("visibleMemo");
    QTest::addColumn<int>("visibleVisitor");
    QTest::newRow("Select") << 0 << 0 << 0;
    QTest::newRow("Artificial cognition") << 1 << 2 << 0;
    QTest::newRow("Foreign visitor") << 2 << 0 << 12;
}

void TestDeskOperatorDecisions::manualPassFieldsByReason()
{
    QFETCH(int, reason);
    QFETCH(int, visibleMemo);
    QFETCH(int, visibleVisitor);
    VisitorFixture fixture;
    AccessRegisterWidget form;
    form.show();
    form.reasonBox()->setCurrentIndex(2);
    form.reasonBox()->setCurrentIndex(reason);
    const QList<QWidget *> fields = form.reasonFields();
    QCOMPARE(fields.size(), 14);
    int memo = 0;
    int visitor = 0;
    for (int index = 0; index < fields.size(); ++index) {
        if (fields[index]->isVisible())
            (index < 2 ? memo : visitor) += 1;
    }
    QCOMPARE(memo, visibleMemo);
    QCOMPARE(visitor, visibleVisitor);
}

void TestDeskOperatorDecisions::manualPassAndRefusalRecorded()
{
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    AccessRegisterWidget *form = panel->registerForm();
    BoxAnswerer boxes;
    QSignalSpy passes(panel, &AccessOperatorWidget::passSignal);

    // "Ok" without a reason asks for one and releases nothing.
    panel->releaseButton()->click();
    form->okButton()->click();
    QCOMPARE(boxes.texts, QStringList{"Please select a pass reason!"});
    QCOMPARE(passes.count(), 0);
    QVERIFY(visits().isEmpty());

    form->reasonBox()->setCurrentIndex(AccessRegisterWidget::ForeignVisitor);
    form->visitorEdit()->setText(QStringLiteral("Walk-in"));
    form->employeeEdit()->setText(QStringLiteral("Alice"));
    form->certificateBox()->setCurrentIndex(1);
    form->numberEdit()->setText(QStringLiteral("P-1"));
    form->visitReasonEdit()->setPlainText(QStringLiteral("delivery"));
    form->okButton()->click();
    QCOMPARE(passes.count(), 1);
    QVERIFY(!form->isVisible());
    QVERIFY(form->visitorEdit()->text().isEmpty());
    QCOMPARE(desk.count(802), 1);

    panel->refuseButton()->click();
    panel->refuseDialog()->reasonEdit()->setPlainText(QStringLiteral("no appointment"));
    panel->refuseDialog()->okButton()->click();

    QList<VistorDBInfo> recorded = visits();
    QCOMPARE(recorded.size(), 2);
    std::sort(recorded.begin(), recorded.end(),
              [](const VistorDBInfo &a, const VistorDBInfo &b) { return a.id < b.id; });
    QCOMPARE(recorded[0].passReason, int(VisitorMatch::OutsideVisitor));
    QCOMPARE(VisitorText::read(recorded[0].name), QStringLiteral("Walk-in"));
    QCOMPARE(VisitorText::read(recorded[0].visitReason), QStringLiteral("delivery"));
    QCOMPARE(recorded[1].passReason, int(VisitorMatch::Refused));
    QCOMPARE(VisitorText::read(recorded[1].visitReason), QStringLiteral("no appointment"));
    QCOMPARE(desk.count(802), 1);
}

void TestDeskOperatorDecisions::refusalRecordedWhileTheLogIsRead_data()
{
    QTest::addColumn<bool>("storeRefuses");
    QTest::newRow("an export reads the log") << false;
    QTest::newRow("the store refuses the visit") << true;
}

void TestDeskOperatorDecisions::refusalRecordedWhileTheLogIsRead()
{
    QFETCH(bool, storeRefuses);
    VisitorFixture fixture;
    Desk desk(fixture);
    SqlVistorDatabase exporter;
    QSqlQuery exporting(exporter.database());
    if (storeRefuses) {
        QSqlQuery drop(QSqlDatabase::database(SqlVistorDatabase::instance()->connectionName()));
        QVERIFY(drop.exec("drop table vistorInfoTable"));
    } else {
        // A long log, written at once.
        QSqlDatabase database = QSqlDatabase::database(SqlVistorDatabase::instance()->connectionName());
        QVERIFY(database.transaction());
        QSqlQuery insert(database);
        QVERIFY(insert.prepare("insert into vistorInfoTable (personId, name, passReason, visitTime) values (?, ?, 1, ?)"));
        for (int index = 0; index < 100000; ++index) {
            insert.addBindValue(index);
            insert.addBindValue(QStringLiteral("V%1").arg(index));
            insert.addBindValue(QStringLiteral("2026-03-01 10:%1:%2").arg(index / 6000 % 60, 2, 10, QLatin1Char('0'))
                                    .arg(index / 100 % 60, 2, 10, QLatin1Char('0')));
            QVERIFY(insert.exec());
        }
        QVERIFY(database.commit());
        // The export of every visit streams them through a connection of its
        // own; this one stands for it, stopped after its first row.
        QVERIFY(exporter.selectVisits(exporting, VistorDBInfo()));
        QVERIFY(exporting.next());
    }

    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    panel->refuseButton()->click();
    panel->refuseDialog()->reasonEdit()->setPlainText(QStringLiteral("no appointment"));
    panel->refuseDialog()->okButton()->click();
    if (storeRefuses) {
        // Never silently lost: the operator is told, in words that name no one when nobody was on show.
        QTRY_COMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts.first(), QStringLiteral("The refusal could not be recorded!"));
        return;
    }
    QVERIFY(exporting.isActive());
    QSqlQuery stored(QSqlDatabase::database(SqlVistorDatabase::instance()->connectionName()));
    QVERIFY(stored.exec("select count(*), max(visitReason) from vistorInfoTable where passReason = 4"));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), 1);
    QCOMPARE(stored.value(1).toString(), QStringLiteral("no appointment"));
    QCoreApplication::processEvents();
    QVERIFY(boxes.texts.isEmpty());
}

void TestDeskOperatorDecisions::blacklistedReleaseAsksByName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Yes opens") << "Yes" << 0 << true;
    QTest::newRow("No keeps it shut") << "No" << 0 << false;
    QTest::newRow("a hasty Enter keeps it shut") << "" << int(Qt::Key_Return) << false;
    QTest::newRow("Escape keeps it shut") << "" << int(Qt::Key_Escape) << false;
}

void TestDeskOperatorDecisions::blacklistedReleaseAsksByName()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, opened);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    const QString name = QStringLiteral("Mallory Blackwood-Fitzgerald");
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(4, name, -1), 4), 0);
    QVERIFY(desk.show());
    showFace(fixture, desk, {4}, {95});
    QCOMPARE(desk.page->matchResult()->statusText(), QStringLiteral("BLACK!"));
    QCOMPARE(desk.count(802), 0);

    BoxAnswerer boxes(button);
    boxes.setKey(key);
    releaseByHand(desk.page->operatorPanel(), AccessRegisterWidget::ArtificialCognition);
    QCOMPARE(boxes.texts, QStringList{name + QStringLiteral(" is on the blacklist. Open the door anyway?")});
    QCOMPARE(desk.count(802), opened ? 1 : 0);
    QCOMPARE(desk.page->door().isOn(), opened);
    QList<StoredVisit> rows = storedVisits();
    QCOMPARE(rows.size(), opened ? 2 : 1);
    QCOMPARE(rows[0].passReason, int(VisitorMatch::Blacklisted));
    if (opened) {
        QCOMPARE(rows[1].passReason, int(VisitorMatch::ManualRelease));
        QCOMPARE(rows[1].personId, 4);
        QCOMPARE(rows[1].name, name);
    }
}

void TestDeskOperatorDecisions::releaseRowsCarryTheDoorsTime_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("rows"); // written by the Yes
    QTest::newRow("Mallory released by hand") << int(AccessRegisterWidget::ArtificialCognition) << 1;
    QTest::newRow("a foreign visitor, Mallory let in with her") << int(AccessRegisterWidget::ForeignVisitor) << 2;
}

// The door opens on the Yes, a while after the Ok that asked: every row of
// the release carries the moment of the Yes.
void TestDeskOperatorDecisions::releaseRowsCarryTheDoorsTime()
{
    QFETCH(int, reason);
    QFETCH(int, rows);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, {2}, {95});
    const auto now = [] { return VisitorMatch::visitTimeText(QDateTime::currentDateTime()); };
    BoxAnswerer boxes(QStringLiteral("Yes"));
    QString asked;
    boxes.whileOpen = [&](const QString &) {
        // The operator thinks it over into the next second of the clock.
        asked = now();
        QTRY_VERIFY(now() != asked);
    };
    releaseByHand(desk.page->operatorPanel(), reason, QStringLiteral("Walk-in"));
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(doorOpenings(fixture), QStringList{"1"});
    QSqlQuery query(QSqlDatabase::database(SqlVistorDatabase::instance()->connectionName()));
    QVERIFY(query.exec("select visitTime from vistorInfoTable order by id"));
    QStringList times;
    while (query.next())
        times << query.value(0).toString();
    // Mallory's match, then the rows of the release.
    QCOMPARE(times.size(), 1 + rows);
    for (const QString &time : times.mid(1))
        QVERIFY2(time > asked, qPrintable(QStringLiteral("a row of %1 while the question was open at %2").arg(time, asked)));
}

void TestDeskOperatorDecisions::yesInAForeignReleaseNamesTheBlacklisted_data()
{
    QTest::addColumn<QString>("recorder");
    QTest::addColumn<int>("stored"); // the reason of both rows of the Ok
    QTest::newRow("online") << "online" << 0;
    QTest::newRow("offline") << "offline" << int(VisitorMatch::DoorHeld);
    QTest::newRow("drops the switch-on") << "drops the switch-on" << int(VisitorMatch::DoorHeld);
}

// Mallory on the panel, a foreign visitor released, and the operator's Yes
// about Mallory: the door opens once, with both at it, and the log names
// both, the visitor as typed and Mallory as let in by hand on that Yes. A door
// that stays shut leaves both rows held.
void TestDeskOperatorDecisions::yesInAForeignReleaseNamesTheBlacklisted()
{
    QFETCH(QString, recorder);
    QFETCH(int, stored);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, {2}, {95});
    QCOMPARE(desk.page->matchResult()->statusText(), QStringLiteral("BLACK!"));
    if (recorder == QLatin1String("offline"))
        QVERIFY(setRecorderOnline(fixture, false));
    else if (recorder == QLatin1String("drops the switch-on"))
        desk.dropRecorderAtSwitchOn();
    const int rowsBefore = visitsInFile(fixture).size();

    BoxAnswerer boxes(QStringLiteral("Yes"));
    releaseByHand(desk.page->operatorPanel(), AccessRegisterWidget::ForeignVisitor, QStringLiteral("Walk-in"));
    QCOMPARE(boxes.texts.value(0), QStringLiteral("Mallory") + DeskTexts::asked);
    const bool opens = stored == 0;
    QCOMPARE(doorOpenings(fixture), opens ? QStringList{"1"} : QStringList{});

    const QList<StoredVisit> rows = visitsInFile(fixture).mid(rowsBefore);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].personId, -1);
    QCOMPARE(rows[1].name, QStringLiteral("Walk-in"));
    QCOMPARE(rows[1].passReason, opens ? int(VisitorMatch::OutsideVisitor) : stored);
    QCOMPARE(rows[0].personId, 2);
    QCOMPARE(rows[0].name, QStringLiteral("Mallory"));
    QCOMPARE(rows[0].passReason, opens ? int(VisitorMatch::ManualRelease) : stored);
    QCOMPARE(rows[0].memo,
             QStringLiteral("Let in with the foreign visitor Walk-in on the operator's Yes to the blacklist question."));
    QCOMPARE(desk.page->operatorPanel()->registerForm()->isVisible(), !opens);
}

void TestDeskOperatorDecisions::operatorRecordsCarryThePersonOnShow_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("similarities");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("personId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("reason");
    QTest::newRow("release while Alice is on show")
        << QList<int>{1} << QList<int>{90} << "release" << 1 << "Alice" << int(VisitorMatch::ManualRelease);
    QTest::newRow("refusal while Alice is on show")
        << QList<int>{1} << QList<int>{90} << "refuse" << 1 << "Alice" << int(VisitorMatch::Refused);
    QTest::newRow("refusal while a blacklisted person is on show")
        << QList<int>{2} << QList<int>{95} << "refuse" << 2 << "Mallory" << int(VisitorMatch::Refused);
    QTest::newRow("foreign visitor while Alice is on show")
        << QList<int>{1} << QList<int>{90} << "foreign" << -1 << "Walk-in" << int(VisitorMatch::OutsideVisitor);
    QTest::newRow("release after no record was found")
        << QList<int>{77} << QList<int>{95} << "release" << -1 << "" << int(VisitorMatch::ManualRelease);
    QTest::newRow("refusal without candidates")
        << QList<int>{} << QList<int>{} << "refuse" << -1 << "" << int(VisitorMatch::Refused);
}

void TestDeskOperatorDecisions::operatorRecordsCarryThePersonOnShow()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, similarities);
    QFETCH(QString, action);
    QFETCH(int, personId);
    QFETCH(QString, name);
    QFETCH(int, reason);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, ids, similarities);
    const int before = storedVisits().size();

    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    if (action == QLatin1String("refuse"))
        refuseByHand(panel);
    else if (action == QLatin1String("foreign"))
        releaseByHand(panel, AccessRegisterWidget::ForeignVisitor, QStringLiteral("Walk-in"));
    else
        releaseByHand(panel, AccessRegisterWidget::ArtificialCognition);
    QVERIFY(boxes.texts.isEmpty());

    const QList<StoredVisit> rows = storedVisits();
    QCOMPARE(rows.size(), before + 1);
    QCOMPARE(rows.last().passReason, reason);
    QCOMPARE(rows.last().personId, personId);
    QCOMPARE(rows.last().name, name);
}

void TestDeskOperatorDecisions::personOnShowEndsWithThePanel_data()
{
    QTest::addColumn<int>("shown"); // 0: no candidates
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("personId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("reason");
    const int released = VisitorMatch::ManualRelease;
    QTest::newRow("Mallory refused, then a foreign visitor")
        << 2 << "refuse" << "foreign" << false << -1 << "Walk-in" << int(VisitorMatch::OutsideVisitor);
    QTest::newRow("Mallory refused, then a release") << 2 << "refuse" << "release" << false << -1 << "" << released;
    // The door opens where Mallory stands, whoever the release records.
    QTest::newRow("a foreign visitor while Mallory is on show")
        << 2 << "" << "foreign" << true << -1 << "Walk-in" << int(VisitorMatch::OutsideVisitor);
    QTest::newRow("Alice released, then a refusal")
        << 1 << "release" << "refuse" << false << -1 << "" << int(VisitorMatch::Refused);
    QTest::newRow("Alice released, then a release") << 1 << "release" << "release" << false << -1 << "" << released;
    QTest::newRow("no candidates released, then a refusal")
        << 0 << "release" << "refuse" << false << -1 << "" << int(VisitorMatch::Refused);
    QTest::newRow("no candidates refused, then a release") << 0 << "refuse" << "release" << false << -1 << "" << released;
    // A capture that is not matched is no verdict: Mallory stays, and so does the question.
    QTest::newRow("an unreadable capture after Mallory")
        << 2 << "unreadable" << "release" << true << 2 << "Mallory" << released;
    QTest::newRow("a capture during a match after Mallory")
        << 2 << "during a match" << "release" << true << 2 << "Mallory" << released;
    QTest::newRow("a refused feature after Mallory")
        << 2 << "refused feature" << "release" << true << 2 << "Mallory" << released;
    QTest::newRow("an unreadable capture after Alice, then a refusal")
        << 1 << "unreadable" << "refuse" << false << 1 << "Alice" << int(VisitorMatch::Refused);
}

void TestDeskOperatorDecisions::personOnShowEndsWithThePanel()
{
    QFETCH(int, shown);
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(bool, asked);
    QFETCH(int, personId);
    QFETCH(QString, name);
    QFETCH(int, reason);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, shown ? QList<int>{shown} : QList<int>{}, shown ? QList<int>{95} : QList<int>{});
    MatchResultWidget *panelShown = desk.page->matchResult();
    QLabel *nameShown = panelShown->personInfo()->nameValue;
    QCOMPARE(nameShown->text().isEmpty(), shown == 0);
    const QString verdict = panelShown->statusText();
    QVERIFY(!verdict.isEmpty());

    // An answer that lets a blacklisted person in, should the desk ask.
    BoxAnswerer boxes(QStringLiteral("Yes"));
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    if (first == QLatin1String("refuse")) {
        refuseByHand(panel);
    } else if (first == QLatin1String("release")) {
        releaseByHand(panel, AccessRegisterWidget::ArtificialCognition);
    } else if (!first.isEmpty()) {
        unmatchedThenMatch(fixture, desk, first, 0);
        if (QTest::currentTestFailed())
            return;
        // Still on show, verdict and all.
        QVERIFY(desk.page->personOnShow());
        QCOMPARE(desk.page->personOnShow()->personId, shown);
        QVERIFY(!nameShown->text().isEmpty());
        QCOMPARE(panelShown->statusText(), verdict);
    }
    if (first == QLatin1String("refuse") || first == QLatin1String("release")) {
        // Decided: the panel shows nothing the next word could be about.
        QVERIFY(!desk.page->personOnShow());
        QVERIFY(nameShown->text().isEmpty());
        QVERIFY(panelShown->statusText().isEmpty());
    }
    QVERIFY(boxes.texts.isEmpty());
    const QList<StoredVisit> before = visitsInFile(fixture);
    const int openings = doorOpenings(fixture).size();

    if (then == QLatin1String("refuse"))
        refuseByHand(panel);
    else if (then == QLatin1String("foreign"))
        releaseByHand(panel, AccessRegisterWidget::ForeignVisitor, QStringLiteral("Walk-in"));
    else
        releaseByHand(panel, AccessRegisterWidget::ArtificialCognition);
    QCOMPARE(boxes.texts, asked ? QStringList{"Mallory is on the blacklist. Open the door anyway?"} : QStringList{});

    // Stored as the operator gave it, in the desk's own file; a Yes about
    // Mallory in a foreign visitor's release writes her row before the visitor's.
    const QList<StoredVisit> rows = visitsInFile(fixture);
    const bool letInWithTheVisitor = asked && then == QLatin1String("foreign");
    QCOMPARE(rows.size(), before.size() + 1 + (letInWithTheVisitor ? 1 : 0));
    if (letInWithTheVisitor) {
        QCOMPARE(rows.at(rows.size() - 2).personId, 2);
        QCOMPARE(rows.at(rows.size() - 2).passReason, int(VisitorMatch::ManualRelease));
    }
    QCOMPARE(rows.last().personId, personId);
    QCOMPARE(rows.last().name, name);
    QCOMPARE(rows.last().passReason, reason);
    QCOMPARE(doorOpenings(fixture).size(), openings + (then == QLatin1String("refuse") ? 0 : 1));
    QVERIFY(panelShown->statusText().isEmpty());
}

void TestDeskOperatorDecisions::doorFollowsTheRecorderAtOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("door");
    QTest::newRow("kept") << "" << "1";
    QTest::newRow("renamed") << "rename" << "";
    QTest::newRow("deleted") << "delete" << "";
    QTest::newRow("never there") << "none" << "";
    QTest::newRow("the name handed to another device") << "hand over" << "2";
}

void TestDeskOperatorDecisions::doorFollowsTheRecorderAtOnce()
{
    QFETCH(QString, change);
    QFETCH(QString, door);
    VisitorFixture fixture;
    CCommon *bridge = fixture.bridge();
    DEVICE recorder = BridgeFixture::device(1, kSimDevices[0]);
    recorder.name = QStringLiteral("NVR");
    if (change != QLatin1String("none")) {
        bridge->addDevice(recorder);
        // As the start-up and the device page name the door's device.
        bridge->setNvrDeviceId(1);
    }
    DEVICE encoder = BridgeFixture::device(2, kSimDevices[1]);
    encoder.name = QStringLiteral("Gate camera");
    bridge->addDevice(encoder);
    // Online, so that whichever device the door goes to can open it.
    fixture.logInDevices();
    Desk desk(fixture);
    QVERIFY(desk.show());

    // As the device pages change the model.
    if (change == QLatin1String("rename") || change == QLatin1String("hand over")) {
        recorder.name = QStringLiteral("Recorder");
        QVERIFY(bridge->modifyDevice(1, recorder));
    } else if (change == QLatin1String("delete")) {
        bridge->removeDevicesWithChannels({1});
    }
    if (change == QLatin1String("hand over")) {
        encoder.name = QStringLiteral("nvr");
        QVERIFY(bridge->modifyDevice(2, encoder));
    }

    // Where the simulated devices saw the door switched on.
    const auto openedOn = [&fixture] {
        fixture.simulator().settle();
        QStringList ids;
        for (const QJsonValue &output : VisitorSim::outputHistory()) {
            if (output.toObject().value("value").toInt() == 1)
                ids.append(output.toObject().value("id").toString());
        }
        return ids;
    };
    // A match opens the recorder's door, or the capturing device's without one.
    showFace(fixture, desk, {1}, {90});
    QCOMPARE(openedOn(), QStringList{door.isEmpty() ? QStringLiteral("2") : door});
    desk.runScheduled();

    BoxAnswerer boxes;
    const int before = storedVisits().size();
    if (door.isEmpty()) {
        // Said at the press, before anything is typed; no form opens.
        QTest::mouseClick(desk.page->operatorPanel()->releaseButton(), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{"No device can open the door: no device is named \"NVR\". "
                                          "The door was not opened and nothing was recorded."});
        QVERIFY(!desk.page->operatorPanel()->registerForm()->isVisible());
        QCOMPARE(openedOn().size(), 1);
        QCOMPARE(storedVisits().size(), before);
        QVERIFY(!desk.page->door().isOn());
    } else {
        releaseByHand(desk.page->operatorPanel(), AccessRegisterWidget::ArtificialCognition);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(openedOn(), (QStringList{door, door}));
        QCOMPARE(storedVisits().size(), before + 1);
        QCOMPARE(storedVisits().last().passReason, int(VisitorMatch::ManualRelease));
    }
}

void TestDeskOperatorDecisions::formsActOnWhatThePanelShowedAtOpening_data()
{
    QTest::addColumn<int>("shown");       // at opening; 0: no candidates
    QTest::addColumn<QString>("action");  // release, foreign or refuse
    QTest::addColumn<QString>("unmatched");
    QTest::addColumn<int>("match");       // matched while the form is open; 0: none
    QTest::addColumn<int>("matchReason"); // of that match's row; 0: no row
    QTest::addColumn<QString>("told");    // when that match opened no door
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("personId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("verdictAfter");
    const int released = VisitorMatch::ManualRelease;
    const int refused = VisitorMatch::Refused;
    const int foreign = VisitorMatch::OutsideVisitor;
    const int held = VisitorMatch::DoorHeld;
    const int blacklisted = VisitorMatch::Blacklisted;
    const QString black = QStringLiteral("BLACK!");
    const QString through = QStringLiteral("Audit through, please release!");
    const QString shut = DeskTexts::keptShut;
    const QString heldByForm = DeskTexts::aliceHeld;
    const QString heldByRefusal = DeskTexts::aliceHeldByRefusal;
    const QStringList unmatched{"unreadable", "during a match", "refused feature"};
    for (const QString &kind : unmatched) {
        const QByteArray k = kind.toLatin1();
        QTest::addRow("Mallory released, %s, Alice matched", k.constData())
            << 2 << "release" << kind << 1 << held << heldByForm << true << 2 << "Mallory" << released << shut;
        // Mallory shown while the form is open: asked about, and a Yes releases her.
        QTest::addRow("Alice released, %s, Mallory matched", k.constData())
            << 1 << "release" << kind << 2 << blacklisted << "" << true << 2 << "Mallory" << released << "";
        QTest::addRow("Mallory refused, %s, Alice matched", k.constData())
            << 2 << "refuse" << kind << 1 << held << heldByRefusal << false << 2 << "Mallory" << refused << shut;
        QTest::addRow("Alice refused, %s, Alice matched", k.constData())
            << 1 << "refuse" << kind << 1 << held << heldByRefusal << false << 1 << "Alice" << refused << shut;
        QTest::addRow("Alice refused, %s, Mallory matched", k.constData())
            << 1 << "refuse" << kind << 2 << blacklisted << "" << false << 1 << "Alice" << refused << black;
    }
    // A form that saw nobody blacklisted holds no door.
    QTest::newRow("Alice released, unreadable, Alice matched")
        << 1 << "release" << "unreadable" << 1 << int(VisitorMatch::AutoRecognition) << "" << false << 1 << "Alice"
        << released << through;
    QTest::newRow("no candidates released, Mallory matched")
        << 0 << "release" << "unreadable" << 2 << blacklisted << "" << true << 2 << "Mallory" << released << "";
    QTest::newRow("no candidates refused, Alice matched")
        << 0 << "refuse" << "during a match" << 1 << held << heldByRefusal << false << -1 << "" << refused << shut;
    QTest::newRow("a foreign visitor while Mallory is on show, Alice matched")
        << 2 << "foreign" << "unreadable" << 1 << held << heldByForm << true << -1 << "Walk-in" << foreign << shut;
    QTest::newRow("a foreign visitor while Alice is on show, Mallory matched")
        << 1 << "foreign" << "during a match" << 2 << blacklisted << "" << true << -1 << "Walk-in" << foreign << "";
    // Nothing newer on show: the decision ends what the panel showed.
    QTest::newRow("Mallory released, unreadable, no match")
        << 2 << "release" << "unreadable" << 0 << 0 << "" << true << 2 << "Mallory" << released << "";
    QTest::newRow("Mallory released, during a match, no match")
        << 2 << "release" << "during a match" << 0 << 0 << "" << true << 2 << "Mallory" << released << "";
    QTest::newRow("Alice refused, refused feature, no match")
        << 1 << "refuse" << "refused feature" << 0 << 0 << "" << false << 1 << "Alice" << refused << "";
    QTest::newRow("no candidates refused, unreadable, no match")
        << 0 << "refuse" << "unreadable" << 0 << 0 << "" << false << -1 << "" << refused << "";
}

void TestDeskOperatorDecisions::formsActOnWhatThePanelShowedAtOpening()
{
    QFETCH(int, shown);
    QFETCH(QString, action);
    QFETCH(QString, unmatched);
    QFETCH(int, match);
    QFETCH(int, matchReason);
    QFETCH(QString, told);
    QFETCH(bool, asked);
    QFETCH(int, personId);
    QFETCH(QString, name);
    QFETCH(int, reason);
    QFETCH(QString, verdictAfter);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, shown ? QList<int>{shown} : QList<int>{}, shown ? QList<int>{95} : QList<int>{});
    const int openings = doorOpenings(fixture).size();
    const int rows = visitsInFile(fixture).size();

    BoxAnswerer boxes(QStringLiteral("Yes"));
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = action == QLatin1String("refuse");
    if (refusal)
        openRefusal(panel);
    else if (action == QLatin1String("foreign"))
        fillReleaseForm(panel, AccessRegisterWidget::ForeignVisitor, QStringLiteral("Walk-in"));
    else
        fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
    if (QTest::currentTestFailed())
        return;

    unmatchedThenMatch(fixture, desk, unmatched, match);
    if (QTest::currentTestFailed())
        return;
    // A match while the form is open is recorded with what its door did: Alice
    // goes in by hers only when no refusal is open and the form saw nobody
    // blacklisted, else she is recorded as held and the operator is told.
    const bool admitted = matchReason == VisitorMatch::AutoRecognition;
    // Told on the desk's line: no box over the form.
    QCOMPARE(desk.heldLine(), told);
    QCOMPARE(boxes.texts, QStringList{});
    QList<StoredVisit> stored = visitsInFile(fixture);
    QCOMPARE(stored.size(), rows + (match != 0 ? 1 : 0));
    if (match != 0) {
        QCOMPARE(stored.last().personId, match);
        QCOMPARE(stored.last().passReason, matchReason);
    }
    QCOMPARE(doorOpenings(fixture).size(), openings + (admitted ? 1 : 0));
    if (match == 1)
        QCOMPARE(desk.page->matchResult()->statusText(), admitted ? QStringLiteral("Audit through, please release!")
                                                                  : DeskTexts::keptShut);

    QTest::mouseClick(refusal ? panel->refuseDialog()->okButton() : panel->registerForm()->okButton(),
                      Qt::LeftButton);
    QCOMPARE(boxes.texts, asked ? QStringList{"Mallory is on the blacklist. Open the door anyway?"} : QStringList{});
    QVERIFY(!panel->registerForm()->isVisible());
    QVERIFY(!panel->refuseDialog()->isVisible());
    stored = visitsInFile(fixture);
    // A Yes in a foreign visitor's release lets Mallory in with the visitor: her row too.
    const bool letInWithTheVisitor = asked && action == QLatin1String("foreign");
    QCOMPARE(stored.size(), rows + (match != 0 ? 1 : 0) + 1 + (letInWithTheVisitor ? 1 : 0));
    if (letInWithTheVisitor) {
        QCOMPARE(stored.at(stored.size() - 2).personId, 2);
        QCOMPARE(stored.at(stored.size() - 2).passReason, int(VisitorMatch::ManualRelease));
    }
    QCOMPARE(stored.last().personId, personId);
    QCOMPARE(stored.last().name, name);
    QCOMPARE(stored.last().passReason, reason);
    const QStringList opened = doorOpenings(fixture);
    QCOMPARE(opened.size(), openings + (admitted ? 1 : 0) + (refusal ? 0 : 1));
    QCOMPARE(opened.count(QStringLiteral("1")), opened.size());
    // A newer verdict of someone else stays on show; the decided one is gone.
    QCOMPARE(desk.page->matchResult()->statusText(), verdictAfter);
    QCOMPARE(bool(desk.page->personOnShow()), !verdictAfter.isEmpty());
}

void TestDeskOperatorDecisions::blacklistQuestionOutlastsWhatArrives_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<int>("match"); // matched while the question is open; 0: no candidates, -1: no match
    QTest::addColumn<QString>("verdictAfter");
    // Alice, matched while Mallory is asked about, stays shut out and is shown so.
    const QString shut = DeskTexts::keptShut;
    QTest::newRow("Yes") << "Yes" << false << 1 << shut;
    QTest::newRow("No") << "No" << false << 1 << shut;
    QTest::newRow("Yes after the recorder lost its name") << "Yes" << true << 1 << shut;
    // The Yes is about Mallory, and releases her latest result.
    QTest::newRow("Yes, Mallory matched again") << "Yes" << false << 2 << "";
    QTest::newRow("No, Mallory matched again") << "No" << false << 2 << "BLACK!";
    QTest::newRow("Yes, no candidates") << "Yes" << false << 0 << "No pass,please manually release!";
    // Nothing newer on show: the release ends Mallory's verdict, a No leaves it.
    QTest::newRow("Yes, only a capture that is not matched") << "Yes" << false << -1 << "";
    QTest::newRow("No, only a capture that is not matched") << "No" << false << -1 << "BLACK!";
}

// Captures, a match and a rename arrive while the operator is being asked about Mallory.
void TestDeskOperatorDecisions::blacklistQuestionOutlastsWhatArrives()
{
    QFETCH(QString, answer);
    QFETCH(bool, renamed);
    QFETCH(int, match);
    QFETCH(QString, verdictAfter);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, {2}, {95});
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    AccessRegisterWidget *form = panel->registerForm();
    fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);

    BoxAnswerer boxes(answer);
    DEVICE recorder;
    QVERIFY(fixture.bridge()->getDevice(&recorder, 1));
    bool arrived = false;
    boxes.whileOpen = [&](const QString &) {
        if (arrived)
            return;
        arrived = true;
        desk.deliver(unreadableCapture().get());
        if (match > 0)
            showFace(fixture, desk, {match}, {90});
        else if (match == 0)
            showFace(fixture, desk, {}, {});
        if (renamed) {
            recorder.name = QStringLiteral("Recorder");
            fixture.bridge()->modifyDevice(1, recorder);
        }
    };
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    const QString question = QStringLiteral("Mallory is on the blacklist. Open the door anyway?");
    const QString noDoor = QStringLiteral("No device can open the door: no device is named \"NVR\". "
                                          "The door was not opened and nothing was recorded.");
    // Alice, matched while the operator is asked about Mallory, waits for the answer.
    // She is told on the desk's line, never in a box over the question.
    QTRY_COMPARE(boxes.texts, QStringList{question} + (renamed ? QStringList{noDoor} : QStringList{}));
    QVERIFY(arrived);
    QCOMPARE(desk.heldLine(), match == 1 ? DeskTexts::aliceHeld : QString());
    // A match meanwhile is recorded as any match is.
    QList<StoredVisit> rows = visitsInFile(fixture);
    const int matched = match > 0 ? 2 : 1;
    QVERIFY(rows.size() >= matched);
    if (match > 0) {
        QCOMPARE(rows[1].personId, match);
        QCOMPARE(rows[1].passReason, match == 1 ? int(VisitorMatch::DoorHeld) : int(VisitorMatch::Blacklisted));
    }
    const QStringList admitted;

    if (renamed) {
        QCOMPARE(doorOpenings(fixture), admitted);
        // Nothing released: the form stays with what was typed, for another "Ok".
        QVERIFY(form->isVisible());
        QCOMPARE(form->memoEdit()->toPlainText(), QStringLiteral("known face"));
        recorder.name = QStringLiteral("NVR");
        fixture.bridge()->modifyDevice(1, recorder);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(boxes.texts.size(), 3);
        QCOMPARE(boxes.texts.last(), question);
    }
    rows = visitsInFile(fixture);
    if (answer == QLatin1String("No")) {
        // Nothing decided: the form stays with what was typed.
        QVERIFY(form->isVisible());
        QCOMPARE(form->memoEdit()->toPlainText(), QStringLiteral("known face"));
        QCOMPARE(rows.size(), matched);
        QCOMPARE(doorOpenings(fixture), admitted);
    } else {
        QVERIFY(!form->isVisible());
        QCOMPARE(rows.size(), matched + 1);
        QCOMPARE(rows.last().personId, 2);
        QCOMPARE(rows.last().name, QStringLiteral("Mallory"));
        QCOMPARE(rows.last().passReason, int(VisitorMatch::ManualRelease));
        QCOMPARE(doorOpenings(fixture), admitted + QStringList{"1"});
    }
    // A newer verdict of someone else stays on show whatever the answer.
    QCOMPARE(desk.page->matchResult()->statusText(), verdictAfter);
}

void TestDeskOperatorDecisions::recorderRenamedWhileTheFormIsOpen_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("visitReason");
    QTest::addColumn<bool>("deleted"); // the device deleted and added again, instead of renamed
    QTest::newRow("Artificial cognition") << int(AccessRegisterWidget::ArtificialCognition) << "" << "known face" << false;
    QTest::newRow("Foreign visitor") << int(AccessRegisterWidget::ForeignVisitor) << "Walk-in" << "" << false;
    QTest::newRow("Foreign visitor, device deleted")
        << int(AccessRegisterWidget::ForeignVisitor) << "Walk-in" << "" << true;
}

void TestDeskOperatorDecisions::recorderRenamedWhileTheFormIsOpen()
{
    QFETCH(int, reason);
    QFETCH(QString, name);
    QFETCH(QString, visitReason);
    QFETCH(bool, deleted);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    AccessRegisterWidget *form = panel->registerForm();
    fillReleaseForm(panel, reason, QStringLiteral("Walk-in"));
    DEVICE recorder;
    QVERIFY(fixture.bridge()->getDevice(&recorder, 1));
    if (deleted) {
        fixture.bridge()->removeDevicesWithChannels({1});
    } else {
        recorder.name = QStringLiteral("Recorder");
        fixture.bridge()->modifyDevice(1, recorder);
    }

    BoxAnswerer boxes;
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{"No device can open the door: no device is named \"NVR\". "
                                      "The door was not opened and nothing was recorded."});
    QVERIFY(form->isVisible());
    QCOMPARE(form->reasonBox()->currentIndex(), reason);
    QCOMPARE(form->visitorEdit()->text(), name);
    QCOMPARE(form->memoEdit()->toPlainText(), visitReason);
    QVERIFY(visitsInFile(fixture).isEmpty());
    QVERIFY(doorOpenings(fixture).isEmpty());

    // Named again (added again), the same "Ok" releases what was typed.
    fixture.addDoorRecorder();
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(!form->isVisible());
    QVERIFY(form->visitorEdit()->text().isEmpty());
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].name, name);
    QCOMPARE(rows[0].passReason,
             reason == AccessRegisterWidget::ForeignVisitor ? int(VisitorMatch::OutsideVisitor)
                                                            : int(VisitorMatch::ManualRelease));
    QCOMPARE(VisitorText::read(visits().first().visitReason), visitReason);
    QCOMPARE(doorOpenings(fixture), QStringList{"1"});
}

void TestDeskOperatorDecisions::undecidedFormLeavesThePanel_data()
{
    QTest::addColumn<QString>("undecided");
    QTest::newRow("release cancelled") << "release cancelled";
    QTest::newRow("refusal cancelled") << "refusal cancelled";
    QTest::newRow("blacklist question answered No") << "answered No";
    QTest::newRow("a foreign visitor's question answered No") << "foreign answered No";
    // Escape is Cancel.
    QTest::newRow("release form, Escape") << "release Escape";
    QTest::newRow("refusal dialog, Escape") << "refusal Escape";
}

// A form cancelled, or a release whose question is answered No (a foreign
// visitor's too: the door would open where Mallory stands), decides nothing:
// the form keeps what was typed until it is cancelled, Mallory stays on show,
// and the next form is about whatever is on show when it opens.
void TestDeskOperatorDecisions::undecidedFormLeavesThePanel()
{
    QFETCH(QString, undecided);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, {2}, {95});
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    BoxAnswerer boxes(QStringLiteral("No"));
    if (undecided.startsWith(QLatin1String("release"))) {
        fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
        if (undecided.endsWith(QLatin1String("Escape")))
            QTest::keyClick(panel->registerForm()->memoEdit(), Qt::Key_Escape);
        else
            QTest::mouseClick(panel->registerForm()->cancelButton(), Qt::LeftButton);
    } else if (undecided.startsWith(QLatin1String("refusal"))) {
        openRefusal(panel);
        if (undecided.endsWith(QLatin1String("Escape")))
            QTest::keyClick(panel->refuseDialog()->reasonEdit(), Qt::Key_Escape);
        else
            QTest::mouseClick(panel->refuseDialog()->cancelButton(), Qt::LeftButton);
    } else {
        const bool foreign = undecided == QLatin1String("foreign answered No");
        releaseByHand(panel, foreign ? AccessRegisterWidget::ForeignVisitor : AccessRegisterWidget::ArtificialCognition,
                      QStringLiteral("Walk-in"));
        QCOMPARE(boxes.texts, QStringList{"Mallory is on the blacklist. Open the door anyway?"});
        // The No decided nothing: the form stays with what was typed.
        AccessRegisterWidget *form = panel->registerForm();
        QVERIFY(form->isVisible());
        QCOMPARE(form->reasonBox()->currentIndex(),
                 foreign ? int(AccessRegisterWidget::ForeignVisitor) : int(AccessRegisterWidget::ArtificialCognition));
        QCOMPARE(form->visitorEdit()->text(), foreign ? QStringLiteral("Walk-in") : QString());
        QCOMPARE(form->memoEdit()->toPlainText(), foreign ? QString() : QStringLiteral("known face"));
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    }
    QVERIFY(!panel->registerForm()->isVisible());
    QVERIFY(!panel->refuseDialog()->isVisible());
    QCOMPARE(desk.page->matchResult()->statusText(), QStringLiteral("BLACK!"));
    QCOMPARE(desk.page->personOnShow()->personId, 2);
    QCOMPARE(visitsInFile(fixture).size(), 1);
    QVERIFY(doorOpenings(fixture).isEmpty());

    // Still Mallory: refused under her name.
    refuseByHand(panel);
    QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].personId, 2);
    QCOMPARE(rows[1].passReason, int(VisitorMatch::Refused));
    QVERIFY(desk.page->matchResult()->statusText().isEmpty());

    // Alice next: the form opened now is about her, without a question.
    showFace(fixture, desk, {1}, {90});
    boxes.texts.clear();
    releaseByHand(panel, AccessRegisterWidget::ArtificialCognition);
    QVERIFY(boxes.texts.isEmpty());
    rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].personId, 1);
    QCOMPARE(rows[3].passReason, int(VisitorMatch::ManualRelease));
    QCOMPARE(doorOpenings(fixture), (QStringList{"1", "1"}));
}

void TestDeskOperatorDecisions::latestBlacklistedIsAskedAbout_data()
{
    QTest::addColumn<QList<int>>("shown");  // matched in turn, the form opened after the first
    QTest::addColumn<QList<int>>("meanwhile"); // matched while each question is open in turn; 0: none
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("released"); // the person the pass names; 0: nothing released
    const QList<int> none;
    QTest::newRow("Mallory, then Trudy") << QList<int>{2, 4} << none << QStringList{"Yes"} << QStringList{"Trudy"} << 4;
    QTest::newRow("Trudy, Alice, then Mallory")
        << QList<int>{4, 1, 2} << none << QStringList{"Yes"} << QStringList{"Mallory"} << 2;
    QTest::newRow("Trudy while Mallory is asked about, Yes to both")
        << QList<int>{2} << QList<int>{4} << QStringList{"Yes", "Yes"} << QStringList{"Mallory", "Trudy"} << 4;
    QTest::newRow("Trudy while Mallory is asked about, No to Trudy")
        << QList<int>{2} << QList<int>{4} << QStringList{"Yes", "No"} << QStringList{"Mallory", "Trudy"} << 0;
    // The last Yes was about Trudy: Mallory, back meanwhile, is asked about again.
    QTest::newRow("Mallory again while Trudy is asked about, Yes to all")
        << QList<int>{2} << QList<int>{4, 2} << QStringList{"Yes", "Yes", "Yes"}
        << QStringList{"Mallory", "Trudy", "Mallory"} << 2;
    QTest::newRow("Mallory again while Trudy is asked about, No to her")
        << QList<int>{2} << QList<int>{4, 2} << QStringList{"Yes", "Yes", "No"}
        << QStringList{"Mallory", "Trudy", "Mallory"} << 0;
    QTest::newRow("Mallory gone before the form opened")
        << QList<int>{1} << none << QStringList{} << QStringList{} << 1;
}

// Of several blacklisted persons shown since the form opened, the latest is
// asked about, and only a Yes about her opens the door.
void TestDeskOperatorDecisions::latestBlacklistedIsAskedAbout()
{
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, meanwhile);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, asked);
    QFETCH(int, released);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(4, QStringLiteral("Trudy"), -1), 4), 0);
    QVERIFY(desk.show());
    BoxAnswerer boxes;
    const QString question = QStringLiteral(" is on the blacklist. Open the door anyway?");
    if (asked.isEmpty())
        showFace(fixture, desk, {2}, {95});
    showFace(fixture, desk, {shown.first()}, {95});
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
    // Alice matched after a blacklisted person under the open form is told the door waits.
    QStringList held;
    for (int index = 1; index < shown.size(); ++index) {
        showFace(fixture, desk, {shown[index]}, {95});
        if (shown[index] == 1)
            held << DeskTexts::aliceHeld;
    }
    // On the desk's line, no box: the form stays in the operator's hands.
    QCOMPARE(desk.heldLine(), held.value(0));
    QCOMPARE(boxes.texts, QStringList{});
    const int rowsBefore = visitsInFile(fixture).size();
    const int openingsBefore = doorOpenings(fixture).size();

    QStringList questions;
    boxes.whileOpen = [&](const QString &text) {
        if (!text.endsWith(question))
            return;
        questions << text;
        const int matched = meanwhile.value(questions.size() - 1);
        if (matched != 0)
            showFace(fixture, desk, {matched}, {95});
        boxes.setButton(answers.value(questions.size() - 1, QStringLiteral("No")));
    };
    QTest::mouseClick(panel->registerForm()->okButton(), Qt::LeftButton);
    QStringList expected;
    for (const QString &name : asked)
        expected << name + question;
    QCOMPARE(questions, expected);
    QCOMPARE(boxes.texts, expected);

    const QList<StoredVisit> rows = visitsInFile(fixture);
    const int matchedMeanwhile = meanwhile.size();
    QCOMPARE(rows.size(), rowsBefore + matchedMeanwhile + (released ? 1 : 0));
    QCOMPARE(doorOpenings(fixture).size(), openingsBefore + (released ? 1 : 0));
    QCOMPARE(panel->registerForm()->isVisible(), released == 0);
    if (released) {
        QCOMPARE(rows.last().personId, released);
        QCOMPARE(rows.last().passReason, int(VisitorMatch::ManualRelease));
    }
}

void TestDeskOperatorDecisions::releaseKeptShutOutlastsUnmatchedCaptures_data()
{
    QTest::addColumn<int>("shown"); // Mallory is let in on a Yes
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("unmatched");
    for (const char *kind : {"unreadable", "during a match", "refused feature"})
        QTest::addRow("Mallory on a Yes, switch-on refused, %s", kind) << 2 << "refused" << kind;
    QTest::newRow("Alice, switch-on refused, unreadable") << 1 << "refused" << "unreadable";
    QTest::newRow("Mallory on a Yes, recorder offline, unreadable") << 2 << "offline" << "unreadable";
    QTest::newRow("Alice, recorder offline, during a match") << 1 << "offline" << "during a match";
}

// A release whose door stayed shut, or may not have opened, says so on the panel before the operator is
// told why; a capture that is not matched while she reads it changes nothing
// of that: neither the word, nor whom it is about, nor the line, the rows or the door.
void TestDeskOperatorDecisions::releaseKeptShutOutlastsUnmatchedCaptures()
{
    QFETCH(int, shown);
    QFETCH(QString, fault);
    QFETCH(QString, unmatched);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, {shown}, {95});
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
    if (fault == QLatin1String("refused"))
        VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
    else
        QVERIFY(setRecorderOnline(fixture, false));

    MatchResultWidget *result = desk.page->matchResult();
    struct Said
    {
        QString word, name, line;
        int rows = -1, switches = -1;
        bool operator==(const Said &o) const
        {
            return word == o.word && name == o.name && line == o.line && rows == o.rows && switches == o.switches;
        }
    };
    auto said = [&] {
        return Said{result->statusText(), result->personInfo()->nameValue->text(), desk.heldLine(),
                    int(visitsInFile(fixture).size()), int(doorSwitchesOn(fixture).size())};
    };
    Said whenTold, afterCapture;
    BoxAnswerer boxes;
    boxes.whileOpen = [&](const QString &text) {
        if (text.endsWith(DeskTexts::asked)) {
            boxes.setButton(QStringLiteral("Yes"));
            return;
        }
        boxes.setButton(QStringLiteral("Ok"));
        whenTold = said();
        unmatchedThenMatch(fixture, desk, unmatched, 0);
        QCoreApplication::processEvents();
        afterCapture = said();
    };
    QTest::mouseClick(panel->registerForm()->okButton(), Qt::LeftButton);
    QVERIFY(!QTest::currentTestFailed());
    const QString name = shown == 2 ? QStringLiteral("Mallory") : QStringLiteral("Alice");
    const QString told = fault == QLatin1String("refused") ? DeskTexts::releaseRefused(name) : DeskTexts::releaseOffline(name);
    QCOMPARE(boxes.texts, (shown == 2 ? QStringList{name + DeskTexts::asked} : QStringList()) + QStringList{told});
    // Her release was written as held (offline) or as a door that may not
    // have opened (refused), and the recorder heard no switch-on.
    const bool refused = fault == QLatin1String("refused");
    QCOMPARE(whenTold.rows, 2);
    QCOMPARE(visitsInFile(fixture).last().passReason, int(refused ? VisitorMatch::DoorUnsure : VisitorMatch::DoorHeld));
    QCOMPARE(whenTold.word, refused ? DeskTexts::mayNotHaveOpened : DeskTexts::keptShut);
    QCOMPARE(whenTold.name, name);
    QVERIFY2(afterCapture == whenTold,
             qPrintable(QStringLiteral("after the capture: \"%1\" %2, line \"%3\", %4 rows, %5 switches")
                            .arg(afterCapture.word, afterCapture.name, afterCapture.line)
                            .arg(afterCapture.rows)
                            .arg(afterCapture.switches)));
    QVERIFY(said() == whenTold);
    // The form stays with what was typed, for another Ok.
    QVERIFY(panel->registerForm()->isVisible());
}

QTEST_MAIN(TestDeskOperatorDecisions)
#include "tst_desk_operator_decisions.moc"
