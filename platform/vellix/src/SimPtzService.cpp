/*
 * Keeps a pan-tilt-zoom head per device and channel without any timer: a head stores its last
 * settled position, a direction, a speed and the time the motion began. The current position is
 * worked out from the clock when someone asks. A command first folds the motion so far into the
 * stored position and then changes direction, speed or position, while the const queries calculate
 * the same result and store nothing.
 */
#include "SimPtzService.h"

#include "SimCore.h"
#include "SimLiveService.h"

#include <cmath>

namespace {

// Direction codes 1 up, 2 down, 3 left, 4 right, 5 left-up, 6 left-down, 7 right-up, 8 right-down.
void directionOf(int code, int *pan, int *tilt)
{
    // Entry 0 means no movement and also serves codes outside 1 to 8. Up is negative tilt: code 7
    // (right-up) gives pan 1 and tilt -1.
    static const int pans[] = {0, 0, 0, -1, 1, -1, -1, 1, 1};
    static const int tilts[] = {0, -1, 1, 0, 0, -1, 1, -1, 1};
    const int index = code >= 1 && code <= 8 ? code : 0;
    *pan = pans[index];
    *tilt = tilts[index];
}

double clampAxis(double value)
{
    return qBound(-1000.0, value, 1000.0);
}

} // namespace

// Extrapolates from the stored position without changing the head's motion. Speed 4 held for 2.5 s
// moves an axis 4 * 10 * 2.5 = 100 units. The outputs may point at the head's own fields, as
// settle() does, because each line reads only the position it is about to write.
void SimPtzService::settled(const Head &head, qint64 nowMs, double *pan, double *tilt, double *zoom, double *focus,
                            double *iris)
{
    // Units per second: 10 x speed for the head, 5 x speed for the lens.
    const double moveSeconds = head.moveSpeed > 0 ? (nowMs - head.moveSinceMs) / 1000.0 : 0;
    *pan = clampAxis(head.pan + head.panDirection * head.moveSpeed * 10 * moveSeconds);
    *tilt = clampAxis(head.tilt + head.tiltDirection * head.moveSpeed * 10 * moveSeconds);
    // One lens speed serves three axes, and the group picks the one that moves. Zoom stops at 0,
    // whereas focus and iris can go negative.
    const double lensSeconds = head.lensSpeed > 0 ? (nowMs - head.lensSinceMs) / 1000.0 : 0;
    const double lens = head.lensDirection * head.lensSpeed * 5 * lensSeconds;
    *zoom = qBound(0.0, head.zoom + (head.lensGroup == 1 ? lens : 0), 1000.0);
    *focus = clampAxis(head.focus + (head.lensGroup == 2 ? lens : 0));
    *iris = clampAxis(head.iris + (head.lensGroup == 3 ? lens : 0));
}

// Both start times move to the same instant as the position; otherwise the next call would count
// the elapsed time twice. This also lets handle() start a motion by setting only direction and
// speed.
void SimPtzService::settle(Head &head) const
{
    const qint64 now = core().nowMs();
    settled(head, now, &head.pan, &head.tilt, &head.zoom, &head.focus, &head.iris);
    head.moveSinceMs = now;
    head.lensSinceMs = now;
}

// Returns null when the device is not online or the channel is not valid. The first command for a
// channel creates its head at position 0, and the pointer holds only until m_heads changes.
SimPtzService::Head *SimPtzService::headOf(const LogicMessage &request, const QByteArray &id)
{
    const int device = core().onlineDevice(id);
    if (device < 0 || !core().validChannel(device, request.param2))
        return nullptr;
    return &m_heads[Key(device, request.param2)];
}

void SimPtzService::handle(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    Head *head = headOf(request, id);
    int result = head ? 0 : -1;
    if (head) {
        // Must come before the switch: a new speed or direction would otherwise apply to the time
        // already spent under the old one.
        settle(*head);
        switch (request.code) {
        case CMD_PTZ:
            // 0 = pressed (start), 1 = released (stop).
            if (request.param4 == 0) {
                directionOf(request.param1, &head->panDirection, &head->tiltDirection);
                head->atPreset = 0;
                // At least 1, because a speed of 0 means that the head stands still.
                head->moveSpeed = qMax(1, request.param3);
            } else {
                head->panDirection = head->tiltDirection = head->moveSpeed = 0;
            }
            break;
        case CMD_PTZ_LENS:
            if (request.param5 == 0) {
                head->lensGroup = request.param3;
                head->atPreset = 0;
                head->lensDirection = request.param1 == 1 ? 1 : -1;
                head->lensSpeed = qMax(1, request.param4);
            } else {
                // Group 0 matches no axis, so the lens holds the position just settled.
                head->lensGroup = head->lensDirection = head->lensSpeed = 0;
            }
            break;
        case CMD_PRESET:
            if (request.param3 < 1 || request.param3 > 65535) {
                result = -1;
            } else if (request.param1 == 22) {
                // The position is already settled, so a preset stored during a move gets the point
                // reached at this moment. Focus and iris are not part of a preset.
                head->presets.insert(request.param3, {head->pan, head->tilt});
                head->presetZoom.insert(request.param3, head->zoom);
            } else if (request.param1 == 21 && head->presets.contains(request.param3)) {
                head->pan = head->presets.value(request.param3).first;
                head->tilt = head->presets.value(request.param3).second;
                head->zoom = head->presetZoom.value(request.param3);
                head->atPreset = request.param3;
            }
            break;
        case CMD_PTZ_3D: {
            // Centre on the pressed point of the picture; the window size is not sent,
            // so the channel's main picture size stands for it.
            const SimDeviceConfig &config = core().site().devices.at(core().onlineDevice(id));
            const double width = qMax(1, config.mainStream.width);
            const double height = qMax(1, config.mainStream.height);
            // The offset from the centre is scaled so that a full picture width equals 100 units:
            // x 1440 in a 1920 wide picture adds (1440 - 960) * 100 / 1920 = 25 to pan.
            head->pan = clampAxis(head->pan + (request.param3 - width / 2) * 100 / width);
            head->tilt = clampAxis(head->tilt + (request.param4 - height / 2) * 100 / height);
            break;
        }
        default:
            break;
        }
    }
    // Only moves and lens commands are answered, also when no head was found, with -1 as the
    // result.
    if (request.code == CMD_PTZ || request.code == CMD_PTZ_LENS) {
        SimNotice reply(request.code);
        reply.block.param1 = result;
        reply.block.param2 = request.param2;
        reply.block.param3 = request.param3;
        reply.block.param4 = request.param4;
        reply.setText(1, id);
        core().send(reply, QString::fromUtf8(id), core().latency(request.code, core().sessions().deviceOf(id), 20));
    }
}

void SimPtzService::head(int device, int channel0, int *pan, int *tilt, int *zoom) const
{
    // A lookup that does not insert, so asking about a channel never creates a head for it.
    auto it = m_heads.constFind(Key(device, channel0));
    if (it == m_heads.constEnd()) {
        *pan = *tilt = *zoom = 0;
        return;
    }
    double p, t, z, f, i;
    settled(*it, core().nowMs(), &p, &t, &z, &f, &i);
    *pan = int(std::lround(p));
    *tilt = int(std::lround(t));
    *zoom = int(std::lround(z));
}

int SimPtzService::preset(int device, int channel0) const
{
    auto it = m_heads.constFind(Key(device, channel0));
    return it == m_heads.constEnd() ? 0 : it->atPreset;
}
