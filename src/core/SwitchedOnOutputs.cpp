#include "core/SwitchedOnOutputs.h"

#include "core/CoreLogging.h"
#include "db/OwnerOnlyFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace {
const QString kDevice = QStringLiteral("device");
const QString kSerial = QStringLiteral("serial");
const QString kOutput = QStringLiteral("output");
const QString kOwner = QStringLiteral("owner");
const QString kOn = QStringLiteral("on");
const QString kOpened = QStringLiteral("opened");

// Another client holds the file's lock only while it reads and writes it.
constexpr int kLockWaitMs = 3000;
// A lock left by a client that ended inside its write.
constexpr int kLockStaleMs = 10000;

bool serialsMatch(const QString &a, const QString &b)
{
    return a.isEmpty() || b.isEmpty() || a == b;
}

std::function<QDateTime()> &leaseClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

void SwitchedOnOutputs::setLeaseClock(std::function<QDateTime()> now) { leaseClock() = std::move(now); }

void SwitchedOnOutputs::stampLease() const
{
    if (!leaseClock())
        return;
    // Only a mark that is there: one this client could not make stays unmade.
    QFile mark(ownerLockName(m_owner));
    if (mark.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        mark.setFileTime(leaseClock()(), QFileDevice::FileModificationTime);
}

bool SwitchedOnOutputs::Entry::operator==(const Entry &other) const
{
    return deviceId == other.deviceId && serial == other.serial && output == other.output && owner == other.owner
           && on == other.on && opened == other.opened;
}

bool SwitchedOnOutputs::parse(const QByteArray &bytes, QList<Entry> *entries)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!document.isArray())
        return false;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        Entry entry;
        entry.deviceId = object.value(kDevice).toString();
        entry.serial = object.value(kSerial).toString();
        entry.output = object.value(kOutput).toInt();
        entry.owner = object.value(kOwner).toString();
        entry.on = object.value(kOn).toBool();
        entry.opened = qint64(object.value(kOpened).toDouble());
        if (!entry.deviceId.isEmpty() && entry.output > 0)
            entries->append(entry);
    }
    return true;
}

