/*
 * Answers requests to search a device's recordings and to play them into windows. A search cuts
 * the segments it finds into batches and queues them with growing delays, each holding a shared
 * flag that can silence it later. A playback lives in m_playbacks under its window; update() moves
 * its clock, skips gaps, reports a new second and arms the next tick, so every control that
 * changes the clock ends by calling it. Callbacks find the playback again by window and compare
 * numbers from m_generation, because the window may hold another playback by then.
 */
#include "SimPlaybackService.h"

#include "SimAudioService.h"

#include "SimCore.h"
#include "SimPtzService.h"
#include "SimRecords.h"
#include "VellixSim.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace {

QByteArray descriptor(const SimSegment &segment, int channel0)
{
    // Zero-filled, so the bytes not written below, such as the card text of other segment types,
    // stay 0.
    QByteArray record(RECORD_ATTRIBUTE_SIZE, '\0');
    SimRecords::putInt32(record, 0, segment.type);
    SimRecords::putInt32(record, 4, channel0);
    SimRecords::putInt32(record, 8, 1);
    // Start and end lie at offsets 16 and 24, the same places where start() reads its range, so a
    // client can hand a found record back to play it.
    SimRecords::putInt64(record, 16, segment.start);
    SimRecords::putInt64(record, 24, segment.end);
    if (segment.type == 5)
        SimRecords::putText(record, 32, 96, segment.card);
    SimRecords::putInt32(record, 96, RECORD_ATTRIBUTE_SIZE);
    return record;
}

QString timeName(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyyMMddhhmmss"));
}

} // namespace

void SimPlaybackService::handle(const LogicMessage &request)
{
    switch (request.code) {
    case CMD_SEARCH_RECORD:
        search(request);
        break;
    case CMD_STOP_PLAYBACK:
        stopSearches(request);   // playbacks stop through 505 only
        break;
    case CMD_START_PLAYBACK:
        start(request);
        break;
    case CMD_PAUSE_PLAYBACK:
        pause(request);
        break;
    case CMD_PLAYBACK_CONTROL:
        control(request);
        break;
    case CMD_SYNCH_PLAYBACK:
        seek(request);
        break;
    case CMD_SAVE_RECORD_AS:
        saveAs(request);
        break;
    case CMD_STOP_SAVE_RECORD_AS:
        stopSaveAs(request);
        break;
    case CMD_CAPTURE_PLAYBACK:
        capture(request);
        break;
    default:
        break;
    }
}

