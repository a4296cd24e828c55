// The visitor desk against the simulated library: the best candidate and its
// verdict, the visit recorded, the door pulsed and switched off, a blacklisted
// person kept out, one match at a time with a time-out for a lost reply, the
// capture list, the match panel's words and the desk telling when no device is
// named "NVR". The door pulses only once its visit is stored, each pass gets a
// whole opening, and the door is shut before its device is let go. Visit rows
// keep the whole name.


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
#include <QFile>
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
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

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
    void visitKeepsTheWholeName_data();
    void visitKeepsTheWholeName();
    void visitRowsFindTheWholeName_data();
    void visitRowsFindTheWholeName();
    void verdictLineOfAMatch_data();
    void verdictLineOfAMatch();
    void matchPanelShowsWholeWords_data();
    void matchPanelShowsWholeWords();
    void doorNoticeFollowsTheRecorderName();
    void doorNoticeTellsAnUnkeptRecord();
    void doorNoticeTellsADoorShutForAnEndedClient();
    void lateReplyOfAnOlderCaptureShowsNothing();
    void panelShowsNoFaceOfAnotherPerson_data();
    void panelShowsNoFaceOfAnotherPerson();
    void doorWaitsForItsRow_data();
    void doorWaitsForItsRow();
    void eachPassGetsAWholeOpening_data();
    void eachPassGetsAWholeOpening();
    void doorShutsBeforeItsDeviceIsLetGo();
    void doorsOfTwoDevicesInOneOpeningBothShut();
    void logoutKeepsTheLastOpeningWhole_data();
    void logoutKeepsTheLastOpeningWhole();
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

// The record of the open doors can't be written (a folder stands where its
// file goes): the desk says so under the verdict from the switch-on that
// could not be written down, and stops saying it once a write succeeds.
void TestVisitorDesk::doorNoticeTellsAnUnkeptRecord()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    QLabel *notice = desk.page->matchResult()->doorNoticeLabel();
    QVERIFY(!notice->isVisibleTo(desk.page.get()));
    const QString record = QDir(fixture.dataFolder()).filePath(QStringLiteral("alarmoutputs.json"));
    QFile::remove(record);
    QVERIFY(QDir().mkpath(record + QStringLiteral("/blocked")));
    showFace(fixture, desk, {1}, {95});
    QVERIFY(notice->isVisibleTo(desk.page.get()));
    QVERIFY2(notice->text().contains(QStringLiteral("record of the open door cannot be written")), qPrintable(notice->text()));
    desk.advance(DoorOutput::kPulseMs + 100);

    QVERIFY(QDir(record).removeRecursively());
    showFace(fixture, desk, {1}, {95});
    QVERIFY(!notice->isVisibleTo(desk.page.get()));
}

// This client switched off a door another desk of the folder opened and did
// not shut: the desk says so under the verdict, naming the door and when it
// opened, and keeps saying it when other notices come and go.
void TestVisitorDesk::doorNoticeTellsADoorShutForAnEndedClient()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    QLabel *notice = desk.page->matchResult()->doorNoticeLabel();
    QVERIFY(!notice->isVisibleTo(desk.page.get()));
    const QDateTime opened(QDate(2026, 12, 17), QTime(13, 0, 36));
    const QString told = QStringLiteral("This client switched off the door on output 1 of NVR that a desk of this "
                                        "data folder opened at 13:00:36 and did not shut.");
    emit CCommon::Instance()->signalOtherDesksDoorSwitchedOff(QStringLiteral("1"), 1, opened.toMSecsSinceEpoch(), QString());
    QVERIFY(notice->isVisibleTo(desk.page.get()));
    QCOMPARE(notice->text(), told);

    QVERIFY(renameRecorder(fixture, QStringLiteral("Recorder")));
    const QStringList lines = notice->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), QStringLiteral("The door is driven by the device named \"NVR\", and no device has that name."));
    QCOMPARE(lines.last(), told);
    // A device the client no longer knows is named by its id; an opening of
    // an older client has no time.
    emit CCommon::Instance()->signalOtherDesksDoorSwitchedOff(QStringLiteral("9"), 2, 0, QString());
    QVERIFY2(notice->text().contains(QStringLiteral("the door on output 2 of device 9 that a desk of this data "
                                                    "folder opened and did not shut.")),
             qPrintable(notice->text()));
    QVERIFY(!notice->text().contains(QLatin1String("ended")));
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
    const QString aliceDropped = DeskTexts::aliceHeldFor({{DeskTexts::bySwitchOnDropped, 1}});
    const QString aliceNotRecorded = DeskTexts::aliceHeldFor({{DeskTexts::byNotRecorded, 1}});
    // A pass is stored and shown only for a door whose device heard the switch-on.
    QTest::newRow("Alice matched, visits refused") << "Alice" << refused << aliceNotRecorded << 0 << false << DeskTexts::keptShut;
    QTest::newRow("Mallory matched, visits refused")
        << "Mallory" << refused << "The visit of Mallory could not be recorded!" << 0 << false << "BLACK!";
    // Both what failed and why the door was held anyway.
    QTest::newRow("Alice matched under a refusal, visits refused")
        << "Alice refused" << refused
        << DeskTexts::aliceHeldFor({{DeskTexts::byNotRecorded, 1}, {DeskTexts::byRefusal, 1}}) << 0 << false
        << DeskTexts::keptShut;
    QTest::newRow("release, visits refused") << "release" << refused << DeskTexts::releaseNotRecorded << 0 << false << "";
    QTest::newRow("foreign visitor, visits refused") << "foreign" << refused << DeskTexts::releaseNotRecorded << 0 << false << "";
    QTest::newRow("Alice matched, recorder offline") << "Alice" << offline << aliceOffline << held << false << DeskTexts::keptShut;
    QTest::newRow("release, recorder offline")
        << "release" << offline << DeskTexts::releaseOffline("Alice") << held << false << DeskTexts::keptShut;
    // The recorder's loss ended the link of Alice's switch-on: her door may not have opened.
    QTest::newRow("foreign visitor, recorder offline")
        << "foreign" << offline << DeskTexts::releaseOffline("Walk-in") << held << false << DeskTexts::mayNotHaveOpened;
    QTest::newRow("Alice matched, recorder drops the switch-on")
        << "Alice" << dropped << aliceDropped << held << false << DeskTexts::keptShut;
    QTest::newRow("release, recorder drops the switch-on")
        << "release" << dropped << DeskTexts::releaseOffline("Alice") << held << false << DeskTexts::keptShut;
    QTest::newRow("foreign visitor, recorder drops the switch-on")
        << "foreign" << dropped << DeskTexts::releaseOffline("Walk-in") << held << false << DeskTexts::mayNotHaveOpened;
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

