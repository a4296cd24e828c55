/*
 * Runs several clients over one shared record of switched-on outputs and checks what the simulated
 * recorder heard. A Client builds the request path in this process, logs its posted ons and offs
 * through the poster's observer, and can be stopped, resumed or killed. A RecordProcess instead
 * drives a child running runRecordClient, one command line and one answer line at a time. Both
 * find their own lease by comparing the leases beside the record before and after joining. The
 * rule functions then read the heard switches, openings, notices and posted offs, and return a
 * message for a breach or an empty string.
 */
#include "door_clients_fixture.h"

#include "core/SwitchedOnOutputs.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <limits>

namespace DoorClients {

QList<Heard> heardSwitches(const QString &deviceId, int output)
{
    // Sized to what the history holds (it may grow between the two calls).
    QByteArray text;
    for (int size = VellixSim_outputHistory(nullptr, 0);;) {
        text = QByteArray(size + 1, '\0');
        const int whole = VellixSim_outputHistory(text.data(), text.size());
        // A first call reporting 200 gives a buffer of 201, the extra byte keeping a terminating
        // zero. If the second call reports 260, the text was cut, so the loop goes round again
        // with 261.
        if (whole <= size)
            break;
        size = whole;
    }
    QList<Heard> heard;
    // Passing constData() ends the text at its first zero byte, so the padding is not handed to
    // the JSON parser.
    for (const QJsonValue &value : QJsonDocument::fromJson(text.constData()).array()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("id")).toString() == deviceId && entry.value(QStringLiteral("output")).toInt() == output
            && entry.value(QStringLiteral("known")).toBool())
            heard.append({qint64(entry.value(QStringLiteral("time")).toDouble()), entry.value(QStringLiteral("value")).toInt()});
    }
    return heard;
}

// A record that is missing or can't be opened yields an empty set, the same as one with no opening
// on.
QSet<RecordOpening> openingsInRecord(const QString &record)
{
    QFile file(record);
    QList<SwitchedOnOutputs::Entry> entries;
    if (file.open(QIODevice::ReadOnly))
        SwitchedOnOutputs::parse(file.readAll(), &entries);
    QSet<RecordOpening> opened;
    for (const SwitchedOnOutputs::Entry &entry : qAsConst(entries)) {
        // An entry that is on but carries no opening time is left out, since it could not be
        // matched to an opening.
        if (entry.on && entry.opened > 0)
            opened.insert({entry.owner, entry.opened});
    }
    return opened;
}

QString ownerOfLease(const QString &lease)
{
    // "<record>.<owner>.running"
    const QStringList parts = QFileInfo(lease).fileName().split(QLatin1Char('.'));
    // Counted from the end because the record's name may hold dots itself:
    // "alarmoutputs.json.abc.running" splits into four parts, and the one before the last is
    // "abc". Fewer than three parts, as with an empty lease path, gives an empty owner.
    return parts.size() >= 3 ? parts.at(parts.size() - 2) : QString();
}

// The paths keep the form in which the record was given, so lists taken before and after a client
// joins can be compared as plain strings, provided both calls use the same record path.
QStringList leasesOf(const QString &record)
{
    const QFileInfo info(record);
    QStringList marks;
    for (const QString &mark : info.dir().entryList({info.fileName() + QStringLiteral(".*.running")}, QDir::Files))
        marks << info.dir().filePath(mark);
    return marks;
}

void leasesOnTheSimulatedClock()
{
    SwitchedOnOutputs::setLeaseClock([] { return QDateTime::fromMSecsSinceEpoch(qint64(VellixSim_now())); });
}

