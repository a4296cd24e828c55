// The visitor desk against the simulated library: the best candidate and its
// verdict, the visit recorded, the door pulsed and switched off, a blacklisted
// person kept out, one match at a time with a time-out for a lost reply, the
// capture list, and the manual pass and refusal recorded with their reasons and
// the person on show; a blacklisted person let in only when the operator, asked
// by name, says so; the desk telling when no device is named "NVR". The forms
// act on what the panel showed when they opened, whatever captures, matches and
// renames arrive while they or the blacklist question are open; a blacklisted
// person shown at any moment while the release form is open is asked about at
// its "Ok", and a Yes releases her; a match of anyone while an open form has
// seen a blacklisted person, or while a refusal is entered, leaves the door
// shut, and its row and the panel say so. The door pulses only once its visit
// is stored, and an offline recorder is told. Visit rows keep the whole name.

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

int pixelsOfColour(const QImage &image, bool red)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool redPixel = c.red() > 180 && c.green() < 80 && c.blue() < 80;
            const bool greenPixel = c.green() > 90 && c.red() < 80 && c.blue() < 80;
            count += red ? redPixel : greenPixel;
        }
    }
    return count;
}

// Access record over the desk's store, searched through its own controls for
// today's visits of that type, by the name typed when one is given: the names
// and type names of the rows found.
QList<QStringList> accessRecord(VisitorLogingQueryWidget &records, int passReason, const QString &name = QString())
{
    QComboBox *types = records.typeBox();
    types->setFocus();
    while (types->currentIndex() > 0)
        QTest::keyClick(types, Qt::Key_Up);
    while (types->currentData().toInt() != passReason && types->currentIndex() < types->count() - 1)
        QTest::keyClick(types, Qt::Key_Down);
    records.startEdit()->setDateTime(QDateTime::currentDateTime().addDays(-1));
    records.stopEdit()->setDateTime(QDateTime::currentDateTime().addDays(1));
    records.nameEdit()->clear();
    if (!name.isEmpty())
        VisitorTexts::type(records.nameEdit(), name);
    QTest::mouseClick(records.queryButton(), Qt::LeftButton);
    QList<QStringList> rows;
    if (types->currentData().toInt() != passReason)
        return {{QStringLiteral("(the type filter has no type %1)").arg(passReason)}};
    for (int row = 0; row < records.table()->rowCount(); ++row)
        rows << QStringList{records.table()->item(row, 1)->text(), records.table()->item(row, 2)->text()};
    return rows;
}

// The rows of the workbook that "Export all" writes for what Access record found.
QList<QStringList> exportedRows(VisitorLogingQueryWidget &records, const QString &path)
{
    records.setFileChooser([path] { return path; });
    QSignalSpy finished(&records, &VisitorLogingQueryWidget::exportFinished);
    QTest::mouseClick(records.exportAllButton(), Qt::LeftButton);
    QList<QStringList> rows;
    if (!finished.wait(20000) || !finished.first().first().toBool())
        return rows;
    const WorkbookCells cells = WorkbookCells::read(path);
    for (int row = 1; row <= cells.lastRow(); ++row)
        rows << QStringList{cells.text(row, 2), cells.text(row, 3)};
    return rows;
}

} // namespace

class TestVisitorDesk : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SqlVistorDatabase::release(); }
    void bestCandidate_data();
    void bestCandidate();
    void matchVerdicts_data();
    void matchVerdicts();
    void doorGoesOffAfterPulse_data();
    void doorGoesOffAfterPulse();
    void lostReplyTimesOut();
    void capturesDuringMatchAreListedNotMatched();
    void listDropsOldestWhenFull();
    void fullListTakesItsOldestIconAgain();
    void layoutZeroIgnoresEverything();
    void manualPassFieldsByReason_data();
    void manualPassFieldsByReason();
    void manualPassAndRefusalRecorded();
    void refusalRecordedWhileTheLogIsRead_data();
    void refusalRecordedWhileTheLogIsRead();
    void visitKeepsTheWholeName_data();
    void visitKeepsTheWholeName();
    void visitRowsFindTheWholeName_data();
    void visitRowsFindTheWholeName();
    void blacklistedReleaseAsksByName_data();
    void blacklistedReleaseAsksByName();
    void verdictLineOfAMatch_data();
    void verdictLineOfAMatch();
    void matchPanelShowsWholeWords_data();
    void matchPanelShowsWholeWords();
    void operatorRecordsCarryThePersonOnShow_data();
    void operatorRecordsCarryThePersonOnShow();
    void doorNoticeFollowsTheRecorderName();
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
    void lateReplyOfAnOlderCaptureShowsNothing();
    void undecidedFormLeavesThePanel_data();
    void undecidedFormLeavesThePanel();
    void panelShowsNoFaceOfAnotherPerson_data();
    void panelShowsNoFaceOfAnotherPerson();
    void doorWaitsForItsRow_data();
    void doorWaitsForItsRow();
    void eachPassGetsAWholeOpening_data();
    void eachPassGetsAWholeOpening();
    void doorShutsBeforeItsDeviceIsLetGo();
    void latestBlacklistedIsAskedAbout_data();
    void latestBlacklistedIsAskedAbout();
    void heldMatchReadsAsKeptShut_data();
    void heldMatchReadsAsKeptShut();
    void refusalHoldsTheDoorUntilItCloses_data();
    void refusalHoldsTheDoorUntilItCloses();
    void heldMatchesToldInTheOpenForm_data();
    void heldMatchesToldInTheOpenForm();
};

void TestVisitorDesk::bestCandidate_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("similarities");
    QTest::addColumn<int>("personId");
    QTest::addColumn<int>("similarity");
    QTest::newRow("81 and 81: the first") << QList<int>{4, 5} << QList<int>{81, 81} << 4 << 81;
    QTest::newRow("rising") << QList<int>{4, 5, 6} << QList<int>{10, 70, 95} << 6 << 95;
    QTest::newRow("80 and 79") << QList<int>{4, 5} << QList<int>{80, 79} << 4 << 80;
    QTest::newRow("only zero and negative") << QList<int>{4, 5} << QList<int>{0, -3} << 0 << 0;
    QTest::newRow("none") << QList<int>{} << QList<int>{} << 0 << 0;
}

void TestVisitorDesk::bestCandidate()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, similarities);
    QFETCH(int, personId);
    QFETCH(int, similarity);
    const std::vector<int> idList(ids.begin(), ids.end());
    const std::vector<int> similarityList(similarities.begin(), similarities.end());
    const VisitorMatch::Candidate chosen =
        VisitorMatch::best(idList.data(), similarityList.data(), int(idList.size()));
    QCOMPARE(chosen.personId, personId);
    QCOMPARE(chosen.similarity, similarity);
}

