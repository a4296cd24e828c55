#include "door_sequence_fixture.h"

#include "FileAge.h"
#include "desk_fixture.h"
#include "door_clients_fixture.h"
#include "visitor_fixture.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/LogicRequest.h"
#include "core/DeviceRequests.h"
#include "core/SwitchedOnOutputs.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/DoorOutput.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <algorithm>
#include <memory>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DoorSequences {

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

bool isUnsure(const Observed &row)
{
    return row.kind == Observed::Row && row.reason == VisitorMatch::DoorUnsure;
}

bool isPassReason(int reason)
{
    return reason == VisitorMatch::AutoRecognition || reason == VisitorMatch::ManualRelease
           || reason == VisitorMatch::OutsideVisitor;
}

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
        // A pass as written, though its link may have been lost since.
        if (log[i].kind == Observed::Row && isPassReason(log[i].written))
            waiting << i;
        else if (log[i].kind == Observed::Pulse)
            rows.insert(i, waiting.isEmpty() || !log[i].heard ? -1 : waiting.takeLast());
    }
    return rows;
}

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
QString where(const Observed &o)
{
    return QStringLiteral(" (step %1)").arg(o.step);
}

// The door's timers run at the moment they are due on the simulator's clock.
const qint64 kShutSlackMs = 50;
// An off lost on a link that came back unnoticed: its next repeat carries it.
const qint64 kLinkBackShutMs = DeviceRequests::kOffRepeatMs;
const QString kRecorderSerial = QStringLiteral("SIM-NVR-0001");
// The desk's client in the rules over the clients of the folder.
const QString kDesk = QStringLiteral("the desk");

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
          m_rows(QDir(fixture.dataFolder()).filePath(QStringLiteral("vistorsystem.db"))),
          m_equalTimes(seed % 3 == 0), m_lockHeldSeed(seed % 40 == 7)
    {
        m_sameStamp = QDateTime::currentDateTime().addSecs(-60);
        // The moment the door is switched on: the rows written by then come first.
        fixture.bridge()->setPostObserver([this](const LogicMessage &message, int) {
            if (message.code == 802 && message.param2 == 1)
                note(Observed::Pulse, [&](Observed &o) { o.device = QString::fromLatin1(message.text1); });
            // The desk's offs of the recorder's door; done when the record says so.
            if (message.code == 802 && message.param2 == 0 && QString::fromLatin1(message.text1) == QLatin1String("1")) {
                m_offsPosted[kDesk] << VellixSim_now();
                if (CCommon::Instance()->outputsRecordKept())
                    m_offsDone[kDesk] << VellixSim_now();
            }
        });
        // The desk's word that it shut another desk's door: said on its panel.
        m_told = QObject::connect(CCommon::Instance(), &CCommon::signalOtherDesksDoorSwitchedOff,
                                  [this](const QString &, int output, qint64 opened, const QString &openedBy) {
                                      m_notices.append({kDesk, qint64(VellixSim_now()), opened, openedBy});
                                      const QString said = m_desk.page->matchResult()->doorNoticeLabel()->text();
                                      const QString told =
                                          QStringLiteral("This client switched off the door on output %1 of ")
                                              .arg(output);
                                      const QString when =
                                          QStringLiteral(" that a desk of this data folder opened at %1 and did not shut.")
                                              .arg(QDateTime::fromMSecsSinceEpoch(opened).toString(QStringLiteral("HH:mm:ss")));
                                      if (m_panelBroken.isEmpty() && (!said.contains(told) || (opened > 0 && !said.contains(when))))
                                          m_panelBroken = QStringLiteral("The desk says on its panel that it switched "
                                                                         "off another desk's door: it read \"%1\"")
                                                              .arg(said);
                                  });
        // What ends the recorder's connections ends the second client's too
        // (it posts on the same sessions): its offs on them are owed.
        m_ends = QObject::connect(CCommon::Instance(), &CCommon::signalDeviceNotice, [this](void *data) {
            const auto *notice = static_cast<const DEVICENOTICE *>(data);
            if (!m_second || !notice || notice->endsConnectionsBelow <= 0)
                return;
            const QString device = notice->deviceId;
            const int endsBelow = notice->endsConnectionsBelow;
            DoorClients::Client *client = m_second.get();
            client->as([client, device, endsBelow] { client->requests()->connectionsEnded(device, endsBelow); });
        });
        desk.othersDueAt = [this] { return m_wider ? othersDueAt() : qint64(-1); };
        desk.runOthers = [this] { runOthers(); };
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
        // on, after the desk looked at it, or the door's device refuses the post.
        desk.page->door().setSwitch([this](const QString &deviceId, int value) {
            if (value == 1 && m_named && m_online && pick(6) == 0) {
                m_online = false;
                note(Observed::Device, [](Observed &o) { o.text = QStringLiteral("recorder offline as the door is switched on"); });
                setRecorderOnline(m_fixture, false);
                m_reach.append({VellixSim_now(), false});
            } else if (value == 1 && pick(m_desk.page->door().isOn() ? 3 : 8) == 0) {
                // Most often inside a running opening, whose off is then at stake.
                // The library refuses the post, or takes it and still answers 1:
                // either way the desk can't tell whether the door opened.
                const bool taken = pick(2) == 0;
                note(Observed::Device, [taken](Observed &o) {
                    o.text = taken ? QStringLiteral("the library takes the switch-on and answers 1")
                                   : QStringLiteral("the door's device refuses the switch-on");
                    o.refused = true;
                });
                if (taken)
                    VellixSim_postResult(CMD_ALARM_OUTPUT, 1, 1);
                else
                    VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
                // Refused inside a running opening: that opening's off is
                // still owed, which its loss on a dead link puts to the test.
                m_refusedInOpening = deviceId == QLatin1String("1") && m_desk.page->door().isOn();
            } else if (m_wider && value == 0 && deviceId == QLatin1String("1") && m_online && !m_linkDead
                       && m_dropsAllowed && !m_refusedInOpening && pick(5) == 0) {
                // Its link dies just before the off and comes back before
                // anybody knows: the off is lost, and no loss is ever told.
                linkDiesAndComesBack();
            } else if (value == 0 && deviceId == QLatin1String("1") && m_online && m_dropsAllowed
                       && (m_refusedInOpening || pick(4) == 0)) {
                m_refusedInOpening = false;
                // Or its link dies just before the off, and nobody knows for a moment:
                // the library takes the off and loses it.
                m_online = false;
                const int noticeAfterMs = 50 + pick(1500);
                VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, noticeAfterMs);
                m_lossNoticedAt = VellixSim_now() + noticeAfterMs;
                m_reach.append({VellixSim_now(), false});
            }
            return deskSwitches(deviceId, value);
        });
    }
    ~SequencePlayer()
    {
        m_desk.page->door().setSwitch([](const QString &deviceId, int value) {
            return CCommon::Instance()->setAlarmOutput(DoorOutput::kDoorOutput, value, deviceId);
        });
        m_fixture.bridge()->setPostObserver({});
        QObject::disconnect(m_told);
        QObject::disconnect(m_ends);
        m_desk.othersDueAt = nullptr;
        m_desk.runOthers = nullptr;
        for (const auto &process : m_processes)
            process->quit();
        m_messages.whileOpen = nullptr;
        m_questions.whileOpen = nullptr;
        m_stacked.whileOpen = nullptr;
    }

    void setWiderSite(bool wider)
    {
        m_wider = wider;
        m_nextRound = VellixSim_now() + SwitchedOnOutputs::kLeaseRenewMs;
    }

    // Empty when every rule held; else the rule that broke and the log up to there.
    QString play(int steps, const QList<Check> &checks, bool openings)
    {
        m_playsOpenings = openings;
        notePanel(false);
        for (int step = 1; step <= steps; ++step) {
            m_step = step;
            m_nestedLeft = 2;
            playStep();
            endStep();
            if (QTest::currentTestFailed())
                return QStringLiteral("the step could not be played\n") + describe(m_log);
            for (const Check &check : checks) {
                const QString broken = check.holds(m_log);
                if (!broken.isEmpty())
                    return QStringLiteral("%1 [%2]\n").arg(broken, QLatin1String(check.name)) + describe(m_log);
            }
            if (!openings)
                continue;
            if (step == steps)
                finish();
            const QString broken = openingsEndInTime(step == steps);
            if (!broken.isEmpty())
                return QStringLiteral("%1 [each opening lasts its time, and no longer]\n").arg(broken) + describe(m_log);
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
                o.written = row.reason;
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
        // The door open: now and then the next person comes inside the opening.
        if (m_desk.page->door().isOn())
            choices << "Alice again" << "Alice again";
        // The second client opens the door inside the desk's opening: the
        // desk's off must not cut it.
        if (m_wider && m_desk.page->door().isOn())
            choices << "second client opens";
        // Killed or standing still inside its opening: a running client must shut its door.
        if (m_wider && m_second && m_second->running() && secondOpen())
            choices << "second client killed" << "second client restarted" << "second client stands still";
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
        else if (choice == QLatin1String("Alice again"))
            showFace(0);
        else if (choice == QLatin1String("unreadable"))
            unreadable();
        else if (choice == QLatin1String("in flight"))
            captureInFlight();
        else if (choice == QLatin1String("site") && m_wider)
            play(pickOf(QStringList{"rename", "offline", "inserts", "record", "second client", "second client",
                                    "late replies", "account", "another process", "write fails"}));
        else if (choice == QLatin1String("site"))
            play(pickOf(QStringList{"rename", "offline", "inserts", "record"}));
        else if (choice == QLatin1String("second client"))
            secondClient();
        else if (choice == QLatin1String("second client opens"))
            secondOpens();
        else if (choice == QLatin1String("second client killed") || choice == QLatin1String("second client restarted"))
            killSecond(choice.endsWith(QLatin1String("restarted")));
        else if (choice == QLatin1String("second client stands still"))
            secondStandsStill();
        else if (choice == QLatin1String("another process"))
            processOpens();
        else if (choice == QLatin1String("write fails"))
            writeFailsOnce();
        else if (choice == QLatin1String("late replies"))
            lateReplies();
        else if (choice == QLatin1String("account"))
            changeAccount();
        else if (choice == QLatin1String("rename"))
            rename();
        else if (choice == QLatin1String("offline"))
            switchOnline();
        else if (choice == QLatin1String("inserts"))
            switchInserts();
        else if (choice == QLatin1String("record"))
            changeRecord();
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
    void showFace(int face = -1)
    {
        const int which = face >= 0 ? face : pick(kFaces.size() + 1);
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
        // Through the desk's clock: a door timer due meanwhile runs at its time.
        m_desk.advance(500);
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
        QVERIFY(setRecorderOnline(m_fixture, m_online, [this](int ms) { m_desk.advance(ms); }));
        // Back once logged in again.
        m_reach.append({VellixSim_now(), m_online});
        if (m_online)
            secondLogsIn();
    }

    QString record() const { return QDir(m_fixture.dataFolder()).filePath(QStringLiteral("alarmoutputs.json")); }

    // Runs the callback that much later on the simulator's clock, as the door's timers run.
    void schedule(qint64 inMs, std::function<void()> callback)
    {
        m_desk.scheduledMs.append(int(inMs));
        m_desk.scheduledAt.append(VellixSim_now() + inMs);
        m_desk.scheduled.append(std::move(callback));
    }

    // The desk's switch of the door. At the recorder's door another client
    // now and then opens at the same moment or a few ms apart; the desk's off
    // may find the record's write failing.
    int deskSwitches(const QString &deviceId, int value)
    {
        const bool door = deviceId == QLatin1String("1");
        if (!door || !m_wider)
            return CCommon::Instance()->setAlarmOutput(DoorOutput::kDoorOutput, value, deviceId);
        if (value == 0) {
            int answered = 0;
            failingWriteOnce([&] { answered = CCommon::Instance()->setAlarmOutput(DoorOutput::kDoorOutput, 0, deviceId); });
            return answered;
        }
        if (m_second && pick(4) == 0) {
            // Right after the desk's post: a refusal or answer set up for the desk's switch-on is the desk's.
            const int apart = pickOf(QList<int>{0, 0, 1, 3, 10, 30});
            DoorClients::Client *client = m_second.get();
            schedule(apart, [this, client] { client->as([this, client] { secondSwitchesOn(client); }); });
        }
        const QSet<DoorClients::RecordOpening> before = DoorClients::openingsInRecord(record());
        const int historyBefore = VisitorSim::outputHistory().size();
        const int answered = CCommon::Instance()->setAlarmOutput(DoorOutput::kDoorOutput, 1, deviceId);
        m_fixture.simulator().settle();
        if (answered == 0 && heardSince(historyBefore)) {
            DoorClients::Opening opening;
            opening.client = kDesk;
            opening.at = VellixSim_now();
            const QSet<DoorClients::RecordOpening> after = DoorClients::openingsInRecord(record()) - before;
            opening.opened = after.isEmpty() ? 0 : after.begin()->second;
            opening.owner = after.isEmpty() ? QString() : after.begin()->first;
            // Judged by the desk's own rule (each heard opening keeps its time).
            opening.judged = false;
            // Its record not writable (told on the panel): no other client can
            // know of the opening, and may cut it.
            if (opening.opened == 0 || !CCommon::Instance()->outputsRecordKept())
                m_unknownOpenings.insert(opening.at);
            m_openings.append(opening);
        }
        return answered;
    }

    // ---- The other clients of the folder

    // The switch-ons posted since that place in the output history are not the desk's.
    void notDesks(int historyBefore)
    {
        m_fixture.simulator().settle();
        const QJsonArray history = VisitorSim::outputHistory();
        for (int index = historyBefore; index < history.size(); ++index) {
            if (history.at(index).toObject().value(QStringLiteral("value")).toInt() == 1)
                m_secondSwitches.insert(index);
        }
    }

    // A switch posted for the process on the recorder's session, as no pulse of the desk.
    void postForProcess(int value)
    {
        const int historyBefore = VisitorSim::outputHistory().size();
        LogicMessage block = LogicRequest::setAlarmOutput(QStringLiteral("1"), DoorOutput::kDoorOutput, value);
        CCommon::Instance()->logicLibrary()->postMessage(&block, LogicRequest::waitFlag(CMD_ALARM_OUTPUT));
        notDesks(historyBefore);
    }

    // Whether the latest switch of the door the recorder saw since then was heard.
    static bool heardSince(int historyBefore)
    {
        const QJsonArray history = VisitorSim::outputHistory();
        for (int index = history.size() - 1; index >= historyBefore; --index) {
            const QJsonObject switched = history.at(index).toObject();
            if (switched.value(QStringLiteral("id")).toString() == QLatin1String("1"))
                return switched.value(QStringLiteral("known")).toBool();
        }
        return false;
    }

    void startSecond()
    {
        m_second = std::make_unique<DoorClients::Client>(
            QStringLiteral("second client %1").arg(++m_secondStarts), CCommon::Instance()->logicLibrary(), record(),
            [](const QString &deviceId) { return CCommon::Instance()->connectionOf(deviceId.toInt()); },
            [] { return qint64(VellixSim_now()); });
        // Its login of the recorder: what clients that ended owe goes.
        const int historyBefore = VisitorSim::outputHistory().size();
        m_second->requests()->sendOwedOffs(QStringLiteral("1"), kRecorderSerial);
        notDesks(historyBefore);
    }

    // The second client's latest opening the recorder heard still runs.
    bool secondOpen() const
    {
        for (const DoorClients::Opening &opening : m_openings) {
            if (m_second && opening.client == m_second->name && opening.at + DoorOutput::kPulseMs > VellixSim_now())
                return true;
        }
        return false;
    }

    void secondClient()
    {
        if (!m_second) {
            noteEvent(QStringLiteral("a second client of the folder starts"));
            startSecond();
            return;
        }
        const QString what = pickOf(QStringList{"opens", "opens", "opens", "killed", "restarted", "stands still"});
        if (what == QLatin1String("opens"))
            secondOpens();
        else if (what == QLatin1String("stands still"))
            secondStandsStill();
        else
            killSecond(what == QLatin1String("restarted"));
    }

    void secondOpens()
    {
        noteEvent(QStringLiteral("the second client opens the door"));
        if (!m_second)
            startSecond();
        DoorClients::Client *client = m_second.get();
        client->as([this, client] { secondSwitchesOn(client); });
    }

    // The second client's desk opens the door: its real request path, its
    // off 2.00 s later (an opening again restarts that time, as a desk's door does).
    void secondSwitchesOn(DoorClients::Client *client)
    {
        if (client->killed())
            return;
        const QSet<DoorClients::RecordOpening> before = DoorClients::openingsInRecord(record());
        const int historyBefore = VisitorSim::outputHistory().size();
        const int answered = client->requests()->setAlarmOutput(DoorOutput::kDoorOutput, 1, QStringLiteral("1"));
        notDesks(historyBefore);
        const int nth = ++m_openingsOf[client];
        schedule(DoorOutput::kPulseMs, [this, client, nth] {
            if (m_openingsOf.value(client) == nth)
                client->as([this, client] { secondSwitchesOff(client); });
        });
        if (answered != 0 || !heardSince(historyBefore))
            return;
        DoorClients::Opening opening;
        opening.client = client->name;
        opening.at = VellixSim_now();
        const QSet<DoorClients::RecordOpening> after = DoorClients::openingsInRecord(record()) - before;
        opening.opened = after.isEmpty() ? 0 : after.begin()->second;
        opening.owner = after.isEmpty() ? QString() : after.begin()->first;
        // Its record not writable (told to its operator): no other client can
        // know of the opening, and may cut it.
        opening.judged = opening.opened > 0 && client->requests()->outputsRecordKept();
        if (!opening.judged)
            m_unknownOpenings.insert(opening.at);
        m_openings.append(opening);
        // Now and then it is killed inside that opening, or killed and started again.
        if (pick(3) == 0) {
            const bool restarted = pick(2) == 0;
            schedule(300 + pick(1200), [this, client, restarted] {
                if (m_second.get() == client && client->running())
                    killSecond(restarted, false);
            });
        }
    }

    void secondSwitchesOff(DoorClients::Client *client)
    {
        if (client->killed())
            return;
        failingWriteOnce([&] { client->requests()->setAlarmOutput(DoorOutput::kDoorOutput, 0, QStringLiteral("1")); });
    }

    // The recorder logged in again: what the second client owes goes, as at its own login.
    void secondLogsIn()
    {
        if (!m_second || !m_online || m_linkDead)
            return;
        DoorClients::Client *client = m_second.get();
        client->as([this, client] {
            const int historyBefore = VisitorSim::outputHistory().size();
            client->requests()->sendOwedOffs(QStringLiteral("1"), kRecorderSerial);
            notDesks(historyBefore);
        });
    }

    // Its openings running now are no longer a running client's: another
    // client shuts them once they should have ended, at its next lease round.
    void noLongerRunning(const QString &client)
    {
        const qint64 now = VellixSim_now();
        for (DoorClients::Opening &opening : m_openings) {
            if (opening.client != client)
                continue;
            if (opening.at + DoorOutput::kPulseMs > now) {
                opening.judged = false;
                m_lateOpenings.insert(opening.at, shutByAnotherClient(now));
            } else {
                // An off it still owes (its recorder was away) is taken over once its lease runs out.
                m_lateOpenings.insert(opening.at, std::max(m_lateOpenings.value(opening.at),
                                                           now + SwitchedOnOutputs::kLeaseBoundMs
                                                               + 2 * SwitchedOnOutputs::kLeaseRenewMs + kShutSlackMs));
            }
        }
    }

    // When another client shuts an opening of a client that no longer runs
    // it (switched on by then): once it should have ended by that client's
    // clock from when it first read it (a lease round at the latest), at its
    // next lease round.
    static qint64 shutByAnotherClient(qint64 on)
    {
        return on + 2 * SwitchedOnOutputs::kLeaseRenewMs + SwitchedOnOutputs::kOpeningMs
               + SwitchedOnOutputs::kOffMarginMs + kShutSlackMs;
    }

    // Stands still longer than any bound (its lease runs out), then goes on.
    void secondStandsStill()
    {
        noteEvent(QStringLiteral("the second client stands still past every bound"));
        if (!m_second || m_second->stopped())
            return;
        DoorClients::Client *client = m_second.get();
        client->stop();
        noLongerRunning(client->name);
        schedule(SwitchedOnOutputs::kLeaseBoundMs + 1000 + pick(8000), [this, client] {
            if (m_second.get() != client)
                return;
            const int historyBefore = VisitorSim::outputHistory().size();
            client->goOn();
            notDesks(historyBefore);
        });
    }

    // Killed (SIGKILL): its lease is no longer renewed and runs out the bound
    // later; a running client shuts its opening once it should have ended.
    void killSecond(bool restarted, bool noted = true)
    {
        if (noted)
            noteEvent(restarted ? QStringLiteral("the second client is killed and started again (the same process id)")
                                : QStringLiteral("the second client is killed"));
        if (!m_second)
            return;
        noLongerRunning(m_second->name);
        m_second->kill();
        m_killedClients.push_back(std::move(m_second));
        if (restarted)
            startSecond();
    }

    // Another process of the folder (the record's own class) opens the door
    // and is killed at one step of its opening: 0 its entry written, the
    // switch-on not yet posted; 1 inside the opening; 2 its off's turn taken,
    // the off not yet posted; 3 its off posted.
    void processOpens()
    {
        static const QStringList kSteps{"before its switch-on", "inside its opening", "with its off's turn taken",
                                        "with its off posted"};
        const int step = pick(4);
        noteEvent(QStringLiteral("another process of the folder opens the door, killed ") + kSteps.at(step));
        if (!m_online || m_linkDead)
            return;
        auto process = std::make_unique<DoorClients::RecordProcess>();
        DoorClients::RecordProcess *client = process.get();
        m_processes.push_back(std::move(process));
        client->setClock([] { return qint64(VellixSim_now()); });
        QVERIFY(client->start(record(), qEnvironmentVariable("TALVEX_TEST_CASE")));
        const qint64 opened = client->open();
        QVERIFY2(client->answered(), "the other process did not answer");
        if (step == 0) {
            // Its entry holds the others' offs as an opening would, until it
            // should have ended.
            m_lateOpenings.insert(VellixSim_now(), shutByAnotherClient(VellixSim_now()));
            client->kill();
            return;
        }
        const int historyBefore = VisitorSim::outputHistory().size();
        postForProcess(1);
        if (!heardSince(historyBefore))
            return;
        DoorClients::Opening opening;
        opening.client = client->name;
        opening.at = VellixSim_now();
        opening.opened = opened;
        opening.owner = client->owner();
        opening.judged = false;
        m_openings.append(opening);
        // Its entry not written: no other client can know of the opening.
        if (opened == 0)
            m_unknownOpenings.insert(opening.at);
        // Its off recorded and never posted: what it owes is taken over once its lease runs out.
        m_lateOpenings.insert(opening.at, std::max(shutByAnotherClient(opening.at + DoorOutput::kPulseMs),
                                                   opening.at + SwitchedOnOutputs::kLeaseBoundMs
                                                       + 2 * SwitchedOnOutputs::kLeaseRenewMs + kShutSlackMs));
        if (step == 1) {
            schedule(1 + pick(DoorOutput::kPulseMs - 1), [client] { client->kill(); });
            return;
        }
        schedule(DoorOutput::kPulseMs, [this, client, step] {
            // Its off goes when its turn is taken in the record; otherwise it waits.
            if (client->offGoes()) {
                m_offsDone[client->name] << VellixSim_now();
                if (step == 3 && m_online && !m_linkDead) {
                    postForProcess(0);
                    client->offsPosted << VellixSim_now();
                }
            }
            client->kill();
        });
    }

    // The next off of the desk or the second client finds the record's disk
    // full, or (in a few seeds, as it costs the wait) its lock held past the
    // wait by another hand: that one write fails.
    void writeFailsOnce()
    {
        m_failWrite = m_lockHeldSeed && !m_lockHeldOnce ? FailWrite::LockHeld : FailWrite::DiskFull;
        noteEvent(m_failWrite == FailWrite::LockHeld ? QStringLiteral("the record's lock is held at the next off")
                                                     : QStringLiteral("the record's disk is full at the next off"));
    }

    void failingWriteOnce(const std::function<void()> &off)
    {
        const FailWrite fail = m_failWrite;
        m_failWrite = FailWrite::None;
        if (fail == FailWrite::LockHeld) {
            m_lockHeldOnce = true;
            QLockFile lock(record() + QStringLiteral(".lock"));
            lock.setStaleLockTime(0);
            if (lock.tryLock(0)) {
                // The off waits once, an opening's time and margin: any
                // opening of that moment gets its whole time.
                m_heldBackAt = VellixSim_now();
                off();
                return;
            }
        }
        if (fail != FailWrite::DiskFull) {
            off();
            recordWriteTold();
            return;
        }
        // No file may grow past a lock's few bytes: the lock is taken, the
        // record is read, its write fails.
        const QStringList leases = DoorClients::leasesOf(record());
        const qint64 lockBytes = leases.isEmpty() ? 0 : QFileInfo(leases.first()).size();
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit full = before;
        full.rlim_cur = rlim_t(std::max<qint64>(lockBytes, 1));
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &full);
        off();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        recordWriteTold();
    }

    // The desk whose record could not be written says so on its panel: should
    // it end while the door is open, the door may stay open.
    void recordWriteTold()
    {
        if (CCommon::Instance()->outputsRecordKept() || !m_panelBroken.isEmpty())
            return;
        const QString said = m_desk.page->matchResult()->doorNoticeLabel()->text();
        if (!said.contains(QStringLiteral("The record of the open door cannot be written")))
            m_panelBroken = QStringLiteral("The desk whose record of the open door could not be written says so: "
                                           "its panel read \"%1\"")
                                .arg(said);
    }

    // The lease rounds of the clients, every 2 s on the simulator's clock
    // (the bridge's own among them), and the second client's pump.
    qint64 othersDueAt() const
    {
        qint64 due = m_nextRound;
        if (m_second && m_second->running()) {
            const qint64 off = m_second->requests()->nextOffDueMs();
            if (off >= 0)
                due = std::min(due, off);
        }
        return due;
    }

    void runOthers()
    {
        const qint64 now = VellixSim_now();
        const int historyBefore = VisitorSim::outputHistory().size();
        if (now >= m_nextRound) {
            m_nextRound = now + SwitchedOnOutputs::kLeaseRenewMs;
            if (m_second)
                m_second->leaseRound();
            CCommon::Instance()->takeOverEndedClients();
        }
        if (m_second)
            m_second->pump();
        notDesks(historyBefore);
        holdEqualTimes();
    }

    // Every rewrite of the record under one stamp and in one inode, in the
    // seeds that do so: a coarse clock and a reused inode, or a folder whose
    // attributes another computer caches.
    void holdEqualTimes()
    {
        if (!m_wider || !m_equalTimes || !QFileInfo(record()).isFile())
            return;
        const QByteArray name = QFile::encodeName(record());
        const QByteArray home = name + ".home";
        struct stat now = {};
        struct stat kept = {};
        if (::stat(home.constData(), &kept) != 0) {
            ::link(name.constData(), home.constData());
        } else if (::stat(name.constData(), &now) == 0 && now.st_ino != kept.st_ino) {
            // Its bytes written into the inode it had, which takes its name again.
            QFile written(record());
            QFile inode(QFile::decodeName(home));
            if (written.open(QIODevice::ReadOnly) && inode.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                inode.write(written.readAll());
                inode.close();
                ::rename(home.constData(), name.constData());
                ::link(name.constData(), home.constData());
            }
        }
        QFile file(record());
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(m_sameStamp, QFileDevice::FileModificationTime);
    }

    void linkDiesAndComesBack()
    {
        VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1);
        m_linkDead = true;
        // Up to the bound of a link dead unnoticed.
        const qint64 back = VellixSim_now() + 300 + pick(int(DeviceRequests::kUnnoticedDeadLinkMs) - 300 + 1);
        m_reach.append({VellixSim_now(), false});
        m_reach.append({back + kLinkBackShutMs, true});
        // A switch-on over the dead link would be lost too, which no client
        // can tell: the next step waits until the off had its time to go again.
        m_lossNoticedAt = back + kLinkBackShutMs;
        schedule(back - VellixSim_now(), [this] {
            VellixSim_restoreLink(kSimDevices[0].address, kSimDevices[0].port);
            m_linkDead = false;
        });
        // The client pumps its notices every 20 ms: here every 100 ms at
        // least, so that what it does on an answer happens near its time.
        for (qint64 at = 100; at <= back + kLinkBackShutMs - VellixSim_now(); at += 100)
            schedule(at, [] {});
    }

    // The recorder's account changes and the operator enters it, as the
    // device page does: the session let go (its offs first, a running
    // opening spared), the device stored, then logged in with the new one.
    void changeAccount()
    {
        noteEvent(QStringLiteral("recorder's account changed and entered"));
        DEVICE recorder;
        QVERIFY(CCommon::Instance()->getDevice(&recorder, 1));
        const QString password = recorder.passwd == QLatin1String(kSimDevices[0].password)
                                     ? QStringLiteral("changed-%1").arg(pick(100))
                                     : QString::fromLatin1(kSimDevices[0].password);
        VellixSim_setCredentials(kSimDevices[0].address, kSimDevices[0].port, kSimDevices[0].user,
                                 password.toUtf8().constData());
        int style = recorder.style.toInt();
        int port = recorder.port;
        const qint64 loggedOutAt = VellixSim_now();
        CCommon::Instance()->logoutDevice(&style, &port, recorder.ip, QStringLiteral("1"));
        recorder.passwd = password;
        QVERIFY(CCommon::Instance()->modifyDevice(1, recorder));
        int id = 1;
        int status = 0;
        CCommon::Instance()->setDeviceStatus(&id, &status);
        m_fixture.simulator().settle();
        if (!m_online)
            return;
        // Out of reach from the logout until it is logged in again.
        m_reach.append({loggedOutAt, false});
        QVERIFY(setRecorderOnline(m_fixture, true, [this](int ms) { m_desk.advance(ms); }));
        m_reach.append({VellixSim_now(), true});
        secondLogsIn();
    }

    // The next replies of a kind come late, outside their session's order.
    void lateReplies()
    {
        const int code = pickOf(QList<int>{CMD_LOGIN, CMD_LOGOUT, CMD_GET_DEVICE_INFO});
        noteEvent(QStringLiteral("late replies to %1").arg(code));
        VellixSim_lateReplies(code, 500 + pick(2000), 1 + pick(2));
    }

    void switchInserts()
    {
        m_storing = !m_storing;
        noteEvent(m_storing ? QStringLiteral("visits taken again") : QStringLiteral("visits refused"));
        QVERIFY(refuseVisits(!m_storing));
    }

    // The record of the open doors in the data folder, as another hand leaves
    // it: gone, unreadable, or with a folder standing in its place (no write
    // succeeds) until the next change of it.
    void changeRecord()
    {
        const QString record = QDir(m_fixture.dataFolder()).filePath(QStringLiteral("alarmoutputs.json"));
        QDir(record).removeRecursively();
        const QString how = pickOf(QStringList{"deleted", "corrupt", "unwritable", "written by another desk"});
        noteEvent(QStringLiteral("record of open doors ") + how);
        // What it held of clients no longer running is lost with it.
        if (how != QLatin1String("written by another desk"))
            m_recordLost << VellixSim_now();
        if (how == QLatin1String("written by another desk")) {
            // A second client on the folder switches the door on and ends
            // before its off: its entry is written beside this desk's.
            SwitchedOnOutputs other(record);
            other.switchedOn(QStringLiteral("1"), QString(), DoorOutput::kDoorOutput);
            return;
        }
        QFile::remove(record);
        if (how == QLatin1String("corrupt")) {
            QFile file(record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"outputs\": [ not json");
        } else if (how == QLatin1String("unwritable")) {
            QVERIFY(QDir().mkpath(record + QStringLiteral("/blocked")));
        }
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
        // The verdict on show is the word of the event that opened the box (a
        // release whose door stayed shut says so before it tells why): noted
        // now, it is not put down to what arrives while the box is read.
        notePanel(false);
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
        notePanel(false);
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

    // The switch-ons of the desk's pulses, the second client's left out.
    QList<QPair<QString, bool>> switchesOn()
    {
        m_fixture.simulator().settle();
        QList<QPair<QString, bool>> switches;
        int index = 0;
        for (const QJsonValue &output : VisitorSim::outputHistory()) {
            const QJsonObject switched = output.toObject();
            if (switched.value(QStringLiteral("value")).toInt() == 1 && !m_secondSwitches.contains(index))
                switches.append({switched.value(QStringLiteral("id")).toString(),
                                 switched.value(QStringLiteral("known")).toBool()});
            ++index;
        }
        return switches;
    }

    // The recorder back, and the last opening's time past: every door must be shut.
    void finish()
    {
        if (!m_online)
            switchOnline();
        m_desk.advance(DoorOutput::kPulseMs + 100);
        // A killed client's lease still running: until it runs out.
        for (int round = 0; m_wider && round < 8 && !m_desk.scheduledAt.isEmpty(); ++round) {
            const qint64 last = *std::max_element(m_desk.scheduledAt.cbegin(), m_desk.scheduledAt.cend());
            m_desk.advance(int(std::max<qint64>(1, last - VellixSim_now() + 1)));
        }
        // Everything runs out: every lease, every repeat (an off repeated on
        // and on would be seen here).
        if (m_wider)
            m_desk.advance(SwitchedOnOutputs::kLeaseBoundMs + 3 * DeviceRequests::kOffRepeats * DeviceRequests::kOffRepeatMs);
    }

    // When an opening of that device due to end at `due` must be heard shut:
    // then, or, the device unreachable then, as soon as it is logged in again
    // (-1: it is not back yet).
    qint64 shutBy(const QString &device, qint64 due) const
    {
        // The camera (device 2) is never taken off the network.
        if (device != QLatin1String("1"))
            return due;
        bool reachable = true;
        for (const QPair<qint64, bool> &change : m_reach) {
            if (change.first > due) {
                if (reachable)
                    return due;
                if (change.second)
                    return change.first;
            }
            reachable = change.second;
        }
        return reachable ? due : -1;
    }

    // Whether an opening a client no longer ran was still owed its off, at
    // or before the latest switch-on `on`, when the record was lost: nothing
    // running knows of it then.
    bool lostWithTheRecord(qint64 on) const
    {
        for (auto late = m_lateOpenings.cbegin(); late != m_lateOpenings.cend(); ++late) {
            if (late.key() > on + DoorOutput::kPulseMs || late.value() <= on)
                continue;
            for (qint64 lost : m_recordLost) {
                if (lost >= late.key() && lost <= late.value())
                    return true;
            }
        }
        return false;
    }

    // Each switch-on a device heard keeps its door open a whole pulse from that
    // moment, on the simulator's clock, and no longer: the door is shut as the
    // device heard it when the latest opening ends, or, the device unreachable
    // then, at its next login. At the end every door is shut.
    QString openingsEndInTime(bool last)
    {
        const QList<DoorSwitch> switches = doorSwitches(m_fixture);
        const qint64 now = VellixSim_now();
        QMap<QString, qint64> latestOn;
        // Openings the desk was not told of: a switch-on answered otherwise
        // than with success, outside a running opening, may be shut at once.
        QSet<QString> unconfirmed;
        // The desk's switch-ons, whichever device: its door's off comes a
        // whole opening after the latest of them.
        QList<qint64> deskPulses;
        for (int index = 0; index < switches.size(); ++index) {
            if (switches.at(index).value == 1 && !m_secondSwitches.contains(index))
                deskPulses << switches.at(index).time;
        }
        auto overdue = [this, deskPulses](const QString &device, qint64 on, qint64 at) {
            // A killed client's opening still on in the record holds every
            // off until its lease runs out; a running client shuts it then.
            qint64 due = on + DoorOutput::kPulseMs;
            for (qint64 pulse : deskPulses) {
                if (pulse >= on && pulse <= due)
                    due = std::max(due, pulse + DoorOutput::kPulseMs);
            }
            for (auto late = m_lateOpenings.cbegin(); late != m_lateOpenings.cend(); ++late) {
                if (late.key() <= due && late.value() > due)
                    due = late.value();
            }
            // An off that found the record's lock held waits once, an
            // opening's time and margin.
            if (m_heldBackAt >= on && m_heldBackAt <= due)
                due = std::max(due, m_heldBackAt + SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs);
            const qint64 by = shutBy(device, due);
            return by >= 0 && at > by + kShutSlackMs && !lostWithTheRecord(on);
        };
        // Until when the desk's own latest opening runs, and the other
        // clients': an unconfirmed switch-on inside it keeps that opening's
        // off; outside it, its off goes at once.
        QMap<QPair<QString, bool>, qint64> ownOnUntil;
        for (int index = 0; index < switches.size(); ++index) {
            const DoorSwitch &heard = switches.at(index);
            const QPair<QString, bool> own{heard.device, !m_secondSwitches.contains(index)};
            const bool ownOpening = ownOnUntil.value(own, 0) > heard.time;
            // Taken by the library and answered with success: its client takes it for an opening.
            const bool taken = heard.postResult == 0 && !heard.refused;
            // One inside the client's own opening runs that opening on from it.
            if (heard.value == 1 && (taken || ownOpening))
                ownOnUntil.insert(own, heard.time + DoorOutput::kPulseMs);
            if (!heard.heard) {
                // Sent inside an opening and not heard (on a dead link, or
                // refused inside the client's own opening): the client can't
                // tell it did not open, so the door stays a whole opening from
                // it too.
                if (heard.value == 1 && latestOn.contains(heard.device) && (taken || ownOpening))
                    latestOn.insert(heard.device, heard.time);
                continue;
            }
            const bool open = latestOn.contains(heard.device);
            if (open && overdue(heard.device, latestOn.value(heard.device), heard.time))
                return QStringLiteral("The door of device %1 switched on at %2 was still open at %3, past its opening")
                    .arg(heard.device)
                    .arg(latestOn.value(heard.device))
                    .arg(heard.time);
            if (heard.value == 1) {
                if (!taken && !ownOpening)
                    unconfirmed.insert(heard.device);
                else if (heard.postResult == 0)
                    unconfirmed.remove(heard.device);
                latestOn.insert(heard.device, heard.time);
                continue;
            }
            if (!open)
                continue;
            const qint64 on = latestOn.take(heard.device);
            if (unconfirmed.remove(heard.device))
                continue;
            // An opening no other client could read of: made, or running, while the record could not be kept.
            const bool unknown = m_unknownOpenings.contains(on)
                                 || std::any_of(m_recordLost.cbegin(), m_recordLost.cend(),
                                                [&](qint64 lost) { return lost >= on && lost <= heard.time; });
            if (heard.time - on < DoorOutput::kPulseMs && !unknown)
                return QStringLiteral("Each person let in gets a whole opening: the door of device %1 switched on at %2 "
                                      "went off %3 ms later")
                    .arg(heard.device)
                    .arg(on)
                    .arg(heard.time - on);
        }
        for (auto open = latestOn.cbegin(); open != latestOn.cend(); ++open) {
            if ((last && !lostWithTheRecord(open.value())) || overdue(open.key(), open.value(), now))
                return QStringLiteral("The door of device %1 switched on at %2 never went off as the device heard it")
                    .arg(open.key())
                    .arg(open.value());
        }
        return m_wider ? clientsKeepTheirWord() : QString();
    }

    // Over the clients of the folder: no client says it shut a door whose
    // opener had its off recorded done, and the desk says it on its panel;
    // no client sends offs after an opening past its repeats (counted from
    // the recorder's return, when later), nor more than its own off's and
    // one taken over, each with its repeats.
    QString clientsKeepTheirWord()
    {
        if (!m_panelBroken.isEmpty())
            return m_panelBroken;
        QList<DoorClients::Notice> notices = m_notices;
        QMap<QString, QList<qint64>> posted = m_offsPosted;
        QMap<QString, QList<qint64>> done = m_offsDone;
        auto add = [&](const DoorClients::Client &client) {
            posted[client.name] += client.offsPosted;
            done[client.name] += client.offsRecorded;
            notices += client.noticed;
        };
        for (const auto &killed : m_killedClients)
            add(*killed);
        if (m_second)
            add(*m_second);
        for (const auto &process : m_processes)
            posted[process->name] += process->offsPosted;
        QString broken = DoorClients::noticeOfPostedOff(m_openings, notices, done);
        if (!broken.isEmpty())
            return QStringLiteral("A desk says it shut another desk's door only where that desk's off was not "
                                  "recorded: ") + broken;
        // An off owed while the recorder was away goes at its return.
        const auto back = [this](qint64 posted) {
            qint64 since = 0;
            for (const QPair<qint64, bool> &change : m_reach) {
                if (change.second && change.first <= posted)
                    since = change.first;
            }
            return since;
        };
        const qint64 bound = SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs
                             + 2 * SwitchedOnOutputs::kLeaseRenewMs + SwitchedOnOutputs::kLeaseBoundMs
                             + DeviceRequests::kUnnoticedDeadLinkMs + DeviceRequests::kOffRepeatMs + kShutSlackMs;
        // Its own off, one taken over, and the one a logout sends before the login's.
        broken = DoorClients::offsPastTheirRepeats(DoorClients::heardSwitches(QStringLiteral("1"), 0), posted, bound, back, 3);
        if (!broken.isEmpty())
            return QStringLiteral("An off is repeated its few times and then done: ") + broken;
        return QString();
    }

    void endStep()
    {
        QCoreApplication::processEvents();
        holdEqualTimes();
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
        // The next step comes at a real interval: often inside the opening of this one.
        m_dropsAllowed = m_playsOpenings;
        // An open door's next step comes inside the opening as often as after it.
        m_desk.advance(m_desk.page->door().isOn() && pick(2) == 0 ? 200 + pick(1600) : 200 + pick(2400));
        m_dropsAllowed = false;
        // A link dead unnoticed would take a switch-on too, which no client can
        // tell: the next step waits until the loss is known.
        if (m_lossNoticedAt > VellixSim_now())
            m_desk.advance(int(m_lossNoticedAt - VellixSim_now()));
        // The rows as they stand at the step's end: a pass whose switch-on was
        // dropped, or whose link turned out lost, was corrected.
        for (Observed &o : m_log) {
            if (o.step == m_step && o.kind == Observed::Row)
                o.reason = m_rows.reasonNow(o.rowId);
        }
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
    // When the recorder went off the network and came back, on the simulator's clock.
    QList<QPair<qint64, bool>> m_reach;
    // Its link may die unnoticed at a door's off between steps, where the
    // openings are followed; the loss is known from then.
    bool m_playsOpenings = false;
    bool m_dropsAllowed = false;
    // A switch-on of the recorder was refused while its door was open.
    bool m_refusedInOpening = false;
    qint64 m_lossNoticedAt = 0;
    // The site does more (second client, a link back unnoticed, late replies).
    bool m_wider = false;
    bool m_linkDead = false;
    std::unique_ptr<DoorClients::Client> m_second;
    // Killed clients stay as their processes left them: marks and entries.
    std::vector<std::unique_ptr<DoorClients::Client>> m_killedClients;
    // Other processes on the folder, the record's own class.
    std::vector<std::unique_ptr<DoorClients::RecordProcess>> m_processes;
    // Each client's latest opening: an opening again restarts the time to its off.
    QHash<const DoorClients::Client *, int> m_openingsOf;
    // The openings the recorder heard, of every client.
    QList<DoorClients::Opening> m_openings;
    // Each client's offs posted, and those the record took as done (the off's
    // write kept), on the simulator's clock.
    QMap<QString, QList<qint64>> m_offsPosted;
    QMap<QString, QList<qint64>> m_offsDone;
    // What the clients said they shut of other desks' openings.
    QList<DoorClients::Notice> m_notices;
    // The desk told of another desk's opening it shut, and its panel did not say so.
    QString m_panelBroken;
    // Each start of a second client names it anew.
    int m_secondStarts = 0;
    QMetaObject::Connection m_told;
    QMetaObject::Connection m_ends;
    // An opening (its switch-on time) whose client no longer ran it -> by when
    // another client must have shut it.
    QMap<qint64, qint64> m_lateOpenings;
    // When the record was deleted, made unreadable or unwritable.
    QList<qint64> m_recordLost;
    // The next lease round of the clients.
    qint64 m_nextRound = 0;
    // The record's rewrites kept under one stamp.
    bool m_equalTimes = false;
    QDateTime m_sameStamp;
    // How the next off's write of the record fails.
    enum class FailWrite { None, DiskFull, LockHeld };
    FailWrite m_failWrite = FailWrite::None;
    bool m_lockHeldSeed = false;
    bool m_lockHeldOnce = false;
    // When an off found the record's lock held (it waits once, a whole opening).
    qint64 m_heldBackAt = -1;
    // Where the second client's switches stand in the output history.
    QSet<int> m_secondSwitches;
    // The second client's openings that its record could not keep (their switch-on times).
    QSet<qint64> m_unknownOpenings;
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
    previousHandler(type, context, message);
}

void prepareSequenceRuns()
{
    previousHandler = qInstallMessageHandler(dropExpectedWarnings);
    DoorClients::leasesOnTheSimulatedClock();
    // Every seed gets a data folder of its own; in memory, its new files cost
    // no disk syncs, which were most of a fresh desk's time.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", QByteArrayLiteral("/dev/shm"));
}

void endSequenceRuns()
{
    qInstallMessageHandler(previousHandler);
}

void playSeeds(const QList<Check> &checks, bool openings, QString *broken)
{
    playSeeds(checks, openings, broken, false);
}

void playSeeds(const QList<Check> &checks, bool openings, QString *broken, bool widerSite)
{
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
            // Half the seeds with a library that answers a logout by itself over a dead link.
            VellixSim_answerLogoutLocally(kSimDevices[0].address, kSimDevices[0].port, int(seed % 2));
            Desk desk(fixture);
            QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(4, QStringLiteral("Trudy"), -1), 4), 0);
            QVERIFY(desk.show());
            {
                SequencePlayer player(fixture, desk, seed);
                player.setWiderSite(widerSite);
                failure = player.play(16, checks, openings);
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
        *broken = failing.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + first;
}

} // namespace DoorSequences