// Queues the whole answer at once: batches of at most batchSize records, then an empty one as the
// end mark. For an offline device or an invalid channel nothing is found, so the end mark is all
// that is queued. With 130 segments and batches of 64, the answers carry 64, 64 and 2 records
// before the end.
void SimPlaybackService::search(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int device = core().onlineDevice(id);
    const int channel0 = request.param2;
    // Shared because the batches read it in prepare, after this method has returned.
    auto found = std::make_shared<QVector<SimSegment>>();
    int batchSize = 64;
    if (device >= 0 && core().validChannel(device, channel0)) {
        const SimDeviceConfig &config = core().site().devices.at(device);
        // A size set through setBatchSize comes before the site's. The lower bound of 1 also keeps
        // the batch loop moving forward.
        batchSize = qBound(1, m_batchSize.value(device, config.searchBatchSize), kMaxSearchBatch);
        const QByteArray card = simFieldBytes(request.text2, sizeof request.text2);
        *found = core().recordingModel(device).search(channel0 + 1, request.param1 >> 16, card, request.param3,
                                                      request.param4, m_wholeRecords.value(device, config.wholeRecords));
    }
    const QString key = searchKey(id, channel0);
    // searchKey() returns the bare session id unless the device answers its channels apart, so a
    // different key means that this search has an order of its own.
    const bool apart = key != QString::fromUtf8(id);
    if (apart)
        m_apartSessions.insert(id);
    // One channel may have several searches answering at once, so the entry is a list and a stop
    // ends them all.
    QVector<std::shared_ptr<bool>> &running = m_searches[qMakePair(id, channel0)];
    // A flag no queued answer holds any more belongs to a search that has ended.
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const std::shared_ptr<bool> &flag) { return flag.use_count() == 1; }),
                  running.end());
    // One flag serves the whole search. The notices hold it through stillAnswering, so clearing it
    // reaches all that are still queued, and its use count shows when the last one has gone.
    const auto answering = std::make_shared<bool>(true);
    running.append(answering);
    const auto stillAnswering = [answering] { return *answering; };
    qint64 latency = core().latency(CMD_SEARCH_RECORD, device, 50);
    // Spaced on either clock where channels answer apart, or they could not mix.
    const qint64 spacing = core().clock().isManual() && !apart ? 0 : 10;
    // The default shape changes nothing: its pauseAfterBatch of -1 matches no batch index, and the
    // end mark is kept.
    SearchShape shape;
    if (m_shape.times > 0) {
        shape = m_shape;
        --m_shape.times;
    }
    // A late answer (lateReplies) keeps its channel's order while the
    // connection lives: it comes after what was asked before it, and holds
    // what is asked after it until its last piece. Apart from that order, it
    // still comes after the connection's end, in none with the next one's.
    const bool late = core().answersApart();
    if (late)
        latency = qMax(latency, core().schedule().busyUntil(key) - core().nowMs());
    // Stays -1 when nothing is queued, as when nothing was found and the end mark is lost; no hold
    // is set then.
    qint64 lastDue = -1;
    const auto queue = [&](SimNotice notice) { lastDue = qMax(lastDue, core().send(std::move(notice), key, latency)); };
    for (int first = 0, index = 0; first < found->size(); first += batchSize, ++index) {
        const int n = qMin(batchSize, found->size() - first);
        SimNotice batch(CMD_SEARCH_RECORD);
        batch.block.param2 = channel0;
        batch.block.count = n;
        // Built as it leaves: the request returns at once however long the answer.
        batch.prepare = [found, first, n, channel0](SimNotice &notice) {
            QByteArray records;
            records.reserve(n * RECORD_ATTRIBUTE_SIZE);
            for (int i = 0; i < n; ++i)
                records += descriptor(found->at(first + i), channel0);
            notice.attach(1, records);
        };
        batch.setText(1, id);
        batch.stillWanted = stillAnswering;
        queue(batch);
        // The delay grows from batch to batch: with spacing 10 and a first delay of 50, three
        // batches get 50, 60 and 70, and the end mark 80.
        latency += spacing;
        // A recorder on a lossy link stalls in the middle of an answer.
        if (index == shape.pauseAfterBatch)
            latency += shape.pauseMs;
    }
    if (!shape.loseEnd) {
        // The count-0 answer ends the channel's search.
        SimNotice last(CMD_SEARCH_RECORD);
        // Carries the channel like the batches do, so that a client with searches on several
        // channels can tell which one ended.
        last.block.param2 = channel0;
        last.setText(1, id);
        last.stillWanted = stillAnswering;
        queue(last);
    }
    if (late && lastDue >= 0) {
        // An earlier search of the same channel may still be due later than this one, so the time
        // only moves forward.
        qint64 &until = m_lateAnswers[qMakePair(id, channel0)].untilMs;
        until = qMax(until, lastDue);
        m_lateAnswers[qMakePair(id, channel0)].key = key;
        holdBehindLateAnswers(key);
    }
}

// Works out the hold on a key afresh from the entries that remain, so it must run after an entry
// is added or removed. Channels of one session can share a key, and then the latest of them
// decides: with answers due at 3000 and 4500 the key is held until 4500, and until 3000 once the
// second is removed. With no entry left the time passed is 0.
void SimPlaybackService::holdBehindLateAnswers(const QString &key)
{
    qint64 until = 0;
    for (const LateAnswer &answer : qAsConst(m_lateAnswers)) {
        if (answer.key == key)
            until = qMax(until, answer.untilMs);
    }
    core().schedule().holdUntil(key, until);
}

