/*
 * Turns the candidates of a face match into a verdict and a visit record. The caller picks a
 * candidate with best, looks that person up and hands the outcome to verdict; visitOf then builds
 * the record. For an operator's decision, withPersonOnShow reuses visitOf. No state is kept
 * between calls.
 */
#include "visitor/VisitorMatchRules.h"

#include <cstring>

namespace VisitorMatch {

Candidate best(const int *personIds, const int *similarities, int count)
{
    Candidate chosen;
    if (!personIds || !similarities)
        return chosen;
    for (int index = 0; index < count; ++index) {
        // Strictly greater, so a tie keeps the earlier entry: 70, 91, 91 selects index 1.
        if (similarities[index] > chosen.similarity) {
            chosen.similarity = similarities[index];
            chosen.personId = personIds[index];
        }
    }
    return chosen;
}

Verdict verdict(int candidateCount, const Candidate &chosen, bool personFound, int personOrg)
{
    if (candidateCount < 1)
        return Verdict::NoCandidates;
    // The threshold itself fails: 80 is NotFound, while 81 goes on to the org check, where -1
    // means blacklisted.
    if (!personFound || chosen.similarity <= kMatchThreshold)
        return Verdict::NotFound;
    return personOrg == -1 ? Verdict::Blacklisted : Verdict::Pass;
}

QString visitTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

vistorinfo visitOf(const perinfo &person, int passReason, const QDateTime &now)
{
    vistorinfo visit;
    visit.personId = person.personId;
    // The whole name, as the person library shows it and as Access record searches it.
    VisitorText::write(visit.name, VisitorText::read(person.name));
    visit.sex = person.sex;
    visit.type = person.type;
    VisitorText::write(visit.certificate, VisitorText::read(person.certificate));
    VisitorText::write(visit.company, VisitorText::read(person.company));
    visit.passReason = passReason;
    VisitorText::write(visit.visitTime, visitTimeText(now));
    VisitorText::write(visit.picturePath, VisitorText::read(person.picturePath));
    return visit;
}

vistorinfo withPersonOnShow(const vistorinfo &visit, const perinfo &person)
{
    if (visit.passReason == OutsideVisitor)
        return visit;
    // The invalid date merely leaves visitTime empty here; the copies below restore the visit's
    // own time and the two texts visitOf does not fill.
    vistorinfo carried = visitOf(person, visit.passReason, QDateTime());
    std::memcpy(carried.tovistorName, visit.tovistorName, sizeof carried.tovistorName);
    std::memcpy(carried.visitReason, visit.visitReason, sizeof carried.visitReason);
    std::memcpy(carried.visitTime, visit.visitTime, sizeof carried.visitTime);
    return carried;
}

} // namespace VisitorMatch
