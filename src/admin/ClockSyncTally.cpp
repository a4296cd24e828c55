/*
 * Sorts the answers to one clock-setting round into confirmed and refused ids until no device is
 * awaited or the single-shot timer fires. The active timer marks the round as open, so notices
 * outside it are ignored.
 */
#include "admin/ClockSyncTally.h"

#include "Vellix.h"
#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"

ClockSyncTally::ClockSyncTally(QObject *parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &ClockSyncTally::finish);
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &ClockSyncTally::onDeviceNotice);
}

void ClockSyncTally::start(const QStringList &askedIds, int timeoutMs)
{
    m_askedOrder = askedIds;
    m_waiting = QSet<QString>(askedIds.cbegin(), askedIds.cend());
    m_confirmed.clear();
    m_refused.clear();
    // With nobody to wait for, finished() is emitted before start() returns, so its receiver has
    // to be connected beforehand.
    if (m_waiting.isEmpty()) {
        finish();
        return;
    }
    m_timeout.start(timeoutMs);
}

void ClockSyncTally::onDeviceNotice(void *pointer)
{
    auto *notice = static_cast<DEVICENOTICE *>(pointer);
    if (!notice || notice->type != CMD_SYNC_TIME || !m_timeout.isActive())
        return;
    // A late or repeated answer of a device already counted changes nothing.
    if (!m_waiting.remove(notice->deviceId))
        return;
    // The notice carries the library's result plus one: 1 is success.
    if (notice->result == 1)
        m_confirmed << notice->deviceId;
    else
        m_refused << notice->deviceId;
    if (m_waiting.isEmpty())
        finish();
}

void ClockSyncTally::finish()
{
    m_timeout.stop();
    QStringList silent;
    // Walking the asked list keeps the silent ids in asking order, which a QSet does not preserve.
    for (const QString &id : qAsConst(m_askedOrder)) {
        if (m_waiting.contains(id))
            silent << id;
    }
    m_waiting.clear();
    emit finished(m_confirmed, m_refused, silent);
}
