// The operator's rules over seeded random sequences of desk events (the player
// and the log are door_sequence_fixture's): a blacklisted person passes only
// after a Yes about her, a form that saw one asks first, a refusal keeps the
// door shut and names whom it was about, an unmatched capture or a No, Cancel,
// Escape or close decides nothing, forms keep what was typed, and no box
// stacks over another.
//
// And the rows over seeded sequences of the recorder's link (DeskRoads): a
// link that dies unnoticed and is told lost, or comes back before that; a
// loss long after a pass; the recorder's form saved, its logout answered late
// or by the library alone; matches and releases all along. Judged both ways:
// a switch-on the recorder never heard leaves no pass, and a switch-on it
// heard is "may not have opened" only when its link ended within the doubt
// bound; the operator is asked to open by hand only inside that person's
// opening; and the door is shut at the end, the recorder logged in again.
// TALVEX_DESK_ROAD_SEED replays one seed (or "first-last" a range).

#include "door_sequence_fixture.h"

#include "desk_fixture.h"
#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/DoorOutput.h"
#include "visitor/LinkDoubt.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <VellixSim.h>

#include <algorithm>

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


namespace DeskRoads {

bool isPass(int reason)
{
    return reason == VisitorMatch::AutoRecognition || reason == VisitorMatch::ManualRelease
           || reason == VisitorMatch::OutsideVisitor;
}

// A switch-on of the recorder's door, with the pass rows written for it.
struct Pulse
{
    qint64 at = 0;
    QString name;
    bool match = false;
    QList<int> rows;
};

// When the recorder's connection ended (told), or was let go (a logout or login posted).
struct LinkEnd
{
    qint64 at = 0;
    QString what;
};

// How many times the desk's line says the door may not have opened for each
// name because the link was lost.
QMap<QString, int> linkLostCounts(const QString &line)
{
    static const QRegularExpression told(QStringLiteral("^The door may not have opened for (.+?): (.*)\\.$"));
    static const QRegularExpression times(QStringLiteral("\\((\\d+) times\\)"));
    QMap<QString, int> counts;
    for (const QString &text : line.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = told.match(text);
        if (!match.hasMatch())
            continue;
        for (const QString &cause : match.captured(2).split(QStringLiteral("; "))) {
            if (!cause.startsWith(DeskTexts::byLinkLost))
                continue;
            const QRegularExpressionMatch count = times.match(cause);
            counts[match.captured(1)] += count.hasMatch() ? count.captured(1).toInt() : 1;
        }
    }
    return counts;
}

class RoadPlayer
{
public:
    RoadPlayer(VisitorFixture &fixture, Desk &desk, quint32 seed)
        : m_fixture(fixture), m_desk(desk), m_random(seed), m_boxes(QStringLiteral("Ok"))
    {
        QSqlDatabase rows = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kRows);
        rows.setDatabaseName(QDir(fixture.dataFolder()).filePath(QStringLiteral("vistorsystem.db")));
        rows.open();
        fixture.bridge()->setPostObserver([this](const LogicMessage &message, int) { posted(message); });
        // After the desk's own handling of each notice: what it changed.
        m_watch = QObject::connect(fixture.bridge(), &CCommon::signalDeviceNotice, [this](void *notice) {
            noticeHandled(static_cast<DEVICENOTICE *>(notice));
        });
        m_line = m_desk.heldLine();
        m_status = status();
    }
    ~RoadPlayer()
    {
        QObject::disconnect(m_watch);
        m_fixture.bridge()->setPostObserver({});
        QSqlDatabase::removeDatabase(kRows);
    }

    // Empty when every rule held; else what broke and the log.
    QString play(int steps)
    {
        for (int step = 1; step <= steps && m_broken.isEmpty(); ++step)
            playStep();
        if (m_broken.isEmpty())
            finish();
        if (m_broken.isEmpty())
            judgeRows();
        return m_broken.isEmpty() ? QString() : m_broken + QStringLiteral("\n") + m_log.join(QLatin1Char('\n'));
    }

private:
    static constexpr const char *kRows = "desk road rows";
    static constexpr int kTickMs = 50;

