// The visitor desk against the simulated library: the best candidate and its
// verdict, the visit recorded, the door pulsed and switched off, a blacklisted
// person kept out, one match at a time with a time-out for a lost reply, the
// capture list, and the manual pass and refusal recorded with their reasons.

#include "visitor_fixture.h"

#include "core/LogicBuffer.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

struct PostedRequest
{
    int code;
    int param1;
    int param2;
    QString device;
};

QByteArray jpeg(int shade)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor(shade, 200 - shade / 2, 90));
    QPainter painter(&image);
    painter.fillRect(20, 20, 30, 40, Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

std::unique_ptr<DEVICENOTICE> capture(int alarmType = 151, int shade = 60)
{
    auto notice = std::make_unique<DEVICENOTICE>();
    notice->type = 804;
    notice->result = alarmType;
    notice->subType = alarmType;
    notice->deviceId = QStringLiteral("2");
    const QByteArray picture = jpeg(shade);
    notice->adoptRawData(LogicBuffer::copyOf(picture.constData(), picture.size(), 1));
    return notice;
}

void setLayout(int syslayout)
{
    QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
    config.setValue("system/syslayout", syslayout);
}

QList<VistorDBInfo> visits()
{
    QList<VistorDBInfo> rows;
    SqlVistorDatabase::instance()->getVistorRecordPage(VistorDBInfo(), 0, 1000, rows);
    return rows;
}

// A desk over a store with Alice (1), Bob (3) and the blacklisted Mallory (2).
class Desk
{
public:
    explicit Desk(VisitorFixture &fixture, int syslayout = 1) : m_fixture(fixture)
    {
        setLayout(syslayout);
        SqlVistorDatabase *store = SqlVistorDatabase::instance();
        store->addPersonInfo(VisitorFixture::person(1, QStringLiteral("Alice"), 4), 4);
        store->addPersonInfo(VisitorFixture::person(2, QStringLiteral("Mallory"), -1), 4);
        store->addPersonInfo(VisitorFixture::person(3, QString::fromUtf8("张三丰李四王五赵"), 4), 4);
        page = std::make_unique<VisitorRegisterWidget>();
        page->door().setScheduler([this](int ms, std::function<void()> callback) {
            scheduledMs.append(ms);
            scheduled.append(std::move(callback));
        });
        page->gate().setClock([this] { return nowMs; });
        fixture.bridge()->setPostObserver([this](const LogicMessage &message, int) {
            if (message.code == 905 || message.code == 802)
                posted.append({message.code, message.param1, message.param2, QString::fromLatin1(message.text1)});
        });
    }
    ~Desk() { m_fixture.bridge()->setPostObserver({}); }

    void deliver(DEVICENOTICE *notice) { page->dispatchAlarmMessage(notice); }
    int count(int code) const
    {
        int n = 0;
        for (const PostedRequest &p : posted)
            n += p.code == code;
        return n;
    }
    QList<PostedRequest> outputs() const
    {
        QList<PostedRequest> list;
        for (const PostedRequest &p : posted) {
            if (p.code == 802)
                list.append(p);
        }
        return list;
    }
    void runScheduled()
    {
        const auto callbacks = scheduled;
        scheduled.clear();
        for (const auto &callback : callbacks)
            callback();
    }

    std::unique_ptr<VisitorRegisterWidget> page;
    QList<PostedRequest> posted;
    QList<int> scheduledMs;
    QList<std::function<void()>> scheduled;
    qint64 nowMs = 1000;

private:
    VisitorFixture &m_fixture;
};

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
    void visitNameCutAtCharacterBoundary();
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
    fixture.bridge()->setNvrDeviceId(1);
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
        QCOMPARE(VisitorText::read(recorded.first().name), VisitorText::read(person.name).left(16));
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
    fixture.bridge()->setNvrDeviceId(nvr);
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
    fixture.bridge()->setNvrDeviceId(1);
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
        // Never silently lost: the operator is told.
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().endsWith(QStringLiteral("could not be recorded!")), qPrintable(boxes.texts.first()));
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

void TestVisitorDesk::visitNameCutAtCharacterBoundary()
{
    perinfo person = VisitorFixture::person(3, QString::fromUtf8("张三丰李四王五赵"), 4);
    const vistorinfo visit = VisitorMatch::visitOf(person, 1, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // Five three-byte characters are 15 bytes; the sixth would pass 16.
    QCOMPARE(VisitorText::read(visit.name), QString::fromUtf8("张三丰李四"));
    QCOMPARE(VisitorText::read(visit.visitTime), QStringLiteral("2026-01-02 03:04:05"));
    QCOMPARE(visit.passReason, 1);
}

QTEST_MAIN(TestVisitorDesk)
#include "tst_visitor_desk.moc"
