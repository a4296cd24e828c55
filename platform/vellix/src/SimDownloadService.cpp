/*
 * Turns recorded seconds into .dav files over simulated time. start() works out which seconds the
 * range holds, opens the file and schedules the first tick(); each tick writes as many seconds as
 * the elapsed time calls for, reports progress and schedules the next while seconds remain. Jobs
 * are keyed by session id, channel, start and end. A scheduled tick is not cancelled when its job
 * goes, so it carries an instance number to recognise its own job. Jobs that end early go through
 * drop(), which closes the file before erasing the entry.
 */
#include "SimDownloadService.h"

#include "SimCore.h"
#include "SimRecords.h"

#include <QDateTime>

#include <cmath>
#include <cstring>

namespace {

const qint64 stepMs = 500;   // at most two progress notices a second

QString timeName(qint64 seconds)
{
    // This is local time, so the same second gives another file name in another time zone.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyyMMddhhmmss"));
}

} // namespace

void SimDownloadService::handle(const LogicMessage &request)
{
    if (request.code == CMD_DOWNLOAD_RECORD)
        start(request);
    else
        stop(request);
}

SimNotice SimDownloadService::reply(int code, const Key &key, const QByteArray &descriptor, int result) const
{
    SimNotice notice(code);
    notice.block.param1 = result;
    notice.block.param2 = std::get<1>(key);
    notice.setText(1, std::get<0>(key));
    std::memcpy(notice.block.text3, descriptor.constData(), size_t(qMin(descriptor.size(), int(RECORD_ATTRIBUTE_SIZE))));
    return notice;
}

void SimDownloadService::start(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const QByteArray descriptor(request.text3, RECORD_ATTRIBUTE_SIZE);
    const qint64 start = SimRecords::int64At(request.text3, 16);
    const qint64 end = SimRecords::int64At(request.text3, 24);
    // The same session may run several jobs side by side as long as channel, start or end differ.
    const Key key{id, request.param2, start, end};
    const int device = core().onlineDevice(id);
    const QString latencyKey = QString::fromUtf8(id);
    const qint64 latency = core().latency(CMD_DOWNLOAD_RECORD, device, 20);

    // The running job keeps its file and its ticks; a second set of ticks or a reopened file would
    // disturb it.
    auto running = m_jobs.find(key);
    if (running != m_jobs.end()) {
        // Asked again while it runs: carry on.
        SimNotice answer = reply(CMD_DOWNLOAD_RECORD, key, descriptor, 0);
        answer.setText(2, running->second.base);
        core().send(answer, latencyKey, latency);
        return;
    }
    Job job;
    job.device = device;
    job.descriptor = descriptor;
    const QString folder = SimFiles::prepareFolder(QString::fromUtf8(simFieldBytes(request.text2, sizeof request.text2)));
    // The request's channel is 0-based, the recording model's 1-based. The end is passed plus one,
    // so a range whose start equals its end still spans a second.
    if (device >= 0 && core().validChannel(device, request.param2) && end >= start && !folder.isEmpty())
        job.seconds = core().recordingModel(device).recordedSeconds(request.param2 + 1, start, end + 1);
    // Taken before the list is cut below, because a stalled job measures its percentage against
    // what was asked for.
    job.asked = job.seconds.size();
    if (!job.seconds.isEmpty() && m_shape.times > 0) {
        --m_shape.times;
        // Rounded up and at least one: 10 seconds at 25 percent give (250 + 99) / 100 = 3. A
        // request that finds no recording does not use up one of the shaped times.
        const int kept = int(qMax<qint64>(1, (qint64(job.seconds.size()) * m_shape.keepPercent + 99) / 100));
        job.seconds.resize(qMin(kept, job.seconds.size()));
        job.stall = m_shape.stall;
    }
    int result = -1;
    if (!job.seconds.isEmpty()) {
        job.base = QStringLiteral("%1/%2_%3_%4_%5").arg(folder, QString::fromUtf8(id)).arg(request.param2)
                       .arg(timeName(start), timeName(end));
        const SimDeviceConfig &config = core().site().devices.at(device);
        job.writer = std::make_unique<SimDavWriter>();
        if (job.writer->open(job.base + QStringLiteral(".dav"), {config.address, QString::fromUtf8(id), request.param2, 0,
                                                                  config.mainStream.width, config.mainStream.height,
                                                                  start, start})) {
            SimFiles::stampTime(job.writer->path(), start);
            core().files().add({job.writer->path(), QStringLiteral("download"), false, start, start});
            job.startedMs = core().nowMs();
            // At a rate of 100, 600 seconds take 6000 ms; 10 seconds would take 100 ms and are
            // raised to 500. No job lasts longer than 30 seconds.
            job.durationMs = qBound<qint64>(500, qint64(job.seconds.size()) * 1000 / core().site().downloadRate, 30000);
            job.instance = ++m_instance;
            result = 0;
        }
    }
    SimNotice answer = reply(CMD_DOWNLOAD_RECORD, key, descriptor, result);
    if (result == 0)
        answer.setText(2, job.base);
    core().send(answer, latencyKey, latency);
    // A refused request leaves no entry behind, so a later stop for it answers -1.
    if (result != 0)
        return;
    const quint64 instance = job.instance;
    m_jobs.emplace(key, std::move(job));
    // The tick captures the key and number, not the job, which may be erased before the tick runs.
    core().schedule().at(core().nowMs() + stepMs, [this, key, instance] { tick(key, instance); });
}

