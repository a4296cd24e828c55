#pragma once
// Whom the visitor door opens for, and what is written first. The registration
// page tells the ledger what happens at the desk (a match result shown, the
// release form or the refusal dialog opened or closed, the form's Ok, the
// answer to the Blacklist question) and does what the ledger answers; it
// decides nothing about the door by itself. No widget here.
//
// The rule, whatever order the events come in:
// 1. No door for a blacklisted person without a Yes. When a blacklisted person
//    is on the panel as the release form opens, or is shown at any moment while
//    it is open, the form's Ok asks the Blacklist question about the latest one
//    shown. The door opens only after a Yes about her given in that same Ok, as
//    the last answer: a Yes about anyone else asks again, about the latest.
// 2. A Yes releases the person asked about: the pass names her, with the reason
//    and memo typed. A foreign visitor's pass names the visitor typed; a Yes
//    given in it lets her in through the same opening, and she has a pass row
//    of her own, so the log shows who the door opened for.
// 3. No (Escape, the box's close) decides nothing: no pass, no door, and the
//    form stays open with what was typed. Cancel or a close of the form ends
//    the release with nothing decided, even while the question is open.
// 4. Every pulse has its row: a release or a match that opens the door is
//    written first, and the door pulses only when the write succeeded.
// 5. A match result opens the door by itself only for a person who is not
//    blacklisted, only while no open release form has seen a blacklisted
//    person since it opened (she may still be at the door, and only the
//    operator's Yes lets her in), and never while the refusal dialog is open.
//    Such a match, and a blacklisted one, is written and opens nothing; the
//    operator is told on the desk's line, never in a box over her form.
// 6. A refusal never opens the door and names the person on show when the
//    refusal dialog opened, whatever was shown after.
// 7. The log says what the door did: a pass reason (automatic, manual release,
//    foreign visitor) is written only for a door that opens, which takes the
//    ledger's word here and a device that takes the switch-on (the page looks
//    at the device before the row, and corrects the row to held when the
//    device drops the switch-on after all). A recognised person whose door was
//    held, and a release whose device is offline, is written as held
//    (VisitorMatch::DoorHeld), and the panel shows no pass for her.
// 8. A refusal keeps the door shut: while the refusal dialog is open, no match
//    opens the door; the match is written as held and the operator is told.
// Every person let in gets a whole opening from her own pulse (DoorOutput).
// A release or refusal ends the result it decided, which then leaves the
// panel; a newer result on show stays.

#include "visitor/VisitorRecords.h"

#include <optional>

class DoorLedger
{
public:
    // One match result on the panel, or what a decision left (no person).
    struct Showing
    {
        std::optional<perinfo> person;
        // Tells one result from the next, even of the same person; 0 before any.
        int serial = 0;
        bool blacklisted() const;
    };

    // What the release form's Ok, or an answer to its question, leads to.
    struct ReleaseStep
    {
        enum class Kind {
            Nothing, // no pass, no door: the form stays as it is
            Ask,     // ask the Blacklist question about `person`
            Release, // write the pass of `person`, then pulse the door if written
        };
        Kind kind = Kind::Nothing;
        // Ask: the blacklisted person asked about. Release: the person the pass
        // names; none for a foreign visitor (the visitor typed) or nobody shown.
        std::optional<perinfo> person;
        // Release: the result the pass decides.
        int decides = 0;
        // Release of a typed visitor: the blacklisted person the operator said
        // Yes about, let in with the visitor.
        std::optional<perinfo> alsoLetIn;
    };

    // What a match result of this person, shown now, does to the door once its visit is written.
    enum class MatchDoor {
        Opens,
        Blacklisted,    // shown and written, never let through
        HeldForRelease, // an open release form saw a blacklisted person
        HeldForRefusal, // the refusal dialog is open
    };
    MatchDoor doorForMatch(const perinfo &person) const;

    // A match result: a person (blacklisted or not), or none (no candidates, no record).
    void show(const std::optional<perinfo> &person);
    const Showing &onShow() const { return m_onShow; }

    // The release form was opened (opening it again while open changes
    // nothing), and was closed (Cancel, the window's close, or after its pass).
    void releaseOpened();
    void releaseClosed();
    bool releaseOpen() const { return m_releaseOpen; }
    // The form's Ok: a foreign visitor's pass when typedVisitor. Forgets the
    // answers of any earlier Ok.
    ReleaseStep releaseOk(bool typedVisitor);
    // The answer to the question the last step asked.
    ReleaseStep answered(bool yes);
    // The pass of that step was written: the result it decided ends. True when
    // that result was still on show, so the panel is emptied.
    bool released(const ReleaseStep &step);

    // The refusal dialog was opened (not while open), and was closed (OK, Cancel, the window's close).
    void refusalOpened();
    void refusalClosed();
    // The result the refusal is about: what was on show when the dialog opened.
    const Showing &refusalFor() const { return m_refusalFor; }
    // The refusal was written: true when its result was still on show.
    bool refused();

private:
    ReleaseStep nextReleaseStep();
    bool end(int serial);

    Showing m_onShow;
    int m_serials = 0;
    bool m_releaseOpen = false;
    Showing m_releaseFor;
    // The latest blacklisted result shown since the release form opened.
    Showing m_latestBlacklisted;
    // The Ok being decided: a foreign visitor's, the person last asked about,
    // and the person the last Yes was about.
    bool m_deciding = false;
    bool m_typedVisitor = false;
    int m_askedAbout = -1;
    int m_yesAbout = -1;
    bool m_refusalOpen = false;
    Showing m_refusalFor;
};
