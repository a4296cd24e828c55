// The view-plan editor's rules: the checks a save passes in their order, the
// repetition test, the rows written, the offered name, the tile flow and the
// log text cut.

#include "planview/PlanViewRules.h"

#include <QtTest>

using namespace PlanViewRules;

// Pins down the rules for saving a view plan by feeding plain requests to free functions, with no
// widgets or database. One fixture, a stored plan 7 named "Lobby", serves the save checks: a
// request that repeats it is built, altered in one respect per data row, and run against the
// expected refusal. The other tests cover the rows produced for storage, the default name, the
// tile layout and the byte-limited text cut. Request and refusal types are registered as metatypes
// because QTest carries data columns by type.
Q_DECLARE_METATYPE(PlanViewRules::Refusal)
Q_DECLARE_METATYPE(PlanViewRules::SaveRequest)

namespace {

// The device id is text here, while the rows built from it are expected to hold the integer 1. The
// way number comes from the last two digits, so channel 101 gets way 1.
PLAYDATA channel(int channelId)
{
    PLAYDATA play;
    play.deviceId = QStringLiteral("1");
    play.channelId = channelId;
    play.waynum = channelId % 100;
    return play;
}

CHANNELBIND stored(int planviewId, int window, int channelId, int seconds)
{
    CHANNELBIND bind;
    bind.planViewId = planviewId;
    bind.wndIndex = window;
    bind.channelId = channelId;
    bind.playTime = seconds;
    return bind;
}

// Plan 7 "Lobby": four windows, window 2 touring A, B, C at 30 s, window 3 D at 20 s.
QMap<int, StoredBinds> lobby()
{
    return groupByPlan({stored(7, 2, 101, 30), stored(7, 2, 102, 30), stored(7, 2, 103, 30), stored(7, 3, 104, 20)});
}

// Repeats plan 7 under a free name, so only the repetition check can refuse it. Intervals count
// from 0 and windows from 1: entry 1 is window 2 at 30 s, entry 2 is window 3 at 20 s.
SaveRequest lobbyAgain()
{
    SaveRequest request;
    request.name = QStringLiteral("Lobby copy");
    request.windows = 4;
    request.binds[2] = {channel(101), channel(102), channel(103)};
    request.binds[3] = {channel(104)};
    request.intervals = {20, 30, 20, 20};
    return request;
}

} // namespace

class TestPlanViewRules : public QObject
{
    Q_OBJECT
private slots:
    void saveChecks_data();
    void saveChecks();
    void rowsWrittenPerWindow();
    void offeredName_data();
    void offeredName();
    void flow_data();
    void flow();
    void utf8Cut_data();
    void utf8Cut();
};

void TestPlanViewRules::saveChecks_data()
{
    QTest::addColumn<SaveRequest>("request");
    QTest::addColumn<PlanViewRules::Refusal>("refusal");

    // Apart from its name this request still repeats plan 7, so the expected refusal also proves
    // that the name is checked before repetition.
    SaveRequest request = lobbyAgain();
    request.name.clear();
    QTest::newRow("empty name") << request << Refusal::EmptyName;

    request = lobbyAgain();
    request.name = QStringLiteral("Lobby");
    QTest::newRow("another plan's name") << request << Refusal::NameTaken;

    request = lobbyAgain();
    request.name = QStringLiteral("Lobby");
    // The name lookup reports "Lobby" as existing even here; the save passes because the name
    // equals the loaded one and plan 7 is not compared with itself.
    request.editId = 7;
    request.loadedName = QStringLiteral("Lobby");
    QTest::newRow("own name while modifying") << request << Refusal::None;

    request = lobbyAgain();
    request.name = QStringLiteral("Lobby");
    request.editId = 8;
    request.loadedName = QStringLiteral("Hall");
    QTest::newRow("modified into another plan's name") << request << Refusal::NameTaken;

    request = lobbyAgain();
    request.binds.clear();
    // Window 5 lies outside the split of 4, so the plan counts as having nothing bound.
    request.binds[5] = {channel(101)};
    QTest::newRow("bindings only above the split") << request << Refusal::NoBindings;

    QTest::newRow("a stored layout as is") << lobbyAgain() << Refusal::Repeated;

    request = lobbyAgain();
    // Entry 1 belongs to window 2, so 31 s against the stored 30 s is enough to make a different
    // plan.
    request.intervals[1] = 31;
    QTest::newRow("one interval changed") << request << Refusal::None;

    request = lobbyAgain();
    // The same three channels reversed make a different tour, so the comparison must respect order
    // and not treat them as a set.
    request.binds[2] = {channel(103), channel(102), channel(101)};
    QTest::newRow("another channel order") << request << Refusal::None;

    request = lobbyAgain();
    request.binds[4] = {channel(105)};
    QTest::newRow("one more window bound") << request << Refusal::None;

    request = lobbyAgain();
    request.name = QStringLiteral("Lobby");
    request.editId = 7;
    request.loadedName = QStringLiteral("Lobby");
    QTest::newRow("itself when modifying") << request << Refusal::None;

    request = lobbyAgain();
    // Only the plan being edited is exempt from the comparison: plan 9 still collides with plan 7.
    request.editId = 9;
    request.loadedName = QStringLiteral("Lobby copy");
    QTest::newRow("another plan modified into it") << request << Refusal::Repeated;

    request = lobbyAgain();
    request.binds[6] = {channel(106)};
    QTest::newRow("bindings beyond the split ignored") << request << Refusal::Repeated;
}