void TestVisitorDesk::matchVerdicts_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("similarities");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("recordedPerson");
    QTest::addColumn<int>("recordedReason");
    QTest::addColumn<bool>("doorOpened");
    QTest::newRow("81 and 81: first wins") << QList<int>{1, 3} << QList<int>{81, 81}
                                           << "Audit through, please release!" << 1 << 1 << true;
    QTest::newRow("80 and 79") << QList<int>{1, 3} << QList<int>{80, 79} << "No record was found!" << 0 << 0 << false;
    QTest::newRow("unknown person at 95") << QList<int>{77} << QList<int>{95} << "No record was found!" << 0 << 0
                                          << false;
    QTest::newRow("no candidates") << QList<int>{} << QList<int>{} << "No pass,please manually release!" << 0 << 0
                                   << false;
    QTest::newRow("blacklisted at 95") << QList<int>{2} << QList<int>{95} << "BLACK!" << 2
                                       << int(VisitorMatch::Blacklisted) << false;
}

void TestVisitorDesk::matchVerdicts()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, similarities);
    QFETCH(QString, status);
    QFETCH(int, recordedPerson);
    QFETCH(int, recordedReason);
    QFETCH(bool, doorOpened);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    const std::vector<int> idList(ids.begin(), ids.end());
    const std::vector<int> similarityList(similarities.begin(), similarities.end());
    VellixSim_setNextMatch(int(idList.size()), idList.data(), similarityList.data());
    const int blocks = LogicBuffer::liveBlocks();

    desk.deliver(capture().get());
    QCOMPARE(desk.count(905), 1);
    QVERIFY(desk.page->isMatching());
    fixture.simulator().settle();

    QVERIFY(!desk.page->isMatching());
    QCOMPARE(desk.page->matchResult()->statusText(), status);
    const QList<VistorDBInfo> recorded = visits();
    QCOMPARE(recorded.size(), recordedPerson ? 1 : 0);
    if (recordedPerson) {
        QCOMPARE(recorded.first().passReason, recordedReason);
        perinfo person;
        QVERIFY(SqlVistorDatabase::instance()->getPersonInfoById(person, recordedPerson));
        QCOMPARE(VisitorText::read(recorded.first().name), VisitorText::read(person.name));
    }
    QCOMPARE(desk.count(802), doorOpened ? 1 : 0);
    QCOMPARE(desk.page->door().isOn(), doorOpened);
    // The reply's feature block came back and was freed.
    QCOMPARE(LogicBuffer::liveBlocks(), blocks);
}

void TestVisitorDesk::doorGoesOffAfterPulse_data()
{
    QTest::addColumn<int>("nvr");
    QTest::addColumn<QString>("device");
    QTest::newRow("recorder in the site") << 1 << "1";
    QTest::newRow("no recorder: the capturing device") << 0 << "2";
}

void TestVisitorDesk::doorGoesOffAfterPulse()
{
    QFETCH(int, nvr);
    QFETCH(QString, device);
    VisitorFixture fixture;
    if (nvr != 0) {
        fixture.addDoorRecorder();
    } else {
        // The capturing device opens the door, online.
        fixture.bridge()->addDevice(BridgeFixture::device(2, kSimDevices[1]));
        fixture.logInDevices();
    }
    Desk desk(fixture);
    const int id = 1;
    const int similarity = 90;
    VellixSim_setNextMatch(1, &id, &similarity);
    desk.deliver(capture().get());
    fixture.simulator().settle();

    QCOMPARE(desk.outputs().size(), 1);
    QCOMPARE(desk.outputs()[0].param1, 0);
    QCOMPARE(desk.outputs()[0].param2, 1);
    QCOMPARE(desk.outputs()[0].device, device);
    QCOMPARE(desk.scheduledMs, QList<int>{2000});
    desk.runScheduled();
    QCOMPARE(desk.outputs().size(), 2);
    QCOMPARE(desk.outputs()[1].param2, 0);
    QCOMPARE(desk.outputs()[1].device, device);
    QVERIFY(!desk.page->door().isOn());
}

void TestVisitorDesk::lostReplyTimesOut()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    VellixSim_override(905, VELLIX_SIM_KEEP_RESULT, -1, 1);
    desk.deliver(capture().get());
    fixture.simulator().settle();
    QCOMPARE(desk.count(905), 1);
    QVERIFY(desk.page->isMatching());

    desk.nowMs += MatchGate::kReplyTimeoutMs - 1;
    desk.deliver(capture().get());
    QCOMPARE(desk.count(905), 1);

    desk.nowMs += 1;
    const int id = 1;
    const int similarity = 88;
    VellixSim_setNextMatch(1, &id, &similarity);
    desk.deliver(capture().get());
    QCOMPARE(desk.count(905), 2);
    fixture.simulator().settle();
    QCOMPARE(desk.page->matchResult()->statusText(), QStringLiteral("Audit through, please release!"));
    QVERIFY(!desk.page->isMatching());
    QCOMPARE(desk.page->registerList()->count(), 3);
}

void TestVisitorDesk::capturesDuringMatchAreListedNotMatched()
{
    VisitorFixture fixture;
    Desk desk(fixture);
    desk.deliver(capture(151, 40).get());
    desk.deliver(capture(152, 90).get());
    QCOMPARE(desk.count(905), 1);
    QCOMPARE(desk.page->registerList()->count(), 2);
    QCOMPARE(desk.page->captureCount(), 2);
    fixture.simulator().settle();
    QVERIFY(!desk.page->isMatching());
    // Another alarm type is not a face capture.
    desk.nowMs += 1000;
    desk.deliver(capture(153).get());
    QCOMPARE(desk.page->registerList()->count(), 2);
    desk.deliver(capture(51).get());
    QCOMPARE(desk.count(905), 2);
}

void TestVisitorDesk::listDropsOldestWhenFull()
{
    VisitorFixture fixture;
    Desk desk(fixture);
    VisitorRegisterListWidget *list = desk.page->registerList();
    for (int index = 0; index < VisitorRegisterListWidget::kMaxIcons; ++index)
        list->addPicture(QStringLiteral("#%1").arg(index), QImage());
    list->addPicture(QStringLiteral("#newest"), QImage());
    QCOMPARE(list->count(), VisitorRegisterListWidget::kMaxIcons);
    QCOMPARE(list->icons().first()->timeText(), QStringLiteral("Time#1"));
    QCOMPARE(list->icons().last()->timeText(), QStringLiteral("Time#newest"));
    QCOMPARE(list->icons().last()->y(), 5 + 190 * (VisitorRegisterListWidget::kMaxIcons - 1));
}