    int pick(int count) { return int(m_random.bounded(quint32(count))); }
    qint64 now() const { return VellixSim_now(); }
    QString status() const { return m_desk.page->matchResult()->statusText(); }
    void note(const QString &text) { m_log << QStringLiteral("%1 %2").arg(now(), 9).arg(text); }
    void broke(const QString &rule)
    {
        if (m_broken.isEmpty())
            m_broken = rule;
    }

    void playStep()
    {
        QStringList choices{"match", "match", "match", "release", "release", "wait",
                            "wait", "wait", "wait long", "wait long", "address saved"};
        if (!m_dead && m_online)
            choices << "link dies" << "recorder offline";
        if (m_dead && m_lossToldAt > now())
            choices << "link comes back";
        // Off the network, or its loss told: taken back and logged in again.
        if (!m_online && (!m_dead || m_lossToldAt == 0))
            choices << "recorder online" << "recorder online";
        const QString choice = choices.at(pick(choices.size()));
        note(choice);
        if (choice == QLatin1String("match"))
            match();
        else if (choice == QLatin1String("release"))
            release();
        else if (choice == QLatin1String("wait"))
            advance(200 + pick(3000));
        else if (choice == QLatin1String("wait long"))
            advance(15000 + pick(600000));
        else if (choice == QLatin1String("link dies"))
            linkDies();
        else if (choice == QLatin1String("link comes back"))
            linkComesBack();
        else if (choice == QLatin1String("address saved"))
            addressSaved();
        else if (choice == QLatin1String("recorder offline"))
            recorderOnline(false);
        else
            recorderOnline(true);
        // A loss told takes the recorder offline.
        refreshState();
    }

    // Through the desk's clock: its door timers and doubt checks run when due,
    // and what the recorder says is handled within a pump's few ticks; past
    // every bound, time goes in one step.
    void advance(int ms)
    {
        const qint64 end = now() + ms;
        const qint64 fine = std::min(end, now() + LinkDoubt::kUnnoticedLossMs + 2000);
        while (now() < fine)
            m_desk.advance(int(std::min<qint64>(kTickMs, fine - now())));
        if (end > now())
            m_desk.advance(int(end - now()));
        QCoreApplication::processEvents();
        refreshState();
    }

    void refreshState()
    {
        if (m_dead && m_lossToldAt <= now()) {
            // Told: the link stays dead until the recorder is taken back.
            m_lossToldAt = 0;
            m_online = false;
        }
        if (m_fixture.bridge()->getDeviceStatus(1) != 1 && !m_dead)
            m_online = false;
        m_line = m_desk.heldLine();
        m_status = status();
    }

    void match()
    {
        showFace(m_fixture, m_desk, {1}, {95});
        QCoreApplication::processEvents();
        m_line = m_desk.heldLine();
        m_status = status();
    }

    void release()
    {
        AccessOperatorWidget *panel = m_desk.page->operatorPanel();
        const bool foreign = pick(3) != 0;
        m_releasing = true;
        releaseByHand(panel, foreign ? AccessRegisterWidget::ForeignVisitor : AccessRegisterWidget::ArtificialCognition,
                      foreign ? QStringLiteral("Walk-in %1").arg(++m_releases) : QString());
        QCoreApplication::processEvents();
        // Held for an offline recorder, the form keeps what was typed: given up here.
        if (panel->registerForm()->isVisible())
            QTest::mouseClick(panel->registerForm()->cancelButton(), Qt::LeftButton);
        m_releasing = false;
        m_line = m_desk.heldLine();
        m_status = status();
    }