QString SimPlaybackService::searchKey(const QByteArray &id, int channel0) const
{
    const QString session = QString::fromUtf8(id);
    const int device = core().sessions().deviceOf(id);
    // The session may no longer belong to a device, so the index is checked before the site's
    // setting is read.
    const bool bySite = device >= 0 && device < core().site().devices.size()
                        && core().site().devices.at(device).interleaveSearches;
    if (!m_interleaved.value(device, bySite))
        return session;
    // The channel is part of the key, so searches on two channels of one session are ordered
    // independently, while those on the same channel still follow each other.
    return QStringLiteral("%1/501/%2").arg(session).arg(channel0);
}

void SimPlaybackService::setInterleaved(int device, bool interleaved)
{
    m_interleaved.insert(device, interleaved);
}

void SimPlaybackService::setBatchSize(int device, int records)
{
    // Dropping the entry, rather than storing a size below 1, lets the site's setting show through
    // again.
    if (records < 1)
        m_batchSize.remove(device);
    else
        m_batchSize.insert(device, qMin(records, kMaxSearchBatch));
}

void SimPlaybackService::setWholeRecords(int device, bool whole)
{
    m_wholeRecords.insert(device, whole);
}

// Stores the shape for searches still to come; search() copies it and counts times down, so
// answers already queued keep their timing.
void SimPlaybackService::shapeSearches(int pauseAfterBatch, int pauseMs, bool loseEnd, int times)
{
    m_shape.pauseAfterBatch = pauseAfterBatch;
    m_shape.pauseMs = qMax(0, pauseMs);
    m_shape.loseEnd = loseEnd;
    m_shape.times = qMax(0, times);
}

void SimPlaybackService::setHonourSearchStop(int device, bool honour)
{
    m_deviceHonoursSearchStop.insert(device, honour);
}

// The order of precedence is the device's own setting, then the site's, then the service default.
// A negative site value means that the site leaves the matter open; 1 means yes and any other
// value no.
bool SimPlaybackService::honoursSearchStop(int device) const
{
    if (device < 0 || device >= core().site().devices.size())
        return m_honourSearchStop;
    const int bySite = core().site().devices.at(device).honourSearchStop;
    return m_deviceHonoursSearchStop.value(device, bySite < 0 ? m_honourSearchStop : bySite == 1);
}

// Ends the searches still answering on one channel, in three steps that build on each other: the
// flags are cleared, the hold of a late answer is lifted, and only then are the silenced notices
// withdrawn, since the predicate recognises them by their cleared flags.
void SimPlaybackService::stopSearches(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    if (!honoursSearchStop(core().sessions().deviceOf(id)))
        return;
    // The channel comes in param1 here, whereas a search request carries it in param2.
    const QVector<std::shared_ptr<bool>> stopped = m_searches.take(qMakePair(id, request.param1));
    if (stopped.isEmpty())
        return;
    for (const std::shared_ptr<bool> &answering : stopped)
        *answering = false;
    // A late answer it silenced holds nothing any more.
    const LateAnswer silenced = m_lateAnswers.take(qMakePair(id, request.param1));
    // An empty key means that the channel had no late answer, as a stored one is given its key in
    // search().
    if (!silenced.key.isEmpty())
        holdBehindLateAnswers(silenced.key);
    // A recorder that stops answering frees the session for what was asked after.
    core().schedule().withdraw(searchKey(id, request.param1), core().nowMs(), [](const SimNotice &notice) {
        // Other notices under the same key must stay, so both the code and the flag are checked.
        // stillWanted may be unset and is tested before it is called.
        return notice.block.code == CMD_SEARCH_RECORD && notice.stillWanted && !notice.stillWanted();
    });
}

// Loads the recorded spans of the range, cut to it, so that no position outside the range can come
// out of them. spansUntil notes the device's time of reading; update() uses it to decide whether a
// new reading could find more.
void SimPlaybackService::readSpans(SimDevicePlayback &playback)
{
    QVector<QPair<qint64, qint64>> spans;
    for (const SimSegment &segment :
         core().recordingModel(playback.device).segments(playback.channel0 + 1, playback.rangeStart, playback.rangeLimit - 1))
        spans.append({qMax(segment.start, playback.rangeStart), qMin(segment.end, playback.rangeLimit)});
    playback.spans.set(spans);
    playback.spansUntil = core().deviceTimeMs(playback.device) / 1000;
}

