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
    m_running = std::make_unique<QLockFile>(ownerLockName(m_owner));
    m_running->setStaleLockTime(0);
    if (!m_running->tryLock(0))
        qCWarning(lcCore) << "the outputs record cannot mark this client running:" << ownerLockName(m_owner);
    else
        OwnerOnlyFile::restrict(ownerLockName(m_owner));
    // What clients that ended left on (this one's earlier run among them) is owed.
    save(QString(), nullptr, true);
    // The marks of clients that ended with nothing on go with them.
    const QFileInfo record(m_fileName);
    const QString prefix = record.fileName() + QLatin1Char('.');
    const QString suffix = QStringLiteral(".running");
    for (const QString &mark : record.dir().entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files)) {
        const QString owner = mark.mid(prefix.size(), mark.size() - prefix.size() - suffix.size());
        ownerRunning(owner);
    }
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
    // Only a name this client makes names a lock file: any other (a path
    // among them) names no running client.
    static const QRegularExpression ownerName(QStringLiteral("^[0-9a-f]{32}$"));
    if (!ownerName.match(owner).hasMatch())
        return false;
    QLockFile running(ownerLockName(owner));
    // Held by a process that is gone: taken, so not running.
    running.setStaleLockTime(0);
    if (running.tryLock(0)) {
        running.unlock();
        return false;
    }
    // Unknown (a file that cannot be read): its offs are sent rather than lost.
    return running.error() == QLockFile::LockFailedError;
}

bool SwitchedOnOutputs::readOthers(QList<Entry> *others)
{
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
        if (!known || own.state != On)
            own.state = Owed;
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
    if (wasOn)
        save();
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

QList<int> SwitchedOnOutputs::owedAtLogin(const QString &deviceId, const QString &serial, QList<int> *elsewhere)
{
    // The same device (its serial tells) added anew under another id: what
    // its old entry is owed comes with it.
    bool moved = false;
    if (!serial.isEmpty()) {
        QList<QPair<int, Own>> comes;
        for (auto device = m_outputs.begin(); device != m_outputs.end();) {
            if (device.key() != deviceId) {
                for (auto it = device->begin(); it != device->end();) {
                    if (it->state == Owed && it->serial == serial) {
                        comes.append(qMakePair(it.key(), *it));
                        it = device->erase(it);
                        moved = true;
                    } else {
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
    QList<Entry> others;
    save(deviceId, &others, true);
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
        const bool onElsewhere = std::any_of(others.cbegin(), others.cend(), [&](const Entry &entry) {
            return entry.on && entry.deviceId == deviceId && entry.output == it.key()
                   && serialsMatch(entry.serial, serial);
        });
        if (!onElsewhere)
            owed << it.key();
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