// A full list writes its oldest icon again for the next capture instead of
// building a new one, and an icon taken again shows only its new picture.
void TestVisitorDesk::fullListTakesItsOldestIconAgain()
{
    VisitorFixture fixture;
    Desk desk(fixture);
    VisitorRegisterListWidget *list = desk.page->registerList();
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (int index = 0; index < VisitorRegisterListWidget::kMaxIcons; ++index)
        list->addPicture(QStringLiteral("#%1").arg(index), red);
    QPointer<RegisterIcon> oldest = list->icons().first();
    QPointer<RegisterIcon> second = list->icons().at(1);
    auto pictureOf = [](RegisterIcon *icon) {
        for (QLabel *label : icon->findChildren<QLabel *>()) {
            const QPixmap shown = label->pixmap(Qt::ReturnByValue);
            if (!shown.isNull())
                return shown.toImage();
        }
        return QImage();
    };
    QVERIFY(!pictureOf(oldest).isNull());

    list->addPicture(QStringLiteral("#without picture"), QImage());
    QCOMPARE(list->count(), VisitorRegisterListWidget::kMaxIcons);
    QVERIFY(oldest);
    QCOMPARE(list->icons().last(), oldest.data());
    QCOMPARE(oldest->timeText(), QStringLiteral("Time#without picture"));
    QVERIFY(pictureOf(oldest).isNull());
    QCOMPARE(list->icons().last()->y(), 5 + 190 * (VisitorRegisterListWidget::kMaxIcons - 1));
    QCOMPARE(list->icons().first(), second.data());
    QCOMPARE(list->icons().first()->y(), 5);
}

void TestVisitorDesk::layoutZeroIgnoresEverything()
{
    VisitorFixture fixture;
    Desk desk(fixture, 0);
    desk.deliver(capture().get());
    QCOMPARE(desk.page->registerList()->count(), 0);
    QCOMPARE(desk.count(905), 0);
    QVERIFY(!desk.page->capturePanel()->infoText().contains(QStringLiteral("Go out")));
}

void TestVisitorDesk::manualPassFieldsByReason_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("visibleMemo");
    QTest::addColumn<int>("visibleVisitor");
    QTest::newRow("Select") << 0 << 0 << 0;
    QTest::newRow("Artificial cognition") << 1 << 2 << 0;
    QTest::newRow("Foreign visitor") << 2 << 0 << 12;
}

void TestVisitorDesk::manualPassFieldsByReason()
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

void TestVisitorDesk::manualPassAndRefusalRecorded()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

void TestVisitorDesk::refusalRecordedWhileTheLogIsRead_data()
{
    QTest::addColumn<bool>("storeRefuses");
    QTest::newRow("an export reads the log") << false;
    QTest::newRow("the store refuses the visit") << true;
}

void TestVisitorDesk::refusalRecordedWhileTheLogIsRead()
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

void TestVisitorDesk::visitKeepsTheWholeName_data()
{
    const QString eleven = QString::fromUtf8("张三丰李四王五赵钱孙李");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("eleven Chinese characters") << eleven << eleven;
    QTest::newRow("a first and last name") << "Mallory Blackwood" << "Mallory Blackwood";
    // Twenty-one three-byte characters fill the field's 63 bytes.
    QTest::newRow("a full field") << eleven + eleven.left(10) << eleven + eleven.left(10);
}

void TestVisitorDesk::visitKeepsTheWholeName()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    const perinfo person = VisitorFixture::person(3, name, 4);
    const vistorinfo visit = VisitorMatch::visitOf(person, 1, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(VisitorText::read(visit.name), stored);
    QCOMPARE(VisitorText::read(visit.visitTime), QStringLiteral("2026-01-02 03:04:05"));
    QCOMPARE(visit.passReason, 1);
}

void TestVisitorDesk::visitRowsFindTheWholeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("org"); // -1: blacklisted
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("reason");
    const QString eleven = QString::fromUtf8("张三丰李四王五赵钱孙李");
    QTest::newRow("eleven Chinese characters, matched") << eleven << 4 << "match" << int(VisitorMatch::AutoRecognition);
    QTest::newRow("eleven Chinese characters, refused") << eleven << 4 << "refuse" << int(VisitorMatch::Refused);
    QTest::newRow("Mallory Blackwood, released by hand")
        << "Mallory Blackwood" << -1 << "release" << int(VisitorMatch::ManualRelease);
}

// The name a visit row keeps is the name the person library shows, and
// Access record finds the row by it, whichever road wrote the row.
void TestVisitorDesk::visitRowsFindTheWholeName()
{
    QFETCH(QString, name);
    QFETCH(int, org);
    QFETCH(QString, road);
    QFETCH(int, reason);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(5, name, org), 4), 0);
    QVERIFY(desk.show());
    BoxAnswerer boxes(QStringLiteral("Yes"));
    showFace(fixture, desk, {5}, {95});
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    if (road == QLatin1String("release"))
        releaseByHand(panel, AccessRegisterWidget::ArtificialCognition);
    else if (road == QLatin1String("refuse"))
        refuseByHand(panel);
    if (QTest::currentTestFailed())
        return;
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.last().passReason, reason);
    QCOMPARE(rows.last().personId, 5);
    QCOMPARE(rows.last().name, name);

    VisitorLogingQueryWidget records;
    records.resize(1200, 600);
    records.show();
    QVERIFY(QTest::qWaitForWindowExposed(&records));
    QCOMPARE(accessRecord(records, reason, name),
             (QList<QStringList>{{name, VisitorLogingQueryWidget::typeName(reason)}}));
}

void TestVisitorDesk::blacklistedReleaseAsksByName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Yes opens") << "Yes" << 0 << true;
    QTest::newRow("No keeps it shut") << "No" << 0 << false;
    QTest::newRow("a hasty Enter keeps it shut") << "" << int(Qt::Key_Return) << false;
    QTest::newRow("Escape keeps it shut") << "" << int(Qt::Key_Escape) << false;
}

void TestVisitorDesk::blacklistedReleaseAsksByName()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, opened);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

