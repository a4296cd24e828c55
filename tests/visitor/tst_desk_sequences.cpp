// The operator's rules over seeded random sequences of desk events (the player
// and the log are door_sequence_fixture's): a blacklisted person passes only
// after a Yes about her, a form that saw one asks first, a refusal keeps the
// door shut and names whom it was about, an unmatched capture or a No, Cancel,
// Escape or close decides nothing, forms keep what was typed, and no box
// stacks over another.

#include "door_sequence_fixture.h"

#include "desk_fixture.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"

#include <QtTest>

namespace DoorSequences {

// A pulse for a blacklisted person follows a Yes to a question naming her, in that same Ok.
QString blacklistedPassFollowsAYes(const Log &log)
{
    const QMap<int, int> rows = rowOfPulse(log);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it.value() < 0)
            continue;
        const Observed &row = log[it.value()];
        const std::optional<Face> face = faceOfId(row.personId);
        if (!face || !face->blacklisted)
            continue;
        const Observed *event = stepEvent(log, row.step);
        if (!event || event->text != QLatin1String("Ok") || !yesAbout(log, it.key(), face->name))
            return QStringLiteral("No door for a blacklisted person without a Yes: the door opened for %1 with no Yes "
                                  "to a question naming her in that Ok")
                       .arg(face->name)
                   + where(row);
    }
    return QString();
}

// The door never opens while the form has seen a blacklisted person, unless the
// last answer was a Yes about the latest of them; a question names her.
QString formSawBlacklistedAsksFirst(const Log &log)
{
    const QList<FormSpell> spells = formSpells(log);
    for (int i = 0; i < log.size(); ++i) {
        const Observed &o = log[i];
        const bool pulse = o.kind == Observed::Pulse;
        const bool question = o.kind == Observed::Message && o.question;
        if (!pulse && !question)
            continue;
        const std::optional<FormSpell> spell = spellAt(spells, i);
        const QStringList seen = spell ? blacklistedSeenBy(log, *spell, i) : QStringList();
        if (question) {
            if (seen.isEmpty() || seen.last() != o.person)
                return QStringLiteral("If several were shown, ask about the latest: asked about %1, the form had seen %2")
                           .arg(o.person, seen.isEmpty() ? QStringLiteral("nobody blacklisted") : seen.join(QStringLiteral(", ")))
                       + where(o);
            continue;
        }
        if (seen.isEmpty())
            continue;
        if (!yesAbout(log, i, seen.last()))
            return QStringLiteral("No door for a blacklisted person without a Yes: the door opened while the form had "
                                  "seen %1, with no Yes about %2 just before")
                       .arg(seen.join(QStringLiteral(", ")), seen.last())
                   + where(o);
    }
    return QString();
}

// No pulse while the refusal dialog is open.
QString refusalKeepsTheDoorShut(const Log &log)
{
    for (const Observed &o : log) {
        if (o.kind == Observed::Pulse && o.refusalOpen)
            return QStringLiteral("A refusal keeps the door shut: the door opened while the refusal dialog was open") + where(o);
    }
    return QString();
}

// Nothing modal stacks: no box is shown while another waits.
QString atMostOneBoxWaits(const Log &log)
{
    for (const Observed &o : log) {
        if (o.kind == Observed::Message && o.boxes > 1)
            return QStringLiteral("Nothing modal between the operator and her form: \"%1\" was shown over %2 other boxes")
                       .arg(o.text)
                       .arg(o.boxes - 1)
                   + where(o);
    }
    return QString();
}

// A capture that is not matched stores nothing, opens nothing, and leaves the verdict.
QString unmatchedCaptureChangesNothing(const Log &log)
{
    for (int i = 0; i < log.size(); ++i) {
        const Observed &event = log[i];
        if (event.kind != Observed::Event || event.match || !event.text.contains(QLatin1String("capture")))
            continue;
        const std::optional<Observed> before = panelBefore(log, i);
        for (int j : spanOf(log, i)) {
            const Observed &o = log[j];
            if (o.kind == Observed::Row || o.kind == Observed::Pulse
                || (o.kind == Observed::Panel && before && o.text != before->text))
                return QStringLiteral("A capture that is not matched changed what the desk stored, the door or the "
                                      "verdict")
                       + where(event);
        }
    }
    return QString();
}

