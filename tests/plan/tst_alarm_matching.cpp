/*
 * Checks which saved plan answers an alarm, which level the alarm gets and how alarm codes are
 * named. Each row of matchAndLevel_data holds plans and one alarm; matchAndLevel saves the plans,
 * dispatches the alarm and compares the signalPushAlarm emissions and GetAlarmLevel with the row.
 * A push needs an active, linked plan that is armed at the alarm's time, while the level comes
 * from the first plan whose source fits, whatever its state. Each test function creates its
 * TestDataFolder before its own engine, but the edit buffer is static and shared between engines.
 */
#include "core/DEVICENOTICE.h"
#include "plan/PlanChannelDirectory.h"
#include "plan_fixture.h"

#include "TestDataFolder.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

// One alarm, the plans it meets and the two expected answers. They are separate because an alarm
// can have a level without a push: a disabled plan of level 2 gives matchedPlan -1 and level 2.
struct MatchCase
{
    QList<PlanSpec> plans; // saved in this order; the n-th gets index n
    int deviceId;
    int channel; // from 0, as alarms carry it
    int alarmType;
    QString alarmTime;
    // Decides weekday and slot when alarmTime cannot be parsed.
    QDateTime receivedAt;
    int matchedPlan; // index into plans, -1 none
    int level;       // GetAlarmLevel for the same alarm
};
// Lets QVariant carry the struct, which addColumn and QFETCH need. The macro specialises a
// template, so it has to stay outside any namespace.
Q_DECLARE_METATYPE(MatchCase)

class AlarmMatchingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and, for the data-driven ones, before each row.
    void init();
    void cleanupTestCase();
    void matchAndLevel_data();
    void matchAndLevel();
    void noticeFieldsFeedTheMatch();
    void planLookupsByChannelLinkLevelAndSchedule();
    void alarmTypeNames_data();
    void alarmTypeNames();
    void alarmTypeNamesAreTranslatedOnce();
};

namespace {

// Knows device 7 only, so a push for another device is expected to carry an empty channel name.
class FakeDirectory : public PlanChannelDirectory
{
public:
    bool getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const override
    {
        if (deviceId != 7)
            return false;
        // The number counts from 1 here: an alarm on channel 0 has to come back with the name
        // ending in 1.
        out->name = QStringLiteral("门厅-%1").arg(waynum);
        return true;
    }
};

// The defaults make a plan that can push: active, with one live link, and with an empty schedule
// that savePlan turns into armed all week. A row then overrides just the condition it tests.
PlanSpec plan(int alarmType, int level, QList<SourceSpec> sources, bool active = true,
              QByteArray schedule = QByteArray(), QList<LinkSpec> links = {{9, 1, PlanLinkLive}})
{
    PlanSpec spec;
    spec.alarmType = alarmType;
    spec.level = level;
    spec.sources = sources;
    spec.active = active;
    spec.schedule = schedule;
    spec.links = links;
    return spec;
}

// 2024-01-01 is a Monday.
const QString kMonday0805 = QStringLiteral("2024-01-01 08:05:00");
// A default QDateTime is invalid, which is enough for rows whose alarm text parses.
const QDateTime kNoReceipt;

} // namespace

void AlarmMatchingTest::init()
{
    // The buffer is static, so what one test left in it would otherwise reach the next test's
    // engine.
    EventPlanManage::ClearCurrentData();
}

void AlarmMatchingTest::cleanupTestCase()
{
    // The engines are locals of the test functions, so none of them still uses the connection
    // here.
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
}