void TestVisitorDesk::verdictLineOfAMatch_data()
{
    QTest::addColumn<int>("personId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("red");
    QTest::newRow("blacklisted") << 4 << "Mallory Blackwood-Fitzgerald" << "BLACK!" << true;
    QTest::newRow("let through") << 5 << "Alexandria Montgomery-Smythe" << "Audit through, please release!" << false;
}

void TestVisitorDesk::verdictLineOfAMatch()
{
    QFETCH(int, personId);
    QFETCH(QString, name);
    QFETCH(QString, status);
    QFETCH(bool, red);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(personId, name, red ? -1 : 4), 4), 0);
    QVERIFY(desk.show());
    showFace(fixture, desk, {personId}, {95});

    MatchResultWidget *result = desk.page->matchResult();
    QCOMPARE(result->statusText(), status);
    const QImage line = result->statusLabel()->grab().toImage();
    QVERIFY(pixelsOfColour(line, red) > 20);
    QCOMPARE(pixelsOfColour(line, !red), 0);

    // Cut where the operator sees it is cut, and whole under the pointer.
    QLabel *shown = result->personInfo()->nameValue;
    const QString text = shown->text();
    QVERIFY2(text.endsWith(QChar(0x2026)), qPrintable(text));
    QVERIFY(name.startsWith(text.chopped(1)));
    QVERIFY(shown->fontMetrics().horizontalAdvance(text) <= shown->width());
    QCOMPARE(shown->toolTip(), name);

    // A miss afterwards shows neither the name nor the alarm colour.
    showFace(fixture, desk, {}, {});
    QCOMPARE(result->statusText(), QStringLiteral("No pass,please manually release!"));
    QCOMPARE(pixelsOfColour(result->statusLabel()->grab().toImage(), true), 0);
    QVERIFY(shown->toolTip().isEmpty());
}

void TestVisitorDesk::matchPanelShowsWholeWords_data()
{
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("company");
    // The room the registration page gets in the client's window at 1220 x 768
    // (the visitor layout's size) and at 1024 x 768, under its title and tabs.
    const QList<QPair<const char *, QSize>> sizes{{"1220 x 768", QSize(1200, 593)}, {"1024 x 768", QSize(1004, 593)}};
    for (const auto &size : sizes) {
        QTest::addRow("%s, a first and last name, female", size.first)
            << size.second << "Mallory Blackwood" << 1 << "Talvex Ltd";
        QTest::addRow("%s, a short name, male", size.first) << size.second << "Bob" << 0 << "ID";
        QTest::addRow("%s, eight Chinese characters", size.first)
            << size.second << QString::fromUtf8("张三丰李四王五赵") << 1 << QString::fromUtf8("塔尔维克斯有限公司");
        QTest::addRow("%s, a name and company too long for the panel", size.first)
            << size.second << "Alexandria Montgomery-Smythe of Wellington-upon-Tyne" << 0
            << "Talvex Ltd, security and visitor services for offices, yards and warehouses";
    }
}

// At the sizes the client gives the page, under its style sheet: every caption
// whole with its colon, no label drawn over another, nothing cut at the
// panel's edges; a value that can't fit ends with an ellipsis and is whole in
// its tool tip.
void TestVisitorDesk::matchPanelShowsWholeWords()
{
    QFETCH(QSize, pageSize);
    QFETCH(QString, name);
    QFETCH(int, sex);
    QFETCH(QString, company);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    qApp->setStyleSheet(loadStyleSheet());
    Desk desk(fixture);
    perinfo person = VisitorFixture::person(5, name, 4);
    person.sex = sex;
    VisitorText::write(person.company, company);
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(person, 4), 0);
    QVERIFY(desk.show());
    desk.page->resize(pageSize);
    // Whatever the desk tells about the door meanwhile is answered.
    BoxAnswerer boxes;
    showFace(fixture, desk, {5}, {95});
    QCoreApplication::processEvents();
    // The client's window does not grow for the page: a page that asks for
    // more than that room is cut at the window's edge.
    QCOMPARE(desk.page->size(), pageSize);

    const QString sexText = sex ? QStringLiteral("Female") : QStringLiteral("Male");
    const QStringList faults = matchPanelWordFaults(desk.page->matchResult(), name, sexText, QStringLiteral("ID"), company);
    qApp->setStyleSheet(QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // A first and last name, and the short words, whole at every size.
    PersonalInfoWidget *details = desk.page->matchResult()->personInfo();
    if (name.size() < 20)
        QCOMPARE(details->nameValue->text(), name);
    QCOMPARE(details->sexValue->text(), sexText);
    QCOMPARE(details->typeValue->text(), QStringLiteral("ID"));
}

void TestVisitorDesk::operatorRecordsCarryThePersonOnShow_data()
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

void TestVisitorDesk::operatorRecordsCarryThePersonOnShow()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, similarities);
    QFETCH(QString, action);
    QFETCH(int, personId);
    QFETCH(QString, name);
    QFETCH(int, reason);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

void TestVisitorDesk::doorNoticeFollowsTheRecorderName()
{
    VisitorFixture fixture;
    DEVICE recorder = BridgeFixture::device(1, kSimDevices[0]);
    recorder.name = QStringLiteral("NVR");
    fixture.bridge()->addDevice(recorder);
    fixture.bridge()->addDevice(BridgeFixture::device(2, kSimDevices[1]));
    Desk desk(fixture);
    QVERIFY(desk.show());
    QLabel *notice = desk.page->matchResult()->doorNoticeLabel();
    QVERIFY(!notice->isVisible());

    // Renamed as the device page does it: the model changes, then the bridge tells.
    recorder.name = QStringLiteral("Recorder");
    fixture.bridge()->modifyDevice(1, recorder);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("The door is driven by the device named \"NVR\", and no device has that name."));
    // A verdict does not hide it.
    showFace(fixture, desk, {}, {});
    QVERIFY(notice->isVisible());

    recorder.name = QStringLiteral("nvr");
    fixture.bridge()->modifyDevice(1, recorder);
    QVERIFY(!notice->isVisible());

    // A desk built without such a device says so from the start.
    recorder.name = QStringLiteral("Recorder");
    fixture.bridge()->modifyDevice(1, recorder);
    VisitorRegisterWidget another;
    another.resize(1200, 700);
    another.show();
    QVERIFY(QTest::qWaitForWindowExposed(&another));
    QVERIFY(another.matchResult()->doorNoticeLabel()->isVisible());
}

void TestVisitorDesk::personOnShowEndsWithThePanel_data()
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

void TestVisitorDesk::personOnShowEndsWithThePanel()
{
    QFETCH(int, shown);
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(bool, asked);
    QFETCH(int, personId);
    QFETCH(QString, name);
    QFETCH(int, reason);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

    // Stored as the operator gave it, in the desk's own file.
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), before.size() + 1);
    QCOMPARE(rows.last().personId, personId);
    QCOMPARE(rows.last().name, name);
    QCOMPARE(rows.last().passReason, reason);
    QCOMPARE(doorOpenings(fixture).size(), openings + (then == QLatin1String("refuse") ? 0 : 1));
    QVERIFY(panelShown->statusText().isEmpty());
}