// The door's recorder deleted within an opening: the client lets its session
// go, and an off sent after that reaches nobody, so the door would stay open.
// The off goes first. (An address saved keeps the opening whole: the off goes
// at its time over the session at the new address.)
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
    fixture.bridge()->logoutDevice(&style, &port, QString::fromLatin1(kSimDevices[0].address), QStringLiteral("1"),
                                   CCommon::Openings::Cut);
    desk.advance(3000);

    const QList<DoorSwitch> switches = doorSwitches(fixture);
    QVERIFY(switches.size() >= 2);
    QCOMPARE(switches[0].value, 1);
    QCOMPARE(switches[1].value, 0);
    QCOMPARE(switches[1].device, QStringLiteral("1"));
    QVERIFY2(switches[1].heard, "the off reached no session");
}

// The door's device changes inside an opening (the recorder loses the name
// "NVR", so the capturing camera opens the door, then gets it back): both
// devices' doors end shut, each heard off at the end of the latest opening.
void TestVisitorDesk::doorsOfTwoDevicesInOneOpeningBothShut()
{
    VisitorFixture fixture;
    fixture.bridge()->addDevice(BridgeFixture::device(2, kSimDevices[1]));
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    QVERIFY(renameRecorder(fixture, QStringLiteral("Recorder")));
    showFace(fixture, desk, {1}, {95});
    desk.advance(500);
    QVERIFY(renameRecorder(fixture, QStringLiteral("NVR")));
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(doorOpenings(fixture), (QStringList{"2", "1"}));
    desk.advance(DoorOutput::kPulseMs + 500);

    QMap<QString, DoorSwitch> last;
    qint64 latestOn = 0;
    for (const DoorSwitch &heard : doorSwitches(fixture)) {
        QVERIFY(heard.heard);
        last.insert(heard.device, heard);
        if (heard.value == 1)
            latestOn = heard.time;
    }
    QCOMPARE(last.keys(), (QStringList{"1", "2"}));
    for (const DoorSwitch &end : qAsConst(last)) {
        QVERIFY2(end.value == 0, qPrintable(QStringLiteral("the door of device %1 stayed on").arg(end.device)));
        QCOMPARE(end.time - latestOn, qint64(DoorOutput::kPulseMs));
    }
}

void TestVisitorDesk::logoutKeepsTheLastOpeningWhole_data()
{
    QTest::addColumn<int>("after"); // ms after the switch-on the operator logs out
    QTest::newRow("0.7 s into the opening") << 700;
    QTest::newRow("just after the switch-on") << 0;
    QTest::newRow("just before its end") << 1990;
}

// The operator logs out while the door is open: the person let in still gets
// her whole opening, then the door is shut, all within the logout's own pause.
void TestVisitorDesk::logoutKeepsTheLastOpeningWhole()
{
    QFETCH(int, after);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    auto desk = std::make_unique<Desk>(fixture);
    QVERIFY(desk->show());
    showFace(fixture, *desk, {1}, {95});
    desk->advance(after);
    // The logout's pauses take their time on the simulator's clock; what the
    // recorder heard is read before the library goes.
    QList<int> pauses;
    QJsonArray heard;
    fixture.bridge()->setTeardownPause([&](int ms) {
        pauses << ms;
        fixture.simulator().advance(ms);
        VellixSim_waitIdle(5000);
        heard = VisitorSim::outputHistory();
    });
    desk.reset();
    fixture.simulator().destroy();

    QCOMPARE(heard.size(), 2);
    const QJsonObject on = heard[0].toObject();
    const QJsonObject off = heard[1].toObject();
    QCOMPARE(off.value(QStringLiteral("value")).toInt(), 0);
    QVERIFY(off.value(QStringLiteral("known")).toBool());
    QCOMPARE(qint64(off.value(QStringLiteral("time")).toDouble() - on.value(QStringLiteral("time")).toDouble()),
             qint64(DoorOutput::kPulseMs));
    int paused = 0;
    for (int ms : pauses)
        paused += ms;
    QCOMPARE(paused, DeviceSessions::TeardownPauseMs);
}

QTEST_MAIN(TestVisitorDesk)
#include "tst_visitor_desk.moc"