    void linkDies()
    {
        // Noticed within seconds, inside the doubt bound, as a dead link is.
        const int noticeAfterMs = 200 + pick(7800);
        QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, noticeAfterMs), 0);
        m_dead = true;
        m_lossToldAt = now() + noticeAfterMs;
        note(QStringLiteral("  told in %1 ms").arg(noticeAfterMs));
    }

    void linkComesBack()
    {
        // Before the library noticed: its loss is told all the same.
        QCOMPARE(VellixSim_restoreLink(kSimDevices[0].address, kSimDevices[0].port), 0);
        m_dead = false;
    }

    void addressSaved()
    {
        const int late = pick(4);
        if (late == 0) {
            const int delay = pick(20000);
            VellixSim_lateReplies(CMD_LOGOUT, delay, 1);
            note(QStringLiteral("  its logout answered %1 ms late").arg(delay));
        } else if (late == 1) {
            const int delay = pick(5000);
            VellixSim_lateReplies(CMD_LOGIN, delay, 1);
            note(QStringLiteral("  its login answered %1 ms late").arg(delay));
        }
        if (saveRecorderForm(m_fixture))
            m_online = true;
        QCoreApplication::processEvents();
    }

    void recorderOnline(bool online)
    {
        VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, online ? 1 : 0);
        m_fixture.simulator().settle();
        QCoreApplication::processEvents();
        m_dead = false;
        m_lossToldAt = 0;
        m_online = false;
        if (!online)
            return;
        // The login loop tries again after its pause.
        for (int attempt = 0; attempt < 3 && !m_online; ++attempt) {
            m_online = m_fixture.logInDevices();
            if (!m_online)
                advance(3000);
        }
    }

    // The recorder back and every doubt bound past: all that will be told is,
    // and the recorder, logged in again, has heard every off owed to it.
    void finish()
    {
        note(QStringLiteral("finish"));
        if (m_dead && m_lossToldAt > now())
            advance(int(m_lossToldAt - now()) + 100);
        if (!m_online || m_dead)
            recorderOnline(true);
        advance(LinkDoubt::kUnnoticedLossMs + 3000);
        // A loss told meanwhile: the login loop logs it in again.
        if (m_fixture.bridge()->getDeviceStatus(1) != 1) {
            recorderOnline(true);
            advance(3000);
        }
        if (VellixSim_outputState(kSimDevices[0].address, kSimDevices[0].port, 0) != 0)
            broke(QStringLiteral("Every door shuts: the recorder's door is still on at the end"));
    }

    // The pass rows written since the last look, and the name of the last:
    // the one the desk tells of.
    QList<int> newPassRows(QString *name)
    {
        QList<int> rows;
        QSqlQuery query(QSqlDatabase::database(kRows));
        query.prepare(QStringLiteral("select id, passReason, name from vistorInfoTable where id > ? order by id"));
        query.addBindValue(m_lastRow);
        if (query.exec()) {
            while (query.next()) {
                m_lastRow = query.value(0).toInt();
                if (!isPass(query.value(1).toInt()))
                    continue;
                rows << m_lastRow;
                *name = query.value(2).toString();
            }
        }
        return rows;
    }

    int reasonNow(int row)
    {
        QSqlQuery query(QSqlDatabase::database(kRows));
        query.prepare(QStringLiteral("select passReason from vistorInfoTable where id = ?"));
        query.addBindValue(row);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }

    void posted(const LogicMessage &message)
    {
        if (message.code == CMD_LOGOUT || message.code == CMD_LOGIN) {
            m_ends << LinkEnd{now(), message.code == CMD_LOGOUT ? QStringLiteral("logout posted")
                                                              : QStringLiteral("login posted")};
            return;
        }
        if (message.code != CMD_ALARM_OUTPUT || message.param2 != 1 || QString::fromLatin1(message.text1) != "1")
            return;
        // The rows the desk wrote for this switch-on come before it.
        Pulse pulse;
        pulse.at = now();
        pulse.rows = newPassRows(&pulse.name);
        pulse.match = !m_releasing;
        if (pulse.name.isEmpty())
            pulse.name = QStringLiteral("a manual release");
        m_pulses << pulse;
        note(QStringLiteral("  switch-on for %1 on connection %2, rows %3")
                 .arg(pulse.name)
                 .arg(m_fixture.bridge()->connectionOf(1))
                 .arg(rowText(pulse.rows)));
    }

    static QString rowText(const QList<int> &rows)
    {
        QStringList ids;
        for (int row : rows)
            ids << QString::number(row);
        return ids.join(QLatin1Char(','));
    }

    // Right after the desk handled a notice: a connection end of the recorder,
    // and any prompt to open by hand it brought.
    void noticeHandled(DEVICENOTICE *notice)
    {
        if (!notice || notice->deviceId != QLatin1String("1") || notice->endsConnectionsBelow <= 0) {
            m_line = m_desk.heldLine();
            m_status = status();
            return;
        }
        const qint64 at = now();
        m_ends << LinkEnd{at, QStringLiteral("ended by %1 result %2").arg(notice->type).arg(notice->result)};
        note(QStringLiteral("  connections below %1 ended: %2 result %3")
                 .arg(notice->endsConnectionsBelow)
                 .arg(notice->type)
                 .arg(notice->result));
        const QString line = m_desk.heldLine();
        const QMap<QString, int> before = linkLostCounts(m_line);
        const QMap<QString, int> after = linkLostCounts(line);
        for (auto told = after.cbegin(); told != after.cend(); ++told) {
            if (told.value() <= before.value(told.key()))
                continue;
            note(QStringLiteral("  asked to open by hand for %1: %2").arg(told.key(), line));
            if (!insideAnOpening(told.key(), false, at))
                broke(QStringLiteral("The operator was asked to open by hand for %1 at %2, outside her opening")
                          .arg(told.key())
                          .arg(at));
        }
        const QString shown = status();
        if (shown == DeskTexts::mayNotHaveOpened && m_status != shown) {
            note(QStringLiteral("  verdict: %1").arg(shown));
            if (!insideAnOpening(QStringLiteral("Alice"), true, at))
                broke(QStringLiteral("The verdict asked to release Alice by hand at %1, outside her opening").arg(at));
        }
        m_line = line;
        m_status = shown;
    }

    bool insideAnOpening(const QString &name, bool match, qint64 at) const
    {
        for (const Pulse &pulse : m_pulses) {
            if (pulse.name == name && (!match || pulse.match) && pulse.at <= at
                && at < pulse.at + DoorOutput::kPulseMs)
                return true;
        }
        return false;
    }

    bool endedWithinTheBound(qint64 on) const
    {
        for (const LinkEnd &end : m_ends) {
            if (end.at >= on && end.at <= on + LinkDoubt::kUnnoticedLossMs)
                return true;
        }
        return false;
    }

    // Every switch-on as the recorder heard it or not, against its rows now.
    void judgeRows()
    {
        QList<DoorSwitch> switchesOn;
        for (const DoorSwitch &heard : doorSwitches(m_fixture)) {
            if (heard.device == QLatin1String("1") && heard.value == 1)
                switchesOn << heard;
        }
        if (switchesOn.size() != m_pulses.size()) {
            broke(QStringLiteral("The recorder saw %1 switch-ons, the desk posted %2")
                      .arg(switchesOn.size())
                      .arg(m_pulses.size()));
            return;
        }
        for (int i = 0; i < m_pulses.size(); ++i) {
            const Pulse &pulse = m_pulses[i];
            for (int row : pulse.rows) {
                const int reason = reasonNow(row);
                if (!switchesOn[i].heard && isPass(reason)) {
                    broke(QStringLiteral("No pass for a door the recorder never opened: the switch-on for %1 at %2 "
                                         "was never heard, and row %3 still says %4")
                              .arg(pulse.name)
                              .arg(pulse.at)
                              .arg(row)
                              .arg(reason));
                    return;
                }
                if (switchesOn[i].heard && reason == VisitorMatch::DoorUnsure && !endedWithinTheBound(pulse.at)) {
                    broke(QStringLiteral("A pass the recorder heard stays a pass: the switch-on for %1 at %2 was "
                                         "heard, its link lasted past the doubt bound, and row %3 says the door may "
                                         "not have opened")
                              .arg(pulse.name)
                              .arg(pulse.at)
                              .arg(row));
                    return;
                }
            }
        }
    }

    VisitorFixture &m_fixture;
    Desk &m_desk;
    QRandomGenerator m_random;
    BoxAnswerer m_boxes;
    QMetaObject::Connection m_watch;
    QStringList m_log;
    QString m_broken;
    QList<Pulse> m_pulses;
    QList<LinkEnd> m_ends;
    int m_lastRow = 0;
    int m_releases = 0;
    // A release is being pressed: its switch-on is no match's.
    bool m_releasing = false;
    QString m_line;
    QString m_status;
    bool m_online = true;
    // The link died unnoticed; its loss is told at m_lossToldAt (0 once told).
    bool m_dead = false;
    qint64 m_lossToldAt = 0;
};