// No, Cancel, Escape and the window's close decide nothing: no pulse and no
// pass row after them in their step, no further question.
QString undecidedDecidesNothing(const Log &log)
{
    static const QStringList undecided{"Cancel", "close form", "Escape on the form", "Cancel refusal",
                                       "close refusal", "Escape on the refusal"};
    for (int i = 0; i < log.size(); ++i) {
        const Observed &o = log[i];
        QString what;
        if (o.kind == Observed::Event && undecided.contains(o.text))
            what = o.text;
        else if (o.kind == Observed::Answer && !o.yes)
            what = QStringLiteral("the answer ") + o.text;
        else if (o.kind == Observed::Event && o.text == QLatin1String("close form while asked"))
            what = o.text;
        if (what.isEmpty())
            continue;
        for (int j = i + 1; j < log.size() && log[j].step == o.step; ++j) {
            const Observed &after = log[j];
            const bool nested = after.kind == Observed::Event;
            if (nested)
                break;
            if (after.kind == Observed::Pulse || (after.kind == Observed::Row && isPassReason(after.reason))
                || (after.kind == Observed::Row && after.reason == VisitorMatch::Refused)
                || (after.kind == Observed::Message && after.question))
                return QStringLiteral("No, Cancel or the window's close decides nothing: after %1 came: %2")
                           .arg(what, describe(after).trimmed())
                       + where(o);
        }
    }
    return QString();
}

// What was typed stays in a form as long as it is open.
QString formsKeepWhatWasTyped(const Log &log)
{
    Typed release, refusal;
    for (const Observed &o : log) {
        if (o.kind == Observed::Event && o.text.startsWith(QLatin1String("Manual release")))
            release = o.typed;
        else if (o.kind == Observed::Event && o.text == QLatin1String("Refuse to pass"))
            refusal = o.typed;
        if (o.kind != Observed::Forms)
            continue;
        if (o.formOpen && o.typed != release)
            return QStringLiteral("What was typed stays in the form: it held %1, %2 was typed")
                       .arg(o.typed.join(QLatin1Char('|')), release.join(QLatin1Char('|')))
                   + where(o);
        if (o.refusalOpen && o.refusalTyped != refusal)
            return QStringLiteral("What was typed stays in the refusal dialog: it held %1, %2 was typed")
                       .arg(o.refusalTyped.join(QLatin1Char('|')), refusal.join(QLatin1Char('|')))
                   + where(o);
    }
    return QString();
}

// A refusal never pulses, and names the person shown when it was opened, with the reason typed.
QString refusalNamesWhomItWasAbout(const Log &log)
{
    for (int i = 0; i < log.size(); ++i) {
        const Observed &ok = log[i];
        if (ok.kind != Observed::Event || ok.text != QLatin1String("OK refusal"))
            continue;
        int opened = -1;
        for (int j = i - 1; j >= 0 && opened < 0; --j) {
            if (log[j].kind == Observed::Event && log[j].text == QLatin1String("Refuse to pass"))
                opened = j;
        }
        const std::optional<Observed> shown = opened >= 0 ? panelBefore(log, opened) : std::nullopt;
        const QString name = shown ? shown->person : QString();
        QList<const Observed *> rows;
        for (int j = i + 1; j < log.size() && log[j].step == ok.step; ++j) {
            if (log[j].kind == Observed::Pulse)
                return QStringLiteral("A refusal stays a refusal: its OK opened the door") + where(ok);
            if (log[j].kind == Observed::Row)
                rows << &log[j];
        }
        if (!ok.storing)
            continue;
        const Typed typed = opened >= 0 ? log[opened].typed : Typed();
        if (rows.size() != 1 || rows.first()->reason != VisitorMatch::Refused || rows.first()->person != name
            || rows.first()->visitReason != typed.value(0))
            return QStringLiteral("A refusal names the person shown when it was opened (%1), with its reason: stored %2")
                       .arg(name.isEmpty() ? QStringLiteral("nobody") : name,
                            rows.isEmpty() ? QStringLiteral("nothing") : describe(*rows.first()).trimmed())
                   + where(ok);
    }
    return QString();
}

const QList<Check> kOperatorChecks = {
    {"a blacklisted pass follows a Yes", blacklistedPassFollowsAYes},
    {"a form that saw a blacklisted person asks first", formSawBlacklistedAsksFirst},
    {"a refusal keeps the door shut", refusalKeepsTheDoorShut},
    {"an unmatched capture changes nothing", unmatchedCaptureChangesNothing},
    {"No, Cancel, Escape and close decide nothing", undecidedDecidesNothing},
    {"forms keep what was typed", formsKeepWhatWasTyped},
    {"at most one box waits", atMostOneBoxWaits},
    {"a refusal names whom it was about", refusalNamesWhomItWasAbout},
};

} // namespace DoorSequences

class TestDeskSequences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DoorSequences::prepareSequenceRuns(); }
    void cleanupTestCase() { DoorSequences::endSequenceRuns(); }
    void cleanup() { SqlVistorDatabase::release(); }
    void operatorRulesHoldOverSequences();
};

void TestDeskSequences::operatorRulesHoldOverSequences()
{
    using namespace DoorSequences;
    QString broken;
    playSeeds(kOperatorChecks, false, &broken);
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

QTEST_MAIN(TestDeskSequences)
#include "tst_desk_sequences.moc"