// Starts a playback in a window, replacing what the window showed. It succeeds only if the range
// holds at least one recorded second, and then begins at the first of them rather than at the
// start of the range.
void SimPlaybackService::start(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int device = core().onlineDevice(id);
    const int channel0 = request.param1;
    const int window = request.param3;
    SimNotice reply(CMD_START_PLAYBACK);
    // The reply says failure until the playback is really in place.
    reply.block.param1 = -1;
    reply.block.param2 = channel0;
    reply.block.param3 = window;
    reply.setText(1, id);
    auto playback = std::make_shared<SimDevicePlayback>();
    qint64 first = -1;
    if (device >= 0 && core().validChannel(device, channel0) && window != 0) {
        playback->id = id;
        playback->device = device;
        playback->channel0 = channel0;
        playback->stream = request.param4 == 1 ? 1 : 0;
        playback->rangeStart = SimRecords::int64At(request.text3, 16);
        // The requested end is inclusive, the limit is not: a range from 100 to 199 becomes [100,
        // 200).
        playback->rangeLimit = SimRecords::int64At(request.text3, 24) + 1;
        if (playback->rangeLimit > playback->rangeStart) {
            readSpans(*playback);
            first = playback->spans.firstAtOrAfter(playback->rangeStart);
        }
    }
    if (first >= 0 && first < playback->rangeLimit) {
        // Must come before the insert below: a release that reaches stop() erases whatever stands
        // under this window, and would take the new playback with it.
        core().releaseWindow(window);
        // Both numbers come from the one counter, so they differ from those of any playback that
        // had this window before.
        playback->instance = ++m_generation;
        playback->generation = playback->instance;
        playback->clock.start(first * 1000, core().nowMs());
        m_playbacks.insert(window, playback);
        core().presenter().show(window, pattern(*playback));
        reply.block.param1 = 0;
    }
    // Queued before update() sends the first progress notice, which goes under the same session
    // key.
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_START_PLAYBACK, device, 20));
    if (reply.block.param1 == 0)
        update(window);
}

SimDevicePlayback *SimPlaybackService::find(int window)
{
    auto it = m_playbacks.find(window);
    return it == m_playbacks.end() ? nullptr : it.value().get();
}

// The heart of a playback, run by each tick and after each control. It brings the clock to now,
// moves a position in a gap to the next recorded second, reports if the whole second changed, and
// arms the next tick. Once the playback is finished it does nothing until seek() or step() clears
// that mark.
void SimPlaybackService::update(int window)
{
    SimDevicePlayback *playback = find(window);
    if (!playback || playback->finished)
        return;
    playback->clock.advance(core().nowMs());
    qint64 second = playback->clock.positionMs() / 1000;
    qint64 next = second < playback->rangeLimit ? playback->spans.firstAtOrAfter(second) : -1;
    // Reading again is worth it only if the last reading was before the end of the range, while
    // the device may still have been recording into it.
    if ((next < 0 || next >= playback->rangeLimit)
        && playback->spansUntil < playback->rangeLimit && second < playback->rangeLimit) {
        // The range reaches past what was recorded when the spans were read.
        readSpans(*playback);
        next = playback->spans.firstAtOrAfter(second);
    }
    if (next < 0 || next >= playback->rangeLimit) {
        // The range's data is exhausted: report 100 once and hold the position.
        playback->finished = true;
        // Back to the last second shown, as the clock may have run past the data. If nothing was
        // reported yet, reportedSecond is -1 and the start of the range is used.
        playback->clock.setPositionMs(qMax(playback->reportedSecond, playback->rangeStart) * 1000);
        report(window, *playback, 100);
        return;
    }
    // With spans [100, 120) and [300, 400), a position that reaches 120 jumps to 300.
    if (next != second) {
        playback->clock.setPositionMs(next * 1000);
        second = next;
    }
    // Controls call update() too, so an unchanged second is common; it is neither reported nor
    // saved twice.
    if (second != playback->reportedSecond) {
        playback->reportedSecond = second;
        const qint64 span = qMax<qint64>(1, playback->rangeLimit - 1 - playback->rangeStart);
        // Kept within 1 to 99 because 100 means the end. In a range of 101 seconds span is 100:
        // the first second gives 0 and is sent as 1, the one 50 later gives 50, and the last gives
        // 100 and is sent as 99.
        report(window, *playback, int(qBound<qint64>(1, (second - playback->rangeStart) * 100 / span, 99)));
        if (playback->saveAs)
            playback->saveAs->append(second);
    }
    // Armed even when the second is unchanged, since a new speed changes the time left until the
    // next one.
    scheduleTick(window);
}