void TestVisitorDesk::doorFollowsTheRecorderAtOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("door");
    QTest::newRow("kept") << "" << "1";
    QTest::newRow("renamed") << "rename" << "";
    QTest::newRow("deleted") << "delete" << "";
    QTest::newRow("never there") << "none" << "";
    QTest::newRow("the name handed to another device") << "hand over" << "2";
}

void TestVisitorDesk::doorFollowsTheRecorderAtOnce()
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

void TestVisitorDesk::formsActOnWhatThePanelShowedAtOpening_data()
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

void TestVisitorDesk::formsActOnWhatThePanelShowedAtOpening()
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
    fixture.addDoorRecorder();
    Desk desk(fixture);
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
    QCOMPARE(stored.size(), rows + (match != 0 ? 1 : 0) + 1);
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

void TestVisitorDesk::blacklistQuestionOutlastsWhatArrives_data()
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
void TestVisitorDesk::blacklistQuestionOutlastsWhatArrives()
{
    QFETCH(QString, answer);
    QFETCH(bool, renamed);
    QFETCH(int, match);
    QFETCH(QString, verdictAfter);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

void TestVisitorDesk::recorderRenamedWhileTheFormIsOpen_data()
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

void TestVisitorDesk::recorderRenamedWhileTheFormIsOpen()
{
    QFETCH(int, reason);
    QFETCH(QString, name);
    QFETCH(QString, visitReason);
    QFETCH(bool, deleted);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

// The reply of a match that timed out comes while the next capture is matched,
// ahead of that capture's own reply: it shows and records nothing.
void TestVisitorDesk::lateReplyOfAnOlderCaptureShowsNothing()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    const int mallory = 2;
    const int similarity = 95;
    VellixSim_setNextMatch(1, &mallory, &similarity);
    VellixSim_override(905, VELLIX_SIM_KEEP_RESULT, MatchGate::kReplyTimeoutMs + 1000, 1);
    desk.deliver(capture().get());
    fixture.simulator().settle();
    QVERIFY(desk.page->isMatching());

    // Timed out: the next capture is matched, its reply queued behind the late one.
    desk.nowMs += MatchGate::kReplyTimeoutMs;
    showFace(fixture, desk, {1}, {90});
    QCOMPARE(desk.count(905), 2);
    QVERIFY(desk.page->isMatching());
    QVERIFY(desk.page->matchResult()->statusText().isEmpty());

    fixture.simulator().advance(MatchGate::kReplyTimeoutMs + 1000);
    fixture.simulator().settle();
    QVERIFY(!desk.page->isMatching());
    QCOMPARE(desk.page->matchResult()->statusText(), QStringLiteral("Audit through, please release!"));
    QCOMPARE(desk.page->personOnShow()->personId, 1);
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].personId, 1);
    QCOMPARE(doorOpenings(fixture), QStringList{"1"});
}

