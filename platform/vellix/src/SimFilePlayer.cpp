/*
 * Plays recorded files into windows, at most one play per window. Each play owns the file's
 * content and a clock; update turns the clock's position into an index into the recorded seconds
 * and schedules itself for the next second. The controls change the clock and then call update, so
 * that the timer follows the new pace. At the end of the file a notice goes out, while the play
 * stays in the map until it is closed or replaced.
 */
#include "SimFilePlayer.h"

#include "SimAudioService.h"

#include "SimCore.h"
#include "VellixSim.h"

#include <QDateTime>

// The pointer stays valid only while the play is in the map.
SimFilePlayer::Play *SimFilePlayer::find(int window)
{
    auto it = m_plays.find(window);
    return it == m_plays.end() ? nullptr : it.value().get();
}

int SimFilePlayer::open(int type, const QString &path, int window)
{
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    auto play = std::make_shared<Play>();
    // The file is checked before the window is touched, so a failed open returns 0 and leaves the
    // window's present content alone. A file without seconds is refused, which lets later code
    // rely on a last index of count - 1.
    if (window == 0 || !simReadDav(local, type, &play->content) || play->content.seconds.isEmpty())
        return 0;
    // This must come before the insert: windowReleased closes whatever play the map holds for the
    // window.
    core().releaseWindow(window);
    play->path = local;
    // The instance names this play for its whole life, while the generation changes with its
    // timers. Both draw on one counter.
    play->instance = ++m_generation;
    play->clock.start(0, core().nowMs());
    m_plays.insert(window, play);
    SimPatternSpec spec;
    spec.address = play->content.header.address;
    spec.channel = play->content.header.channel + 1;
    spec.mode = QStringLiteral("FILE");
    spec.size = QSize(play->content.header.width, play->content.header.height);
    core().presenter().show(window, spec);
    update(window);
    return 1;
}

void SimFilePlayer::update(int window)
{
    Play *play = find(window);
    if (!play || play->ended)
        return;
    play->clock.advance(core().nowMs());
    const qint64 count = play->content.seconds.size();
    // The upper bound is count, not count - 1, so that the end can be told from the last second.
    // With three seconds, 2999 ms gives index 2 and 3000 ms gives index 3, the end.
    qint64 index = qBound<qint64>(0, play->clock.positionMs() / 1000, count);
    if (play->clock.positionMs() < 0)
        play->clock.setPositionMs(0);
    if (index >= count) {
        // Set before the notice is sent; from here on update returns at once, so the end is
        // reported once per play. The clock goes back to the start of the last second, 2000 ms in
        // a file of three.
        play->ended = true;
        play->clock.setPositionMs((count - 1) * 1000);
        // The picture goes with the end of the file; the play stays open until closed.
        core().presenter().hide(window);
        SimNotice end(NTF_FILE_PLAY);
        end.block.param1 = 0;
        end.block.param3 = window;
        end.setText(3, play->path);
        const quint64 instance = play->instance;
        // The instance is compared because the window may have been closed, or opened with another
        // file, by the time this is asked. The generation would not do, as a pause or step changes
        // it within the same play.
        end.stillWanted = [this, window, instance] {
            const Play *current = find(window);
            return current && current->instance == instance;
        };
        core().send(end, QStringLiteral("file:%1").arg(window), 0);
        return;
    }
    play->reportedIndex = index;
    const qint64 wait = play->clock.msToNextSecond();
    // A negative wait sets no timer; the play then moves on when a control calls update again.
    if (wait < 0)
        return;
    // A new number makes timers scheduled earlier for this play do nothing when they fire. The
    // callback looks the play up by window instead of keeping a pointer, since it may be gone by
    // then.
    const quint64 generation = ++m_generation;
    play->generation = generation;
    core().schedule().at(core().nowMs() + wait, [this, window, generation] {
        const Play *current = find(window);
        if (current && current->generation == generation)
            update(window);
    });
}

void SimFilePlayer::close(int window)
{
    // The presenter is told only if a play was there, so closing an unknown window does not hide
    // what something else shows in it.
    if (m_plays.remove(window))
        core().presenter().hide(window);
}

void SimFilePlayer::togglePause(int window)
{
    if (Play *play = find(window)) {
        play->clock.togglePause(core().nowMs());
        // Voids the pending timer even when update schedules no new one.
        ++play->generation;
        update(window);
    }
}

