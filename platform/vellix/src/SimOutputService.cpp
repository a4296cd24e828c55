#include "SimOutputService.h"

#include "SimClock.h"
#include "SimCore.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <unistd.h>

void SimOutputService::handle(const LogicMessage &request)
{
    append(request, false);
}

void SimOutputService::refused(const LogicMessage &request)
{
    append(request, true);
}

void SimOutputService::reset()
{
    m_history = QJsonArray();
    m_heard.clear();
}

void SimOutputService::append(const LogicMessage &request, bool refused)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const qint64 now = core().nowMs();
    // The device heard it when a logged-in session of it took it over a live link.
    const int device = refused ? -1 : core().onlineDevice(id);
    const bool known = device >= 0;
    const QString serial = known ? core().site().devices.at(device).serial : QString();
    if (known)
        m_heard.insert(qMakePair(serial, request.param1), request.param2);
    // output is 0-based as sent (0 = the door); no reply. "device" and
    // "serial" name the device that heard it (empty when none did).
    QJsonObject entry{{QStringLiteral("time"), double(now)},
                      {QStringLiteral("text"), QDateTime::fromMSecsSinceEpoch(now).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))},
                      {QStringLiteral("id"), QString::fromUtf8(id)},
                      {QStringLiteral("output"), request.param1},
                      {QStringLiteral("value"), request.param2},
                      {QStringLiteral("known"), known},
                      {QStringLiteral("device"), known ? core().site().devices.at(device).address : QString()},
                      {QStringLiteral("serial"), serial}};
    if (refused)
        entry.insert(QStringLiteral("refused"), true);
    if (core().currentPostResult() != 0)
        entry.insert(QStringLiteral("postResult"), core().currentPostResult());
    m_history.append(entry);
    appendShared(entry);
}

void SimOutputService::appendShared(QJsonObject entry) const
{
    if (m_sharedLog.isEmpty())
        return;
    entry.insert(QStringLiteral("mono"), double(SimClock::machineMs()));
    entry.insert(QStringLiteral("pid"), double(::getpid()));
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    // One write of the whole line to a file opened for appending: the lines
    // of several processes never mix.
    const int file = ::open(QFile::encodeName(m_sharedLog).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    const bool written = file >= 0 && ::write(file, line.constData(), size_t(line.size())) == line.size();
    if (file >= 0)
        ::close(file);
    if (!written)
        qWarning("vellix-sim: an output switch could not be appended to the shared log %s", qPrintable(m_sharedLog));
}