void SimPlaybackService::report(int window, SimDevicePlayback &playback, int percent)
{
    SimNotice progress(NTF_PROGRESS);
    progress.block.param1 = percent;
    progress.block.param3 = window;
    progress.block.param4 = int(playback.clock.positionMs() / 1000);
    // The instance is compared, not the generation: the generation changes with each tick and
    // would drop notices of a playback that is still running.
    const quint64 instance = playback.instance;
    progress.stillWanted = [this, window, instance] {
        const SimDevicePlayback *current = find(window);
        return current && current->instance == instance;
    };
    core().send(progress, QString::fromUtf8(playback.id), 0);
}

// Arms one timer for the next whole second. While paused or stepping there is none, and the
// control that sets the clock moving again arms it through update().
void SimPlaybackService::scheduleTick(int window)
{
    SimDevicePlayback *playback = find(window);
    if (!playback || playback->finished)
        return;
    const qint64 wait = playback->clock.msToNextSecond();
    if (wait < 0)
        return;
    // A fresh number makes any earlier timer of this window void, so a speed change does not leave
    // two chains of ticks running.
    const quint64 generation = ++m_generation;
    playback->generation = generation;
    core().schedule().at(core().nowMs() + wait, [this, window, generation] {
        const SimDevicePlayback *current = find(window);
        if (current && current->generation == generation)
            update(window);
    });
}

void SimPlaybackService::pause(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    SimDevicePlayback *playback = find(request.param3);
    SimNotice reply(CMD_PAUSE_PLAYBACK);
    reply.block.param1 = playback ? 0 : -1;
    reply.block.param2 = request.param1;
    reply.block.param3 = request.param3;
    reply.setText(1, id);
    if (playback) {
        playback->clock.togglePause(core().nowMs());
        // Needed when the clock now stands still: scheduleTick() then returns before it takes a
        // new number, and the timer already set would still count as current.
        ++playback->generation;
        update(request.param3);
    }
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_PAUSE_PLAYBACK, core().sessions().deviceOf(id), 20));
}

// Ends playbacks. A window in param3 names one; 0 stands for all playbacks of the session that
// show the channel in param1 and the stream in param4. Each ended window gets its own reply, and
// if none matched a single reply carries -1.
void SimPlaybackService::control(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    QList<int> windows;
    if (request.param3 != 0) {
        if (m_playbacks.contains(request.param3))
            windows.append(request.param3);
    } else {
        // The windows are gathered first and released afterwards, because a release can erase
        // entries of the map being walked.
        for (auto it = m_playbacks.constBegin(); it != m_playbacks.constEnd(); ++it) {
            if (it.value()->id == id && it.value()->channel0 == request.param1 && it.value()->stream == request.param4)
                windows.append(it.key());
        }
        // The hash has no defined order; sorting gives the replies a repeatable one.
        std::sort(windows.begin(), windows.end());
    }
    const QString key = QString::fromUtf8(id);
    const qint64 latency = core().latency(CMD_PLAYBACK_CONTROL, core().sessions().deviceOf(id), 20);
    for (int window : windows) {
        SimNotice reply(CMD_PLAYBACK_CONTROL);
        reply.block.param1 = 0;
        // Read before the release below, after which the entry may be gone.
        reply.block.param2 = m_playbacks.value(window)->channel0;
        reply.block.param3 = window;
        reply.setText(1, id);
        core().releaseWindow(window);
        core().send(reply, key, latency);
    }
    if (windows.isEmpty()) {
        SimNotice reply(CMD_PLAYBACK_CONTROL);
        reply.block.param1 = -1;
        reply.block.param2 = request.param1;
        reply.block.param3 = request.param3;
        reply.setText(1, id);
        core().send(reply, key, latency);
    }
}

