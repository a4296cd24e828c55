// The door's rules over seeded random sequences of desk events (the player
// and the log are door_sequence_fixture's): a pass row only for a door whose
// device heard the switch-on, and each such switch-on its row; matches and
// releases stored as the door went; the door is the recorder named "NVR", or
// the capturing camera without one; every row from a road that writes it; and
// each opening the device heard lasts its whole time and no longer, the door
// shut as the device heard it (at the latest at the recorder's next login),
// every door shut at the end. The site does more here than at the desk: a
// second client of the folder (the real request path over the record) opens
// the door beside the desk, at its moment or a few ms after, stands still
// past every bound, is killed and restarted; another process is killed at
// each step of its opening; a write of the record fails; the record keeps
// one inode and one stamp; the recorder's link dies unnoticed up to its bound
// and comes back, replies come late, the recorder's account changes. No
// opening of a running client may be cut short by another's off, a killed or
// stopped client's door is shut once it should have ended (or its lease runs
// out), a desk says it shut another desk's door only where that desk's off
// was not recorded, and no off is sent past its repeats.

#include "door_sequence_fixture.h"

#include "desk_fixture.h"
#include "door_clients_fixture.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"

#include <QApplication>
#include <QtTest>

#include <algorithm>

namespace DoorSequences {

// Rows with a pass reason and pulses match one to one, each row written before its pulse.
QString passRowsMatchPulses(const Log &log)
{
    const QMap<int, int> rows = rowOfPulse(log);
    QSet<int> answered;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // A switch-on the device did not hear opened nothing: no pass row may stand for it.
        if (it.value() < 0 && !log[it.key()].heard)
            continue;
        if (it.value() < 0)
            return QStringLiteral("Every pulse has its row: the door was pulsed on device %1 with no pass row written before it")
                       .arg(log[it.key()].device)
                   + where(log[it.key()]);
        answered << it.value();
    }
    for (int i = 0; i < log.size(); ++i) {
        const Observed &o = log[i];
        if (o.kind != Observed::Row || !isPassReason(o.reason) || answered.contains(i))
            continue;
        // A blacklisted person let in on a Yes with a foreign visitor goes through
        // the visitor's opening: her row comes right before the visitor's.
        const int next = i + 1 < log.size() && log[i + 1].kind == Observed::Row ? i + 1 : -1;
        if (o.reason == VisitorMatch::ManualRelease && yesAbout(log, i, o.person) && next >= 0
            && log[next].step == o.step && log[next].reason == VisitorMatch::OutsideVisitor && answered.contains(next))
            continue;
        return QStringLiteral("The log says what the door did: a row of %1 with the pass reason %2, but no pulse the "
                              "device heard")
                   .arg(o.person)
                   .arg(o.reason)
               + where(o);
    }
    return QString();
}

// What holds the door for a recognised person at a match, and the reason the
// operator is given for it, as the desk words it; nothing when nothing does.
struct Hold
{
    QString what;
    QString why;
    // The switch-on went out unconfirmed: the door may have opened, or not.
    bool unsure = false;
};

Hold holdAt(const Log &log, const QList<FormSpell> &spells, int index)
{
    if (log[index].refusalOpen)
        return {QStringLiteral("the refusal dialog is open"), DeskTexts::byRefusal};
    const std::optional<FormSpell> spell = spellAt(spells, index);
    if (spell && log[index].formOpen) {
        const QStringList seen = blacklistedSeenBy(log, *spell, index);
        if (!seen.isEmpty())
            return {QStringLiteral("the open form had seen ") + seen.last(), DeskTexts::byForm};
    }
    // Without the name the door falls to the capturing camera, which stays online.
    if (log[index].named && !log[index].online)
        return {QStringLiteral("the recorder is offline"), DeskTexts::byOffline};
    for (int j : spanOf(log, index)) {
        if (log[j].kind == Observed::Device && log[j].refused)
            return {QStringLiteral("the recorder did not confirm the switch-on"), DeskTexts::byUnconfirmed, true};
        if (log[j].kind == Observed::Device)
            return {QStringLiteral("the recorder dropped the switch-on"), DeskTexts::bySwitchOnDropped};
    }
    return {};
}

// What the desk's line must say of a person the door stayed shut for: each
// cause that held her, with how often it did; empty when nothing is said.
QString heldEntry(const QString &who, bool blacklisted, const QList<QPair<QString, int>> &causes)
{
    if (causes.isEmpty())
        return QString();
    if (blacklisted)
        return QStringLiteral("The visit of %1 could not be recorded!").arg(who)
               + (causes.first().second == 1 ? QString() : QStringLiteral(" (%1 times)").arg(causes.first().second));
    return DeskTexts::heldFor(who, causes);
}

