#include "core/SwitchedOnOutputs.h"

#include "core/CoreLogging.h"
#include "db/OwnerOnlyFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kDevice = QStringLiteral("device");
const QString kOutput = QStringLiteral("output");
} // namespace

SwitchedOnOutputs::SwitchedOnOutputs(const QString &fileName)
    : m_fileName(fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath())
{
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    if (!file.exists())
        return;
    QJsonParseError error{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isArray()) {
        qCWarning(lcCore) << "the outputs left on could not be read:" << m_fileName << file.errorString()
                          << error.errorString();
        return;
    }
    for (const QJsonValue &value : document.array()) {
        const QString deviceId = value.toObject().value(kDevice).toString();
        const int output = value.toObject().value(kOutput).toInt();
        if (!deviceId.isEmpty() && output > 0)
            m_outputs[deviceId].insert(output, Owed);
    }
}

bool SwitchedOnOutputs::contains(const QString &deviceId, int output) const
{
    return m_outputs.value(deviceId).contains(output);
}

void SwitchedOnOutputs::switchedOn(const QString &deviceId, int output)
{
    const bool known = contains(deviceId, output);
    m_outputs[deviceId].insert(output, On);
    if (!known)
        save();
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
    if (device != m_outputs.end() && device->contains(output))
        device->insert(output, Owed);
}

void SwitchedOnOutputs::sent(const QString &deviceId, int output, int connection)
{
    auto device = m_outputs.find(deviceId);
    if (device != m_outputs.end() && device->contains(output))
        device->insert(output, qMax(0, connection));
}

void SwitchedOnOutputs::provenOn(const QString &deviceId, int connection)
{
    const QMap<int, int> outputs = m_outputs.value(deviceId);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        if (it.value() == connection)
            remove(deviceId, it.key());
    }
}

void SwitchedOnOutputs::connectionsEnded(const QString &deviceId, int endsBelow)
{
    auto device = m_outputs.find(deviceId);
    if (device == m_outputs.end())
        return;
    for (auto it = device->begin(); it != device->end(); ++it) {
        if (it.value() >= 0 && it.value() < endsBelow)
            it.value() = Owed;
    }
}

QList<int> SwitchedOnOutputs::outputsOf(const QString &deviceId) const
{
    return m_outputs.value(deviceId).keys();
}

QList<int> SwitchedOnOutputs::owedBy(const QString &deviceId) const
{
    QList<int> owed;
    const QMap<int, int> outputs = m_outputs.value(deviceId);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        if (it.value() == Owed)
            owed << it.key();
    }
    return owed;
}

QList<int> SwitchedOnOutputs::offsUnprovenOf(const QString &deviceId) const
{
    QList<int> unproven;
    const QMap<int, int> outputs = m_outputs.value(deviceId);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        if (it.value() != On)
            unproven << it.key();
    }
    return unproven;
}

void SwitchedOnOutputs::save() const
{
    if (m_fileName.isEmpty())
        return;
    if (m_outputs.isEmpty()) {
        if (QFile::exists(m_fileName) && !QFile::remove(m_fileName))
            qCWarning(lcCore) << "the outputs left on could not be cleared:" << m_fileName;
        return;
    }
    QJsonArray entries;
    for (auto device = m_outputs.cbegin(); device != m_outputs.cend(); ++device) {
        for (int output : device->keys())
            entries.append(QJsonObject{{kDevice, device.key()}, {kOutput, output}});
    }
    QString error;
    // Without the file the outputs are still switched off while this client
    // runs; only an end mid-opening would leave them on.
    if (!OwnerOnlyFile::write(m_fileName, QJsonDocument(entries).toJson(QJsonDocument::Compact), &error))
        qCWarning(lcCore) << "the outputs left on could not be written:" << m_fileName << error;
}