void SimDownloadService::tick(const Key &key, quint64 instance)
{
    auto it = m_jobs.find(key);
    // After a stop and a new start with the same key, the old job's tick finds the new job here.
    // Without the number both would go on scheduling ticks for it.
    if (it == m_jobs.end() || it->second.instance != instance)
        return;
    Job &job = it->second;
    const qint64 elapsed = core().nowMs() - job.startedMs;
    const int total = job.seconds.size();
    // With 120 seconds over 2000 ms, a tick at 500 ms aims at 30. Once the duration has passed the
    // target is the exact total, so a clock set far forward finishes in one tick.
    const int target = elapsed >= job.durationMs ? total : int(qint64(total) * elapsed / job.durationMs);
    while (job.written < target) {
        job.writer->append(job.seconds.at(job.written));
        ++job.written;
    }
    // A stalled job that has written all it ever will waits for a 511.
    const bool allWritten = job.written >= total;
    const bool complete = allWritten && !job.stall;
    if (complete) {
        job.writer->close();
        core().files().update(job.writer->path(), true, job.seconds.last() + 1);
    } else {
        // Until a second is written, the end stays at the requested start.
        core().files().update(job.writer->path(), false, job.written > 0 ? job.seconds.at(job.written - 1) + 1 : std::get<2>(key));
    }
    // 100 is kept for a finished, closed file. A stalled job that kept 3 of 10 seconds stays at 30
    // percent, and one that kept them all stops at 99.
    const int percent = complete ? 100 : qMin(99, job.written * 100 / (job.stall ? qMax(1, job.asked) : total));
    // Ticks that do not raise the percentage stay silent, so progress never repeats or falls.
    if (percent > job.reported && percent > 0) {
        job.reported = percent;
        SimNotice progress(NTF_DOWNLOAD);
        progress.block.param1 = percent;
        progress.block.param2 = std::get<1>(key);
        progress.block.param3 = int(std::get<2>(key));
        progress.block.param4 = int(std::get<3>(key));
        progress.setText(1, std::get<0>(key));
        progress.setText(2, job.base);
        // A 511 that arrives before this leaves makes it moot.
        progress.stillWanted = [this, key, instance, complete] {
            // The last notice must pass without the lookup, since its job is erased right after it
            // is queued.
            auto current = m_jobs.find(key);
            return complete || (current != m_jobs.end() && current->second.instance == instance);
        };
        core().send(progress, QString::fromUtf8(std::get<0>(key)), 0);
    }
    // Erased last, because job refers into this entry. A stalled job that has written everything
    // gets no further tick but keeps its entry and open file until it is dropped.
    if (complete)
        m_jobs.erase(it);
    else if (!allWritten)
        core().schedule().at(core().nowMs() + stepMs, [this, key, instance] { tick(key, instance); });
}

void SimDownloadService::stop(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const QByteArray descriptor(request.text3, RECORD_ATTRIBUTE_SIZE);
    const Key key{id, request.param2, SimRecords::int64At(request.text3, 16), SimRecords::int64At(request.text3, 24)};
    auto it = m_jobs.find(key);
    // Decided before drop(), which makes the iterator invalid. A download that already finished
    // has no entry, so stopping it answers -1.
    const int result = it == m_jobs.end() ? -1 : 0;
    // Closed before postMessage returns: the client deletes a cancelled file right after.
    if (it != m_jobs.end())
        drop(it);
    core().send(reply(CMD_STOP_DOWNLOAD, key, descriptor, result), QString::fromUtf8(id),
                core().latency(CMD_STOP_DOWNLOAD, core().sessions().deviceOf(id), 20));
}

void SimDownloadService::drop(std::map<Key, Job>::iterator it)
{
    // Nothing here deletes the file: it keeps the seconds written so far, and its listed end
    // follows the last of them. The entry goes last because both the job and its key are read from
    // it.
    Job &job = it->second;
    if (job.writer) {
        job.writer->close();
        core().files().update(job.writer->path(), false,
                              job.written > 0 ? job.seconds.at(job.written - 1) + 1 : std::get<2>(it->first));
    }
    m_jobs.erase(it);
}

void SimDownloadService::sessionEnded(const QByteArray &id)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        // The next position is taken first, since drop() erases the current entry; the other
        // iterators of a map stay valid.
        auto next = std::next(it);
        if (std::get<0>(it->first) == id)
            drop(it);
        it = next;
    }
}

void SimDownloadService::deviceOffline(int device)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        auto next = std::next(it);
        // Matched by device rather than id, so the jobs of all sessions on that device end.
        if (it->second.device == device)
            drop(it);
        it = next;
    }
}

void SimDownloadService::clockSetBack(qint64 deltaMs)
{
    // Moving the start along with the clock keeps the elapsed time. From 12000 back to 5000, a
    // delta of -7000 takes a start of 10000 to 3000, still 2000 ms elapsed; otherwise the job
    // would stand still until the clock caught up.
    for (auto &entry : m_jobs)
        entry.second.startedMs += deltaMs;
}

void SimDownloadService::shape(int keepPercent, bool stall, int times)
{
    // At least 1 percent is kept, and the limit of 100 means a job never gets more than was
    // recorded. With times at 0 the shape applies to no job.
    m_shape.keepPercent = qBound(1, keepPercent, 100);
    m_shape.stall = stall;
    m_shape.times = qMax(0, times);
}

void SimDownloadService::reset()
{
    // The shape returns to its defaults, but m_instance keeps counting, so a tick left from before
    // cannot match a job started later.
    m_shape = Shape();
    while (!m_jobs.empty())
        drop(m_jobs.begin());
}

int SimDownloadService::count(const QByteArray &id) const
{
    // Stalled jobs count too, as they stay in the map until dropped.
    int jobs = 0;
    for (const auto &entry : m_jobs)
        jobs += std::get<0>(entry.first) == id ? 1 : 0;
    return jobs;
}