void TestVisitorDesk::undecidedFormLeavesThePanel_data()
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
void TestVisitorDesk::undecidedFormLeavesThePanel()
{
    QFETCH(QString, undecided);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

void TestVisitorDesk::panelShowsNoFaceOfAnotherPerson_data()
{
    QTest::addColumn<QString>("photo"); // of the person matched after Mallory
    QTest::newRow("photo file gone") << "gone";
    QTest::newRow("photo file no picture") << "garbage";
    QTest::newRow("no photo named") << "";
}

// Mallory's face is on show; the next person matched has no photo that can be
// read. The panel shows the blank face by their name, never Mallory's.
void TestVisitorDesk::panelShowsNoFaceOfAnotherPerson()
{
    QFETCH(QString, photo);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QVERIFY(QDir().mkpath(QStringLiteral("facedb")));
    const QString malloryPhoto = QDir::current().absoluteFilePath(QStringLiteral("facedb/5.jpg"));
    QImage face(120, 160, QImage::Format_RGB32);
    face.fill(Qt::red);
    QVERIFY(face.save(malloryPhoto, "JPG"));
    perinfo mallory = VisitorFixture::person(5, QStringLiteral("Mallory Again"), -1);
    VisitorText::write(mallory.picturePath, malloryPhoto);
    QCOMPARE(store->addPersonInfo(mallory, 4), 0);
    perinfo eve = VisitorFixture::person(6, QStringLiteral("Eve"), 4);
    const QString evePhoto = QDir::current().absoluteFilePath(QStringLiteral("facedb/6.jpg"));
    if (photo == QLatin1String("garbage")) {
        QFile file(evePhoto);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    if (!photo.isEmpty())
        VisitorText::write(eve.picturePath, evePhoto);
    QCOMPARE(store->addPersonInfo(eve, 4), 0);
    QVERIFY(desk.show());
    MatchResultWidget *result = desk.page->matchResult();
    const QImage blank = result->picture().toImage();

    showFace(fixture, desk, {5}, {95});
    QCOMPARE(result->statusText(), QStringLiteral("BLACK!"));
    QCOMPARE(result->picture().size(), face.size());

    showFace(fixture, desk, {6}, {95});
    QCOMPARE(result->statusText(), QStringLiteral("Audit through, please release!"));
    QCOMPARE(result->personInfo()->nameValue->text(), QStringLiteral("Eve"));
    QCOMPARE(result->picture().toImage(), blank);
}

void TestVisitorDesk::doorWaitsForItsRow_data()
{
    // A match of Alice or Mallory, Alice while a refusal is entered, a release, a foreign visitor's release.
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told");  // in a box for a release, on the desk's line for a match
    QTest::addColumn<int>("reason");    // of the visit stored; 0: none stored
    QTest::addColumn<bool>("opened");   // the recorder heard the switch-on
    QTest::addColumn<QString>("verdict");
    const QString refused = QStringLiteral("visits refused");
    const QString offline = QStringLiteral("recorder offline");
    const QString dropped = QStringLiteral("recorder drops the switch-on");
    const QString back = QStringLiteral("recorder back online");
    const QString renamed = QStringLiteral("recorder renamed");
    const QString through = QStringLiteral("Audit through, please release!");
    const int held = VisitorMatch::DoorHeld;
    const QString aliceOffline = DeskTexts::aliceHeldOffline;
    const QString aliceDropped = QStringLiteral("The door stays shut for Alice: the door's device did not take the switch-on.");
    const QString aliceNotRecorded = QStringLiteral("The visit of Alice could not be recorded, so the door was not opened!");
    // A pass is stored and shown only for a door whose device heard the switch-on.
    QTest::newRow("Alice matched, visits refused") << "Alice" << refused << aliceNotRecorded << 0 << false << DeskTexts::keptShut;
    QTest::newRow("Mallory matched, visits refused")
        << "Mallory" << refused << "The visit of Mallory could not be recorded!" << 0 << false << "BLACK!";
    // Both what failed and why the door was held anyway.
    QTest::newRow("Alice matched under a refusal, visits refused")
        << "Alice refused" << refused << aliceNotRecorded + QLatin1Char(' ') + DeskTexts::aliceHeldByRefusal << 0 << false
        << DeskTexts::keptShut;
    QTest::newRow("release, visits refused") << "release" << refused << DeskTexts::releaseNotRecorded << 0 << false << "";
    QTest::newRow("foreign visitor, visits refused") << "foreign" << refused << DeskTexts::releaseNotRecorded << 0 << false << "";
    QTest::newRow("Alice matched, recorder offline") << "Alice" << offline << aliceOffline << held << false << DeskTexts::keptShut;
    QTest::newRow("release, recorder offline")
        << "release" << offline << DeskTexts::releaseOffline("Alice") << held << false << DeskTexts::keptShut;
    QTest::newRow("foreign visitor, recorder offline")
        << "foreign" << offline << DeskTexts::releaseOffline("Walk-in") << held << false << through;
    QTest::newRow("Alice matched, recorder drops the switch-on")
        << "Alice" << dropped << aliceDropped << held << false << DeskTexts::keptShut;
    QTest::newRow("release, recorder drops the switch-on")
        << "release" << dropped << DeskTexts::releaseOffline("Alice") << held << false << DeskTexts::keptShut;
    QTest::newRow("foreign visitor, recorder drops the switch-on")
        << "foreign" << dropped << DeskTexts::releaseOffline("Walk-in") << held << false << through;
    QTest::newRow("Alice matched, recorder back online") << "Alice" << back << "" << 1 << true << through;
    QTest::newRow("release, recorder back online") << "release" << back << "" << 2 << true << "";
    QTest::newRow("foreign visitor, recorder back online") << "foreign" << back << "" << 3 << true << "";
    // The door falls to the device the match names, which this site does not have online.
    QTest::newRow("Alice matched, recorder renamed") << "Alice" << renamed << aliceOffline << held << false << DeskTexts::keptShut;
}

// The door pulses only once its visit is stored, a pass is stored only for a
// door whose device heard the switch-on, and the operator hears why the door
// stayed shut: in a box for her own release, on the desk's line for a match.
void TestVisitorDesk::doorWaitsForItsRow()
{
    QFETCH(QString, road);
    QFETCH(QString, fault);
    QFETCH(QString, told);
    QFETCH(int, reason);
    QFETCH(bool, opened);
    QFETCH(QString, verdict);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    const bool release = road == QLatin1String("release") || road == QLatin1String("foreign");
    if (release)
        showFace(fixture, desk, {1}, {90});
    const int rowsBefore = visitsInFile(fixture).size();
    const int switchesBefore = doorSwitchesOn(fixture).size();
    if (fault == QLatin1String("visits refused"))
        QVERIFY(refuseVisits(true));
    else if (fault == QLatin1String("recorder drops the switch-on"))
        desk.dropRecorderAtSwitchOn();
    else if (fault == QLatin1String("recorder renamed"))
        QVERIFY(renameRecorder(fixture, QStringLiteral("Recorder")));
    else
        QVERIFY(setRecorderOnline(fixture, false));
    if (fault == QLatin1String("recorder back online"))
        QVERIFY(setRecorderOnline(fixture, true));

    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    AccessRegisterWidget *form = panel->registerForm();
    const int formReason = road == QLatin1String("foreign") ? AccessRegisterWidget::ForeignVisitor
                                                            : AccessRegisterWidget::ArtificialCognition;
    if (release) {
        releaseByHand(panel, formReason, QStringLiteral("Walk-in"));
    } else {
        if (road == QLatin1String("Alice refused"))
            openRefusal(panel);
        showFace(fixture, desk, {road == QLatin1String("Mallory") ? 2 : 1}, {95});
    }
    QCoreApplication::processEvents();
    if (release) {
        QCOMPARE(boxes.texts, told.isEmpty() ? QStringList() : QStringList{told});
    } else {
        QCOMPARE(desk.heldLine(), told);
        QCOMPARE(boxes.texts, QStringList{});
    }

    QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), rowsBefore + (reason != 0 ? 1 : 0));
    if (reason != 0) {
        QCOMPARE(rows.last().personId, road == QLatin1String("foreign") ? -1 : road == QLatin1String("Mallory") ? 2 : 1);
        QCOMPARE(rows.last().passReason, reason);
    }
    const QList<QPair<QString, bool>> switches = doorSwitchesOn(fixture).mid(switchesBefore);
    using Switches = QList<QPair<QString, bool>>;
    const Switches heard{{QStringLiteral("1"), true}};
    QCOMPARE(switches, opened ? heard : Switches());
    if (!verdict.isEmpty())
        QCOMPARE(desk.page->matchResult()->statusText(), verdict);
    if (!release || opened) {
        QCOMPARE(form->isVisible(), false);
        return;
    }
    // The door stayed shut: the form keeps what was typed for another Ok.
    QVERIFY(form->isVisible());
    QCOMPARE(formReason == AccessRegisterWidget::ForeignVisitor ? form->visitorEdit()->text() : form->memoEdit()->toPlainText(),
             formReason == AccessRegisterWidget::ForeignVisitor ? QStringLiteral("Walk-in") : QStringLiteral("known face"));
    if (fault == QLatin1String("visits refused"))
        QVERIFY(refuseVisits(false));
    else if (fault == QLatin1String("recorder renamed"))
        QVERIFY(renameRecorder(fixture, QStringLiteral("NVR")));
    else
        QVERIFY(setRecorderOnline(fixture, true));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), rowsBefore + (reason != 0 ? 2 : 1));
    QCOMPARE(rows.last().personId, formReason == AccessRegisterWidget::ForeignVisitor ? -1 : 1);
    QCOMPARE(rows.last().passReason,
             int(formReason == AccessRegisterWidget::ForeignVisitor ? VisitorMatch::OutsideVisitor : VisitorMatch::ManualRelease));
    QCOMPARE(doorSwitchesOn(fixture).mid(switchesBefore), (QList<QPair<QString, bool>>{{QStringLiteral("1"), true}}));
    QCOMPARE(boxes.texts.size(), 1);
}