void AlarmMatchingTest::matchAndLevel_data()
{
    QTest::addColumn<MatchCase>("row");
    const QByteArray all = PlanFixture::armedAllWeek();
    const QByteArray monday0800 = PlanFixture::armedSlot(1, 8, 0);
    const QByteArray sunday2345 = PlanFixture::armedSlot(7, 23, 45);
    const QByteArray mondayOnly = PlanFixture::armedDay(1);
    const QList<LinkSpec> noLinks;

    // Alarm channels count from 0 and a plan's Num from 1, so channel 0 meets Num 1, and channel 1
    // in the next row looks for Num 2 and finds nothing.
    QTest::newRow("motion on channel 0 matches Num 1")
        << MatchCase{{plan(2, 1, {{7, 1}})}, 7, 0, 2, kMonday0805, kNoReceipt, 0, 1};
    QTest::newRow("motion on channel 1 does not")
        << MatchCase{{plan(2, 1, {{7, 1}})}, 7, 1, 2, kMonday0805, kNoReceipt, -1, -1};
    QTest::newRow("other device") << MatchCase{{plan(2, 1, {{7, 1}})}, 8, 0, 2, kMonday0805, kNoReceipt, -1, -1};
    QTest::newRow("other alarm type") << MatchCase{{plan(2, 1, {{7, 1}})}, 7, 0, 1, kMonday0805, kNoReceipt, -1, -1};
    // Channel 2 becomes Num 3 of device 8, the plan's second source, so the search must not stop
    // at the first one.
    QTest::newRow("second source channel of a plan")
        << MatchCase{{plan(2, 2, {{7, 1}, {8, 3}})}, 8, 2, 2, kMonday0805, kNoReceipt, 0, 2};
    // For code 233 the channel does not count: channel 0 would be Num 1, yet the plan on Num 4
    // matches and lends its level.
    QTest::newRow("device offline on any channel")
        << MatchCase{{plan(233, 3, {{7, 4}})}, 7, 0, 233, kMonday0805, kNoReceipt, 0, 3};
    // Channel 3 does equal Num 4 here, but the device differs, and the device has to fit even for
    // code 233.
    QTest::newRow("device offline of another device")
        << MatchCase{{plan(233, 3, {{7, 4}})}, 8, 3, 233, kMonday0805, kNoReceipt, -1, -1};
    QTest::newRow("any-channel rule is only for offline")
        << MatchCase{{plan(232, 3, {{7, 4}})}, 7, 0, 232, kMonday0805, kNoReceipt, -1, -1};
    QTest::newRow("disabled plan never pushes but lends its level")
        << MatchCase{{plan(2, 2, {{7, 1}}, false)}, 7, 0, 2, kMonday0805, kNoReceipt, -1, 2};
    QTest::newRow("plan without links never pushes")
        << MatchCase{{plan(2, 1, {{7, 1}}, true, all, noLinks)}, 7, 0, 2, kMonday0805, kNoReceipt, -1, 1};
    // A slot covers a quarter of an hour, so 08:14:59 still belongs to the one starting at 08:00
    // and 08:15:00 to the next. The level stays 0 in both rows because it ignores the schedule.
    QTest::newRow("monday 08:14:59 inside the armed quarter")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, monday0800)}, 7, 0, 2, "2024-01-01 08:14:59", kNoReceipt, 0, 0};
    QTest::newRow("monday 08:15:00 past the armed quarter")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, monday0800)}, 7, 0, 2, "2024-01-01 08:15:00", kNoReceipt, -1, 0};
    // Sunday 23:59 lies in the week's last slot, (7 - 1) * 96 + 95 = 671. One minute later is
    // Monday's slot 0, which is not armed.
    QTest::newRow("sunday 23:59 in the last slot")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, sunday2345)}, 7, 0, 2, "2024-01-07 23:59:00", kNoReceipt, 0, 0};
    QTest::newRow("monday 00:00 after the last slot")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, sunday2345)}, 7, 0, 2, "2024-01-08 00:00:00", kNoReceipt, -1, 0};
    // Monday and Tuesday at the same hour differ in weekday alone, which shows that the day is
    // taken from the alarm text and not from the day the test runs.
    QTest::newRow("weekday from the alarm text, monday")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, mondayOnly)}, 7, 0, 2, "2024-01-15 17:00:00", kNoReceipt, 0, 0};
    QTest::newRow("weekday from the alarm text, tuesday")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, mondayOnly)}, 7, 0, 2, "2024-01-16 17:00:00", kNoReceipt, -1, 0};
    // 2024-01-22 is a Monday and 08:10 lies in the armed quarter; the next row's receipt is a
    // Tuesday, so the same schedule gives no push.
    QTest::newRow("unparsable text uses receipt time, armed")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, monday0800)}, 7, 0, 2, "garbage", QDateTime(QDate(2024, 1, 22), QTime(8, 10)), 0, 0};
    QTest::newRow("unparsable text uses receipt time, unarmed")
        << MatchCase{{plan(2, 0, {{7, 1}}, true, monday0800)}, 7, 0, 2, "", QDateTime(QDate(2024, 1, 23), QTime(8, 10)), -1, 0};
    // In this row and the next two the first plan cannot push, so the second does (index 1), while
    // the level still comes from the first: 3 here, not 0.
    QTest::newRow("disabled plan before an active one")
        << MatchCase{{plan(2, 3, {{7, 1}}, false), plan(2, 0, {{7, 1}})}, 7, 0, 2, kMonday0805, kNoReceipt, 1, 3};
    QTest::newRow("unarmed plan before an armed one")
        << MatchCase{{plan(2, 2, {{7, 1}}, true, sunday2345), plan(2, 1, {{7, 1}})}, 7, 0, 2, kMonday0805, kNoReceipt, 1, 2};
    QTest::newRow("plan without links before a linked one")
        << MatchCase{{plan(2, 2, {{7, 1}}, true, all, noLinks), plan(2, 1, {{7, 1}})}, 7, 0, 2, kMonday0805, kNoReceipt, 1, 2};
    // Both plans could push, but the test expects exactly one emission, for the plan saved first.
    QTest::newRow("two usable plans, the first wins")
        << MatchCase{{plan(2, 2, {{7, 1}}), plan(2, 0, {{7, 1}})}, 7, 0, 2, kMonday0805, kNoReceipt, 0, 2};
    // Channel 5 would be Num 6, which neither plan lists. The offline rule still finds both: the
    // disabled one gives level 1, the active one pushes.
    QTest::newRow("offline plan of the same device behind a disabled one")
        << MatchCase{{plan(233, 1, {{7, 2}}, false), plan(233, 0, {{7, 1}})}, 7, 5, 233, kMonday0805, kNoReceipt, 1, 1};
}