// The line as it stood at the end of that match's span.
QString lineAfter(const Log &log, int event)
{
    QString line;
    for (int i = 0; i < log.size(); ++i) {
        if (i > event && log[i].step == log[event].step && (log[i].kind == Observed::Event || log[i].kind == Observed::Answer))
            break;
        if (i > event && log[i].step != log[event].step)
            break;
        if (log[i].kind == Observed::Line)
            line = log[i].text;
    }
    return line;
}

// A recognised person is let in, or held with a reason of her own and told on
// the desk's line why, with how often she was turned back; a blacklisted one
// never passes; the verdict agrees with the door.
QString matchesAreStoredAsTheDoorWent(const Log &log)
{
    const QList<FormSpell> spells = formSpells(log);
    // What turned each person back, and how often, since she last got in or was refused.
    QHash<int, QList<QPair<QString, int>>> turnedBack;
    for (int i = 0; i < log.size(); ++i) {
        const Observed &event = log[i];
        if (event.kind == Observed::Row && event.reason >= VisitorMatch::AutoRecognition && event.reason <= VisitorMatch::Refused)
            turnedBack.remove(event.personId);
        if (event.kind != Observed::Event || !event.match)
            continue;
        const QList<int> span = spanOf(log, i);
        QList<const Observed *> rows, pulses;
        const Observed *panel = nullptr;
        for (int j : span) {
            if (log[j].kind == Observed::Row)
                rows << &log[j];
            else if (log[j].kind == Observed::Pulse && log[j].heard)
                pulses << &log[j];
            else if (log[j].kind == Observed::Panel)
                panel = &log[j];
        }
        const std::optional<Face> face = faceNamed(event.person);
        const QString who = face ? face->name : QStringLiteral("a stranger");
        if (panel && panel->text == kThrough && (pulses.size() != 1 || !face || face->blacklisted))
            return QStringLiteral("The panel never says \"Audit through\" for a door that stayed shut: it did after "
                                  "the match of %1")
                       .arg(who)
                   + where(event);
        if (!face) {
            if (!rows.isEmpty() || !pulses.isEmpty())
                return QStringLiteral("A stranger's match stored a row or opened the door") + where(event);
            continue;
        }
        const Hold hold = face->blacklisted ? Hold() : holdAt(log, spells, i);
        // The operator is told on the line, each cause with its own count.
        QStringList causes;
        if (!event.storing)
            causes << DeskTexts::byNotRecorded;
        if (!hold.why.isEmpty() && !hold.unsure)
            causes << hold.why;
        // A door that may have opened is told in those words, on a line of its own.
        if (hold.unsure && event.storing) {
            const QString prefix = QStringLiteral("The door may not have opened for %1: ").arg(who);
            bool told = false;
            for (const QString &line : lineAfter(log, i).split(QLatin1Char('\n')))
                told = told || (line.startsWith(prefix) && line.contains(DeskTexts::byUnconfirmed));
            if (!told)
                return QStringLiteral("The operator is told on the desk's line that the door may not have opened for "
                                      "%1: the line read \"%2\"")
                           .arg(who, lineAfter(log, i))
                       + where(event);
        }
        if (!causes.isEmpty()) {
            QList<QPair<QString, int>> &counts = turnedBack[face->personId];
            for (const QString &cause : causes) {
                auto counted = std::find_if(counts.begin(), counts.end(), [&](const auto &c) { return c.first == cause; });
                if (counted == counts.end())
                    counts.append({cause, 1});
                else
                    ++counted->second;
            }
            const QString told = heldEntry(who, face->blacklisted, counts);
            const QString line = lineAfter(log, i);
            if (!line.split(QLatin1Char('\n')).contains(told))
                return QStringLiteral("The operator is told once, on the desk's line, why the door stayed shut for %1 "
                                      "and how often: expected \"%2\", the line read \"%3\"")
                           .arg(who, told, line)
                       + where(event);
        }
        if (face->blacklisted) {
            if (!pulses.isEmpty())
                return QStringLiteral("No door for a blacklisted person without a Yes: her own match opened it for %1")
                           .arg(who)
                       + where(event);
            for (const Observed *row : rows) {
                if (row->reason != VisitorMatch::Blacklisted)
                    return QStringLiteral("The match of blacklisted %1 was stored with the reason %2").arg(who).arg(row->reason)
                           + where(event);
            }
            continue;
        }
        if (!event.storing) {
            if (!rows.isEmpty() || !pulses.isEmpty())
                return QStringLiteral("A write that fails opens no door: the match of %1 with the visits refused")
                           .arg(who)
                       + where(event);
            continue;
        }
        if (rows.size() != 1 || rows.first()->personId != face->personId)
            return QStringLiteral("The log says what the door did: the match of %1 stored %2 rows of her").arg(who).arg(rows.size())
                   + where(event);
        const int reason = rows.first()->reason;
        // Let in, and the link that carried her switch-on lost since: the row
        // and the panel say the door may not have opened.
        const bool lostSince = isUnsure(*rows.first()) && rows.first()->written == VisitorMatch::AutoRecognition;
        if (hold.what.isEmpty()) {
            if (lostSince && pulses.size() <= 1 && panel
                && (panel->text == kThrough || panel->text == DeskTexts::mayNotHaveOpened))
                continue;
            if (reason != VisitorMatch::AutoRecognition || pulses.size() != 1 || !panel || panel->text != kThrough)
                return QStringLiteral("Nothing held the door for %1, yet her match stored the reason %2 with %3 heard "
                                      "pulses and the verdict \"%4\"")
                           .arg(who)
                           .arg(reason)
                           .arg(pulses.size())
                           .arg(panel ? panel->text : QString())
                       + where(event);
            continue;
        }
        if (hold.unsure) {
            if (reason != VisitorMatch::DoorUnsure || !panel || panel->text != DeskTexts::mayNotHaveOpened)
                return QStringLiteral("A recognised person whose switch-on went out unconfirmed is stored as a door "
                                      "that may not have opened: %1 stored with the reason %2, the verdict \"%3\"")
                           .arg(who)
                           .arg(reason)
                           .arg(panel ? panel->text : QString())
                       + where(event);
            continue;
        }
        if (reason != VisitorMatch::DoorHeld || !pulses.isEmpty() || !panel || panel->text != DeskTexts::keptShut)
            return QStringLiteral("A recognised person whose door stayed shut has the held reason %1: %2 was matched "
                                  "while %3, stored with the reason %4, %5 heard pulses, the verdict \"%6\"")
                       .arg(int(VisitorMatch::DoorHeld))
                       .arg(who, hold.what)
                       .arg(reason)
                       .arg(pulses.size())
                       .arg(panel ? panel->text : QString())
                   + where(event);
    }
    return QString();
}