namespace {

// A client that stands still runs none of its own timers (its lease's, its
// retries'): their ticks are held back here. They are members of its
// requests, so they lie inside that object.
class StandingStill : public QObject
{
public:
    // Made at first use and installed once on the application object, so it sees events before the
    // objects they are meant for. A QCoreApplication must exist by then.
    static StandingStill &instance()
    {
        static StandingStill *filter = [] {
            auto *created = new StandingStill;
            QCoreApplication::instance()->installEventFilter(created);
            return created;
        }();
        return *filter;
    }
    // Bare addresses, not owned. One must be taken out before its object is destroyed, or a later
    // object at the same address would have its timers held back too.
    QSet<const DeviceRequests *> stopped;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer || stopped.isEmpty())
            return false;
        const quintptr at = reinterpret_cast<quintptr>(watched);
        for (const DeviceRequests *requests : qAsConst(stopped)) {
            const quintptr begin = reinterpret_cast<quintptr>(requests);
            // The range covers timers that are direct members: an object of 400 bytes at address
            // 1000 spans 1000 to 1399. A timer allocated on the heap by it would fall outside and
            // keep ticking. Returning true drops the tick, but a QTimer stays active, as even a
            // single-shot one stops itself in the handler skipped here.
            if (at >= begin && at < begin + sizeof(DeviceRequests))
                return true;
        }
        return false;
    }
};

} // namespace

Client::Client(const QString &name, Vellix *library, const QString &record,
               std::function<int(const QString &)> connectionOf, std::function<qint64()> clock)
    : name(name), m_library(library), m_clock(std::move(clock))
{
    // Taken before the requests object exists, so that the lease appearing with it can be told
    // apart at the end of the constructor.
    const QStringList before = leasesOf(record);
    m_calls = std::make_unique<LogicLibraryCalls>(m_library);
    m_poster = std::make_unique<RequestPoster>(*m_calls);
    m_requests = std::make_unique<DeviceRequests>(*m_poster, *m_calls, record, std::move(connectionOf));
    // The member is used here because the parameter was already moved from in the initializer
    // list.
    m_requests->setClock(m_clock);
    // The observer holds this, so the Client must stay at one address; its deleted copy operations
    // keep that so.
    m_poster->setObserver([this](const LogicMessage &block, int) {
        if (block.code != CMD_ALARM_OUTPUT)
            return;
        (block.param2 == 0 ? offsPosted : onsPosted) << m_clock();
        // An off is listed as recorded only if the record's write was kept; otherwise it appears
        // in offsPosted alone. The pointer is tested because kill() empties it.
        if (block.param2 == 0 && m_requests && m_requests->outputsRecordKept())
            offsRecorded << m_clock();
    });
    m_requests->setOthersOpeningSwitchedOff(
        [this](const QString &, int, qint64 opened, const QString &openedBy) {
            // this->name is needed: a plain name would mean the constructor's parameter, which the
            // lambda does not capture.
            noticed.append({this->name, m_clock(), opened, openedBy});
        });
    for (const QString &lease : leasesOf(record)) {
        if (!before.contains(lease))
            m_lease = lease;
    }
}

Client::~Client()
{
    // Must come before the members go, while the address still belongs to this client. After
    // kill() the pointer is null and removing it changes nothing.
    StandingStill::instance().stopped.remove(m_requests.get());
}

void Client::stop()
{
    m_stopped = true;
    if (m_requests)
        StandingStill::instance().stopped.insert(m_requests.get());
}

void Client::goOn()
{
    if (!m_stopped)
        return;
    // Cleared before the held actions run, or as() would queue them again.
    m_stopped = false;
    StandingStill::instance().stopped.remove(m_requests.get());
    // Worked from a copy, with the queue emptied first, because an action may itself stop or kill
    // the client. If the second of three calls stop(), the third goes back into the queue through
    // as(); if it calls kill(), the third is dropped.
    const QList<std::function<void()>> late = m_late;
    m_late.clear();
    for (const auto &what : late)
        as(what);
}

void Client::as(std::function<void()> what)
{
    if (!m_requests)
        return;
    if (m_stopped)
        m_late.append(std::move(what));
    else
        what();
}

