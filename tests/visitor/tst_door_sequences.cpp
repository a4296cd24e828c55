// Seeded random sequences of visitor desk events, each played from a fresh
// desk and simulator through the real controls. What can be observed is logged
// in order: the events played, each row as it appears in the desk's file, each
// door pulse, each message and question with the person it names, the forms
// open at that moment, the panel's verdict and the desk's line. Steps are
// played at real intervals on the simulator's clock, and the door's recorder
// goes offline, comes back and loses its name between and during steps. The door rules are statements
// over that log, written from the operator's side: none of them asks the desk
// what it thinks. TALVEX_DOOR_SEED replays one seed (or "first-last" a range).

#include "desk_fixture.h"
#include "visitor_fixture.h"

#include "core/CCommon.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/DoorOutput.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// Named, not anonymous: the cases of this folder are compiled together.
namespace DoorSequences {

// The faces the camera shows that the library knows; the blacklisted are in no organisation.
struct Face
{
    QString name;
    int personId;
    bool blacklisted;
};
const QList<Face> kFaces = {{QStringLiteral("Alice"), 1, false},
                            {QStringLiteral("Mallory"), 2, true},
                            {QStringLiteral("Trudy"), 4, true}};

std::optional<Face> faceNamed(const QString &name)
{
    for (const Face &face : kFaces) {
        if (face.name == name)
            return face;
    }
    return std::nullopt;
}

std::optional<Face> faceOfId(int personId)
{
    for (const Face &face : kFaces) {
        if (face.personId == personId)
            return face;
    }
    return std::nullopt;
}

bool isBlacklisted(const QString &name)
{
    const std::optional<Face> face = faceNamed(name);
    return face && face->blacklisted;
}

const QString kThrough = QStringLiteral("Audit through, please release!");

bool isPassReason(int reason)
{
    return reason == VisitorMatch::AutoRecognition || reason == VisitorMatch::ManualRelease
           || reason == VisitorMatch::OutsideVisitor;
}

// What a release form or refusal dialog holds, field by field.
using Typed = QStringList;

// One thing observed, in the order it happened.
struct Observed
{
    enum Kind {
        Event,   // played by the test: text names it, person is the face shown
        Row,     // appeared in the desk's file
        Pulse,   // the door switched on: device
        Message, // a message or question shown: text, and the person it names
        Answer,  // the question's answer: text, and whether it was a Yes
        Panel,   // the verdict on the panel (text) and the person it shows
        Forms,   // at the end of a step: what the open form and dialog hold
        Line,    // the desk's line of whom the door stayed shut for (text)
        Device,  // the recorder went offline as the door was switched on (text)
    };
    Kind kind = Event;
    int step = 0;
    QString text;
    QString person;
    bool match = false;    // Event: a match result arrives
    bool question = false; // Message: the Blacklist question
    bool yes = false;      // Answer
    int personId = 0;      // Row
    int reason = 0;        // Row: as it stands at the end of its step
    int rowId = 0;         // Row
    QString visitReason;   // Row
    QString device;        // Pulse
    bool heard = true;     // Pulse: the device was connected (the simulator's output history)
    Typed typed;           // Event (a form opened): what was typed; Forms: the release form
    Typed refusalTyped;    // Forms: the refusal dialog
    // What was open at that moment.
    bool formOpen = false;
    bool refusalOpen = false;
    bool questionOpen = false;
    int boxes = 0; // Message: the boxes on screen as it was shown, itself included
    // The world the test set up: a device named "NVR", a file that takes visits.
    bool named = true;
    bool storing = true;
    bool online = true; // the recorder
};

using Log = QList<Observed>;

QString describe(const Observed &o)
{
    const QString open = QStringLiteral("%1%2%3")
                             .arg(o.formOpen ? QStringLiteral(" [form]") : QString(),
                                  o.refusalOpen ? QStringLiteral(" [refusal]") : QString(),
                                  o.questionOpen ? QStringLiteral(" [question]") : QString());
    switch (o.kind) {
    case Observed::Event:
        return QStringLiteral("%1. %2%3%4")
            .arg(o.step)
            .arg(o.text, o.questionOpen ? QStringLiteral(" (while asked)") : QString(),
                 o.online ? QString() : QStringLiteral(" [recorder offline]"));
    case Observed::Row:
        return QStringLiteral("     row: person %1 \"%2\" reason %3 \"%4\"")
            .arg(o.personId)
            .arg(o.person)
            .arg(o.reason)
            .arg(o.visitReason);
    case Observed::Pulse:
        return QStringLiteral("     pulse on device %1%2%3").arg(o.device, o.heard ? QString() : QStringLiteral(" (unheard)"), open);
    case Observed::Message:
        return QStringLiteral("     %1: \"%2\"%3%4")
            .arg(o.question ? QStringLiteral("question") : QStringLiteral("message"), o.text, open,
                 o.boxes > 1 ? QStringLiteral(" (%1 boxes)").arg(o.boxes) : QString());
    case Observed::Line:
        return QStringLiteral("     line: \"%1\"").arg(QString(o.text).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
    case Observed::Device:
        return QStringLiteral("     %1").arg(o.text);
    case Observed::Answer:
        return QStringLiteral("     answered %1").arg(o.text);
    case Observed::Panel:
        return QStringLiteral("     panel: \"%1\" %2").arg(o.text, o.person);
    case Observed::Forms:
        return QStringLiteral("     open:%1 %2 %3").arg(open, o.typed.join(QLatin1Char('|')), o.refusalTyped.join(QLatin1Char('|')));
    }
    return QString();
}

QString describe(const Log &log)
{
    QStringList lines;
    for (const Observed &o : log)
        lines << describe(o);
    return lines.join(QLatin1Char('\n'));
}

// ---- Reading the log

// The entries an event brought, up to the next event or answer, or the end of its step.
QList<int> spanOf(const Log &log, int event)
{
    QList<int> span;
    for (int i = event + 1; i < log.size(); ++i) {
        if (log[i].step != log[event].step || log[i].kind == Observed::Event || log[i].kind == Observed::Answer)
            break;
        span << i;
    }
    return span;
}

// The top-level event of a step (the first entry of the step).
const Observed *stepEvent(const Log &log, int step)
{
    for (const Observed &o : log) {
        if (o.step == step && o.kind == Observed::Event)
            return &o;
    }
    return nullptr;
}

// The last panel seen before that entry; none at the start.
std::optional<Observed> panelBefore(const Log &log, int index)
{
    for (int i = index - 1; i >= 0; --i) {
        if (log[i].kind == Observed::Panel)
            return log[i];
    }
    return std::nullopt;
}

// The pass row each pulse answers: the latest pass row of its step written
// before it that no earlier pulse answered. -1 when there is none. Only a
// pulse the device heard is an opening; one it did not hear answers no row.
QMap<int, int> rowOfPulse(const Log &log)
{
    QMap<int, int> rows;
    QList<int> waiting;
    int step = -1;
    for (int i = 0; i < log.size(); ++i) {
        // A row and its pulse belong to one step; a pulse answers the latest row.
        if (log[i].step != step) {
            waiting.clear();
            step = log[i].step;
        }
        if (log[i].kind == Observed::Row && isPassReason(log[i].reason))
            waiting << i;
        else if (log[i].kind == Observed::Pulse)
            rows.insert(i, waiting.isEmpty() || !log[i].heard ? -1 : waiting.takeLast());
    }
    return rows;
}

// A release form's time on screen: from the first entry that saw it open to
// the end of the step that closed it, and what the panel showed at its opening.
struct FormSpell
{
    int first = 0;
    int last = 0; // the last entry of the step that closed it, or of the log
    std::optional<Observed> panelAtOpening;
};

QList<FormSpell> formSpells(const Log &log)
{
    QList<FormSpell> spells;
    std::optional<FormSpell> current;
    int closingStep = -1;
    for (int i = 0; i < log.size(); ++i) {
        const Observed &o = log[i];
        if (current && closingStep >= 0 && o.step != closingStep) {
            current->last = i - 1;
            spells << *current;
            current.reset();
            closingStep = -1;
        }
        if (!current && o.formOpen) {
            current = FormSpell();
            current->first = i;
            current->panelAtOpening = panelBefore(log, i);
        }
        if (!current)
            continue;
        if (o.formOpen)
            closingStep = -1;
        else if (closingStep < 0)
            closingStep = o.step;
    }
    if (current) {
        current->last = log.size() - 1;
        spells << *current;
    }
    return spells;
}

std::optional<FormSpell> spellAt(const QList<FormSpell> &spells, int index)
{
    for (const FormSpell &spell : spells) {
        if (index >= spell.first && index <= spell.last)
            return spell;
    }
    return std::nullopt;
}

// The blacklisted persons the form had seen up to that entry, in order.
QStringList blacklistedSeenBy(const Log &log, const FormSpell &spell, int index)
{
    QStringList seen;
    if (spell.panelAtOpening && isBlacklisted(spell.panelAtOpening->person))
        seen << spell.panelAtOpening->person;
    for (int i = spell.first; i < index; ++i) {
        if (log[i].kind == Observed::Panel && isBlacklisted(log[i].person))
            seen << log[i].person;
    }
    return seen;
}

// The last answer before that entry in its step, -1 for none.
int lastAnswerBefore(const Log &log, int index)
{
    for (int i = index - 1; i >= 0 && log[i].step == log[index].step; --i) {
        if (log[i].kind == Observed::Answer)
            return i;
    }
    return -1;
}

// The person the question an answer answers names, the one it asks about.
QString askedAbout(const Log &log, int answer)
{
    for (int i = answer - 1; i >= 0; --i) {
        if (log[i].kind == Observed::Message && log[i].question)
            return log[i].person;
    }
    return QString();
}

// Whether the last answer before that entry in its step was a Yes about that person.
bool yesAbout(const Log &log, int index, const QString &person)
{
    const int answer = lastAnswerBefore(log, index);
    return answer >= 0 && log[answer].yes && askedAbout(log, answer) == person;
}

bool toldAfter(const Log &log, int index, const std::function<bool(const Observed &)> &says)
{
    for (int i = index + 1; i < log.size() && log[i].step == log[index].step; ++i) {
        if (log[i].kind == Observed::Message && !log[i].question && says(log[i]))
            return true;
    }
    return false;
}

QString where(const Observed &o)
{
    return QStringLiteral(" (step %1)").arg(o.step);
}

// ---- The rules as statements over the log; each returns what broke, or nothing.

// Rows with a pass reason and pulses match one to one, each row written before its pulse.
QString passRowsMatchPulses(const Log &log)
{
    const QMap<int, int> rows = rowOfPulse(log);
    QSet<int> answered;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it.value() < 0 && !log[it.key()].heard)
            return QStringLiteral("A pass only for a door whose device took the switch-on: device %1 did not hear it")
                       .arg(log[it.key()].device)
                   + where(log[it.key()]);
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

// What holds the door for a recognised person at a match, and the reason the
// operator is given for it, as the desk words it; nothing when nothing does.
struct Hold
{
    QString what;
    QString why;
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
        if (!hold.why.isEmpty())
            causes << hold.why;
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
        if (hold.what.isEmpty()) {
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
        int lastAnswer = -1;
        const Observed *forms = nullptr;
        bool closed = false;
        for (int j = i + 1; j < log.size() && log[j].step == ok.step; ++j) {
            const Observed &o = log[j];
            if (o.kind == Observed::Row && (o.reason == VisitorMatch::ManualRelease || o.reason == VisitorMatch::OutsideVisitor))
                releases << j;
            else if (o.kind == Observed::Row && o.reason == VisitorMatch::DoorHeld && !byAMatch(log, j))
                held << j;
            else if (o.kind == Observed::Device)
                dropped = true;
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
            bool said = false;
            for (int j : messages)
                said = said || log[j].text.startsWith(QLatin1String("The door's device is offline: the door did not open for"));
            if (!said)
                return QStringLiteral("An Ok to a door whose device is offline says so") + where(ok);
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
        const int expectedReason = shut ? int(VisitorMatch::DoorHeld) : reason;
        if (letIn) {
            const Observed &her = log[stored.first()];
            const QString asked = askedAbout(log, lastAnswer);
            const int herReason = shut ? int(VisitorMatch::DoorHeld) : int(VisitorMatch::ManualRelease);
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

struct Check
{
    const char *name;
    QString (*holds)(const Log &);
};

const Check kChecks[] = {
    {"pass rows and pulses one to one", passRowsMatchPulses},
    {"a blacklisted pass follows a Yes", blacklistedPassFollowsAYes},
    {"a form that saw a blacklisted person asks first", formSawBlacklistedAsksFirst},
    {"a refusal keeps the door shut", refusalKeepsTheDoorShut},
    {"matches stored as the door went", matchesAreStoredAsTheDoorWent},
    {"an unmatched capture changes nothing", unmatchedCaptureChangesNothing},
    {"No, Cancel, Escape and close decide nothing", undecidedDecidesNothing},
    {"forms keep what was typed", formsKeepWhatWasTyped},
    {"an Ok releases as decided", okReleasesAsDecided},
    {"pulses go to the door's device", pulsesGoToTheDoorsDevice},
    {"at most one box waits", atMostOneBoxWaits},
    {"a refusal names whom it was about", refusalNamesWhomItWasAbout},
    {"rows come from their roads", rowsComeFromTheirRoads},
};

// ---- Playing

// The rows of the desk's file as they appear, through a connection of its own.
class RowWatch
{
public:
    explicit RowWatch(const QString &file) : m_name(QStringLiteral("door sequence rows"))
    {
        QSqlDatabase store = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        store.setDatabaseName(file);
        store.open();
        m_query = std::make_unique<QSqlQuery>(store);
        m_query->prepare(QStringLiteral(
            "select id, personId, name, passReason, visitReason from vistorInfoTable where id > ? order by id"));
    }
    ~RowWatch()
    {
        m_query.reset();
        QSqlDatabase::removeDatabase(m_name);
    }

    QList<Observed> newRows()
    {
        QList<Observed> rows;
        m_query->addBindValue(m_lastId);
        if (!m_query->exec())
            return rows;
        while (m_query->next()) {
            m_lastId = m_query->value(0).toInt();
            Observed row;
            row.kind = Observed::Row;
            row.rowId = m_query->value(0).toInt();
            row.personId = m_query->value(1).toInt();
            row.person = m_query->value(2).toString();
            row.reason = m_query->value(3).toInt();
            row.visitReason = m_query->value(4).toString();
            rows << row;
        }
        // Holds no read lock on the desk's file between looks.
        m_query->finish();
        return rows;
    }

    // The pass reason a row has now: a pass row whose door's device dropped
    // the switch-on is corrected after it appeared.
    int reasonNow(int rowId)
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        query.prepare(QStringLiteral("select passReason from vistorInfoTable where id = ?"));
        query.addBindValue(rowId);
        const int reason = query.exec() && query.next() ? query.value(0).toInt() : -1;
        query.finish();
        return reason;
    }

private:
    QString m_name;
    std::unique_ptr<QSqlQuery> m_query;
    int m_lastId = 0;
};

class SequencePlayer
{
public:
    SequencePlayer(VisitorFixture &fixture, Desk &desk, quint32 seed)
        : m_fixture(fixture), m_desk(desk), m_random(seed),
          m_rows(QDir(fixture.dataFolder()).filePath(QStringLiteral("vistorsystem.db")))
    {
        // The moment the door is switched on: the rows written by then come first.
        fixture.bridge()->setPostObserver([this](const LogicMessage &message, int) {
            if (message.code == 802 && message.param2 == 1)
                note(Observed::Pulse, [&](Observed &o) { o.device = QString::fromLatin1(message.text1); });
        });
        // A box that opens over a message being read needs a hand of its own:
        // the message's hand is busy until its box is answered.
        m_messages.takes = [this](const QString &text) { return !text.endsWith(DeskTexts::asked) && !m_reading; };
        m_questions.takes = [](const QString &text) { return text.endsWith(DeskTexts::asked); };
        m_stacked.takes = [this](const QString &text) { return !text.endsWith(DeskTexts::asked) && m_reading; };
        for (BoxAnswerer *hand : {&m_messages, &m_questions, &m_stacked})
            hand->setPollInterval(0);
        m_stacked.whileOpen = [this](const QString &text) {
            note(Observed::Message, [&](Observed &o) {
                o.text = text;
                o.person = personNamedIn(text);
                o.boxes = boxesOnScreen();
            });
        };
        m_messages.whileOpen = [this](const QString &text) { messageShown(text); };
        m_questions.whileOpen = [this](const QString &text) { questionShown(text); };
        m_switchesOn = switchesOn().size();
        // Now and then the recorder goes offline just as the door is switched
        // on, after the desk looked at it.
        desk.page->door().setSwitch([this](const QString &deviceId, int value) {
            if (value == 1 && m_named && m_online && pick(6) == 0) {
                m_online = false;
                note(Observed::Device, [](Observed &o) { o.text = QStringLiteral("recorder offline as the door is switched on"); });
                setRecorderOnline(m_fixture, false);
            }
            return CCommon::Instance()->setAlarmOutput(DoorOutput::kDoorOutput, value, deviceId);
        });
    }
    ~SequencePlayer()
    {
        m_desk.page->door().setSwitch([](const QString &deviceId, int value) {
            return CCommon::Instance()->setAlarmOutput(DoorOutput::kDoorOutput, value, deviceId);
        });
        m_fixture.bridge()->setPostObserver({});
        m_messages.whileOpen = nullptr;
        m_questions.whileOpen = nullptr;
        m_stacked.whileOpen = nullptr;
    }

    // Empty when every rule held; else the rule that broke and the log up to there.
    QString play(int steps)
    {
        notePanel(false);
        for (int step = 1; step <= steps; ++step) {
            m_step = step;
            m_nestedLeft = 2;
            playStep();
            endStep();
            if (QTest::currentTestFailed())
                return QStringLiteral("the step could not be played\n") + describe(m_log);
            for (const Check &check : kChecks) {
                const QString broken = check.holds(m_log);
                if (!broken.isEmpty())
                    return QStringLiteral("%1 [%2]\n").arg(broken, QLatin1String(check.name)) + describe(m_log);
            }
            const QString broken = openingsLastTheirTime(step == steps);
            if (!broken.isEmpty())
                return QStringLiteral("%1 [each opening lasts its time]\n").arg(broken) + describe(m_log);
        }
        return QString();
    }

private:
    AccessOperatorWidget *panel() const { return m_desk.page->operatorPanel(); }
    AccessRegisterWidget *form() const { return panel()->registerForm(); }
    RefuseAccessWidget *refusal() const { return panel()->refuseDialog(); }
    int pick(int count) { return int(m_random.bounded(quint32(count))); }
    template<typename T> T pickOf(const QList<T> &choices) { return choices.at(pick(choices.size())); }

    static bool questionOpen()
    {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        return box && box->isVisible() && box->text().endsWith(DeskTexts::asked);
    }

    // Appends an observation of that kind, stamped with what is open and the world as set up.
    void note(Observed::Kind kind, const std::function<void(Observed &)> &fill = {})
    {
        if (kind != Observed::Row)
            noteRows();
        Observed o;
        o.kind = kind;
        o.step = m_step;
        o.formOpen = form()->isVisible();
        o.refusalOpen = refusal()->isVisible();
        o.questionOpen = questionOpen();
        o.named = m_named;
        o.storing = m_storing;
        o.online = m_online;
        if (fill)
            fill(o);
        m_log << o;
    }

    void noteRows()
    {
        for (const Observed &row : m_rows.newRows())
            note(Observed::Row, [&](Observed &o) {
                o.rowId = row.rowId;
                o.personId = row.personId;
                o.person = row.person;
                o.reason = row.reason;
                o.visitReason = row.visitReason;
            });
    }

    QString panelPerson() const
    {
        QLabel *name = m_desk.page->matchResult()->personInfo()->nameValue;
        const QString shown = name->toolTip().isEmpty() ? name->text() : name->toolTip();
        return faceNamed(shown) ? shown : QString();
    }

    // The verdict and the person on the panel; after a match always, else when it changed.
    void notePanel(bool afterMatch)
    {
        const QString verdict = m_desk.page->matchResult()->statusText();
        const QString person = panelPerson();
        if (!afterMatch && verdict == m_panelText && person == m_panelPerson && !m_log.isEmpty())
            return;
        m_panelText = verdict;
        m_panelPerson = person;
        note(Observed::Panel, [&](Observed &o) {
            o.text = verdict;
            o.person = person;
        });
        noteLine();
    }

    // The desk's line of whom the door stayed shut for, when it changed.
    void noteLine()
    {
        const QString line = m_desk.heldLine();
        if (line == m_line)
            return;
        m_line = line;
        note(Observed::Line, [&](Observed &o) { o.text = line; });
    }

    static int boxesOnScreen()
    {
        int boxes = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            boxes += qobject_cast<YMessageBox *>(widget) && widget->isVisible();
        return boxes;
    }

    void noteEvent(const QString &text, const QString &person = QString(), bool match = false, const Typed &typed = {})
    {
        note(Observed::Event, [&](Observed &o) {
            o.text = text;
            o.person = person;
            o.match = match;
            o.typed = typed;
        });
    }

    // ---- Events

    void playStep()
    {
        // The site changes a third as often as a face comes: a renamed recorder or
        // a store that refuses visits stays so until changed back, and meanwhile
        // no release can be decided.
        QStringList choices{"face", "face", "face", "unreadable", "in flight", "site"};
        if (form()->isVisible())
            choices << "Ok" << "Ok" << "Ok" << "Cancel" << "close form" << "Escape on the form";
        else if (refusal()->isVisible())
            choices << "OK refusal" << "OK refusal" << "Cancel refusal" << "close refusal" << "Escape on the refusal";
        else
            choices << "Manual release" << "Manual release" << "Manual release" << "Refuse to pass";
        play(pickOf(choices));
    }

    void play(const QString &choice)
    {
        if (choice == QLatin1String("face"))
            showFace();
        else if (choice == QLatin1String("unreadable"))
            unreadable();
        else if (choice == QLatin1String("in flight"))
            captureInFlight();
        else if (choice == QLatin1String("site"))
            play(pickOf(QStringList{"rename", "offline", "inserts"}));
        else if (choice == QLatin1String("rename"))
            rename();
        else if (choice == QLatin1String("offline"))
            switchOnline();
        else if (choice == QLatin1String("inserts"))
            switchInserts();
        else if (choice == QLatin1String("Manual release"))
            openRelease();
        else if (choice == QLatin1String("Refuse to pass"))
            openRefusal();
        else if (choice == QLatin1String("Ok"))
            pressOk();
        else
            giveUp(choice);
    }

    // Alice, Mallory, Trudy, or a stranger: no candidates, or one the library has no record of.
    void showFace()
    {
        const int which = pick(kFaces.size() + 1);
        const QString who = which < kFaces.size() ? kFaces.at(which).name : QString();
        QList<int> ids;
        if (which < kFaces.size())
            ids << kFaces.at(which).personId;
        else if (pick(2))
            ids << 77;
        noteEvent(QStringLiteral("match ") + (who.isEmpty() ? QStringLiteral("a stranger") : who), who, true);
        ::showFace(m_fixture, m_desk, ids, ids.isEmpty() ? QList<int>() : QList<int>{95});
        // Messages put off until the delivery that brought the match returned.
        QCoreApplication::processEvents();
        notePanel(true);
    }

    void unreadable()
    {
        noteEvent(QStringLiteral("unreadable capture"));
        m_desk.nowMs += 1000;
        m_desk.deliver(unreadableCapture().get());
        QCoreApplication::processEvents();
        notePanel(false);
    }

    // A capture arrives while the match of the one before it is in flight; then that match's reply.
    void captureInFlight()
    {
        const int which = pick(kFaces.size() + 1);
        const QString who = which < kFaces.size() ? kFaces.at(which).name : QString();
        const int id = which < kFaces.size() ? kFaces.at(which).personId : 0;
        const int similarity = 95;
        VellixSim_setNextMatch(id ? 1 : 0, &id, &similarity);
        VellixSim_override(905, VELLIX_SIM_KEEP_RESULT, 500, 1);
        m_desk.nowMs += 1000;
        m_desk.deliver(capture().get());
        m_fixture.simulator().settle();
        noteEvent(QStringLiteral("capture while a match is in flight"));
        m_desk.deliver(capture(152, 90).get());
        QCoreApplication::processEvents();
        notePanel(false);
        noteEvent(QStringLiteral("match ") + (who.isEmpty() ? QStringLiteral("a stranger") : who)
                      + QStringLiteral(" (the reply in flight)"),
                  who, true);
        m_fixture.simulator().advance(500);
        m_fixture.simulator().settle();
        QCoreApplication::processEvents();
        notePanel(true);
    }

    void rename()
    {
        m_named = !m_named;
        noteEvent(m_named ? QStringLiteral("recorder named NVR again") : QStringLiteral("recorder renamed"));
        QVERIFY(renameRecorder(m_fixture, m_named ? QStringLiteral("NVR") : QStringLiteral("Recorder")));
    }

    void switchOnline()
    {
        m_online = !m_online;
        noteEvent(m_online ? QStringLiteral("recorder online") : QStringLiteral("recorder offline"));
        QVERIFY(setRecorderOnline(m_fixture, m_online));
    }

    void switchInserts()
    {
        m_storing = !m_storing;
        noteEvent(m_storing ? QStringLiteral("visits taken again") : QStringLiteral("visits refused"));
        QVERIFY(refuseVisits(!m_storing));
    }

    // "Manual release", then the reason chosen and its fields typed by keyboard.
    void openRelease()
    {
        const bool foreign = pick(3) == 0;
        const int n = pick(100);
        Typed typed;
        if (foreign)
            typed << QString::number(AccessRegisterWidget::ForeignVisitor) << QString() << QStringLiteral("Walk-in %1").arg(n)
                  << QStringLiteral("Host") << QStringLiteral("Firm %1").arg(n) << QStringLiteral("Delivery %1").arg(n);
        else
            typed << QString::number(AccessRegisterWidget::ArtificialCognition) << QStringLiteral("memo %1").arg(n)
                  << QString() << QString() << QString() << QString();
        noteEvent(foreign ? QStringLiteral("Manual release (foreign visitor)") : QStringLiteral("Manual release"),
                  QString(), false, typed);
        QTest::mouseClick(panel()->releaseButton(), Qt::LeftButton);
        if (!form()->isVisible())
            return;
        const int reason = typed.value(0).toInt();
        for (int down = 0; down < reason; ++down)
            QTest::keyClick(form()->reasonBox(), Qt::Key_Down);
        const QList<QWidget *> fields{form()->memoEdit(), form()->visitorEdit(), form()->employeeEdit(),
                                      form()->companyEdit(), form()->visitReasonEdit()};
        for (int field = 0; field < fields.size(); ++field) {
            if (!typed.value(field + 1).isEmpty())
                QTest::keyClicks(fields[field], typed.value(field + 1));
        }
    }

    Typed releaseHolds() const
    {
        return {QString::number(form()->reasonBox()->currentIndex()), form()->memoEdit()->toPlainText(),
                form()->visitorEdit()->text(), form()->employeeEdit()->text(), form()->companyEdit()->text(),
                form()->visitReasonEdit()->toPlainText()};
    }

    void openRefusal()
    {
        const Typed typed{QStringLiteral("no appointment %1").arg(pick(100))};
        noteEvent(QStringLiteral("Refuse to pass"), QString(), false, typed);
        QTest::mouseClick(panel()->refuseButton(), Qt::LeftButton);
        if (refusal()->isVisible())
            QTest::keyClicks(refusal()->reasonEdit(), typed.first());
    }

    void pressOk()
    {
        noteEvent(QStringLiteral("Ok"));
        QTest::mouseClick(form()->okButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    void giveUp(const QString &how)
    {
        noteEvent(how);
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(form()->cancelButton(), Qt::LeftButton);
        else if (how == QLatin1String("close form"))
            form()->close();
        else if (how == QLatin1String("Escape on the form"))
            QTest::keyClick(form()->focusWidget() ? form()->focusWidget() : form(), Qt::Key_Escape);
        else if (how == QLatin1String("OK refusal"))
            QTest::mouseClick(refusal()->okButton(), Qt::LeftButton);
        else if (how == QLatin1String("Cancel refusal"))
            QTest::mouseClick(refusal()->cancelButton(), Qt::LeftButton);
        else if (how == QLatin1String("close refusal"))
            refusal()->close();
        else if (how == QLatin1String("Escape on the refusal"))
            QTest::keyClick(refusal()->reasonEdit(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    // ---- The boxes

    static QString personNamedIn(const QString &text)
    {
        for (const Face &face : kFaces) {
            if (text.contains(face.name))
                return face.name;
        }
        return QString();
    }

    void messageShown(const QString &text)
    {
        note(Observed::Message, [&](Observed &o) {
            o.text = text;
            o.person = personNamedIn(text);
            o.boxes = boxesOnScreen();
        });
        // While the operator reads it, the camera goes on.
        m_reading = true;
        while (m_nestedLeft > 0 && pick(3) == 0) {
            --m_nestedLeft;
            play(pickOf(QStringList{"face", "face", "unreadable"}));
        }
        m_reading = false;
        // Ok clicked, Enter, Escape or the box closed: a message is only read.
        const QString way = pickOf(QStringList{"Ok", "Enter", "Escape", "close"});
        m_messages.setKey(way == QLatin1String("Enter") ? Qt::Key_Return : way == QLatin1String("Escape") ? Qt::Key_Escape : 0);
        m_messages.setButton(way == QLatin1String("close") ? QStringLiteral("(close)") : QStringLiteral("Ok"));
    }

    // While the operator is asked, the camera and the site go on; then an answer.
    void questionShown(const QString &text)
    {
        note(Observed::Message, [&](Observed &o) {
            o.text = text;
            o.person = text.left(text.size() - DeskTexts::asked.size());
            o.question = true;
            o.boxes = boxesOnScreen();
        });
        while (m_nestedLeft > 0 && pick(2) == 0) {
            --m_nestedLeft;
            const QString nested =
                pickOf(QStringList{"face", "face", "face", "unreadable", "site", "close form"});
            if (nested == QLatin1String("close form")) {
                // As the window manager closes it, with the question still open.
                noteEvent(QStringLiteral("close form while asked"));
                form()->close();
                break;
            }
            play(nested);
        }
        const QString answer = pickOf(QStringList{"Yes", "Yes", "No", "Escape", "Enter", "close"});
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        QString pressed = answer;
        if (answer == QLatin1String("Enter")) {
            // Enter presses the box's default button, the one drawn as such.
            for (QPushButton *button : box ? box->findChildren<QPushButton *>() : QList<QPushButton *>()) {
                if (button->isDefault())
                    pressed = QStringLiteral("Enter (%1)").arg(button->text());
            }
        }
        const bool yes = pressed == QLatin1String("Yes") || pressed == QLatin1String("Enter (Yes)");
        m_questions.setKey(answer == QLatin1String("Enter") ? Qt::Key_Return : answer == QLatin1String("Escape") ? Qt::Key_Escape : 0);
        m_questions.setButton(answer == QLatin1String("close") ? QStringLiteral("(close)") : answer);
        note(Observed::Answer, [&](Observed &o) {
            o.text = pressed;
            o.yes = yes;
        });
    }

    // ---- The end of a step

    QList<QPair<QString, bool>> switchesOn() { return doorSwitchesOn(m_fixture); }

    // Each switch-on a device heard keeps its door open a whole pulse from that
    // moment, on the simulator's clock; at the end every door is shut again.
    QString openingsLastTheirTime(bool last)
    {
        if (last)
            m_desk.advance(DoorOutput::kPulseMs + 100);
        const QList<DoorSwitch> switches = doorSwitches(m_fixture);
        for (int i = 0; i < switches.size(); ++i) {
            const DoorSwitch &on = switches[i];
            if (on.value != 1 || !on.heard)
                continue;
            std::optional<DoorSwitch> off;
            for (int j = i + 1; j < switches.size() && !off; ++j) {
                if (switches[j].value == 0 && switches[j].device == on.device)
                    off = switches[j];
            }
            if (off && off->time - on.time < DoorOutput::kPulseMs)
                return QStringLiteral("Each person let in gets a whole opening: the door of device %1 switched on at %2 "
                                      "went off %3 ms later")
                    .arg(on.device)
                    .arg(on.time)
                    .arg(off->time - on.time);
            if (!off && last)
                return QStringLiteral("The door of device %1 switched on at %2 never went off").arg(on.device).arg(on.time);
        }
        return QString();
    }

    void endStep()
    {
        QCoreApplication::processEvents();
        noteRows();
        // The pulses of this step as the simulated devices saw them: whether each was heard.
        const QList<QPair<QString, bool>> switches = switchesOn().mid(m_switchesOn);
        m_switchesOn += switches.size();
        int seen = 0;
        for (Observed &o : m_log) {
            if (o.step == m_step && o.kind == Observed::Pulse) {
                if (seen < switches.size()) {
                    QCOMPARE(o.device, switches.at(seen).first);
                    o.heard = switches.at(seen).second;
                }
                ++seen;
            }
        }
        QCOMPARE(switches.size(), seen);
        // The rows as they stand now: a pass whose switch-on was dropped was corrected.
        for (Observed &o : m_log) {
            if (o.step == m_step && o.kind == Observed::Row)
                o.reason = m_rows.reasonNow(o.rowId);
        }
        // The next step comes at a real interval: often inside the opening of this one.
        m_desk.advance(200 + pick(2400));
        notePanel(false);
        note(Observed::Forms, [&](Observed &o) {
            if (o.formOpen)
                o.typed = releaseHolds();
            if (o.refusalOpen)
                o.refusalTyped = Typed{this->refusal()->reasonEdit()->toPlainText()};
        });
    }

    VisitorFixture &m_fixture;
    Desk &m_desk;
    QRandomGenerator m_random;
    RowWatch m_rows;
    BoxAnswerer m_messages;
    BoxAnswerer m_questions;
    BoxAnswerer m_stacked;
    bool m_reading = false;
    Log m_log;
    int m_step = 0;
    int m_nestedLeft = 0;
    int m_switchesOn = 0;
    bool m_named = true;
    bool m_online = true;
    bool m_storing = true;
    QString m_panelText;
    QString m_panelPerson;
    QString m_line;
};

QtMessageHandler previousHandler = nullptr;

QList<quint32> seedsToPlay()
{
    const QString asked = qEnvironmentVariable("TALVEX_DOOR_SEED");
    QList<quint32> seeds;
    if (asked.isEmpty()) {
        for (quint32 seed = 1; seed <= 200; ++seed)
            seeds << seed;
        return seeds;
    }
    const QStringList range = asked.split(QLatin1Char('-'));
    const quint32 first = range.first().toUInt();
    const quint32 last = range.size() > 1 ? range.last().toUInt() : first;
    for (quint32 seed = first; seed <= last; ++seed)
        seeds << seed;
    return seeds;
}

} // namespace DoorSequences

class TestDoorSequences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { qInstallMessageHandler(DoorSequences::previousHandler); }
    void cleanup() { SqlVistorDatabase::release(); }
    void doorRulesHoldOverSequences();
};

void dropExpectedWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message);

void TestDoorSequences::initTestCase()
{
    DoorSequences::previousHandler = qInstallMessageHandler(dropExpectedWarnings);
    // Every seed gets a data folder of its own; in memory, its new files cost
    // no disk syncs, which were most of a fresh desk's time.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", QByteArrayLiteral("/dev/shm"));
}

void TestDoorSequences::doorRulesHoldOverSequences()
{
    using namespace DoorSequences;
    // Every seed is played; the failing ones are named, the first with its log.
    QStringList failing;
    QString first;
    for (const quint32 seed : seedsToPlay()) {
        QString failure;
        {
            // A fresh data folder, bridge and simulator, and a desk over a new file.
            VisitorFixture fixture;
            // With no device named "NVR" the capturing device opens the door: online too.
            fixture.bridge()->addDevice(BridgeFixture::device(2, kSimDevices[1]));
            fixture.addDoorRecorder();
            Desk desk(fixture);
            QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(4, QStringLiteral("Trudy"), -1), 4), 0);
            QVERIFY(desk.show());
            {
                SequencePlayer player(fixture, desk, seed);
                failure = player.play(16);
            }
            desk.page.reset();
            SqlVistorDatabase::release();
        }
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("seed %1 (TALVEX_DOOR_SEED=%1 replays it)").arg(seed)));
        if (failure.isEmpty())
            continue;
        failing << QStringLiteral("seed %1: %2").arg(seed).arg(failure.section(QLatin1Char('\n'), 0, 0));
        if (first.isEmpty())
            first = QStringLiteral("seed %1 (TALVEX_DOOR_SEED=%1 replays it): ").arg(seed) + failure;
    }
    if (!failing.isEmpty())
        QFAIL(qPrintable(failing.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + first));
}

// The store and the image reader complain of what the sequences do on
// purpose, and the offscreen platform of every window the forms open.
void dropExpectedWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QStringList expected{"visits refused", "visit not recorded", "Not a JPEG file",
                                      "does not support propagateSizeHints"};
    for (const QString &text : expected) {
        if (message.contains(text))
            return;
    }
    DoorSequences::previousHandler(type, context, message);
}

QTEST_MAIN(TestDoorSequences)
#include "tst_door_sequences.moc"