void TestVisitorDesk::eachPassGetsAWholeOpening_data()
{
    QTest::addColumn<QString>("second"); // how the second person is let in
    QTest::addColumn<int>("after");      // ms after the first pulse
    QTest::newRow("matched 1.9 s later") << "match" << 1900;
    QTest::newRow("matched 0.5 s later") << "match" << 500;
    QTest::newRow("released 1.9 s later") << "release" << 1900;
}

// A second person let in while the door is open gets her whole opening from
// her own pulse, on the simulator's clock.
void TestVisitorDesk::eachPassGetsAWholeOpening()
{
    QFETCH(QString, second);
    QFETCH(int, after);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    showFace(fixture, desk, {1}, {95});
    desk.advance(after);
    if (second == QLatin1String("match"))
        showFace(fixture, desk, {1}, {95});
    else
        releaseByHand(desk.page->operatorPanel(), AccessRegisterWidget::ArtificialCognition);
    desk.advance(3000);

    const QList<DoorSwitch> switches = doorSwitches(fixture);
    QCOMPARE(switches.size(), 3);
    QCOMPARE(switches[0].value, 1);
    QCOMPARE(switches[1].value, 1);
    QCOMPARE(switches[1].time - switches[0].time, qint64(after));
    QCOMPARE(switches[2].value, 0);
    QCOMPARE(switches[2].device, QStringLiteral("1"));
    QCOMPARE(switches[2].time - switches[1].time, qint64(DoorOutput::kPulseMs));
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.last().passReason,
             int(second == QLatin1String("match") ? VisitorMatch::AutoRecognition : VisitorMatch::ManualRelease));
}

// The door's recorder deleted, or its address changed, within an opening: the
// client lets its session go, and an off sent after that reaches nobody, so the
// door would stay open. The off goes first.
void TestVisitorDesk::doorShutsBeforeItsDeviceIsLetGo()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    showFace(fixture, desk, {1}, {95});
    desk.advance(500);
    int style = kSimDevices[0].style;
    int port = kSimDevices[0].port;
    fixture.bridge()->logoutDevice(&style, &port, QString::fromLatin1(kSimDevices[0].address), QStringLiteral("1"));
    desk.advance(3000);

    const QList<DoorSwitch> switches = doorSwitches(fixture);
    QVERIFY(switches.size() >= 2);
    QCOMPARE(switches[0].value, 1);
    QCOMPARE(switches[1].value, 0);
    QCOMPARE(switches[1].device, QStringLiteral("1"));
    QVERIFY2(switches[1].heard, "the off reached no session");
}

void TestVisitorDesk::latestBlacklistedIsAskedAbout_data()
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
void TestVisitorDesk::latestBlacklistedIsAskedAbout()
{
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, meanwhile);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, asked);
    QFETCH(int, released);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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

void TestVisitorDesk::heldMatchReadsAsKeptShut_data()
{
    QTest::addColumn<int>("shown"); // when the form or dialog opened
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("told");
    QTest::newRow("Mallory on show, release form open") << 2 << "release" << DeskTexts::aliceHeld;
    QTest::newRow("Alice on show, refusal being entered") << 1 << "refuse" << DeskTexts::aliceHeldByRefusal;
    QTest::newRow("Alice on show, recorder offline") << 1 << "offline" << DeskTexts::aliceHeldOffline;
    QTest::newRow("Alice on show, recorder drops the switch-on") << 1 << "dropped"
        << "The door stays shut for Alice: the door's device did not take the switch-on.";
}

// Alice matched while an open form keeps the door shut: the operator is told,
// the panel shows no pass, and her row says the door stayed shut wherever it
// is read: Access record, its type filter and the export.
void TestVisitorDesk::heldMatchReadsAsKeptShut()
{
    QFETCH(int, shown);
    QFETCH(QString, action);
    QFETCH(QString, told);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    showFace(fixture, desk, {shown}, {95});
    const int openings = doorOpenings(fixture).size();
    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = action == QLatin1String("refuse");
    if (refusal)
        openRefusal(panel);
    else if (action == QLatin1String("release"))
        fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
    else if (action == QLatin1String("offline"))
        QVERIFY(setRecorderOnline(fixture, false));
    else
        desk.dropRecorderAtSwitchOn();
    if (QTest::currentTestFailed())
        return;

    // Told once, on the desk's line, however often she comes: nothing modal
    // between the operator and her form.
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(desk.heldLine(), told);
    for (int again = 0; again < 3; ++again)
        showFace(fixture, desk, {1}, {95});
    // What was said last about her, and how often she was turned back.
    const bool dropped = action == QLatin1String("dropped");
    QCOMPARE(desk.heldLine(), (dropped ? DeskTexts::aliceHeldOffline : told) + QStringLiteral(" (4 times)"));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(doorOpenings(fixture).size(), openings);
    QCOMPARE(desk.page->matchResult()->statusText(), DeskTexts::keptShut);
    QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 1 + 4);
    for (int held = 1; held <= 4; ++held) {
        QCOMPARE(rows.at(rows.size() - held).personId, 1);
        QCOMPARE(rows.at(rows.size() - held).passReason, int(VisitorMatch::DoorHeld));
    }
    if (refusal) {
        // The refusal still names Alice, and opens nothing.
        QVERIFY(panel->refuseDialog()->isVisible());
        QTest::mouseClick(panel->refuseDialog()->okButton(), Qt::LeftButton);
        rows = visitsInFile(fixture);
        QCOMPARE(rows.last().name, QStringLiteral("Alice"));
        QCOMPARE(rows.last().passReason, int(VisitorMatch::Refused));
        QCOMPARE(rows.last().memo, QStringLiteral("no appointment"));
        QCOMPARE(doorOpenings(fixture).size(), openings);
    }

    VisitorLogingQueryWidget records;
    records.resize(1200, 600);
    records.show();
    QVERIFY(QTest::qWaitForWindowExposed(&records));
    // Only the match that opened the door reads as a pass: Alice's first, when she was on show.
    const QList<QStringList> passed =
        shown == 1 ? QList<QStringList>{{"Alice", "AutoRecog"}} : QList<QStringList>{};
    QCOMPARE(accessRecord(records, VisitorMatch::AutoRecognition, QStringLiteral("Alice")), passed);
    QList<QStringList> keptShut;
    for (int held = 0; held < 4; ++held)
        keptShut << QStringList{"Alice", "Door kept shut"};
    QCOMPARE(accessRecord(records, VisitorMatch::DoorHeld), keptShut);
    QCOMPARE(exportedRows(records, QDir::current().filePath(QStringLiteral("held.xlsx"))), keptShut);
}

