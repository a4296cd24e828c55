#pragma once
// Seeded random sequences of visitor desk events, each played from a fresh
// desk and simulator through the real controls. What can be observed is logged
// in order: the events played, each row as it appears in the desk's file, each
// door pulse, each message and question with the person it names, the forms
// open at that moment, the panel's verdict and the desk's line. Steps are
// played at real intervals on the simulator's clock; the door's recorder goes
// offline, comes back and loses its name, and the door's device refuses a
// switch-on now and then (or its library takes it and answers 1), between and
// during steps; its link dies unnoticed just before a door's off now and then;
// the record of the open doors is deleted, corrupted, made unwritable or
// written by a second client on the folder that ends before its off; half
// the seeds have a library that answers a logout by itself over a dead link.
// The other clients of the folder are the real ones (door_clients_fixture):
// another request path over the record in this process, and the record's
// own class in another process. The rules are statements
// over that log, written from the operator's side: none of them asks the desk
// what it thinks. TALVEX_DOOR_SEED replays one seed (or "first-last" a range).

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace DoorSequences {

// The faces the camera shows that the library knows; the blacklisted are in no organisation.
struct Face
{
    QString name;
    int personId;
    bool blacklisted;
};
extern const QList<Face> kFaces;
std::optional<Face> faceNamed(const QString &name);
std::optional<Face> faceOfId(int personId);
bool isBlacklisted(const QString &name);

extern const QString kThrough;
bool isPassReason(int reason);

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
        Device,  // the recorder went offline as the door was switched on, or refused it (text, refused)
    };
    Kind kind = Event;
    int step = 0;
    QString text;
    QString person;
    bool match = false;    // Event: a match result arrives
    bool question = false; // Message: the Blacklist question
    bool refused = false;  // Device: the switch-on was refused, the recorder stayed online
    bool yes = false;      // Answer
    int personId = 0;      // Row
    int reason = 0;        // Row: as it stands at the end of its step
    int written = 0;       // Row: as it was written (a pass becomes "may not have opened" when its link is lost)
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

// A row that says the door may not have opened: written as a pass, its
// switch-on unconfirmed or its link lost since.
bool isUnsure(const Observed &row);

QString describe(const Observed &o);
QString describe(const Log &log);

// ---- Reading the log

// The entries an event brought, up to the next event or answer, or the end of its step.
QList<int> spanOf(const Log &log, int event);
// The top-level event of a step (the first entry of the step).
const Observed *stepEvent(const Log &log, int step);
// The last panel seen before that entry; none at the start.
std::optional<Observed> panelBefore(const Log &log, int index);
// The pass row each pulse answers: the latest pass row of its step written
// before it that no earlier pulse answered. -1 when there is none. Only a
// pulse the device heard is an opening; one it did not hear answers no row.
QMap<int, int> rowOfPulse(const Log &log);

// A release form's time on screen: from the first entry that saw it open to
// the end of the step that closed it, and what the panel showed at its opening.
struct FormSpell
{
    int first = 0;
    int last = 0; // the last entry of the step that closed it, or of the log
    std::optional<Observed> panelAtOpening;
};
QList<FormSpell> formSpells(const Log &log);
std::optional<FormSpell> spellAt(const QList<FormSpell> &spells, int index);
// The blacklisted persons the form had seen up to that entry, in order.
QStringList blacklistedSeenBy(const Log &log, const FormSpell &spell, int index);
// The last answer before that entry in its step, -1 for none.
int lastAnswerBefore(const Log &log, int index);
// The person the question an answer answers names, the one it asks about.
QString askedAbout(const Log &log, int answer);
// Whether the last answer before that entry in its step was a Yes about that person.
bool yesAbout(const Log &log, int index, const QString &person);
// " (step n)": where in the log a rule broke.
QString where(const Observed &o);

// ---- Playing

// A rule as a statement over the log: what broke, or nothing.
struct Check
{
    const char *name;
    QString (*holds)(const Log &);
};

// Before the first seed: the warnings the sequences cause on purpose are
// dropped, and the seeds' data folders are made in memory. After the last
// seed the previous message handler comes back.
void prepareSequenceRuns();
void endSequenceRuns();

// Plays every seed (or those TALVEX_DOOR_SEED names), 16 steps each, checking
// the rules after every step and, with `openings`, that each opening the door's
// device heard lasts its whole time and no longer (the door shut as the device
// heard it, at the latest when the recorder is back), every door shut at the
// end. A failing step fails the test; rules that broke are returned: the
// failing seeds, then the first one's log. Empty when every rule held.
void playSeeds(const QList<Check> &checks, bool openings, QString *broken);
// The same, and with `widerSite` the site does more: a second client of the
// folder runs beside the desk, its own request path over the record (it opens
// the door now and then, at the desk's moment or a few ms after it, stands
// still past every bound and goes on, is killed and restarted with the same
// process id, its lease then running out); another process opens the door
// and is killed at a step of its opening (before its switch-on, inside the
// opening, with its off's turn taken, with its off posted); one off's write
// of the record fails (the disk full, or in a few seeds its lock held past
// the wait); a third of the seeds keep every rewrite of the record in one
// inode under one stamp; the recorder's link dies unnoticed at an off, up to
// the bound of such a link, and comes back before its loss is told; replies
// come late (a login's, a logout's, a question's). The openings are judged
// both ways: a door left on past every opening's time and the bounds fails,
// and so does an opening cut short by another client's off; so does a desk
// that says it shut another desk's door whose off that desk had recorded (or
// that does not say it on its panel), a desk whose record write failed and
// does not say so, and any client's off sent past its repeats.
void playSeeds(const QList<Check> &checks, bool openings, QString *broken, bool widerSite);

} // namespace DoorSequences