void Client::kill()
{
    if (!m_requests)
        return;
    // Its lease stays as the process left it: its bytes and its time.
    QByteArray leaseBytes;
    QDateTime leaseTime;
    QFile lease(m_lease);
    if (!m_lease.isEmpty() && lease.open(QIODevice::ReadOnly)) {
        leaseBytes = lease.readAll();
        // A valid time also serves below as the sign that there was a lease to put back.
        leaseTime = QFileInfo(m_lease).lastModified();
        lease.close();
    }
    StandingStill::instance().stopped.remove(m_requests.get());
    // Gone without a word: its objects let go of nothing a kill would keep.
    m_requests.reset();
    // Taken down in reverse order of construction: the requests refer to the poster and the calls,
    // and the poster to the calls.
    m_poster.reset();
    m_calls.reset();
    m_late.clear();
    m_stopped = false;
    if (!leaseTime.isValid())
        return;
    // Written back after the objects are gone, so whatever their destructors did to the lease file
    // is undone.
    QFile left(m_lease);
    if (left.open(QIODevice::WriteOnly) && left.write(leaseBytes) == leaseBytes.size()) {
        left.close();
        // The time is set through a second handle once the first is closed, since writing the
        // bytes would stamp the file with the present time. ReadWrite is used because WriteOnly
        // would empty the file.
        QFile stamped(m_lease);
        if (stamped.open(QIODevice::ReadWrite))
            stamped.setFileTime(leaseTime, QFileDevice::FileModificationTime);
    }
}

void Client::leaseRound()
{
    // A stopped or killed client skips its round, so a test can call this on each client without
    // checking its state.
    if (running())
        m_requests->takeOverEndedClients();
}

void Client::pump()
{
    if (running())
        m_requests->sendDueOffs();
}

namespace {

const QString kRecorder = QStringLiteral("1");
const QString kSerial = QStringLiteral("SIM-NVR-0001");

// Sleeps until that time on the wall clock (ms since 1970), both processes' common clock.
void sleepUntil(qint64 epochMs)
{
    // Short naps keep the wake-up close to the given millisecond; a time already past returns at
    // once.
    while (QDateTime::currentMSecsSinceEpoch() < epochMs)
        QThread::usleep(200);
}

} // namespace

int runRecordClient(const QString &record)
{
    // On the test's clock, when it tells it: set before the record's class
    // marks this client running.
    qint64 told = qEnvironmentVariable("TALVEX_RECORD_CLIENT_AT").toLongLong();
    // The lambda holds told by reference, so a later "at" command moves the lease clock and the
    // record's clock together.
    if (told > 0)
        SwitchedOnOutputs::setLeaseClock([&told] { return QDateTime::fromMSecsSinceEpoch(told); });
    SwitchedOnOutputs outputs(record);
    if (told > 0)
        outputs.setClock([&told] { return told; });
    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    for (;;) {
        // At the end of input the line is empty, and splitting it still gives one empty word.
        // first() therefore has something to return, and a closed pipe ends the client like an
        // unknown command.
        const QList<QByteArray> words = input.readLine().trimmed().split(' ');
        if (words.first() == "on") {
            outputs.switchedOn(kRecorder, kSerial, 1);
            output.write("on\n");
        } else if (words.first() == "at" && words.size() == 2 && told > 0) {
            // Accepted only when the client was started on the test's clock; otherwise "at" falls
            // through to the last branch and ends it.
            told = words.at(1).toLongLong();
            output.write("at\n");
        } else if (words.first() == "off" && words.size() == 2) {
            sleepUntil(words.at(1).toLongLong());
            output.write(QByteArray::number(outputs.offTurn(kRecorder, 1, kSerial, 1)) + "\n");
        } else {
            return 0;
        }
        // Without the flush the answer could sit in the buffer while the test waits for it in
        // answerOf().
        output.flush();
    }
}

bool startRecordClient(QProcess &process, const QString &record, const QString &caseName, qint64 at)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALVEX_RECORD_CLIENT"), QFileInfo(record).absoluteFilePath());
    if (at > 0)
        environment.insert(QStringLiteral("TALVEX_RECORD_CLIENT_AT"), QString::number(at));
    process.setProcessEnvironment(environment);
    // The child's error output goes straight to the test's own, which leaves standard output to
    // the answer lines.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {caseName});
    return process.waitForStarted();
}