void SimFilePlayer::faster(int window)
{
    if (Play *play = find(window)) {
        play->clock.setSpeed(SimPlaybackClock::faster(play->clock.speed()), core().nowMs());
        update(window);
    }
}

void SimFilePlayer::slower(int window)
{
    if (Play *play = find(window)) {
        play->clock.setSpeed(SimPlaybackClock::slower(play->clock.speed()), core().nowMs());
        update(window);
    }
}

void SimFilePlayer::normal(int window)
{
    if (Play *play = find(window)) {
        play->clock.normal(core().nowMs());
        update(window);
    }
}

void SimFilePlayer::step(int window, bool backward)
{
    if (Play *play = find(window)) {
        play->clock.step(backward, core().nowMs());
        // As with a pause, a timer set before the step must not advance the play afterwards.
        ++play->generation;
        update(window);
    }
}

// Without a play in the window the three outputs keep the caller's values, so they should be set
// beforehand.
void SimFilePlayer::state(int window, int *paused, int *step, int *speed) const
{
    auto it = m_plays.constFind(window);
    if (it == m_plays.constEnd())
        return;
    *paused = it.value()->clock.paused() ? 1 : 0;
    *step = it.value()->clock.stepping() ? 1 : 0;
    *speed = it.value()->clock.speed();
}

QSize SimFilePlayer::size(int window) const
{
    auto it = m_plays.constFind(window);
    return it == m_plays.constEnd() ? QSize() : QSize(it.value()->content.header.width, it.value()->content.header.height);
}

void SimFilePlayer::reset()
{
    // keys() returns a copy, so close may remove entries during the loop.
    for (int window : m_plays.keys())
        close(window);
}

void SimFilePlayer::windowReleased(int window)
{
    close(window);
}

bool SimFilePlayer::describeWindow(int window, VellixSimWindowInfo *info) const
{
    auto it = m_plays.constFind(window);
    if (it == m_plays.constEnd())
        return false;
    const Play &play = *it.value();
    info->kind = VELLIX_SIM_WINDOW_FILE;
    // The copy is cut to the field's size and is still terminated.
    qstrncpy(info->id, play.content.header.id.toUtf8().constData(), sizeof info->id);
    info->channel = play.content.header.channel + 1;
    info->stream = play.content.header.stream;
    // The index points into the list of recorded seconds, so the position is the recorded time
    // itself and jumps over gaps in the recording.
    const qint64 index = qBound<qint64>(0, play.reportedIndex, play.content.seconds.size() - 1);
    info->position = play.content.seconds.at(int(index));
    info->paused = play.clock.paused() ? 1 : 0;
    info->step = play.clock.stepping() ? 1 : 0;
    info->speed = play.clock.speed();
    info->frames = play.clock.frames();
    info->width = play.content.header.width;
    info->height = play.content.header.height;
    qstrncpy(info->file, play.path.toUtf8().constData(), sizeof info->file);
    return true;
}

bool SimFilePlayer::describePattern(int window, SimPatternSpec *spec) const
{
    auto it = m_plays.constFind(window);
    if (it == m_plays.constEnd())
        return false;
    const Play &play = *it.value();
    *spec = SimPatternSpec();
    // The recording device's serial, as its live picture shows it; the session id when it is gone.
    spec->serial = play.content.header.id;
    // Devices are matched by address; if several share it, the last one with a serial wins.
    for (const SimDeviceConfig &device : core().site().devices) {
        if (device.address == play.content.header.address && !device.serial.isEmpty())
            spec->serial = device.serial;
    }
    spec->address = play.content.header.address;
    spec->channel = play.content.header.channel + 1;
    spec->stream = play.content.header.stream;
    spec->mode = QStringLiteral("FILE");
    if (!play.content.seconds.isEmpty()) {
        const qint64 index = qBound<qint64>(0, play.reportedIndex, play.content.seconds.size() - 1);
        // The list holds whole seconds and the pattern wants milliseconds: entry 100 becomes
        // 100000.
        spec->timeMs = play.content.seconds.at(int(index)) * 1000;
    }
    // Stepping is tested first, so a clock that is both stepping and paused shows STEP. Normal
    // running leaves the text empty.
    spec->state = play.clock.stepping() ? QStringLiteral("STEP") : play.clock.paused() ? QStringLiteral("PAUSED") : QString();
    spec->speed = play.clock.speed();
    spec->size = QSize(play.content.header.width, play.content.header.height);
    spec->soundOpen = core().audio().soundOn(window);
    spec->volume = core().audio().volume(window);
    return true;
}
