/*
 * Writes local recordings, each held as a job that owns its file writer and grows by one record
 * per scheduled tick. Starting opens the file, lists it with the core's files and schedules the
 * first tick; each tick appends, updates the listed end and schedules the next. Stopping, a
 * session's end and a reset finish the file and drop the job. Ticks already scheduled are not
 * cancelled, so each carries its job's generation and does nothing once that job is gone.
 */
#include "SimRecorderService.h"

#include "SimCore.h"
#include "SimLiveService.h"

#include <QDateTime>
#include <QFile>

void SimRecorderService::handle(const LogicMessage &request)
{
    if (request.code == CMD_START_RECORD)
        start(request);
    else
        stop(request);
}

// The stream travels in param3; a value above 1 is a window handle, whose stream counts.
int SimRecorderService::streamOf(const QByteArray &id, int value) const
{
    // 0 and 1 are taken as they are. A window handle counts only if its view belongs to the same
    // id; otherwise the main stream, 0, is used.
    if (value == 0 || value == 1)
        return value;
    const SimLiveView *view = core().live().view(value);
    return view && view->id == id ? view->stream : 0;
}

void SimRecorderService::start(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int device = core().onlineDevice(id);
    const int channel0 = request.param1;
    const Key key{id, channel0, streamOf(id, request.param3)};
    SimNotice reply(CMD_START_RECORD);
    // Failure is the default, so every step below that does not succeed simply falls through to
    // the reply.
    reply.block.param1 = -1;
    reply.block.param2 = channel0;
    reply.setText(1, id);
    // Starting a recording that already runs is answered as a success and opens no second file.
    if (m_jobs.count(key)) {
        reply.block.param1 = 0;
    } else if (device >= 0 && core().validChannel(device, channel0)) {
        const QString folder = SimFiles::prepareFolder(QString::fromUtf8(simFieldBytes(request.text2, sizeof request.text2)));
        const qint64 second = core().deviceTimeMs(device) / 1000;
        if (!folder.isEmpty()) {
            const QString base = QStringLiteral("%1_%2_%3").arg(QString::fromUtf8(id)).arg(channel0)
                                     .arg(QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyyMMddhhmmss")));
            const QString path = SimFiles::uniquePath(folder, base, QStringLiteral(".dav"));
            const SimDeviceConfig &config = core().site().devices.at(device);
            const SimStreamSize &size = std::get<2>(key) == 0 ? config.mainStream : config.subStream;
            Job job;
            job.device = device;
            job.writer = std::make_unique<SimDavWriter>();
            job.generation = ++m_generation;
            if (job.writer->open(path, {config.address, QString::fromUtf8(id), channel0, std::get<2>(key),
                                        size.width, size.height, second, second})) {
                // The first record is written at once, so the file already covers one second and
                // is listed as ending at second + 1, exclusive.
                job.writer->append(second);
                SimFiles::stampTime(path, second);
                core().files().add({path, QStringLiteral("recording"), false, second, second + 1});
                const quint64 generation = job.generation;
                m_jobs.emplace(key, std::move(job));
                // The tick is due at the next whole second of the device clock, converted to the
                // core's clock. With the device at 5000400 ms and the core at 4000000 ms, 5001000
                // - 1000400 = 4000600, which is 600 ms away.
                core().schedule().at((second + 1) * 1000 - (core().deviceTimeMs(device) - core().nowMs()),
                                     [this, key, generation] { tick(key, generation); });
                reply.block.param1 = 0;
            }
        }
    }
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_START_RECORD, device, 20));
}

void SimRecorderService::tick(const Key &key, quint64 generation)
{
    auto it = m_jobs.find(key);
    // After a stop and a quick restart under the same key, the old tick finds the new job. Without
    // the generation check two chains of ticks would feed one file.
    if (it == m_jobs.end() || it->second.generation != generation)
        return;
    Job &job = it->second;
    const qint64 second = core().deviceTimeMs(job.device) / 1000;
    if (!job.writer->append(second)) {
        // The disk is full: the recording ends with its last whole second, as
        // a whole file; one that cannot be made whole again is not left behind.
        const QString path = job.writer->path();
        // The path was copied first because erasing the job destroys the writer. The file is
        // restored while still open, and closed before it may be removed.
        const bool whole = job.writer->restore();
        job.writer->close();
        if (!whole)
            QFile::remove(path);
        core().files().update(path, whole, job.writer->header().end);
        m_jobs.erase(it);
        return;
    }
    // The end is exclusive, so the second just written counts in full.
    core().files().update(job.writer->path(), false, second + 1);
    core().schedule().at(core().nowMs() + 1000, [this, key, generation] { tick(key, generation); });
}

void SimRecorderService::stop(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int channel0 = request.param1;
    auto it = m_jobs.find(Key{id, channel0, streamOf(id, request.param3)});
    // The fallback takes the first match in key order, so the lower stream number wins when a
    // channel has several recordings.
    if (it == m_jobs.end()) {
        // The stream argument is unreliable: any recording of the channel will do.
        for (it = m_jobs.begin(); it != m_jobs.end(); ++it) {
            if (std::get<0>(it->first) == id && std::get<1>(it->first) == channel0)
                break;
        }
    }
    SimNotice reply(CMD_STOP_RECORD);
    // Taken before the erase below, which leaves the iterator unusable.
    reply.block.param1 = it == m_jobs.end() ? -1 : 0;
    reply.block.param2 = channel0;
    reply.setText(1, id);
    if (it != m_jobs.end()) {
        finish(it->second);
        m_jobs.erase(it);
    }
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_STOP_RECORD, core().sessions().deviceOf(id), 20));
}

// Path and end time are read before the writer is closed. Removing the job is left to the caller,
// so this can run inside a loop over m_jobs.
void SimRecorderService::finish(Job &job)
{
    core().files().update(job.writer->path(), true, job.writer->header().end);
    job.writer->close();
}

void SimRecorderService::sessionEnded(const QByteArray &id)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (std::get<0>(it->first) == id) {
            finish(it->second);
            // Erasing returns the next entry; advancing the erased iterator would be undefined.
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
}

void SimRecorderService::reset()
{
    for (auto &entry : m_jobs)
        finish(entry.second);
    // The generation counter is not set back, so ticks left from before the reset cannot match a
    // later job.
    m_jobs.clear();
}

bool SimRecorderService::recording(const QByteArray &id, int channel0, int stream) const
{
    // Needs the exact stream, unlike stop(), which accepts another stream of the channel.
    return m_jobs.count(Key{id, channel0, stream}) > 0;
}

int SimRecorderService::count(const QByteArray &id) const
{
    int jobs = 0;
    for (const auto &entry : m_jobs)
        jobs += std::get<0>(entry.first) == id ? 1 : 0;
    return jobs;
}
