// Rules under the trees and tours: item keys, device icons, status texts and one
// tour tick, each checked without widgets.

#include "core/DeviceStatusText.h"
#include "core/DeviceTrees.h"
#include "core/PlanViewWindow.h"
#include "core/TourRule.h"
#include "core/TreeItemKey.h"

#include <QtTest>

namespace {

// A window that remembers what it was told to show.
class RecordingWindow : public PlanViewWindow
{
public:
    // What playData() returns until setPlayData() replaces it. Left as constructed, its deviceId
    // converts to 0, which is why the first tick is expected to record "close 0".
    PLAYDATA play;
    bool playing = false;
    // An arbitrary handle; the open callback compares it with p.hwnd, so the tick has to pass on
    // this window's own handle.
    int handle = 77;
    // The three plan view calls do nothing and leave no trace, so no case here can tell whether a
    // tick made them.
    void setPlanViewData(const QList<CHANNELBIND> &) override {}
    void startPlanView() override {}
    void stopPlanView() override {}
    PLAYDATA playData() override { return play; }
    void setPlayData(const PLAYDATA &p) override { play = p; }
    // Set by the case alone: setPlayData() stores the data without turning this on.
    bool isPlaying() override { return playing; }
    int videoHwnd() override { return handle; }
};

// The channel id is made distinct from the other numbers: step(1, 3, ...) gives 1 * 100 + 3 = 103,
// the value the open callback expects along with window 2.
CHANNELBIND step(int deviceId, int waynum, int playTime, int suspended = 0)
{
    CHANNELBIND bind;
    bind.wndIndex = 2;
    bind.deviceId = deviceId;
    bind.channelId = deviceId * 100 + waynum;
    bind.waynum = waynum;
    bind.frameType = 1;
    bind.playTime = playTime;
    bind.suspended = suspended;
    return bind;
}

} // namespace

// Each _data slot fills the table for the slot of the same name, which then runs once per row;
// foreignKeys() has no table and runs once.
class TestTreeRules : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void foreignKeys();
    void deviceIcons_data();
    void deviceIcons();
    void statusTexts_data();
    void statusTexts();
    void tourTick_data();
    void tourTick();
};

void TestTreeRules::keys_data()
{
    // A key is two numbers padded to six columns and one kind digit: 4, 1001 and 1 give 000004
    // 001001 1. A minus sign takes one of the six columns, so -1 becomes -00001 and -99999 just
    // fills its field.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("top group") << 0 << 7 << 0 << "0000000000070";
    QTest::newRow("device group parent -1") << -1 << 12 << 0 << "-000010000120";
    QTest::newRow("group id over 999") << 3 << 1000 << 0 << "0000030010000";
    QTest::newRow("group id 999999") << 123456 << 999999 << 0 << "1234569999990";
    QTest::newRow("device") << 4 << 1001 << 1 << "0000040010011";
    QTest::newRow("channel") << 1001 << 16016 << 2 << "0010010160162";
    QTest::newRow("negative channel field") << 5 << -99999 << 2 << "000005-999992";
}

void TestTreeRules::keys()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, kind);
    QFETCH(QString, key);
    const QString made = TreeItemKey::make(first, second, TreeItemKey::Kind(kind));
    QCOMPARE(made, key);
    // The same key built by printf rules, so a wrong literal in the table fails as well as a wrong
    // make().
    QCOMPARE(made, QString::asprintf("%06d%06d%01d", first, second, kind));
    // Read back from the finished key: both numbers must survive the padding and the sign.
    QCOMPARE(int(TreeItemKey::kind(made)), kind);
    QCOMPARE(TreeItemKey::firstNumber(made), first);
    QCOMPARE(TreeItemKey::secondNumber(made), second);
}

void TestTreeRules::foreignKeys()
{
    // An empty key has no kind digit, and 3 lies past the kinds 0 to 2 used in the table above;
    // both must come out as Unknown.
    QCOMPARE(TreeItemKey::kind(QString()), TreeItemKey::Unknown);
    QCOMPARE(TreeItemKey::kind(QStringLiteral("0000010000023")), TreeItemKey::Unknown);
    // Five characters end before the second field begins, so the answer is 0, the same as for a
    // real zero.
    QCOMPARE(TreeItemKey::secondNumber(QStringLiteral("12345")), 0);
    // Wider than the field: written in full, like printf.
    QCOMPARE(TreeItemKey::channel(1, 1234567), QStringLiteral("00000112345672"));
}

void TestTreeRules::deviceIcons_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("camera");
    // Cameras are expected at 51 to 99 and 181 to 199; the rows here and below sit on both sides
    // of each edge: 50/51, 99/100, 180/181 and 199/200.
    for (int type : {51, 75, 99, 181, 199})
        QTest::addRow("%d camera", type) << type << true;
    for (int type : {-1, 0, 50, 100, 180, 200})
        QTest::addRow("%d recorder", type) << type << false;
}

void TestTreeRules::deviceIcons()
{
    QFETCH(int, deviceType);
    QFETCH(bool, camera);
    QCOMPARE(DeviceTrees::isCameraType(deviceType), camera);
}

