/*
 * Keeps a record per zoom window that links it to a source window and a rectangle. Requests open,
 * update or close a record and are then answered; the describing methods ask the core about the
 * source window and lay the zoom's own values over the answer. A closed zoom stays in the table as
 * inactive until its window is released or the service is reset.
 */
#include "SimZoomService.h"

#include "SimCore.h"
#include "SimPictures.h"
#include "SimRecords.h"
#include "VellixSim.h"

void SimZoomService::handle(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const bool open = request.code == CMD_MAGNIFY_OPEN || request.code == CMD_MAGNIFY_OPEN_PLAYBACK;
    const int zoomWindow = request.param4;
    QRect rect;
    if (request.data1) {
        // Corners in any order: a drag up and to the left gives x2 < x1.
        const char *bytes = static_cast<const char *>(request.data1);
        rect = QRect(QPoint(SimRecords::int32At(bytes, 0), SimRecords::int32At(bytes, 4)),
                     QPoint(SimRecords::int32At(bytes, 8), SimRecords::int32At(bytes, 12))).normalized();
    }
    // An open request with param2 other than 1 goes to the closing branch below. Window 0 changes
    // nothing but is still answered with result 0.
    if (zoomWindow != 0 && (!open || request.param2 == 1)) {
        // Comes before the reference to the record is taken: windowReleased removes entries from
        // m_zooms, which would leave such a reference dangling.
        if (!m_zooms.contains(zoomWindow) || !m_zooms.value(zoomWindow).active)
            core().releaseWindow(zoomWindow);
        Zoom &zoom = m_zooms[zoomWindow];
        zoom.sourceWindow = request.param3;
        // A request without a block keeps the earlier rectangle.
        if (request.data1)
            zoom.rect = rect;
        // An active zoom only gets new values, so moving the rectangle does not restart its frame
        // count.
        if (!zoom.active) {
            zoom.startedMs = core().nowMs();
            zoom.active = true;
            core().presenter().show(zoomWindow, SimPatternSpec());
        }
    } else if (zoomWindow != 0 && m_zooms.contains(zoomWindow)) {
        if (m_zooms.value(zoomWindow).active)
            core().presenter().hide(zoomWindow);
        m_zooms[zoomWindow].active = false;
    }
    // The client's rectangle block comes back as the same pointer; it frees it.
    SimNotice reply(request.code);
    reply.block.param1 = 0;
    reply.block.param2 = request.param2;
    reply.block.param3 = request.param3;
    reply.block.param4 = zoomWindow;
    reply.block.data1 = request.data1;
    reply.setText(1, id);
    core().send(reply, QString::fromUtf8(id), core().latency(request.code, core().sessions().deviceOf(id), 20));
}

void SimZoomService::windowReleased(int window)
{
    // An unknown window yields a default record, which is inactive, so nothing is hidden.
    if (m_zooms.take(window).active)
        core().presenter().hide(window);
}

void SimZoomService::reset()
{
    for (auto it = m_zooms.constBegin(); it != m_zooms.constEnd(); ++it) {
        if (it->active)
            core().presenter().hide(it.key());
    }
    m_zooms.clear();
}

bool SimZoomService::describePattern(int window, SimPatternSpec *spec) const
{
    auto it = m_zooms.constFind(window);
    if (it == m_zooms.constEnd() || !it->active || it->sourceWindow == window)
        return false;
    // If the source is itself a zoom, the core may ask this method again. The counter refuses that
    // inner call, so windows 5 and 6 zooming each other cannot recurse.
    static thread_local int depth = 0;
    if (depth > 0)
        return false;
    ++depth;
    const bool shows = core().windowPattern(it->sourceWindow, spec);
    --depth;
    if (!shows)
        return false;
    // Written last, because the source's description fills the same structure.
    spec->zoomRect = it->rect;
    spec->zoomSource = it->sourceWindow;
    return true;
}

bool SimZoomService::describeWindow(int window, VellixSimWindowInfo *info) const
{
    auto it = m_zooms.constFind(window);
    if (it == m_zooms.constEnd() || !it->active || it->sourceWindow == window)
        return false;
    // A zoom of a zoom of ... is refused rather than followed around a cycle.
    static thread_local int depth = 0;
    if (depth > 0)
        return false;
    ++depth;
    const bool shows = core().windowInfo(it->sourceWindow, info);
    --depth;
    if (!shows)
        return false;
    info->kind = VELLIX_SIM_WINDOW_ZOOM;
    info->frames = simFramesAfter(core().nowMs() - it->startedMs);
    // Both corners belong to the rectangle: x from 40 to 100 gives a width of 61.
    info->width = it->rect.width();
    info->height = it->rect.height();
    return true;
}
