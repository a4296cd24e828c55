// The door ledger on its own: scripts of desk events and what the ledger
// answers to each, asked, released, refused or nothing.

#include "visitor_fixture.h"

#include "visitor/DoorLedger.h"

#include <QtTest>

namespace {

// Alice, and the blacklisted Mallory and Trudy, by their initials.
std::optional<perinfo> personOf(const QString &initial)
{
    if (initial == QLatin1String("A"))
        return VisitorFixture::person(1, QStringLiteral("Alice"), 4);
    if (initial == QLatin1String("M"))
        return VisitorFixture::person(2, QStringLiteral("Mallory"), -1);
    if (initial == QLatin1String("T"))
        return VisitorFixture::person(4, QStringLiteral("Trudy"), -1);
    return std::nullopt;
}

QString initialOf(const std::optional<perinfo> &person)
{
    return person ? VisitorText::read(person->name).left(1) : QStringLiteral("-");
}

QString describe(const DoorLedger::ReleaseStep &step)
{
    switch (step.kind) {
    case DoorLedger::ReleaseStep::Kind::Ask:
        return QStringLiteral("ask ") + initialOf(step.person);
    case DoorLedger::ReleaseStep::Kind::Release:
        return QStringLiteral("release ") + initialOf(step.person);
    case DoorLedger::ReleaseStep::Kind::Nothing:
        break;
    }
    return QStringLiteral("nothing");
}

QString doorText(DoorLedger::MatchDoor door)
{
    switch (door) {
    case DoorLedger::MatchDoor::Opens:
        return QStringLiteral("opens");
    case DoorLedger::MatchDoor::Blacklisted:
        return QStringLiteral("blacklisted");
    case DoorLedger::MatchDoor::HeldForRelease:
        return QStringLiteral("held by form");
    case DoorLedger::MatchDoor::HeldForRefusal:
        return QStringLiteral("held by refusal");
    }
    return QString();
}

// Plays the events and lists the ledger's answers:
//   A, M, T, -   a match result of Alice, Mallory, Trudy, or nobody
//   open, close  the release form opened, closed (Cancel, the window's close, after its pass)
//   ok, foreign  the form's Ok, for the person shown or for a foreign visitor typed in
//   yes, no      the answer to the question asked
//   done         the pass of the last step written: "ends" or "stays" for the result it decided
//   refusal      the refusal dialog opened
//   refused      its refusal written: "refuse <who> ends|stays"
//   dismiss      the refusal dialog closed
//   door         what the match result on show does to the door by itself: "opens",
//                "blacklisted", or "held by form" / "held by refusal"
QStringList play(const QStringList &events)
{
    DoorLedger ledger;
    DoorLedger::ReleaseStep last;
    QStringList answers;
    for (const QString &event : events) {
        if (event == QLatin1String("open")) {
            ledger.releaseOpened();
        } else if (event == QLatin1String("close")) {
            ledger.releaseClosed();
        } else if (event == QLatin1String("ok") || event == QLatin1String("foreign")) {
            last = ledger.releaseOk(event == QLatin1String("foreign"));
            answers << describe(last);
        } else if (event == QLatin1String("yes") || event == QLatin1String("no")) {
            last = ledger.answered(event == QLatin1String("yes"));
            answers << describe(last);
        } else if (event == QLatin1String("done")) {
            answers << (ledger.released(last) ? QStringLiteral("ends") : QStringLiteral("stays"));
        } else if (event == QLatin1String("refusal")) {
            ledger.refusalOpened();
        } else if (event == QLatin1String("dismiss")) {
            ledger.refusalClosed();
        } else if (event == QLatin1String("door")) {
            const std::optional<perinfo> &shown = ledger.onShow().person;
            answers << (shown ? doorText(ledger.doorForMatch(*shown)) : QStringLiteral("nobody"));
        } else if (event == QLatin1String("refused")) {
            const QString who = initialOf(ledger.refusalFor().person);
            answers << QStringLiteral("refuse %1 %2").arg(who, ledger.refused() ? "ends" : "stays");
        } else {
            ledger.show(personOf(event));
        }
    }
    return answers;
}

} // namespace

class TestDoorLedger : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void matchOpensForAnyoneButTheBlacklisted();
    void onShowFollowsResultsAndDecisions();
};