QByteArray answerOf(QProcess &process)
{
    // A line already buffered is looked for first, because waitForReadyRead() waits for new data
    // and would sit out its ten seconds.
    if (!process.canReadLine() && !process.waitForReadyRead(10000))
        return QByteArray();
    return process.readLine().trimmed();
}

QString doorLeftOn(const QList<Heard> &heard, qint64 bound)
{
    for (int i = 0; i < heard.size(); ++i) {
        // An opening starts at an on that is first in the list or follows an off; further ons
        // before the next off belong to the same one.
        if (heard.at(i).value == 0 || (i > 0 && heard.at(i - 1).value != 0))
            continue;
        qint64 off = -1;
        qint64 latest = heard.at(i).at;
        for (int j = i + 1; j < heard.size(); ++j) {
            if (heard.at(j).value == 0) {
                off = heard.at(j).at;
                break;
            }
            latest = heard.at(j).at;
        }
        if (off < 0)
            return QStringLiteral("the door switched on at %1 was never heard off").arg(heard.at(i).at);
        // The bound runs from the latest on. With ons at 1000 and 3000 and a bound of 6000, an off
        // at 9000 passes and one at 9001 is reported.
        if (off > latest + bound)
            return QStringLiteral("the door switched on at %1 (last at %2) heard off only at %3, %4 ms past its opening")
                .arg(heard.at(i).at)
                .arg(latest)
                .arg(off)
                .arg(off - latest);
    }
    return QString();
}

QString openingCut(const QList<Heard> &heard, const QList<Opening> &openings)
{
    for (const Opening &opening : openings) {
        if (!opening.judged)
            continue;
        for (const Heard &switched : heard) {
            // Both ends are exclusive: an off in the same millisecond as the on, or exactly
            // kOpeningMs after it, is no cut.
            if (switched.value == 0 && switched.at > opening.at && switched.at < opening.at + SwitchedOnOutputs::kOpeningMs)
                return QStringLiteral("%1's opening at %2 was cut at %3").arg(opening.client).arg(opening.at).arg(switched.at);
        }
    }
    return QString();
}

QString noticeOfPostedOff(const QList<Opening> &openings, const QList<Notice> &notices,
                          const QMap<QString, QList<qint64>> &offsPosted)
{
    for (const Notice &notice : notices) {
        for (const Opening &opening : openings) {
            // The opening itself: its time and, where the notice names it, its client.
            if (notice.opened == 0 || opening.opened != notice.opened
                || (!notice.openedBy.isEmpty() && opening.owner != notice.openedBy))
                continue;
            // Looked up by the client's test name, whereas the match above compares the name used
            // in the record.
            for (qint64 posted : offsPosted.value(opening.client)) {
                // An off posted in the same millisecond as the notice does not count, as their
                // order can't be told.
                if (posted >= opening.at && posted < notice.at)
                    return QStringLiteral("%1 said at %2 it shut the door %3 opened at %4, whose off it posted at %5")
                        .arg(notice.by, QString::number(notice.at), opening.client)
                        .arg(opening.at)
                        .arg(posted);
            }
        }
    }
    return QString();
}