void AlarmMatchingTest::matchAndLevel()
{
    QFETCH(MatchCase, row);
    // Locals are destroyed in reverse order, so the engine is gone before its folder is.
    TestDataFolder folder;
    EventPlanManage engine;
    FakeDirectory directory;
    engine.setChannelDirectory(&directory);
    QList<int> planIds;
    for (const PlanSpec &spec : row.plans) {
        planIds << PlanFixture::savePlan(engine, spec);
        QVERIFY(planIds.last() > 0);
    }

    // The spy starts after the saves, so it counts only what the dispatch emits.
    QSignalSpy pushes(&engine, &EventPlanManage::signalPushAlarm);
    engine.dispatchAlarm(row.deviceId, row.channel, row.alarmType, row.alarmTime, row.receivedAt);
    if (row.matchedPlan == -1) {
        QCOMPARE(pushes.count(), 0);
    } else {
        QCOMPARE(pushes.count(), 1);
        // The signal carries the plan's identifier, the alarm text unchanged (even "garbage"), the
        // alarm type and the channel's name.
        const QList<QVariant> push = pushes.takeFirst();
        QCOMPARE(push.at(0).toInt(), planIds.at(row.matchedPlan));
        QCOMPARE(push.at(1).toString(), row.alarmTime);
        QCOMPARE(push.at(2).toInt(), row.alarmType);
        const QString channelName = row.deviceId == 7 ? QStringLiteral("门厅-%1").arg(row.channel + 1) : QString();
        QCOMPARE(push.at(3).toString(), channelName);
    }
    // GetAlarmLevel takes the channel counted from 1, dispatchAlarm from 0, hence the + 1.
    QCOMPARE(engine.GetAlarmLevel(row.alarmType, row.deviceId, row.channel + 1), row.level);
}

void AlarmMatchingTest::noticeFieldsFeedTheMatch()
{
    TestDataFolder folder;
    EventPlanManage engine;
    // Source Num 2 answers the notice's channel 1, and the alarm type 2 is compared with subType.
    // No channel directory is set: matching works without one.
    const int planId = PlanFixture::savePlan(engine, plan(2, 1, {{7, 2}}, true, PlanFixture::armedDay(3)));
    QSignalSpy pushes(&engine, &EventPlanManage::signalPushAlarm);

    auto *notice = new DEVICENOTICE;
    // The notice is read and changed between dispatches, so the test holds a reference of its own
    // until the Release() at the end.
    notice->AddRef();
    notice->type = 801;
    notice->deviceId = QStringLiteral("7");
    notice->channel = 1;
    notice->subType = 2;
    notice->text = QStringLiteral("2024-01-03 22:10:00"); // a Wednesday
    engine.dispatchAlarmMessage(notice);
    QCOMPARE(pushes.count(), 1);
    QCOMPARE(pushes.at(0).at(0).toInt(), planId);
    QCOMPARE(pushes.at(0).at(1).toString(), notice->text);

    // A device identifier that is not a number must not match any plan.
    notice->deviceId = QStringLiteral("seven");
    engine.dispatchAlarmMessage(notice);
    notice->deviceId = QStringLiteral("7");
    // A Thursday, while the plan is armed on Wednesdays only. Together with the null notice below,
    // three more dispatches leave the count at 1.
    notice->text = QStringLiteral("2024-01-04 22:10:00");
    engine.dispatchAlarmMessage(notice);
    engine.dispatchAlarmMessage(nullptr);
    QCOMPARE(pushes.count(), 1);
    notice->Release();
}

