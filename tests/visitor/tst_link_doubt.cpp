// Which door openings the end of their link puts in doubt, without widgets:
// an opening whose connection ends within the bound after its switch-on, by
// a loss told or by this client's own logout, is in doubt; one whose
// connection outlived the bound went out on a live link and stays settled.

#include "visitor/LinkDoubt.h"

#include <QtTest>

class TestLinkDoubt : public QObject
{
    Q_OBJECT
private slots:
    void endWithinTheBoundPutsInDoubt_data();
    void endWithinTheBoundPutsInDoubt();
    void otherDevicesAndNewerConnectionsStay();
};

void TestLinkDoubt::endWithinTheBoundPutsInDoubt_data()
{
    QTest::addColumn<int>("endedAfterMs"); // the connection's end told, after the switch-on
    QTest::addColumn<bool>("letGoBeforeTheBound"); // a logout posted before the bound, its answer later
    QTest::addColumn<bool>("inDoubt");
    const int bound = LinkDoubt::kUnnoticedLossMs;
    QTest::newRow("ended at once") << 0 << false << true;
    QTest::newRow("ended just inside the bound") << bound - 1 << false << true;
    QTest::newRow("ended at the bound") << bound << false << false;
    QTest::newRow("ended 600 s later") << 600000 << false << false;
    // The logout's answer came late: the link was let go inside the bound, and
    // nothing says the switch-on was heard.
    QTest::newRow("let go inside the bound, answered 600 s later") << 600000 << true << true;
}

void TestLinkDoubt::endWithinTheBoundPutsInDoubt()
{
    QFETCH(int, endedAfterMs);
    QFETCH(bool, letGoBeforeTheBound);
    QFETCH(bool, inDoubt);
    LinkDoubt doubt;
    const qint64 on = 5000;
    const int number = doubt.opened({QStringLiteral("1"), 3, on, {11, 12}, 1, QStringLiteral("Alice"), 7});
    int current = 3;
    const auto connectionOf = [&current](const QString &) { return current; };
    if (letGoBeforeTheBound)
        current = 4;
    if (endedAfterMs >= LinkDoubt::kUnnoticedLossMs) {
        // Asked early, it says how long is left.
        QCOMPARE(doubt.boundReached(number, connectionOf, on + 1000), LinkDoubt::kUnnoticedLossMs - 1000);
        QCOMPARE(doubt.boundReached(number, connectionOf, on + LinkDoubt::kUnnoticedLossMs), 0);
    }
    const QList<LinkDoubt::Opening> lost = doubt.linksEnded(QStringLiteral("1"), 4);
    QCOMPARE(lost.size(), inDoubt ? 1 : 0);
    if (inDoubt) {
        QCOMPARE(lost.first().rows, (QList<qint64>{11, 12}));
        QCOMPARE(lost.first().name, QStringLiteral("Alice"));
        QCOMPARE(lost.first().serial, 7);
    }
    QCOMPARE(doubt.followed(), 0);
}

void TestLinkDoubt::otherDevicesAndNewerConnectionsStay()
{
    LinkDoubt doubt;
    doubt.opened({QStringLiteral("1"), 3, 0, {1}, 1, QStringLiteral("Alice"), 1});
    doubt.opened({QStringLiteral("2"), 3, 0, {2}, 0, QString(), 0});
    doubt.opened({QStringLiteral("1"), 4, 0, {3}, 0, QStringLiteral("Walk-in"), 0});
    const QList<LinkDoubt::Opening> lost = doubt.linksEnded(QStringLiteral("1"), 4);
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost.first().rows, QList<qint64>{1});
    QCOMPARE(doubt.followed(), 2);
    QCOMPARE(doubt.linksEnded(QStringLiteral("1"), 5).first().name, QStringLiteral("Walk-in"));
}

QTEST_MAIN(TestLinkDoubt)
#include "tst_link_doubt.moc"