QList<quint32> seeds()
{
    const QString asked = qEnvironmentVariable("TALVEX_DESK_ROAD_SEED");
    quint32 first = 1;
    quint32 last = 200;
    if (!asked.isEmpty()) {
        first = asked.section(QLatin1Char('-'), 0, 0).toUInt();
        last = asked.contains(QLatin1Char('-')) ? asked.section(QLatin1Char('-'), 1, 1).toUInt() : first;
    }
    QList<quint32> list;
    for (quint32 seed = first; seed <= last; ++seed)
        list << seed;
    return list;
}

} // namespace DeskRoads

class TestDeskSequences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DoorSequences::prepareSequenceRuns(); }
    void cleanupTestCase() { DoorSequences::endSequenceRuns(); }
    void cleanup() { SqlVistorDatabase::release(); }
    void operatorRulesHoldOverSequences();
    void rowsFollowTheLinkOverSequences();
};

void TestDeskSequences::operatorRulesHoldOverSequences()
{
    using namespace DoorSequences;
    QString broken;
    playSeeds(kOperatorChecks, false, &broken);
    if (!broken.isEmpty())
        QFAIL(qPrintable(broken));
}

void TestDeskSequences::rowsFollowTheLinkOverSequences()
{
    QStringList failing;
    QString first;
    for (const quint32 seed : DeskRoads::seeds()) {
        QString failure;
        {
            VisitorFixture fixture;
            fixture.addDoorRecorder();
            // Half the seeds with a library that answers a logout by itself over a dead link.
            VellixSim_answerLogoutLocally(kSimDevices[0].address, kSimDevices[0].port, int(seed % 2));
            Desk desk(fixture);
            QVERIFY(desk.show());
            {
                DeskRoads::RoadPlayer player(fixture, desk, seed);
                failure = player.play(14);
            }
            desk.page.reset();
            SqlVistorDatabase::release();
        }
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("seed %1 (TALVEX_DESK_ROAD_SEED=%1 replays it)").arg(seed)));
        if (failure.isEmpty())
            continue;
        failing << QStringLiteral("seed %1: %2").arg(seed).arg(failure.section(QLatin1Char('\n'), 0, 0));
        if (first.isEmpty())
            first = QStringLiteral("seed %1 (TALVEX_DESK_ROAD_SEED=%1 replays it):\n").arg(seed) + failure;
    }
    if (!failing.isEmpty())
        QFAIL(qPrintable(failing.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + first));
}

QTEST_MAIN(TestDeskSequences)
#include "tst_desk_sequences.moc"
