#include "core/InstanceSegment.h"

#include <QFile>

#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

InstanceSegment::InstanceSegment(const QString &key) : m_segment(key) {}

QString InstanceSegment::defaultKey()
{
    const QString key = qEnvironmentVariable("TALVEX_INSTANCE_KEY");
    return key.isEmpty() ? QString::fromLatin1(kKey) : key;
}

QByteArray InstanceSegment::readAttached(QSharedMemory &segment)
{
    segment.lock();
    const QByteArray content(static_cast<const char *>(segment.constData()), qMin(segment.size(), kSize));
    segment.unlock();
    return content;
}

void InstanceSegment::writeAttached(QSharedMemory &segment, const QByteArray &content)
{
    segment.lock();
    memcpy(segment.data(), content.constData(), size_t(qMin(segment.size(), int(content.size()))));
    segment.unlock();
}

int InstanceSegment::attachedProcessCount(const QSharedMemory &segment)
{
    // Qt keys System V segments with ftok() on the file named by the native key
    // and the project id 'Q'.
    const QByteArray keyFile = QFile::encodeName(segment.nativeKey());
    const key_t key = ftok(keyFile.constData(), 'Q');
    if (key == -1)
        return -1;
    const int id = shmget(key, 0, 0400);
    if (id == -1)
        return -1;
    struct shmid_ds status;
    if (shmctl(id, IPC_STAT, &status) == -1)
        return -1;
    return int(status.shm_nattch);
}

InstanceSegment::Outcome InstanceSegment::claim()
{
    if (m_segment.attach(QSharedMemory::ReadWrite)) {
        const QByteArray content = readAttached(m_segment);
        const bool orphaned = attachedProcessCount(m_segment) == 1;
        // Detaching as the last holder removes an orphaned segment.
        m_segment.detach();
        if (content == "AAA" && !orphaned)
            return Outcome::AlreadyRunning;
    }
    if (!m_segment.create(kSize, QSharedMemory::ReadWrite))
        return Outcome::Refused;
    writeAttached(m_segment, QByteArrayLiteral("AAA"));
    return Outcome::Owner;
}

QByteArray InstanceSegment::read(const QString &key)
{
    QSharedMemory segment(key);
    if (!segment.attach(QSharedMemory::ReadOnly))
        return QByteArray();
    segment.lock();
    const QByteArray content(static_cast<const char *>(segment.constData()), qMin(segment.size(), kSize));
    segment.unlock();
    segment.detach();
    return content;
}

bool InstanceSegment::markRestart(const QString &key)
{
    QSharedMemory segment(key);
    if (!segment.attach(QSharedMemory::ReadWrite))
        return false;
    writeAttached(segment, QByteArrayLiteral("BBB"));
    segment.detach();
    return true;
}
