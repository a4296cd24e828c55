#include "visitor/DoorLedger.h"

namespace {

bool isBlacklisted(const perinfo &person)
{
    return person.org == -1;
}

} // namespace

bool DoorLedger::Showing::blacklisted() const
{
    return person && isBlacklisted(*person);
}

DoorLedger::MatchDoor DoorLedger::doorForMatch(const perinfo &person) const
{
    if (isBlacklisted(person))
        return MatchDoor::Blacklisted;
    // The operator is turning someone away: whoever the camera sees meanwhile waits.
    if (m_refusalOpen)
        return MatchDoor::HeldForRefusal;
    // A form that saw a blacklisted person keeps the door for the operator's answer.
    if (m_latestBlacklisted.person)
        return MatchDoor::HeldForRelease;
    return MatchDoor::Opens;
}

void DoorLedger::show(const std::optional<perinfo> &person)
{
    m_onShow = Showing{person, ++m_serials};
    if (m_releaseOpen && m_onShow.blacklisted())
        m_latestBlacklisted = m_onShow;
}

void DoorLedger::releaseOpened()
{
    // The form already open stays the same form: what it saw stays seen.
    if (m_releaseOpen)
        return;
    m_releaseOpen = true;
    m_deciding = false;
    m_releaseFor = m_onShow;
    m_latestBlacklisted = m_onShow.blacklisted() ? m_onShow : Showing();
}

void DoorLedger::releaseClosed()
{
    m_releaseOpen = false;
    m_deciding = false;
    m_latestBlacklisted = Showing();
}

DoorLedger::ReleaseStep DoorLedger::releaseOk(bool typedVisitor)
{
    m_deciding = m_releaseOpen;
    m_typedVisitor = typedVisitor;
    m_askedAbout = -1;
    m_yesAbout = -1;
    return nextReleaseStep();
}

DoorLedger::ReleaseStep DoorLedger::answered(bool yes)
{
    if (!yes || !m_deciding || m_askedAbout < 0) {
        m_deciding = false;
        return ReleaseStep();
    }
    m_yesAbout = m_askedAbout;
    return nextReleaseStep();
}

DoorLedger::ReleaseStep DoorLedger::nextReleaseStep()
{
    ReleaseStep step;
    if (!m_releaseOpen || !m_deciding)
        return step;
    const Showing &latest = m_latestBlacklisted;
    // The last Yes counts only when it was about the latest shown: a Yes about
    // someone else asks about her again.
    if (latest.person && latest.person->personId != m_yesAbout) {
        step.kind = ReleaseStep::Kind::Ask;
        step.person = latest.person;
        m_askedAbout = latest.person->personId;
        return step;
    }
    const Showing &decided = latest.person ? latest : m_releaseFor;
    step.kind = ReleaseStep::Kind::Release;
    step.decides = decided.serial;
    if (!m_typedVisitor)
        step.person = decided.person;
    else
        step.alsoLetIn = latest.person;
    return step;
}

bool DoorLedger::released(const ReleaseStep &step)
{
    m_deciding = false;
    if (step.kind != ReleaseStep::Kind::Release)
        return false;
    return end(step.decides);
}

void DoorLedger::refusalOpened()
{
    m_refusalOpen = true;
    m_refusalFor = m_onShow;
}

void DoorLedger::refusalClosed()
{
    m_refusalOpen = false;
}

bool DoorLedger::refused()
{
    return end(m_refusalFor.serial);
}

bool DoorLedger::end(int serial)
{
    if (serial == 0 || serial != m_onShow.serial)
        return false;
    m_onShow = Showing{std::nullopt, ++m_serials};
    return true;
}