void AlarmMatchingTest::planLookupsByChannelLinkLevelAndSchedule()
{
    TestDataFolder folder;
    EventPlanManage engine;
    const int disabled = PlanFixture::savePlan(engine, plan(2, 3, {{7, 1}}, false, PlanFixture::armedSlot(1, 8, 0)));
    const int unlinked = PlanFixture::savePlan(engine, plan(1, 1, {{7, 1}}, true, QByteArray(), {}));

    // The first listed entry answers, whatever the plan's state.
    QCOMPARE(engine.FindPlanIdOfChannel(7, 1, 2), disabled);
    QCOMPARE(engine.FindPlanIdOfChannel(7, 2, 2), -1);
    QVERIFY(engine.IsPlanWithoutLink(unlinked));
    // An unknown identifier counts as a plan without links, so true does not prove that the plan
    // exists.
    QVERIFY(engine.IsPlanWithoutLink(-1));
    QVERIFY(!engine.IsPlanWithoutLink(disabled));
    QCOMPARE(engine.GetPlanLevel(disabled), 3);
    QCOMPARE(engine.GetPlanLevel(12345), -1);
    // savePlan numbers the first source of each plan 1001, so the channel is in both plans, under
    // alarm types 2 and 1 but not 3.
    QVERIFY(engine.IsChannelInPlans(1001, 2));
    QVERIFY(!engine.IsChannelInPlans(1001, 3));

    // Armed is asked of today's slot.
    const bool todayIsMonday = QDate::currentDate().dayOfWeek() == 1;
    // The plan is disabled, yet it counts as armed: this question looks at the schedule alone. The
    // expected value depends on the weekday on which the test runs.
    QCOMPARE(engine.IsPlanArmed(disabled, 8 * 60 + 14), todayIsMonday);
    QVERIFY(!engine.IsPlanArmed(disabled, 8 * 60 + 15));
    // Minute 1445 lies past the end of the day and must not wrap round to 00:05.
    QVERIFY(!engine.IsPlanArmed(disabled, 24 * 60 + 5));
    QVERIFY(!engine.IsPlanArmed(4711, 8 * 60));
}

void AlarmMatchingTest::alarmTypeNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // Code 0 has a name of its own, "N/A", so it counts as named in the total below, unlike the
    // gaps in the numbering such as 5, 63 and 230.
    QTest::newRow("0") << 0 << "N/A";
    QTest::newRow("1") << 1 << "Video Loss";
    QTest::newRow("4") << 4 << "Out Alarm";
    QTest::newRow("5 unknown") << 5 << "Unknown";
    QTest::newRow("55") << 55 << "ATM FACE NO Video";
    QTest::newRow("62") << 62 << "ATM NetGpi";
    QTest::newRow("63 unknown") << 63 << "Unknown";
    QTest::newRow("116") << 116 << "SSB SUSTRAILING";
    QTest::newRow("154") << 154 << "Face Panorame No Video";
    QTest::newRow("164") << 164 << "Plate NetGpi";
    QTest::newRow("173") << 173 << "StaffCount Multiuser";
    QTest::newRow("181") << 181 << "BZS Forwarde Cross";
    QTest::newRow("200") << 200 << "BZS NETGPI";
    QTest::newRow("230 unknown") << 230 << "Unknown";
    QTest::newRow("233") << 233 << "Device Offline";
    QTest::newRow("-1 unknown") << -1 << "Unknown";
}

void AlarmMatchingTest::alarmTypeNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    TestDataFolder folder;
    EventPlanManage engine;
    QCOMPARE(engine.GetAlarmTypeName(code), name);

    int named = 0;
    // Counting the named codes from -10 to 999 catches an entry that was added or lost between the
    // sampled rows; a new name means changing the 72.
    for (int other = -10; other < 1000; ++other)
        named += engine.GetAlarmTypeName(other) != QLatin1String("Unknown");
    QCOMPARE(named, 72);
}

namespace {

// Marks every text of the EventPlanManage context, so a name shows whether it went through this
// translator.
class MarkingTranslator : public QTranslator
{
public:
    // With no file loaded the base class would report the translator as empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        // A null string means no translation, which leaves texts of other contexts as they are.
        if (qstrcmp(context, "EventPlanManage") != 0)
            return QString();
        return QStringLiteral("译:") + QString::fromLatin1(sourceText);
    }
};

} // namespace

void AlarmMatchingTest::alarmTypeNamesAreTranslatedOnce()
{
    TestDataFolder folder;
    MarkingTranslator translator;
    // The translator is installed only while the engine is constructed. Names that are still
    // marked after its removal were therefore translated in the constructor and kept, so a later
    // language change does not reach an existing engine.
    QCoreApplication::installTranslator(&translator);
    EventPlanManage engine;
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(engine.GetAlarmTypeName(2), QStringLiteral("译:Motion Detect"));
    QCOMPARE(engine.GetAlarmTypeName(233), QStringLiteral("译:Device Offline"));
    // The fallback is not among the names kept from construction, so it comes back unmarked.
    QCOMPARE(engine.GetAlarmTypeName(5), QStringLiteral("Unknown"));
}

// A QCoreApplication is enough, as no test here shows a widget, so the program runs without a
// display.
QTEST_GUILESS_MAIN(AlarmMatchingTest)
#include "tst_alarm_matching.moc"