// Jumps to the second in param4 and sends no reply of its own; the progress notice from update()
// shows the new position. The pause state is kept, so a paused playback moves and stays paused.
void SimPlaybackService::seek(const LogicMessage &request)
{
    SimDevicePlayback *playback = find(request.param3);
    if (!playback)
        return;
    // Uses up the time since the last call; otherwise update() would add it to the new position.
    playback->clock.advance(core().nowMs());
    // A target beyond the range lands on rangeLimit, where update() finds no data and reports the
    // end.
    playback->clock.setPositionMs(qBound(playback->rangeStart, qint64(request.param4), playback->rangeLimit) * 1000);
    // Lets a playback that had reached its end run again; update() would return at once otherwise.
    playback->finished = false;
    ++playback->generation;
    update(request.param3);
}

// Begins to write the played seconds to a file, from the current position on. Later seconds are
// added by update() as they are reached, so gaps are left out and a paused playback adds nothing.
void SimPlaybackService::saveAs(const LogicMessage &request)
{
    SimDevicePlayback *playback = find(request.param3);
    const QString folder = SimFiles::prepareFolder(QString::fromUtf8(simFieldBytes(request.text1, sizeof request.text1)));
    if (!playback || folder.isEmpty())
        return;
    const qint64 now = core().nowMs() / 1000;
    const QString base = QStringLiteral("%1_%2_%3").arg(QString::fromUtf8(playback->id)).arg(playback->channel0).arg(timeName(now));
    const QString path = SimFiles::uniquePath(folder, base, QStringLiteral(".dav"));
    const SimDeviceConfig &config = core().site().devices.at(playback->device);
    const QSize picture = size(*playback);
    auto writer = std::make_unique<SimDavWriter>();
    const qint64 position = playback->clock.positionMs() / 1000;
    if (!writer->open(path, {config.address, QString::fromUtf8(playback->id), playback->channel0, playback->stream,
                             picture.width(), picture.height(), position, position}))
        return;
    // The current second is written here because update() appends only when the second changes.
    writer->append(position);
    SimFiles::stampTime(path, now);
    // Listed with false for now; stopSaveAs() or stop() sets it to true with the final end.
    core().files().add({path, QStringLiteral("saveas"), false, position, position + 1});
    playback->saveAs = std::move(writer);
}

void SimPlaybackService::stopSaveAs(const LogicMessage &request)
{
    SimDevicePlayback *playback = find(request.param3);
    if (!playback || !playback->saveAs)
        return;
    // Path and end come from the writer, so the list is updated before the writer is let go.
    core().files().update(playback->saveAs->path(), true, playback->saveAs->header().end);
    playback->saveAs.reset();
}

void SimPlaybackService::capture(const LogicMessage &request)
{
    SimDevicePlayback *playback = find(request.param3);
    const QString folder = SimFiles::prepareFolder(QString::fromUtf8(simFieldBytes(request.text2, sizeof request.text2)));
    if (!playback || folder.isEmpty())
        return;
    const qint64 now = core().nowMs() / 1000;
    const QString base = QStringLiteral("%1_%2_%3").arg(QString::fromUtf8(playback->id)).arg(playback->channel0).arg(timeName(now));
    const qint64 position = playback->clock.positionMs() / 1000;
    // The picture and the position are fixed now, while the file is written later; the playback
    // may have moved on or ended by then. An empty path means that no file was written, so none is
    // listed.
    core().writePictureLater(folder, base, pattern(*playback), now, [this, position](const QString &path) {
        if (!path.isEmpty())
            core().files().add({path, QStringLiteral("capture"), true, position, position});
    });
}