// The door is output 1 of the recorder named "NVR"; without that name, of the
// device the match names (the capturing camera). Never another device.
QString pulsesGoToTheDoorsDevice(const Log &log)
{
    for (const Observed &o : log) {
        if (o.kind != Observed::Pulse)
            continue;
        // The recorder is device 1, the capturing camera device 2.
        const QString door = o.named ? QStringLiteral("1") : QStringLiteral("2");
        if (o.device != door)
            return QStringLiteral("The door is the recorder's: a switch-on went to device %1, the door is device %2")
                       .arg(o.device, door)
                   + where(o);
    }
    return QString();
}

// Whether the latest event or answer before that row was a match.
bool byAMatch(const Log &log, int row)
{
    for (int i = row - 1; i >= 0; --i) {
        if (log[i].kind == Observed::Event || log[i].kind == Observed::Answer)
            return log[i].kind == Observed::Event && log[i].match;
    }
    return false;
}

// An Ok that nothing stops releases: the person asked about, or the one on
// show when the form opened, or the typed visitor, with what was typed; one
// row and its pulse, the form closed. A missing door device or a failed write
// opens nothing, keeps the form and says so.
QString okReleasesAsDecided(const Log &log)
{
    const QList<FormSpell> spells = formSpells(log);
    const QMap<int, int> rows = rowOfPulse(log);
    for (int i = 0; i < log.size(); ++i) {
        const Observed &ok = log[i];
        if (ok.kind != Observed::Event || ok.text != QLatin1String("Ok"))
            continue;
        QList<int> releases, releasePulses, messages, held;
        bool dropped = false;
        bool refused = false;
        int lastAnswer = -1;
        const Observed *forms = nullptr;
        bool closed = false;
        // Whether the switch-on went out unconfirmed, known before its row is read.
        bool unconfirmed = false;
        for (int j = i + 1; j < log.size() && log[j].step == ok.step; ++j)
            unconfirmed = unconfirmed || (log[j].kind == Observed::Device && log[j].refused);
        for (int j = i + 1; j < log.size() && log[j].step == ok.step; ++j) {
            const Observed &o = log[j];
            if (o.kind == Observed::Row && (o.written == VisitorMatch::ManualRelease || o.written == VisitorMatch::OutsideVisitor)
                && (o.reason == o.written || (isUnsure(o) && !unconfirmed)))
                releases << j;
            else if (o.kind == Observed::Row && (o.reason == VisitorMatch::DoorHeld || isUnsure(o)) && !byAMatch(log, j))
                held << j;
            else if (o.kind == Observed::Device) {
                dropped = true;
                refused = o.refused;
            }
            else if (o.kind == Observed::Pulse && releases.contains(rows.value(j, -1)))
                releasePulses << j;
            else if (o.kind == Observed::Message && !o.question)
                messages << j;
            else if (o.kind == Observed::Answer)
                lastAnswer = j;
            else if (o.kind == Observed::Forms)
                forms = &o;
            else if (o.kind == Observed::Event && o.text == QLatin1String("close form while asked"))
                closed = true;
        }
        if (closed || (lastAnswer >= 0 && !log[lastAnswer].yes) || !forms)
            continue;
        // The world as it was when the operator decided.
        const Observed &decided = lastAnswer >= 0 ? log[lastAnswer] : ok;
        if (!decided.named || !decided.storing) {
            const QString why = !decided.named ? QStringLiteral("NVR") : QStringLiteral("could not be recorded");
            bool said = false;
            for (int j : messages)
                said = said || log[j].text.contains(why);
            if (!releases.isEmpty() || !releasePulses.isEmpty() || !forms->formOpen || !said)
                return QStringLiteral("%1: the Ok must open nothing, store nothing, keep the form and say why")
                           .arg(!decided.named ? QStringLiteral("With no device named \"NVR\"")
                                               : QStringLiteral("A write that fails opens no door and says why"))
                       + where(ok);
            continue;
        }
        // A device that is offline, or drops the switch-on, opens nothing: the
        // release is stored as held, the form stays, the operator is told.
        const bool shut = !decided.online || dropped;
        const QList<int> &stored = shut ? held : releases;
        Typed typed;
        for (int j = i; j >= 0 && typed.isEmpty(); --j) {
            if (log[j].kind == Observed::Event && log[j].text.startsWith(QLatin1String("Manual release")))
                typed = log[j].typed;
        }
        const bool foreign = typed.value(0) == QString::number(AccessRegisterWidget::ForeignVisitor);
        // A Yes in a foreign visitor's release lets the person asked about in
        // with the visitor: her row first, then the visitor's.
        const bool letIn = foreign && lastAnswer >= 0;
        // An unconfirmed switch-on may have been heard: its pulse answers no pass row.
        if (stored.size() != (letIn ? 2 : 1) || (shut ? !releases.isEmpty() : false) || releasePulses.size() != (shut ? 0 : 1)
            || forms->formOpen != shut)
            return QStringLiteral("An Ok %1 stores one %2 row and pulses %3: %4 such rows, %5 pulses, the form %6")
                       .arg(shut ? QStringLiteral("to a door whose device is offline") : QStringLiteral("that nothing stopped"),
                            shut ? QStringLiteral("held") : QStringLiteral("release"),
                            shut ? QStringLiteral("never") : QStringLiteral("once"))
                       .arg(stored.size())
                       .arg(releasePulses.size())
                       .arg(forms->formOpen ? QStringLiteral("still open") : QStringLiteral("closed"))
                   + where(ok);
        if (shut) {
            const QString why = refused
                                    ? QStringLiteral("The door's device did not confirm the switch-on: the door may not have opened for")
                                    : QStringLiteral("The door's device is offline: the door did not open for");
            bool said = false;
            for (int j : messages)
                said = said || log[j].text.startsWith(why);
            if (!said)
                return QStringLiteral("An Ok to a door whose device %1 says so")
                           .arg(refused ? QStringLiteral("refused the switch-on") : QStringLiteral("is offline"))
                       + where(ok);
        }
        const std::optional<FormSpell> spell = spellAt(spells, i);
        QString name;
        if (foreign)
            name = typed.value(2);
        else if (lastAnswer >= 0)
            name = askedAbout(log, lastAnswer);
        else if (spell && spell->panelAtOpening)
            name = spell->panelAtOpening->person;
        const QString visitReason = foreign ? typed.value(5) : typed.value(1);
        const int reason = foreign ? VisitorMatch::OutsideVisitor : VisitorMatch::ManualRelease;
        const Observed &row = log[stored.last()];
        const int shutReason = refused ? int(VisitorMatch::DoorUnsure) : int(VisitorMatch::DoorHeld);
        // A release let in whose link was lost since may not have opened.
        const int expectedReason = shut ? shutReason : isUnsure(row) ? int(VisitorMatch::DoorUnsure) : reason;
        if (letIn) {
            const Observed &her = log[stored.first()];
            const QString asked = askedAbout(log, lastAnswer);
            const int herReason = shut ? shutReason : isUnsure(her) ? int(VisitorMatch::DoorUnsure) : int(VisitorMatch::ManualRelease);
            if (her.person != asked || her.reason != herReason)
                return QStringLiteral("A Yes in a foreign visitor's release stores the person asked about (%1) as let "
                                      "in by hand: stored \"%2\" reason %3")
                           .arg(asked, her.person)
                           .arg(her.reason)
                       + where(ok);
        }
        if (row.reason != expectedReason || row.person != name || row.visitReason != visitReason)
            return QStringLiteral("A Yes releases the person asked about, with what was typed: stored \"%1\" reason %2 "
                                  "\"%3\", expected \"%4\" reason %5 \"%6\"")
                       .arg(row.person)
                       .arg(row.reason)
                       .arg(row.visitReason, name)
                       .arg(expectedReason)
                       .arg(visitReason)
                   + where(ok);
    }
    return QString();
}