void TestVisitorDesk::heldMatchesToldInTheOpenForm_data()
{
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("shown"); // when the form opened
    QTest::addColumn<QString>("why"); // after "The door stays shut for <name>"
    // The room the page gets in the client's window at 1220 x 768 and 1024 x 768.
    const QList<QPair<const char *, QSize>> sizes{{"1220 x 768", QSize(1200, 593)}, {"1024 x 768", QSize(1004, 593)}};
    const QString byForm = QStringLiteral(": a blacklisted person was shown while the form is open.");
    const QString byRefusal = QStringLiteral(": a refusal is being entered.");
    for (const auto &size : sizes) {
        QTest::addRow("%s, release form open over Mallory", size.first) << size.second << "release" << 2 << byForm;
        QTest::addRow("%s, refusal of Alice being entered", size.first) << size.second << "refuse" << 1 << byRefusal;
    }
}

// Matches held while the operator types in a form are told in that form too,
// as the desk's line tells them and as they come: under its buttons, clear of
// every box and button, while the keyboard stays in the box she types in.
void TestVisitorDesk::heldMatchesToldInTheOpenForm()
{
    QFETCH(QSize, pageSize);
    QFETCH(QString, form);
    QFETCH(int, shown);
    QFETCH(QString, why);
    struct ClientSheet
    {
        ClientSheet() { qApp->setStyleSheet(loadStyleSheet()); }
        ~ClientSheet() { qApp->setStyleSheet(QString()); }
    } sheet;
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    desk.page->resize(pageSize);
    showFace(fixture, desk, {shown}, {95});
    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = form == QLatin1String("refuse");
    QWidget *window = nullptr;
    QLabel *line = nullptr;
    QWidget *typing = nullptr;
    if (refusal) {
        openRefusal(panel);
        window = panel->refuseDialog();
        line = panel->refuseDialog()->heldLine();
        typing = panel->refuseDialog()->reasonEdit();
    } else {
        fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
        window = panel->registerForm();
        line = panel->registerForm()->heldLine();
        typing = panel->registerForm()->memoEdit();
        // From the pass reason into the memo, as she goes on typing there.
        QTest::mouseClick(typing, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(QApplication::focusWidget(), typing);
    const QSize ownSize = window->size();
    const QPoint placed = window->pos();
    QVERIFY(!line->isVisibleTo(window));

    auto heldOf = [&why](const QString &name) { return QStringLiteral("The door stays shut for ") + name + why; };
    const QString alice = heldOf(QStringLiteral("Alice"));
    const QString chinese = heldOf(QString::fromUtf8("张三丰李四王五赵"));
    const QList<QPair<int, QString>> matches{
        {1, alice}, {1, alice + QStringLiteral(" (2 times)")}, {3, alice + QStringLiteral(" (2 times)\n") + chinese},
        {1, chinese + QStringLiteral("\n") + alice + QStringLiteral(" (3 times)")}};
    for (const auto &match : matches) {
        showFace(fixture, desk, {match.first}, {95});
        QCoreApplication::processEvents();
        const QString told = match.second;
        QCOMPARE(desk.heldLine(), told);
        QVERIFY(line->isVisibleTo(window));
        QCOMPARE(line->text(), told);
        QCOMPARE(line->textFormat(), Qt::PlainText);
        // Inside the form, wholly drawn, over nothing and under nothing.
        const QRect where = line->geometry();
        QVERIFY(window->rect().contains(where));
        QVERIFY(where.height() >= line->heightForWidth(where.width()));
        QCOMPARE(window->childAt(where.center()), static_cast<QWidget *>(line));
        for (QWidget *control : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->isVisibleTo(window) && control->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!control->geometry().intersects(where), qPrintable(control->metaObject()->className()));
        }
        // The form grew down for the words: nothing she works with moved.
        QCOMPARE(window->pos(), placed);
        QCOMPARE(window->width(), ownSize.width());
        // The keyboard stays in her box: what she types goes on there.
        QVERIFY(window->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), typing);
    }
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(", still typing"));
    QVERIFY(qobject_cast<QTextEdit *>(typing)->toPlainText().endsWith(QStringLiteral(", still typing")));
    QCOMPARE(boxes.texts, QStringList{});

    // Given up and opened again: the line reads as the desk's does now.
    QTest::keyClick(typing, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QTest::mouseClick(refusal ? panel->refuseButton() : panel->releaseButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(line->text(), desk.heldLine());
    QVERIFY(line->isVisibleTo(window));
    QVERIFY(window->rect().contains(line->geometry()));
    if (!refusal) {
        QTest::keyClick(window, Qt::Key_Escape);
        return;
    }
    // Alice, on show, refused: she leaves the line, and the dialog opens again
    // with the one still waiting, as short as that needs.
    const int grown = window->height();
    QTest::keyClicks(typing, QStringLiteral("no appointment"));
    QTest::mouseClick(panel->refuseDialog()->okButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(desk.heldLine(), chinese);
    QTest::mouseClick(panel->refuseButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(line->text(), chinese);
    QVERIFY(window->rect().contains(line->geometry()));
    QVERIFY(window->height() < grown);
    QTest::keyClick(window, Qt::Key_Escape);
}

void TestVisitorDesk::refusalHoldsTheDoorUntilItCloses_data()
{
    QTest::addColumn<QString>("close");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("the window's close") << "close";
}

// Alice matched while a refusal of nobody is entered waits; once the dialog
// is gone, however it went, her next match opens the door again.
void TestVisitorDesk::refusalHoldsTheDoorUntilItCloses()
{
    QFETCH(QString, close);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    showFace(fixture, desk, {}, {});
    BoxAnswerer boxes;
    RefuseAccessWidget *dialog = desk.page->operatorPanel()->refuseDialog();
    openRefusal(desk.page->operatorPanel());
    if (QTest::currentTestFailed())
        return;
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(desk.heldLine(), DeskTexts::aliceHeldByRefusal);
    QCOMPARE(doorOpenings(fixture), QStringList{});
    if (close == QLatin1String("OK"))
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    else if (close == QLatin1String("Cancel"))
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else
        dialog->close();
    QVERIFY(!dialog->isVisible());

    showFace(fixture, desk, {1}, {95});
    QCOMPARE(doorOpenings(fixture), QStringList{"1"});
    QCOMPARE(desk.page->matchResult()->statusText(), QStringLiteral("Audit through, please release!"));
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.first().passReason, int(VisitorMatch::DoorHeld));
    QCOMPARE(rows.last().passReason, int(VisitorMatch::AutoRecognition));
    // She is in: the line no longer names her.
    QCOMPARE(desk.heldLine(), QString());
    QCOMPARE(boxes.texts, QStringList{});
}

QTEST_MAIN(TestVisitorDesk)
#include "tst_visitor_desk.moc"
