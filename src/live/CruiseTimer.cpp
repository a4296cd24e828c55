/*
 * Turns the plain timer tick into a signal carrying the stored id.
 */
#include "live/CruiseTimer.h"

CruiseTimer::CruiseTimer(QObject *parent) : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &CruiseTimer::timeoutSlot);
}

void CruiseTimer::timeoutSlot()
{
    emit timeout(m_id);
}
