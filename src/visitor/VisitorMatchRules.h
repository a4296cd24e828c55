#pragma once
// The rules of the visitor desk without widgets: the best candidate of a face
// match, the verdict it leads to, the visit record written for it, and the
// visit type codes of the records.

#include "visitor/VisitorRecords.h"

#include <QDateTime>
#include <QString>

namespace VisitorMatch {

// Visit type codes of vistorInfoTable.passReason.
enum PassReason {
    AutoRecognition = 1,
    ManualRelease = 2,
    OutsideVisitor = 3,
    Refused = 4,
    // A blacklisted person recognised at the door: shown and recorded, never let through.
    Blacklisted = 5,
    // A recognised person whose door stayed shut: an open form or the refusal
    // dialog held it. Only a pulsed door gets a pass reason (1 to 3).
    DoorHeld = 6,
    // A pass whose door may not have opened: the library did not answer its
    // switch-on with success, or the link that carried it ended soon enough
    // after it to have been dead then (LinkDoubt). Its door may have opened as well.
    DoorUnsure = 7,
};

// A similarity must exceed this to count as a match.
constexpr int kMatchThreshold = 80;

struct Candidate
{
    int personId = 0;
    int similarity = 0;
};

// The first candidate of the highest similarity; a similarity of 0 or less is
// never chosen (personId 0 then). Null lists or a count below 1 choose nobody.
Candidate best(const int *personIds, const int *similarities, int count);

enum class Verdict {
    NoCandidates,  // "No pass,please manually release!"
    NotFound,      // "No record was found!"
    Pass,          // recorded; "Audit through, please release!" only when the door pulsed
    Blacklisted,   // "BLACK!": recorded with its own code, door stays shut
};

Verdict verdict(int candidateCount, const Candidate &chosen, bool personFound, int personOrg);

// The visit record of a recognised person at that moment.
vistorinfo visitOf(const perinfo &person, int passReason, const QDateTime &now);

// A release or refusal the operator gives while a person is on show is that
// person's visit: the record takes the person's fields and keeps its own
// reason, visit reason and time. A foreign visitor keeps the visitor typed in.
vistorinfo withPersonOnShow(const vistorinfo &visit, const perinfo &person);

// "yyyy-MM-dd hh:mm:ss", the form every visit time is stored and compared in.
QString visitTimeText(const QDateTime &when);

} // namespace VisitorMatch