// Removes a window's playback and closes its file entry. Its pending ticks and notices need no
// cancelling: they look the playback up again and find none, or one with another number. A window
// without a playback is left alone, so a second call does no harm.
void SimPlaybackService::stop(int window)
{
    auto it = m_playbacks.find(window);
    if (it == m_playbacks.end())
        return;
    // Must precede the erase, which can destroy the playback and its writer.
    if (it.value()->saveAs)
        core().files().update(it.value()->saveAs->path(), true, it.value()->saveAs->header().end);
    m_playbacks.erase(it);
    core().presenter().hide(window);
}

void SimPlaybackService::windowReleased(int window)
{
    stop(window);
}

void SimPlaybackService::sessionEnded(const QByteArray &id)
{
    // Answers kept apart from the session's order would outrun the news of
    // its end: they end with it. What else the session still answers (late
    // replies) is no later session's to stop: a 502 of a new login under
    // the same id does not reach it.
    const bool apart = m_apartSessions.remove(id);
    // An ended connection's late answers come in no order: what waited
    // behind them moves up, and the next connection's replies wait for none.
    QSet<QString> heldKeys;
    for (auto answer = m_lateAnswers.begin(); answer != m_lateAnswers.end();) {
        if (answer.key().first != id) {
            ++answer;
            continue;
        }
        // Noted before the erase, as the hold can be worked out anew only once all entries of the
        // session are gone. A set, because several channels can share the key.
        heldKeys.insert(answer->key);
        answer = m_lateAnswers.erase(answer);
    }
    for (const QString &key : qAsConst(heldKeys)) {
        holdBehindLateAnswers(key);
        // The predicate matches no notice, so nothing is dropped; the call serves to move up what
        // was waiting.
        core().schedule().withdraw(key, core().nowMs(), [](const SimNotice &) { return false; });
    }
    for (auto search = m_searches.begin(); search != m_searches.end();) {
        if (search.key().first != id) {
            ++search;
            continue;
        }
        // Without this, the flags stay true, and answers already queued keep them alive after the
        // entry is erased.
        if (apart) {
            for (const std::shared_ptr<bool> &answering : search.value())
                *answering = false;
        }
        search = m_searches.erase(search);
    }
    // Collected first, since stop() erases from the map.
    QList<int> windows;
    for (auto it = m_playbacks.constBegin(); it != m_playbacks.constEnd(); ++it) {
        if (it.value()->id == id)
            windows.append(it.key());
    }
    for (int window : windows)
        stop(window);
}

// Returns settings and playbacks to their initial state. m_generation is deliberately left
// running: were it set back, a timer from before the reset could match a new playback in the same
// window.
void SimPlaybackService::reset()
{
    m_searches.clear();
    m_honourSearchStop = false;
    m_deviceHonoursSearchStop.clear();
    m_interleaved.clear();
    m_batchSize.clear();
    m_wholeRecords.clear();
    m_apartSessions.clear();
    m_lateAnswers.clear();
    m_shape = SearchShape();
    // keys() returns a copy, so stop() may erase from the map during the loop.
    for (int window : m_playbacks.keys())
        stop(window);
}

bool SimPlaybackService::describeWindow(int window, VellixSimWindowInfo *info) const
{
    const SimDevicePlayback *playback = at(window);
    if (!playback)
        return false;
    info->kind = VELLIX_SIM_WINDOW_PLAYBACK;
    qstrncpy(info->id, playback->id.constData(), sizeof info->id);
    info->channel = playback->channel0 + 1;
    info->stream = playback->stream;
    // The last reported second, which matches the progress notices; the clock itself may be
    // further on until the next update.
    info->position = playback->reportedSecond;
    info->paused = playback->clock.paused() ? 1 : 0;
    info->step = playback->clock.stepping() ? 1 : 0;
    info->speed = playback->clock.speed();
    info->frames = playback->clock.frames();
    const QSize picture = size(*playback);
    info->width = picture.width();
    info->height = picture.height();
    core().ptz().head(playback->device, playback->channel0, &info->pan, &info->tilt, &info->zoom);
    return true;
}

