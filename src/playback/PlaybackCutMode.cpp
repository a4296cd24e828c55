#include "playback/PlaybackCutMode.h"

PlaybackCutMode::Press PlaybackCutMode::press(int window, int hwnd, int recordCount)
{
    if (window < 1 || hwnd < 1 || recordCount < 1)
        return Press::Refused;
    m_on = !m_on;
    if (!m_on)
        return Press::Ended;
    const QDateTime now = QDateTime::currentDateTime();
    m_reported = {now, now};
    return Press::Started;
}

PlaybackCutMode::Span PlaybackCutMode::spanOnDay(const QDate &day, const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return {};
    return {QDateTime(day, from.time()), QDateTime(day, to.time())};
}
