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
#include <QUuid>

#include <algorithm>

#include <sys/stat.h>

namespace {
const QString kDevice = QStringLiteral("device");
const QString kSerial = QStringLiteral("serial");
const QString kOutput = QStringLiteral("output");
const QString kOwner = QStringLiteral("owner");
const QString kOn = QStringLiteral("on");

// Another client holds the file's lock only while it reads and writes it.
constexpr int kLockWaitMs = 3000;
// A lock left by a client that ended inside its write.
constexpr int kLockStaleMs = 10000;

bool serialsMatch(const QString &a, const QString &b)
{
    return a.isEmpty() || b.isEmpty() || a == b;
}
} // namespace

bool SwitchedOnOutputs::Entry::operator==(const Entry &other) const
{
    return deviceId == other.deviceId && serial == other.serial && output == other.output && owner == other.owner
           && on == other.on;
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
                                 {kOn, entry.on}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

SwitchedOnOutputs::SwitchedOnOutputs(const QString &fileName)
    : m_fileName(fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath())
{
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
    // What clients that ended left on (this one's earlier run among them) is owed.
    save(QString(), nullptr, true);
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
    // Its own bytes written again: the file system stamps the renewal with
    // its own clock, and a reader of the lock file finds what it expects.
    QFile mark(name);
    if (mark.open(QIODevice::ReadWrite)) {
        const QByteArray content = mark.readAll();
        if (!content.isEmpty() && mark.seek(0) && mark.write(content) == content.size() && mark.flush())
            return;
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
    // a client that stood still itself takes no one else for ended.
    const QFileInfo own(ownerLockName(m_owner));
    const QDateTime now = own.exists() ? own.lastModified() : QDateTime::currentDateTime();
    return lease.lastModified().msecsTo(now) <= kLeaseBoundMs;
}

bool SwitchedOnOutputs::RecordStamp::operator==(const RecordStamp &other) const
{
    return exists == other.exists && inode == other.inode && modifiedNs == other.modifiedNs && size == other.size;
}

SwitchedOnOutputs::RecordStamp SwitchedOnOutputs::stampOfRecord() const
{
    RecordStamp stamp;
    struct stat info = {};
    if (::stat(QFile::encodeName(m_fileName).constData(), &info) != 0)
        return stamp;
    // Every write replaces the file (a new inode), so a write within the
    // same clock tick still reads as a change.
    stamp.exists = true;
    stamp.inode = qint64(info.st_ino);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.size = qint64(info.st_size);
    return stamp;
}

void SwitchedOnOutputs::remember(const QList<Entry> &entries)
{
    m_record = entries;
    m_recordStamp = stampOfRecord();
    m_recordRead = true;
}

const QList<SwitchedOnOutputs::Entry> &SwitchedOnOutputs::record()
{
    const RecordStamp stamp = stampOfRecord();
    if (m_recordRead && stamp == m_recordStamp)
        return m_record;
    QList<Entry> entries;
    QFile file(m_fileName);
    if (!stamp.exists) {
        remember(entries);
    } else if (file.open(QIODevice::ReadOnly) && parse(file.readAll(), &entries)) {
        m_record = entries;
        m_recordStamp = stamp;
        m_recordRead = true;
    } else {
        // Left for a write to set aside; nothing of it known meanwhile.
        m_record.clear();
        m_recordRead = false;
    }
    return m_record;
}

bool SwitchedOnOutputs::readOthers(QList<Entry> *others)
{
    // Read again only when another client wrote it since.
    const RecordStamp stamp = stampOfRecord();
    if (m_recordRead && stamp == m_recordStamp) {
        for (const Entry &entry : qAsConst(m_record)) {
            if (entry.owner != m_owner)
                others->append(entry);
        }
        return true;
    }
    QFile file(m_fileName);
    if (!stamp.exists)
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
    m_record = entries;
    m_recordStamp = stamp;
    m_recordRead = true;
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
        const bool known = contains(it->deviceId, it->output);
        Own &own = m_outputs[it->deviceId][it->output];
        // An opening of this client's own still running keeps its off.
        if (!known || own.state != On) {
            own.state = Owed;
            own.takenOver = true;
        }
        if (own.serial.isEmpty())
            own.serial = it->serial;
        it = others->erase(it);
        adopted = true;
    }
    return adopted;
}

bool SwitchedOnOutputs::save(const QString &adoptDevice, QList<Entry> *others, bool adopt)
{
    if (m_fileName.isEmpty())
        return true;
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    lock.setStaleLockTime(kLockStaleMs);
    if (!lock.tryLock(kLockWaitMs)) {
        qCWarning(lcCore) << "the outputs record could not be locked:" << m_fileName << lock.error();
        setKept(false);
        return false;
    }
    QList<Entry> read;
    if (!readOthers(&read)) {
        setKept(false);
        return false;
    }
    if (adopt)
        adoptEnded(&read, adoptDevice);
    QList<Entry> all = read;
    for (auto device = m_outputs.cbegin(); device != m_outputs.cend(); ++device) {
        for (auto output = device->cbegin(); output != device->cend(); ++output)
            all.append({device.key(), output->serial, output.key(), m_owner, output->state == On});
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
    else
        remember(all);
    setKept(written);
    if (others)
        *others = read;
    return written;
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
    if (!serial.isEmpty())
        own.serial = serial;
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

void SwitchedOnOutputs::heard(const QString &deviceId, int output)
{
    // Switched on again since, or owed for another reason: kept.
    if (m_outputs.value(deviceId).value(output, Own()).state < 0)
        return;
    remove(deviceId, output);
}

bool SwitchedOnOutputs::takenOver(const QString &deviceId, int output) const
{
    return m_outputs.value(deviceId).value(output).takenOver;
}

bool SwitchedOnOutputs::onElsewhere(const QString &deviceId, int output, const QString &serial)
{
    if (m_fileName.isEmpty())
        return false;
    QHash<QString, bool> running;
    for (const Entry &entry : record()) {
        if (entry.owner == m_owner || !entry.on || entry.deviceId != deviceId || entry.output != output
            || !serialsMatch(entry.serial, serial))
            continue;
        if (!running.contains(entry.owner))
            running.insert(entry.owner, ownerRunning(entry.owner));
        if (running.value(entry.owner))
            return true;
    }
    return false;
}

bool SwitchedOnOutputs::takeOverEnded()
{
    if (m_fileName.isEmpty())
        return false;
    QHash<QString, bool> running;
    bool ended = false;
    for (const Entry &entry : record()) {
        if (entry.owner == m_owner)
            continue;
        if (!running.contains(entry.owner))
            running.insert(entry.owner, ownerRunning(entry.owner));
        ended = ended || !running.value(entry.owner);
    }
    if (!ended)
        return false;
    save(QString(), nullptr, true);
    removeEndedMarks();
    return true;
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
    // The file is touched only when something in it can change: this client
    // keeps an entry for the device, or a client that ended does.
    bool ownsAny = m_outputs.contains(deviceId);
    if (!ownsAny && !m_fileName.isEmpty()) {
        QHash<QString, bool> running;
        for (const Entry &entry : record()) {
            if (entry.owner == m_owner || entry.deviceId != deviceId)
                continue;
            if (!running.contains(entry.owner))
                running.insert(entry.owner, ownerRunning(entry.owner));
            ownsAny = ownsAny || !running.value(entry.owner);
        }
    }
    if (ownsAny || moved)
        save(deviceId, nullptr, true);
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
        if (!onElsewhere(deviceId, it.key(), serial))
            owed << it.key();
    }
    for (int output : qAsConst(copies)) {
        if (!owed.contains(output) && !isOn(deviceId, output) && !onElsewhere(deviceId, output, serial))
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