// Each row comes from a road that writes it: a pass, a held pass or a
// blacklisted person by that person's match, a release by an Ok, a refusal by
// its OK.
QString rowsComeFromTheirRoads(const Log &log)
{
    int cause = -1; // the latest event or answer
    for (int i = 0; i < log.size(); ++i) {
        const Observed &o = log[i];
        if (o.kind == Observed::Event || o.kind == Observed::Answer)
            cause = i;
        if (o.kind != Observed::Row || cause < 0)
            continue;
        const Observed &by = log[cause];
        const bool match = by.kind == Observed::Event && by.match;
        const Observed *step = stepEvent(log, o.step);
        bool fits = false;
        switch (o.reason) {
        case VisitorMatch::AutoRecognition:
        case VisitorMatch::Blacklisted:
            fits = match && by.person == o.person;
            break;
        case VisitorMatch::DoorHeld:
            // A held match, or a release whose door's device did not open.
            fits = (match && by.person == o.person) || (step && step->text == QLatin1String("Ok") && !match);
            break;
        case VisitorMatch::DoorUnsure:
            // A pass whose switch-on went out unconfirmed, or whose link was lost since.
            fits = (match && by.person == o.person) || (step && step->text == QLatin1String("Ok") && !match);
            break;
        case VisitorMatch::ManualRelease:
        case VisitorMatch::OutsideVisitor:
            fits = step && step->text == QLatin1String("Ok") && !match;
            break;
        case VisitorMatch::Refused:
            fits = step && step->text == QLatin1String("OK refusal");
            break;
        default:
            break;
        }
        if (!fits)
            return QStringLiteral("A row of %1 with the reason %2 came after \"%3\", a road that does not write it")
                       .arg(o.person)
                       .arg(o.reason)
                       .arg(by.text)
                   + where(o);
    }
    return QString();
}

const QList<Check> kDoorChecks = {
    {"pass rows and pulses one to one", passRowsMatchPulses},
    {"matches stored as the door went", matchesAreStoredAsTheDoorWent},
    {"an Ok releases as decided", okReleasesAsDecided},
    {"pulses go to the door's device", pulsesGoToTheDoorsDevice},
    {"rows come from their roads", rowsComeFromTheirRoads},
};

} // namespace DoorSequences

class TestDoorSequences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DoorSequences::prepareSequenceRuns(); }
    void cleanupTestCase() { DoorSequences::endSequenceRuns(); }
    void cleanup() { SqlVistorDatabase::release(); }
    void doorRulesHoldOverSequences();
};

void TestDoorSequences::doorRulesHoldOverSequences()
{
    using namespace DoorSequences;
    QString broken;
    playSeeds(kDoorChecks, true, &broken, true);
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

// Started again with TALVEX_RECORD_CLIENT set, it is another process of the
// data folder: the record's own class, killed at a step of its opening.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("TALVEX_RECORD_CLIENT")) {
        QCoreApplication application(argc, argv);
        return DoorClients::runRecordClient(qEnvironmentVariable("TALVEX_RECORD_CLIENT"));
    }
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestDoorSequences test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_door_sequences.moc"