void TestPlanViewRules::saveChecks()
{
    QFETCH(SaveRequest, request);
    const auto exists = [](const QString &name) { return name == QLatin1String("Lobby"); };
    QTEST(checkSave(request, exists, lobby()), "refusal");
}

// Windows are filled out of order to show that rows come out by window, then by channel order.
// Window 9 is beyond the split of 4 and window 4 is empty, which leaves two rows for window 2 and
// one for window 3.
void TestPlanViewRules::rowsWrittenPerWindow()
{
    GridBinds binds;
    binds[3] = {channel(104)};
    binds[2] = {channel(101), channel(102)};
    binds[9] = {channel(109)};
    binds[4] = {};
    const QList<CHANNELBIND> rows = bindRows(binds, {20, 30}, 4, 12);
    // Has to precede the indexed reads: a failing QCOMPARE leaves the function, so at() is not
    // reached with too few rows.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).wndIndex, 2);
    QCOMPARE(rows.at(0).channelId, 101);
    QCOMPARE(rows.at(1).channelId, 102);
    QCOMPARE(rows.at(0).playTime, 30);
    // A window the interval list does not reach gets the default.
    QCOMPARE(rows.at(2).wndIndex, 3);
    QCOMPARE(rows.at(2).playTime, DefaultInterval);
    for (const CHANNELBIND &row : rows) {
        QCOMPARE(row.planViewId, 12);
        QCOMPARE(row.deviceId, 1);
    }
}

void TestPlanViewRules::offeredName_data()
{
    QTest::addColumn<int>("maxId");
    QTest::addColumn<QString>("name");
    QTest::newRow("first plan") << 0 << "View Plan_00001";
    QTest::newRow("after 41") << 41 << "View Plan_00042";
}

void TestPlanViewRules::offeredName()
{
    QFETCH(int, maxId);
    // The qualifier is required, since inside the class the plain name finds the test slot instead
    // of the rule.
    QTEST(PlanViewRules::offeredName(QStringLiteral("View Plan_"), maxId), "name");
}

// The expected heights fit (tiles / perRow + 2) * 200 in integer division: 9 / 5 gives 1 and so
// 600, 9 / 2 gives 4 and so 1200. A width of 0 still yields one tile per row.
void TestPlanViewRules::flow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("height");
    QTest::newRow("1024 wide, 9 tiles") << 1024 << 9 << 5 << 600;
    QTest::newRow("380 wide, 9 tiles") << 380 << 9 << 2 << 1200;
    QTest::newRow("100 wide, 9 tiles") << 100 << 9 << 1 << 2200;
    QTest::newRow("0 wide, no tile") << 0 << 0 << 1 << 400;
}

void TestPlanViewRules::flow()
{
    QFETCH(int, width);
    QFETCH(int, tiles);
    QTEST(tilesPerRow(width), "perRow");
    QTEST(flowHeight(width, tiles), "height");
}

void TestPlanViewRules::utf8Cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("kept");
    QTest::newRow("short text whole") << "Lobby" << 511 << "Lobby";
    QTest::newRow("ASCII cut") << "abcdef" << 4 << "abcd";
    // Each of these characters is three bytes: a cut at 7 keeps two.
    QTest::newRow("inside a character") << QString::fromUtf8("大厅监控") << 7 << QString::fromUtf8("大厅");
    // Six bytes hold exactly two characters, so this row catches a cut that backs off one
    // character too many.
    QTest::newRow("on a boundary") << QString::fromUtf8("大厅监控") << 6 << QString::fromUtf8("大厅");
}

void TestPlanViewRules::utf8Cut()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    const QByteArray cut = utf8Prefix(text, maxBytes);
    // The limit applies to encoded bytes, so it is checked before decoding. A character cut in
    // half would decode to a replacement character and fail the comparison below.
    QVERIFY(cut.size() <= maxBytes);
    QTEST(QString::fromUtf8(cut), "kept");
}

QTEST_MAIN(TestPlanViewRules)
#include "tst_plan_view_rules.moc"