void TestDoorLedger::answers_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("answers");
    const auto row = [](const char *name, const QString &events, const QString &answers) {
        QTest::newRow(name) << events.split(QLatin1Char(' ')) << answers.split(QLatin1Char(','));
    };
    row("Alice at opening", "A open ok done", "release A,ends");
    row("nobody at opening", "- open ok done", "release -,ends");
    row("Mallory at opening, Yes", "M open ok yes done", "ask M,release M,ends");
    row("Mallory at opening, No", "M open ok no", "ask M,nothing");
    row("Alice at opening, Mallory shown", "A open M ok yes done", "ask M,release M,ends");
    row("Alice at opening, Mallory shown and gone", "A open M A ok yes done", "ask M,release M,stays");
    row("nobody at opening, Mallory shown", "- open M - ok yes done", "ask M,release M,stays");
    row("Mallory, then Trudy: the latest", "M open T ok yes done", "ask T,release T,ends");
    row("Trudy, then Mallory: the latest", "T open A M A ok yes done", "ask M,release M,stays");
    row("Trudy shown during the question about Mallory", "M open ok T yes yes done",
        "ask M,ask T,release T,ends");
    row("No to the second question", "M open ok T yes no", "ask M,ask T,nothing");
    row("Mallory again during the question: her Yes holds", "M open ok M yes done", "ask M,release M,ends");
    // The last Yes was about Trudy: Mallory, shown again meanwhile, is asked about again.
    row("Mallory again during the question about Trudy", "M open ok T yes M yes yes done",
        "ask M,ask T,ask M,release M,ends");
    row("No, then Ok asks again", "M open ok no ok yes done", "ask M,nothing,ask M,release M,ends");
    row("a Yes holds for its own Ok only", "M open ok yes ok", "ask M,release M,ask M");
    row("Mallory gone before the form opened", "M A open ok done", "release A,ends");
    row("Mallory under a closed form is forgotten", "A open M close A open ok done", "release A,ends");
    row("form closed during the question", "M open ok close yes", "ask M,nothing");
    row("a foreign visitor while Mallory is on show", "M open foreign yes done", "ask M,release -,ends");
    row("a foreign visitor, Mallory shown, then No", "A open M foreign no", "ask M,nothing");
    row("a foreign visitor while Alice is on show", "A open foreign done", "release -,ends");
    row("Ok without a form", "M ok", "nothing");
    row("an answer without a question", "A open yes", "nothing");
    row("refusal names who was shown at opening", "M refusal A refused", "refuse M stays");
    row("refusal while Mallory stays on show", "M refusal refused", "refuse M ends");
    row("refusal while Mallory is shown under the release form", "A refusal M refused", "refuse A stays");
    row("the form opened again while open", "A open M A open ok yes done", "ask M,release M,stays");
    row("a release decided only once", "A open ok done done", "release A,ends,stays");
    // A match opens the door by itself only where no open form saw a blacklisted
    // person, and never while a refusal is being entered.
    row("Alice matched, no form", "M A door", "opens");
    row("Mallory matched, no form", "A M door", "blacklisted");
    row("Alice matched under a form opened on Mallory", "M open A door", "held by form");
    row("Alice matched under a form that saw Mallory", "A open M - A door", "held by form");
    row("Alice matched under a form that saw nobody blacklisted", "- open A door", "opens");
    row("Alice matched once the form closed", "M open close A door", "opens");
    row("Alice matched once Mallory was released", "M open ok yes done close A door", "ask M,release M,ends,opens");
    row("Alice matched under a refusal opened on Mallory", "M refusal A door", "held by refusal");
    row("Alice matched under a refusal opened on her", "A refusal A door", "held by refusal");
    row("Alice matched under a refusal opened on nobody", "- refusal A door", "held by refusal");
    row("Alice matched under a refusal and a form that saw Mallory", "M open refusal A door", "held by refusal");
    row("Mallory matched under a refusal", "A refusal M door", "blacklisted");
    row("Alice matched once the refusal closed", "M refusal refused dismiss A door", "refuse M ends,opens");
    row("Alice matched once a refusal was cancelled", "A refusal dismiss A door", "opens");
}

void TestDoorLedger::answers()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, answers);
    QCOMPARE(play(events), answers);
}

void TestDoorLedger::matchOpensForAnyoneButTheBlacklisted()
{
    const DoorLedger ledger;
    QCOMPARE(ledger.doorForMatch(*personOf(QStringLiteral("A"))), DoorLedger::MatchDoor::Opens);
    QCOMPARE(ledger.doorForMatch(*personOf(QStringLiteral("M"))), DoorLedger::MatchDoor::Blacklisted);
    QCOMPARE(ledger.doorForMatch(*personOf(QStringLiteral("T"))), DoorLedger::MatchDoor::Blacklisted);
}

void TestDoorLedger::onShowFollowsResultsAndDecisions()
{
    DoorLedger ledger;
    QVERIFY(!ledger.onShow().person);
    ledger.show(personOf(QStringLiteral("M")));
    QVERIFY(ledger.onShow().blacklisted());
    const int mallory = ledger.onShow().serial;
    ledger.show(personOf(QStringLiteral("M")));
    QVERIFY(ledger.onShow().serial != mallory);
    ledger.refusalOpened();
    QVERIFY(ledger.refused());
    QVERIFY(!ledger.onShow().person);
    QVERIFY(!ledger.onShow().blacklisted());
}

QTEST_MAIN(TestDoorLedger)
#include "tst_door_ledger.moc"