// Adds to the basic pattern what only the drawn picture shows, such as the channel's name and the
// sound state. Captures use pattern() alone and go without these.
bool SimPlaybackService::describePattern(int window, SimPatternSpec *spec) const
{
    const SimDevicePlayback *playback = at(window);
    if (!playback)
        return false;
    *spec = pattern(*playback);
    const SimDeviceConfig &device = core().site().devices.at(playback->device);
    // value() gives an empty name for a channel the site does not name.
    spec->channelName = device.channelNames.value(playback->channel0);
    spec->framesPerSecond = (playback->stream == 0 ? device.mainStream : device.subStream).framesPerSecond;
    spec->soundOpen = core().audio().soundOn(window);
    spec->volume = core().audio().volume(window);
    return true;
}

const SimDevicePlayback *SimPlaybackService::at(int window) const
{
    auto it = m_playbacks.constFind(window);
    return it == m_playbacks.constEnd() ? nullptr : it.value().get();
}

int SimPlaybackService::count(const QByteArray &id) const
{
    int playbacks = 0;
    for (const auto &playback : m_playbacks)
        playbacks += playback->id == id ? 1 : 0;
    return playbacks;
}

bool SimPlaybackService::playing(const QByteArray &id, int channel0, int stream) const
{
    for (const auto &playback : m_playbacks) {
        if (playback->id == id && playback->channel0 == channel0 && playback->stream == stream)
            return true;
    }
    return false;
}

// Stream 0 has the main stream's size, any other the sub stream's. The device index must be valid,
// which start() ensures before it stores a playback.
QSize SimPlaybackService::size(const SimDevicePlayback &playback) const
{
    const SimDeviceConfig &device = core().site().devices.at(playback.device);
    const SimStreamSize &stream = playback.stream == 0 ? device.mainStream : device.subStream;
    return QSize(stream.width, stream.height);
}

SimPatternSpec SimPlaybackService::pattern(const SimDevicePlayback &playback) const
{
    const SimDeviceConfig &device = core().site().devices.at(playback.device);
    SimPatternSpec spec;
    spec.serial = device.serial;
    spec.address = device.address;
    spec.channel = playback.channel0 + 1;
    spec.stream = playback.stream;
    spec.mode = QStringLiteral("PLAYBACK");
    spec.timeMs = playback.clock.positionMs();
    // Pause and step can both be set, as after a step in a paused playback; the step is shown
    // then.
    spec.state = playback.clock.stepping() ? QStringLiteral("STEP") : playback.clock.paused() ? QStringLiteral("PAUSED") : QString();
    spec.speed = playback.clock.speed();
    spec.size = size(playback);
    return spec;
}

// The clock first counts the time so far at the old speed, then update() replaces the timer by one
// that fits the new speed. At the highest speed the value stays as it is.
void SimPlaybackService::faster(int window)
{
    if (SimDevicePlayback *playback = find(window)) {
        playback->clock.setSpeed(SimPlaybackClock::faster(playback->clock.speed()), core().nowMs());
        update(window);
    }
}

void SimPlaybackService::slower(int window)
{
    if (SimDevicePlayback *playback = find(window)) {
        playback->clock.setSpeed(SimPlaybackClock::slower(playback->clock.speed()), core().nowMs());
        update(window);
    }
}

// Sets the speed to 25 and leaves single steps, but a paused playback stays paused.
void SimPlaybackService::normal(int window)
{
    if (SimDevicePlayback *playback = find(window)) {
        playback->clock.normal(core().nowMs());
        update(window);
    }
}

// A step moves 100 ms, so a new second is reported only when a whole one is crossed: from 5000 ms
// one step back gives 4900 and second 4, while it takes ten steps forward to reach second 6.
void SimPlaybackService::step(int window, bool backward)
{
    if (SimDevicePlayback *playback = find(window)) {
        playback->clock.step(backward, core().nowMs());
        // Before the start of the range update() would count the percentage from a negative
        // distance, so the position is held at the start.
        if (backward && playback->clock.positionMs() < playback->rangeStart * 1000)
            playback->clock.setPositionMs(playback->rangeStart * 1000);
        // Lets a playback that had reached its end be stepped back into its data; a step that
        // finds none ends it again.
        playback->finished = false;
        update(window);
    }
}
