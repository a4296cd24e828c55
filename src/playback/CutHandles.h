#pragma once
// The two cut handles of the time-line rows: whether cut mode is on and the
// handles show, where each handle stands and at what time of day, which one
// a drag moves, and when an end-handle release counts as a picked time.
// Widget-free: the rows hand it the pointer and their width.
//
// The start handle never stands right of the end handle, in x and in time of
// day, whichever handle moves and however: the span between them is what a
// cut reports, and a start past the end would probe and report nothing.

#include <QDateTime>
#include <QPointF>
#include <QTime>

#include <cstdint>

class CutHandles
{
public:
    enum Handle { StartHandle = 1, EndHandle = 2 };
    // Two counted releases closer than this are one gesture (milliseconds).
    static constexpr qint64 kReleaseInterval = 500;

    struct Release
    {
        QDateTime endTime;   // where the end handle went; invalid when it stayed
        bool picks = false;  // a counted release after the interval: a time picked there
    };

    // Cut mode on: the handles stand at the play point and 25 px to its
    // right, and drags move the end handle.
    void open(const QPointF &playPoint, double width);
    // Cut mode off; the handles keep their points for the span to report.
    void close();
    // Cut mode off with the handles gone, as if never opened.
    void clear();
    // The rows were emptied: the handles go off the left edge, without times.
    void moveOffScreen();

    bool isOn() const { return m_on; }
    // Shown only in cut mode: a right release hides them, a pick shows them again.
    bool isShown() const { return m_shown; }
    void show() { m_shown = true; }
    void hide() { m_shown = false; }

    Handle dragged() const { return m_dragged; }
    // Mark mode switched: later drags move the start handle.
    void dragStartHandle() { m_dragged = StartHandle; }

    // A left press within 4 px of the end handle, and nearer to it than to the
    // start handle, grabs it.
    void press(double x);
    // A drag to pos: in cut mode and right of the start handle, the grabbed
    // handle goes there; the start handle only up to the left of the end
    // handle. The handle's new time, invalid when nothing moved.
    QDateTime drag(const QPointF &pos, double width);
    // A left release at pos in cut mode: with the end handle grabbed and pos
    // right of the start, the end handle goes there; with rows to pick from
    // the release counts, and picks once the interval has passed since the
    // last counted one. nowMs reads a steady clock.
    Release release(const QPointF &pos, double width, bool anyRow, qint64 nowMs);
    // A double click: the start handle goes to the click, the end 50 px right,
    // each with its time.
    void placeAt(const QPointF &pos, double width);
    // A new width: each handle goes to the x of its time.
    void rescale(double width);

    QPointF start() const { return m_start; }
    QPointF end() const { return m_end; }
    QPointF releasePoint() const { return m_release; }
    // The handles' times of day; null until the handles were first placed.
    QTime startTime() const { return m_startTime; }
    QTime endTime() const { return m_endTime; }

private:
    bool m_on = false;
    bool m_shown = false;
    Handle m_dragged = StartHandle;
    QPointF m_start{-5, 0};
    QPointF m_end{-1, 0};
    QTime m_startTime;
    QTime m_endTime;
    QPointF m_release{-10, 0};   // the last counted release
    qint64 m_releaseClockStart = -1;   // -1: never started
};