QString offsPastTheirRepeats(const QList<Heard> &heard, const QMap<QString, QList<qint64>> &offsPosted, qint64 bound,
                             const std::function<qint64(qint64)> &since, int offs)
{
    QList<qint64> ons;
    for (const Heard &switched : heard) {
        if (switched.value == 1)
            ons << switched.at;
    }
    const qint64 repeatsLast = qint64(DeviceRequests::kOffRepeats) * DeviceRequests::kOffRepeatMs;
    for (auto client = offsPosted.cbegin(); client != offsPosted.cend(); ++client) {
        for (int i = 0; i < ons.size(); ++i) {
            const qint64 from = ons.at(i);
            // Each switch-on owns the time up to the next one, whichever client made it, and the
            // last has no end. Offs before the first on are not judged.
            const qint64 to = i + 1 < ons.size() ? ons.at(i + 1) : std::numeric_limits<qint64>::max();
            // Counted from the switch-on, or from the recorder's return when later.
            QMap<qint64, int> count;
            for (qint64 posted : client.value()) {
                if (posted < from || posted >= to)
                    continue;
                // The count is kept per start, so when since gives a later time the client gets a
                // fresh allowance. For an on at 1000 and a return at 9000, an off at 9500 is
                // counted from 9000.
                const qint64 start = since ? std::max(from, since(posted)) : from;
                if (posted > start + bound + repeatsLast)
                    return QStringLiteral("%1 sent an off at %2, past the repeats after the opening at %3")
                        .arg(client.key())
                        .arg(posted)
                        .arg(from);
                // Each off may go once plus its repeats: with offs at 2 and 4 repeats, ten are
                // allowed and the eleventh is reported.
                if (++count[start] > offs * (1 + DeviceRequests::kOffRepeats))
                    return QStringLiteral("%1 sent %2 offs after the opening at %3 (from %4)")
                        .arg(client.key())
                        .arg(count[start])
                        .arg(from)
                        .arg(start);
            }
        }
    }
    return QString();
}

QString judgeDoor(const QList<Heard> &heard, const QList<Opening> &openings, const QList<Notice> &notices,
                  const QMap<QString, QList<qint64>> &offsPosted, qint64 bound)
{
    // The four rules are all evaluated before the loop starts; the order here decides which breach
    // is reported when several occur.
    for (const QString &broken : {doorLeftOn(heard, bound), openingCut(heard, openings),
                                  noticeOfPostedOff(openings, notices, offsPosted),
                                  offsPastTheirRepeats(heard, offsPosted, bound)}) {
        if (!broken.isEmpty())
            return broken;
    }
    return QString();
}

bool RecordProcess::start(const QString &record, const QString &caseName)
{
    m_record = record;
    m_leasesBefore = leasesOf(record);
    // Without a clock the child is passed 0 and keeps real time. The clock has to be set before
    // this call, since a child started without a time ends at its first "at".
    return startRecordClient(m_process, record, caseName, m_clock ? m_clock() : 0);
}

void RecordProcess::tellTime()
{
    if (!m_clock)
        return;
    m_process.write("at " + QByteArray::number(m_clock()) + "\n");
    // Once one answer is missing or wrong, m_answered stays false for good.
    m_answered = m_answered && answerOf(m_process) == "at";
}

qint64 RecordProcess::open()
{
    const QSet<RecordOpening> before = openingsInRecord(m_record);
    tellTime();
    m_process.write("on\n");
    m_answered = m_answered && answerOf(m_process) == "on";
    // Its lease: the one that came with it.
    for (const QString &lease : leasesOf(m_record)) {
        if (!m_leasesBefore.contains(lease))
            m_lease = lease;
    }
    // Any opening new since the first read is taken as this client's, so no other client may open
    // between the two reads.
    const QSet<RecordOpening> after = openingsInRecord(m_record) - before;
    return after.isEmpty() ? 0 : after.begin()->second;
}

bool RecordProcess::offGoes()
{
    tellTime();
    // The wall clock's present time is sent, so the child does not sleep; the test's own time has
    // already reached it through tellTime().
    m_process.write("off " + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "\n");
    const QByteArray answer = answerOf(m_process);
    m_answered = m_answered && !answer.isEmpty();
    // No answer also returns false, so answered() is what tells a waiting off from a silent child.
    return answer == "0";
}

void RecordProcess::kill()
{
    if (m_killed)
        return;
    m_process.kill();
    m_process.waitForFinished();
    m_killed = true;
}

void RecordProcess::quit()
{
    if (m_killed || m_process.state() == QProcess::NotRunning)
        return;
    // "quit" is simply a word the child does not know: it leaves its loop and returns normally, so
    // its record object is destroyed, unlike after kill().
    m_process.write("quit\n");
    m_process.waitForFinished();
}

} // namespace DoorClients
