#include "playback/CutHandles.h"

#include "playback/TimeScale.h"

#include <QtGlobal>

namespace {

constexpr double kGrabDistance = 4;

} // namespace

void CutHandles::open(const QPointF &playPoint, double width)
{
    m_on = true;
    m_shown = true;
    m_start = playPoint;
    m_end = QPointF(int(m_start.x() + 25), int(m_start.y()));
    m_startTime = TimeScale::clampedTimeAtX(m_start.x(), width).time();
    m_endTime = TimeScale::clampedTimeAtX(m_end.x(), width).time();
    m_dragged = EndHandle;
}

void CutHandles::close()
{
    m_on = false;
    m_shown = false;
}

void CutHandles::clear()
{
    close();
    m_dragged = StartHandle;
    moveOffScreen();
}

void CutHandles::moveOffScreen()
{
    m_start = QPointF(-5, 0);
    m_end = QPointF(-1, 0);
    // Without times a resize keeps them off the edge, and a moved end handle
    // can never stand before a start left at its old time.
    m_startTime = QTime();
    m_endTime = QTime();
}

void CutHandles::press(double x)
{
    // With the handles pushed together both are in reach: the one nearer the
    // press is meant, so that a press on the red line takes it however close
    // the green one stands.
    const double toEnd = qAbs(x - m_end.x());
    if (toEnd <= kGrabDistance && toEnd < qAbs(x - m_start.x()))
        m_dragged = EndHandle;
}

QDateTime CutHandles::drag(const QPointF &pos, double width)
{
    if (!m_on || pos.x() <= m_start.x())
        return QDateTime();
    if (m_dragged == StartHandle && pos.x() >= m_end.x())
        return QDateTime();
    const QDateTime time = TimeScale::clampedTimeAtX(pos.x(), width);
    if (m_dragged == StartHandle) {
        m_start = pos;
        m_startTime = time.time();
    } else {
        m_end = pos;
        m_endTime = time.time();
    }
    return time;
}

CutHandles::Release CutHandles::release(const QPointF &pos, double width, bool anyRow, qint64 nowMs)
{
    Release result;
    if (!m_on || m_dragged != EndHandle || pos.x() <= m_start.x())
        return result;
    m_end = pos;
    result.endTime = TimeScale::clampedTimeAtX(pos.x(), width);
    m_endTime = result.endTime.time();
    if (!anyRow)
        return result;
    m_release = pos;
    const qint64 elapsed = m_releaseClockStart < 0 ? 0 : nowMs - m_releaseClockStart;
    result.picks = elapsed > kReleaseInterval;
    m_releaseClockStart = nowMs;
    return result;
}

void CutHandles::placeAt(const QPointF &pos, double width)
{
    m_start = pos;
    m_end = QPointF(int(pos.x() + 50), int(pos.y()));
    // A later resize puts each handle at its time: the old times would take
    // the handles back to where they stood before, in either order.
    m_startTime = TimeScale::clampedTimeAtX(m_start.x(), width).time();
    m_endTime = TimeScale::clampedTimeAtX(m_end.x(), width).time();
}

void CutHandles::rescale(double width)
{
    // Today's date with the stored time; a null time lands off the left edge.
    const auto xOf = [width](const QTime &time) {
        return time.isValid() ? TimeScale::xOfTime(QDateTime(QDate::currentDate(), time), width) : -1.0;
    };
    m_start.setX(xOf(m_startTime));
    m_end.setX(xOf(m_endTime));
}