void TestTreeRules::statusTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // State decides first: with state 1 even a failure code reads as Online. The codes below count
    // only with state 0.
    QTest::newRow("online whatever the status") << 1 << -9998 << "Online";
    QTest::newRow("wrong password") << 0 << -9998 << "Offline/Wrong Passwd";
    QTest::newRow("unreachable") << 0 << -9997 << "Offline/Timeout";
    QTest::newRow("timed out") << 0 << -9930 << "Offline/Timeout";
    QTest::newRow("locked") << 0 << -9996 << "Offline/Device is locked";
    QTest::newRow("blacklisted") << 0 << -9995 << "Offline/Join the blacklist";
    QTest::newRow("busy") << 0 << -9994 << "Offline/System Busy";
    QTest::newRow("never logged in") << 0 << 0 << "Offline";
    QTest::newRow("logged in, library disagrees") << 0 << 1 << "Offline";
}

void TestTreeRules::statusTexts()
{
    QFETCH(int, state);
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(DeviceStatusText::text(state, status), text);
}

void TestTreeRules::tourTick_data()
{
    QTest::addColumn<int>("firstPlayTime");
    QTest::addColumn<int>("suspended");
    QTest::addColumn<qint64>("sinceLastMs"); // -1: never switched
    QTest::addColumn<bool>("alreadyShowing");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("calls");
    // The device at the head of the list after the tick: 2 when the first step has moved to the
    // back, 1 when the order is unchanged.
    QTest::addColumn<int>("nextDevice");
    QTest::newRow("first tick shows the first step")
        << 10 << 0 << qint64(-1) << false << int(TourRule::Outcome::Switched)
        << QStringList{"close 0", "open 1/3/1"} << 2;
    // The step on screen is the list's last one (device 2, 5 s), not the next one (10 s).
    QTest::newRow("dwell of the step on screen not over")
        << 10 << 0 << qint64(4999) << false << int(TourRule::Outcome::Idle) << QStringList() << 1;
    // The bound is inclusive: 5 s is 5000 ms, so 4999 still waits and 5000 switches.
    QTest::newRow("dwell of the step on screen over")
        << 10 << 0 << qint64(5000) << false << int(TourRule::Outcome::Switched)
        << QStringList{"close 0", "open 1/3/1"} << 2;
    QTest::newRow("suspended step is skipped")
        << 10 << 1 << qint64(-1) << false << int(TourRule::Outcome::Idle) << QStringList() << 1;
    // The list moves on without any close or open, and the time of the last switch stays as it
    // was.
    QTest::newRow("already playing is kept") << 10 << 0 << qint64(60000) << true << int(TourRule::Outcome::Kept)
                                             << QStringList() << 2;
}

void TestTreeRules::tourTick()
{
    QFETCH(int, firstPlayTime);
    QFETCH(int, suspended);
    QFETCH(qint64, sinceLastMs);
    QFETCH(bool, alreadyShowing);
    QFETCH(int, outcome);
    QFETCH(QStringList, calls);
    QFETCH(int, nextDevice);

    RecordingWindow window;
    QList<CHANNELBIND> steps{step(1, 3, firstPlayTime, suspended), step(2, 1, 5)};
    if (alreadyShowing) {
        // The window has to agree with the first step and with channelPlaying below: device 1,
        // waynum 3, stream 1, on this window's handle.
        window.play.deviceId = "1";
        window.play.waynum = 3;
        window.play.stream = 1;
        window.play.hwnd = window.handle;
        window.playing = true;
    }
    // Both callbacks append here, so the comparison checks their order too: the old picture is
    // closed before the new one opens.
    QStringList made;
    TourRule::Actions actions;
    actions.channelPlaying = [&](const QString &id, int waynum, int stream) {
        return alreadyShowing && id == "1" && waynum == 3 && stream == 1;
    };
    actions.close = [&](const PLAYDATA &p) { made << QStringLiteral("close %1").arg(p.deviceId.toInt()); };
    actions.open = [&](const PLAYDATA &p) {
        made << QStringLiteral("open %1/%2/%3").arg(p.deviceId).arg(p.waynum).arg(p.stream);
        // A failed QCOMPARE inside the lambda leaves only the lambda; the case is marked failed,
        // but the tick carries on.
        QCOMPARE(p.hwnd, window.handle);
        QCOMPARE(p.wndIndex, 2);
        QCOMPARE(p.channelId, 103);
    };
    const int64_t now = 5000000;
    // Empty stands for never switched, which the table writes as -1.
    std::optional<int64_t> last;
    if (sinceLastMs >= 0)
        last = now - sinceLastMs;
    // Copied beforehand because the tick may change last in place.
    const std::optional<int64_t> before = last;

    QCOMPARE(int(TourRule::tick(steps, last, now, window, true, actions)), outcome);
    QCOMPARE(made, calls);
    QCOMPARE(steps.first().deviceId, nextDevice);
    // The steps are reordered, never dropped or doubled.
    QCOMPARE(steps.size(), 2);
    // Only a real switch restarts the dwell; Idle and Kept must leave the time untouched.
    if (outcome == int(TourRule::Outcome::Switched))
        QCOMPARE(last, std::optional<int64_t>(now));
    else
        QCOMPARE(last, before);
}

// Runs under a QCoreApplication, so no display is needed, and a case added here cannot use widgets
// or pixmaps.
QTEST_GUILESS_MAIN(TestTreeRules)
#include "tst_tree_rules.moc"