QByteArray SwitchedOnOutputs::format(const QList<Entry> &entries)
{
    QJsonArray array;
    for (const Entry &entry : entries) {
        array.append(QJsonObject{{kDevice, entry.deviceId},
                                 {kSerial, entry.serial},
                                 {kOutput, entry.output},
                                 {kOwner, entry.owner},
                                 {kOn, entry.on},
                                 {kOpened, double(entry.opened)}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

SwitchedOnOutputs::SwitchedOnOutputs(const QString &fileName)
    : m_fileName(fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath())
{
    m_clock.start();
    m_now = [this] { return m_clock.elapsed(); };
    if (m_fileName.isEmpty())
        return;
    m_owner = QUuid::createUuid().toString(QUuid::Id128);
    // Running: the other clients on the folder leave this one's entries alone.
    // A lock file, so that clients of the version before, which read it as
    // one, leave them alone too.
    m_running = std::make_unique<QLockFile>(ownerLockName(m_owner));
    m_running->setStaleLockTime(0);
    if (!m_running->tryLock(0))
        qCWarning(lcCore) << "the outputs record cannot mark this client running:" << ownerLockName(m_owner);
    else
        OwnerOnlyFile::restrict(ownerLockName(m_owner));
    stampLease();
    // What clients that ended left on (this one's earlier run among them) is owed.
    save(QString(), true);
    removeEndedMarks();
}

void SwitchedOnOutputs::removeEndedMarks()
{
    const QFileInfo record(m_fileName);
    const QString prefix = record.fileName() + QLatin1Char('.');
    const QString suffix = QStringLiteral(".running");
    for (const QString &mark : record.dir().entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files)) {
        const QString owner = mark.mid(prefix.size(), mark.size() - prefix.size() - suffix.size());
        if (!ownerRunning(owner))
            QFile::remove(record.dir().filePath(mark));
    }
}

void SwitchedOnOutputs::renewLease()
{
    if (m_fileName.isEmpty())
        return;
    const QString name = ownerLockName(m_owner);
    const QFileInfo before(name);
    if (before.exists())
        m_renewedBefore = before.lastModified();
    // Its own bytes written again: the file system stamps the renewal with
    // its own clock, and a reader of the lock file finds what it expects.
    QFile mark(name);
    if (mark.open(QIODevice::ReadWrite)) {
        const QByteArray content = mark.readAll();
        if (!content.isEmpty() && mark.seek(0) && mark.write(content) == content.size() && mark.flush()) {
            mark.close();
            stampLease();
            return;
        }
        mark.close();
    }
    // Gone: taken for ended while this client stood still. Marked again; what
    // it keeps is written under it at its next write.
    m_running.reset();
    QFile::remove(name);
    m_running = std::make_unique<QLockFile>(name);
    m_running->setStaleLockTime(0);
    if (m_running->tryLock(0))
        OwnerOnlyFile::restrict(name);
    else
        qCWarning(lcCore) << "the outputs record cannot renew this client's lease:" << name;
    stampLease();
}

SwitchedOnOutputs::~SwitchedOnOutputs() = default;

QString SwitchedOnOutputs::ownerLockName(const QString &owner) const
{
    return m_fileName + QLatin1Char('.') + owner + QStringLiteral(".running");
}

bool SwitchedOnOutputs::ownerRunning(const QString &owner) const
{
    if (owner == m_owner)
        return true;
    // Only a name this client makes names a lease: any other (a path among
    // them, or none, from an older client) names no running client.
    static const QRegularExpression ownerName(QStringLiteral("^[0-9a-f]{32}$"));
    if (!ownerName.match(owner).hasMatch())
        return false;
    const QFileInfo lease(ownerLockName(owner));
    if (!lease.exists())
        return false;
    // Against this client's own last renewal, on the same file system's clock;
    // a client that stood still itself takes no one else for ended. Nor does
    // one back from a stall that held every client of the folder (the
    // computer asleep, the folder's share out of reach): its latest renewal
    // counts for no more than a renewal's time past the one before, and the
    // others renew within that time once they run again.
    const QFileInfo own(ownerLockName(m_owner));
    QDateTime now = own.exists() ? own.lastModified() : leaseClock() ? leaseClock()() : QDateTime::currentDateTime();
    if (m_renewedBefore.isValid())
        now = std::min(now, m_renewedBefore.addMSecs(kLeaseRenewMs));
    return lease.lastModified().msecsTo(now) <= kLeaseBoundMs;
}

bool SwitchedOnOutputs::readOthers(QList<Entry> *others, QList<Entry> *all)
{
    // The file itself, every time: another client may have written it within
    // the same clock tick, at the same size, under a reused inode.
    QFile file(m_fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCore) << "the outputs left on could not be read:" << m_fileName << file.errorString();
        return false;
    }
    QList<Entry> entries;
    const bool readable = parse(file.readAll(), &entries);
    file.close();
    if (!readable) {
        // Kept for whoever can still read it; never written over.
        const QString stamped = m_fileName + QStringLiteral(".unreadable-")
                                + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        QString aside = stamped;
        for (int n = 2; QFile::exists(aside); ++n)
            aside = stamped + QLatin1Char('-') + QString::number(n);
        if (!QFile::rename(m_fileName, aside)) {
            qCWarning(lcCore) << "the unreadable outputs record could not be set aside:" << m_fileName;
            return false;
        }
        qCWarning(lcCore) << "the outputs record could not be read, what it held is lost; set aside as" << aside;
        m_setAside = aside;
        told();
        return true;
    }
    *all = entries;
    for (const Entry &entry : qAsConst(entries)) {
        if (entry.owner != m_owner)
            others->append(entry);
    }
    return true;
}

bool SwitchedOnOutputs::adoptEnded(QList<Entry> *others, const QString &deviceId)
{
    QHash<QString, bool> running;
    bool adopted = false;
    for (auto it = others->begin(); it != others->end();) {
        if (!deviceId.isEmpty() && it->deviceId != deviceId) {
            ++it;
            continue;
        }
        if (!running.contains(it->owner))
            running.insert(it->owner, ownerRunning(it->owner));
        if (running.value(it->owner)) {
            ++it;
            continue;
        }
        // Only an opening whose off its desk never recorded is one left on;
        // an off posted and not known heard is owed, nothing more.
        takeOverEntry(*it, it->on);
        it = others->erase(it);
        adopted = true;
    }
    return adopted;
}

void SwitchedOnOutputs::takeOverEntry(const Entry &entry, bool leftOn)
{
    const bool known = contains(entry.deviceId, entry.output);
    Own &own = m_outputs[entry.deviceId][entry.output];
    // An opening of this client's own still running keeps its off.
    if (!known || own.state != On) {
        own.state = Owed;
        if (leftOn) {
            own.takenOver = true;
            own.opened = entry.opened;
            own.openedBy = entry.owner;
        }
    }
    if (own.serial.isEmpty())
        own.serial = entry.serial;
}

bool SwitchedOnOutputs::save(const QString &adoptDevice, bool adopt)
{
    return transact([&](QList<Entry> &others) {
        if (adopt)
            adoptEnded(&others, adoptDevice);
    });
}

bool SwitchedOnOutputs::transact(const std::function<void(QList<Entry> &)> &decide)
{
    if (m_fileName.isEmpty()) {
        QList<Entry> none;
        decide(none);
        return true;
    }
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    lock.setStaleLockTime(kLockStaleMs);
    m_lockHeldElsewhere = !lock.tryLock(kLockWaitMs);
    if (m_lockHeldElsewhere) {
        qCWarning(lcCore) << "the outputs record could not be locked:" << m_fileName << lock.error();
        setKept(false);
        return false;
    }
    QList<Entry> others;
    QList<Entry> before;
    if (!readOthers(&others, &before)) {
        setKept(false);
        return false;
    }
    noteOpenings(others);
    decide(others);
    QList<Entry> all = others;
    for (auto device = m_outputs.cbegin(); device != m_outputs.cend(); ++device) {
        for (auto output = device->cbegin(); output != device->cend(); ++output)
            all.append({device.key(), output->serial, output.key(), m_owner, output->state == On, output->opened});
    }
    // Nothing changed: the file stays as another hand left it.
    if (QFile::exists(m_fileName) && all.size() == before.size()
        && std::is_permutation(all.cbegin(), all.cend(), before.cbegin())) {
        setKept(true);
        return true;
    }
    bool written = true;
    QString error;
    if (all.isEmpty()) {
        written = !QFile::exists(m_fileName) || QFile::remove(m_fileName);
    } else {
        written = OwnerOnlyFile::write(m_fileName, format(all), &error);
    }
    if (!written)
        qCWarning(lcCore) << "the outputs left on could not be written:" << m_fileName << error;
    setKept(written);
    return written;
}

void SwitchedOnOutputs::noteOpenings(const QList<Entry> &others)
{
    const qint64 now = m_now();
    QHash<QString, qint64> seen;
    for (const Entry &entry : others) {
        if (!entry.on)
            continue;
        const QString key = openingKey(entry);
        seen.insert(key, m_seen.value(key, now));
    }
    // What is gone from the record is forgotten: its off was posted.
    m_seen = seen;
}

QString SwitchedOnOutputs::openingKey(const Entry &entry)
{
    return entry.owner + QLatin1Char('/') + entry.deviceId + QLatin1Char('/') + QString::number(entry.output)
           + QLatin1Char('/') + QString::number(entry.opened);
}

qint64 SwitchedOnOutputs::endOfOpening(const Entry &entry) const
{
    return m_seen.value(openingKey(entry), m_now()) + kOpeningMs + kOffMarginMs;
}

qint64 SwitchedOnOutputs::offTurn(const QString &deviceId, int output, const QString &serial, int connection)
{
    qint64 waits = 0;
    // Decided from the record as it is (its write may still fail).
    bool read = false;
    transact([&](QList<Entry> &others) {
        read = true;
        const qint64 now = m_now();
        for (const Entry &entry : qAsConst(others)) {
            // A client known to have ended (no lease, or one run out) runs no opening.
            if (!entry.on || entry.deviceId != deviceId || entry.output != output
                || !serialsMatch(entry.serial, serial) || !ownerRunning(entry.owner))
                continue;
            // Taken over once it should have ended: its client, standing still
            // till then, may write it again, but its time is past.
            if (m_overdueTaken.contains(openingKey(entry)))
                continue;
            // However long its client stands still or whatever became of it,
            // the wait ends with the opening.
            waits = qMax(waits, endOfOpening(entry) - now);
        }
        auto device = m_outputs.find(deviceId);
        if (device == m_outputs.end() || !device->contains(output))
            return;
        (*device)[output].state = waits > 0 ? int(Owed) : qMax(0, connection);
        (*device)[output].waitedUnread = false;
    });
    auto device = m_outputs.find(deviceId);
    if (read || !m_lockHeldElsewhere || device == m_outputs.end() || !device->contains(output))
        return waits;
    // Another hand held the record past the wait: another client, which may
    // have begun an opening since this one last read it.
    // The off waits until any opening begun before now has ended, once;
    // then it goes unread, as a door left on is worse than one cut short.
    Own &own = (*device)[output];
    if (own.waitedUnread)
        return 0;
    own.waitedUnread = true;
    own.state = Owed;
    return kOpeningMs + kOffMarginMs;
}

void SwitchedOnOutputs::setKept(bool kept)
{
    if (m_kept == kept)
        return;
    m_kept = kept;
    told();
}

void SwitchedOnOutputs::told()
{
    if (m_changed)
        m_changed();
}

bool SwitchedOnOutputs::contains(const QString &deviceId, int output) const
{
    return m_outputs.value(deviceId).contains(output);
}

bool SwitchedOnOutputs::isOn(const QString &deviceId, int output) const
{
    const QMap<int, Own> outputs = m_outputs.value(deviceId);
    return outputs.contains(output) && outputs.value(output).state == On;
}

bool SwitchedOnOutputs::switchedOn(const QString &deviceId, const QString &serial, int output)
{
    // Another device now answers at this id: what is owed to the one before
    // it keeps its own entry, and follows its serial.
    const Own before = m_outputs.value(deviceId).value(output);
    if (!serial.isEmpty() && !before.serial.isEmpty() && !serialsMatch(before.serial, serial))
        park(deviceId, output, before);
    Own &own = m_outputs[deviceId][output];
    if (!serial.isEmpty() && !serialsMatch(own.serial, serial))
        own = Own();
    own.state = On;
    own.takenOver = false;
    own.openedBy.clear();
    own.waitedUnread = false;
    // Its own mark in the record: another client tells this opening from the
    // one before by it, and a desk tells the time it began.
    own.opened = qMax(QDateTime::currentMSecsSinceEpoch(), m_lastOpened + 1);
    m_lastOpened = own.opened;
    if (!serial.isEmpty())
        own.serial = serial;
    // A client that stood still past its lease and opens again runs: its
    // opening holds the others' offs back from the first moment.
    renewLease();
    return save();
}

void SwitchedOnOutputs::park(const QString &deviceId, int output, Own own)
{
    // Kept under a name no device has, it is taken over at the login of the
    // device of that serial, under whatever id.
    // Its off can only reach it at its own login.
    own.state = Owed;
    m_outputs[deviceId + QLatin1Char('#') + own.serial].insert(output, own);
}

void SwitchedOnOutputs::remove(const QString &deviceId, int output)
{
    auto device = m_outputs.find(deviceId);
    if (device == m_outputs.end() || !device->remove(output))
        return;
    if (device->isEmpty())
        m_outputs.erase(device);
    save();
}

void SwitchedOnOutputs::letGo(const QString &deviceId, int output)
{
    auto device = m_outputs.find(deviceId);
    if (device == m_outputs.end() || !device->contains(output))
        return;
    const Own own = device->take(output);
    if (device->isEmpty())
        m_outputs.erase(device);
    // Apart, under a name no device has: another device later given this id
    // is not the one it is owed to.
    if (!own.serial.isEmpty())
        park(deviceId, output, own);
    save();
}

void SwitchedOnOutputs::owe(const QString &deviceId, int output)
{
    auto device = m_outputs.find(deviceId);
    if (device == m_outputs.end() || !device->contains(output))
        return;
    const bool wasOn = device->value(output).state == On;
    (*device)[output].state = Owed;
    if (wasOn)
        save();
}

void SwitchedOnOutputs::sent(const QString &deviceId, int output, int connection)
{
    auto device = m_outputs.find(deviceId);
    if (device == m_outputs.end() || !device->contains(output))
        return;
    const bool wasOn = device->value(output).state == On;
    (*device)[output].state = qMax(0, connection);
    (*device)[output].takenOver = false;
    if (wasOn)
        save();
}

bool SwitchedOnOutputs::takenOver(const QString &deviceId, int output) const
{
    return m_outputs.value(deviceId).value(output).takenOver;
}

qint64 SwitchedOnOutputs::openedAt(const QString &deviceId, int output) const
{
    return m_outputs.value(deviceId).value(output).opened;
}

QString SwitchedOnOutputs::openedBy(const QString &deviceId, int output) const
{
    return m_outputs.value(deviceId).value(output).openedBy;
}

bool SwitchedOnOutputs::takeOverOverdue()
{
    if (m_fileName.isEmpty())
        return false;
    bool taken = false;
    transact([&](QList<Entry> &others) { taken = takeOverdue(&others); });
    return taken;
}

bool SwitchedOnOutputs::takeOverdue(QList<Entry> *others)
{
    const qint64 now = m_now();
    bool taken = false;
    for (auto it = others->begin(); it != others->end();) {
        const QString key = openingKey(*it);
        if (!it->on || endOfOpening(*it) > now || m_overdueTaken.contains(key)) {
            ++it;
            continue;
        }
        // Once per opening: its client, should it run on, may write it again.
        m_overdueTaken.insert(key);
        takeOverEntry(*it, true);
        it = others->erase(it);
        taken = true;
    }
    return taken;
}

bool SwitchedOnOutputs::takeOverEnded()
{
    if (m_fileName.isEmpty())
        return false;
    bool adopted = false;
    transact([&](QList<Entry> &others) { adopted = adoptEnded(&others, QString()); });
    if (adopted)
        removeEndedMarks();
    return adopted;
}

bool SwitchedOnOutputs::takeOverLeftOn()
{
    if (m_fileName.isEmpty())
        return false;
    bool taken = false;
    bool adopted = false;
    // One transaction where there were two: the record's lock is taken (and
    // synced) once a round.
    transact([&](QList<Entry> &others) {
        taken = takeOverdue(&others);
        // What was taken is this client's now: no longer another's opening
        // seen, as a read after the write would find.
        if (taken)
            noteOpenings(others);
        adopted = adoptEnded(&others, QString());
    });
    if (adopted)
        removeEndedMarks();
    return taken || adopted;
}

void SwitchedOnOutputs::connectionsEnded(const QString &deviceId, int endsBelow)
{
    auto device = m_outputs.find(deviceId);
    if (device == m_outputs.end())
        return;
    for (auto it = device->begin(); it != device->end(); ++it) {
        if (it->state >= 0 && it->state < endsBelow)
            it->state = Owed;
    }
}

QList<int> SwitchedOnOutputs::outputsOf(const QString &deviceId) const
{
    return m_outputs.value(deviceId).keys();
}

QList<int> SwitchedOnOutputs::owedBy(const QString &deviceId) const
{
    QList<int> owed;
    const QMap<int, Own> outputs = m_outputs.value(deviceId);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        if (it->state == Owed)
            owed << it.key();
    }
    return owed;
}

QList<int> SwitchedOnOutputs::owedAtLogin(const QString &deviceId, const QString &serial, QList<int> *elsewhere,
                                          bool serialShared)
{
    // What was kept apart for the device of this serial (deleted, or its id
    // taken by another device) comes with it, whatever id it now has. What
    // is owed under an id still in use goes to it as well (the device may
    // have been added anew), but stays owed there: another device may give
    // the same serial, and its hearing the off proves nothing of the first.
    // So does what was kept apart once two devices give the serial.
    bool moved = false;
    QList<int> copies;
    if (!serial.isEmpty()) {
        QList<QPair<int, Own>> comes;
        for (auto device = m_outputs.begin(); device != m_outputs.end();) {
            if (device.key() != deviceId) {
                const bool keptApart = device.key().contains(QLatin1Char('#'));
                for (auto it = device->begin(); it != device->end();) {
                    if (it->state != Owed || it->serial != serial) {
                        ++it;
                    } else if (keptApart && !serialShared) {
                        comes.append(qMakePair(it.key(), *it));
                        it = device->erase(it);
                        moved = true;
                    } else {
                        copies << it.key();
                        ++it;
                    }
                }
            }
            if (device->isEmpty())
                device = m_outputs.erase(device);
            else
                ++device;
        }
        for (const auto &coming : qAsConst(comes)) {
            const QMap<int, Own> here = m_outputs.value(deviceId);
            const auto held = here.constFind(coming.first);
            if (held != here.cend() && serialsMatch(held->serial, serial))
                continue;
            // What another device at this id is owed keeps an entry of its own.
            if (held != here.cend() && !held->serial.isEmpty())
                park(deviceId, coming.first, *held);
            m_outputs[deviceId].insert(coming.first, coming.second);
        }
    }
    if (moved)
        qCInfo(lcCore) << "offs owed to the device of serial" << serial << "now go to device" << deviceId;
    // Read under the lock; written only when something in it changed (this
    // client's entries for the device, or those of a client that ended).
    save(deviceId, true);
    QList<int> owed;
    const QMap<int, Own> outputs = m_outputs.value(deviceId);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        if (it->state != Owed)
            continue;
        if (!serialsMatch(it->serial, serial)) {
            qCWarning(lcCore) << "device" << deviceId << "is now another device (serial" << serial
                              << "): the off of output" << it.key() << "owed to" << it->serial << "cannot be sent";
            if (elsewhere)
                *elsewhere << it.key();
            continue;
        }
        // Whether another client's opening holds it back is the off's own turn.
        owed << it.key();
    }
    for (int output : qAsConst(copies)) {
        if (!owed.contains(output) && !isOn(deviceId, output))
            owed << output;
    }
    return owed;
}

QString SwitchedOnOutputs::serialOf(const QString &deviceId, int output) const
{
    return m_outputs.value(deviceId).value(output).serial;
}

bool SwitchedOnOutputs::heldBy(const QString &deviceId, int output, const QString &serial) const
{
    const QMap<int, Own> outputs = m_outputs.value(deviceId);
    return !outputs.contains(output) || serialsMatch(outputs.value(output).serial, serial);
}
