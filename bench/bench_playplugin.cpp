/*
 * Writes a synthetic recording and plays it several times without pacing, once through the plug-in
 * and once directly on the play library in each round, then compares the median frame rates. The
 * decode callbacks count into the Run that `current` points to, and the end callback wakes the
 * thread waiting on it. Since `current` is the one link between callbacks and play, only one play
 * may be under way at a time. Rates are printed only if both sides delivered the full number of
 * recorded frames.
 */
#include "Benchmark.h"

#include "RVPlayPlus.h"
#include "rvplaysdk.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <vector>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

// Frames per second delivered to the host while a ".dav" recording plays as
// fast as it decodes: through the play plug-in beside the play library called
// directly, both on the same file in the same run, each the best of six.
namespace bench::playplugin {

// Also the number of records in the file: 120 seconds make 256 + 120 * 1024 + 16 = 123,152 bytes.
const int recordedSeconds = bench::sized(120, 20);
constexpr int width = 704;
constexpr int height = 576;
const int rounds = bench::sized(3, 1);

// A recording of ours: header, one record per second, trailer.
bool writeRecording(const QString &path)
{
    char header[256] = {};
    std::memcpy(header, "VXDAV1", 6);
    const qint32 size[2] = {width, height};
    // The two 32-bit sizes fill bytes 144 to 151, so the two 64-bit times that follow start right
    // after them, at 152.
    std::memcpy(header + 144, size, sizeof size);
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    const qint64 span[2] = {start, start + recordedSeconds};
    std::memcpy(header + 152, span, sizeof span);
    QByteArray bytes(header, sizeof header);
    for (int i = 0; i < recordedSeconds; ++i) {
        char record[1024] = {};
        // The last record carries start + recordedSeconds - 1; the end time in the header is one
        // second past it.
        const qint64 second = start + i;
        std::memcpy(record, &second, sizeof second);
        bytes.append(record, sizeof record);
    }
    char trailer[16] = {};
    std::memcpy(trailer, "VXDAV:1", 7);
    bytes.append(trailer, sizeof trailer);
    QFile file(path);
    // A short write counts as failure too. The file is closed when `file` goes out of scope, so
    // the data is on hand before the first play opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// State of one play, shared by the callbacks and the thread that waits for the end. `frames` is
// atomic because it is counted without the lock; `done` is touched only under `mutex`.
struct Run
{
    std::atomic<int> frames{0};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    // Notifies with the lock still held, so wait() cannot return and let the caller's Run go out
    // of scope before notify_all has finished.
    void end()
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers an end that arrives before the wait begins, which returns at once,
        // and wakeups without a notification.
        ended.wait(lock, [this] { return done; });
    }
};
// Points to a Run on the stack of the playing function, so it must be set before playback starts
// and the port must be stopped before that function returns.
Run *current = nullptr;

void PLAYSDK_CALL pluginDecode(int32_t, const char *, int32_t, const PlaySDK_FrameInfo *, uint32_t, int)
{
    ++current->frames;
}
void PLAYSDK_CALL pluginEnd(int32_t, uint32_t, int) { current->end(); }
void RVPLAY_CALL bareDecode(int32_t, const char *, int32_t, const RVPLAY_FrameInfo *, intptr_t, intptr_t)
{
    ++current->frames;
}
void RVPLAY_CALL bareEnd(int32_t, intptr_t) { current->end(); }

// Frames per second of one play of the file; the frame count through `frames`.
double throughPlugin(const QByteArray &path, int *frames)
{
    Run run;
    current = &run;
    int32_t port = -1;
    int err = 0;
    PlaySDK_Init(1);
    PlaySDK_SetGlobalDecCallBack(pluginDecode);
    PlaySDK_SetGlobalFileEndCallBack(pluginEnd);
    if (!PlaySDK_GetFreePort(&port, &err) || !PlaySDK_OpenFile(port, path.constData(), &err))
        return 0;
    PlaySDK_SetFileEndCallBack(port, 0, nullptr);
    // The speed is stepped up before the clock starts, so these calls stay out of the measured
    // time.
    for (int i = 0; i < RVPLAY_SPEED_UNPACED; ++i)
        PlaySDK_Fast(port, &err);
    // Measures from the start of playback to the end callback; opening, closing and port handling
    // are left out.
    const double ms = bench::timeMs([&] {
        PlaySDK_Play(port, 0, false, &err);
        run.wait();
    });
    PlaySDK_Stop(port, &err);
    PlaySDK_CloseFile(port, &err);
    PlaySDK_ReleasePort(port, &err);
    *frames = run.frames;
    // Frames over milliseconds, scaled to seconds: 3,000 frames in 500 ms give 6,000.
    return run.frames * 1000.0 / ms;
}

// Takes the same steps as throughPlugin, with the callbacks set on the port itself. A port or file
// that cannot be had gives a rate of 0 and leaves `frames` as it was.
double direct(const QByteArray &path, int *frames)
{
    Run run;
    current = &run;
    int32_t port = -1;
    if (!RVPLAY_GetFreePort(&port) || !RVPLAY_OpenFile(port, path.constData()))
        return 0;
    RVPLAY_SetFileEndCallBack(port, bareEnd, 0);
    RVPLAY_SetDecodeCallBack(port, bareDecode);
    for (int i = 0; i < RVPLAY_SPEED_UNPACED; ++i)
        RVPLAY_Fast(port);
    const double ms = bench::timeMs([&] {
        RVPLAY_Play(port, 0);
        run.wait();
    });
    RVPLAY_Stop(port);
    RVPLAY_CloseFile(port);
    RVPLAY_ReleasePort(port);
    *frames = run.frames;
    return run.frames * 1000.0 / ms;
}

static int playPlugin(QTextStream &out)
{
    const QString path = QStringLiteral("bench.dav");
    if (!writeRecording(path)) {
        out << "error=cannot write the recording\n";
        return 1;
    }
    const QByteArray name = path.toLocal8Bit();
    std::vector<double> pluginRates, bareRates;
    int pluginFrames = 0, bareFrames = 0;
    // Alternating which side goes first, so that neither always runs on a warmer
    // machine; the figures are the medians of the rounds.
    for (int round = 0; round < std::max(rounds * 2, bench::kRounds); ++round) {
        // Even rounds run direct then plug-in, odd rounds plug-in then direct.
        if (round % 2 == 0)
            bareRates.push_back(direct(name, &bareFrames));
        pluginRates.push_back(throughPlugin(name, &pluginFrames));
        if (round % 2 == 1)
            bareRates.push_back(direct(name, &bareFrames));
    }
    const double plugin = bench::median(pluginRates);
    const double bare = bench::median(bareRates);
    const int expected = recordedSeconds * RVPLAY_FRAMES_PER_RECORD;
    // The counts come from the last completed play of each side, while the rates are medians over
    // all rounds; a median of 0 means that plays failed to open.
    if (pluginFrames != expected || bareFrames != expected || plugin <= 0 || bare <= 0)
        return bench::fail(out, QStringLiteral("frames delivered: plug-in %1, direct %2, recorded %3")
                                    .arg(pluginFrames)
                                    .arg(bareFrames)
                                    .arg(expected));
    bench::print(out, "frames", expected);
    bench::print(out, "frames_per_s", plugin);
    bench::print(out, "bare_frames_per_s", bare);
    // 100 means equal speed; 950 frames per second against 1,000 gives 95.
    bench::print(out, "plugin_percent_of_bare", 100.0 * plugin / bare);
    return 0;
}

TALVEX_BENCHMARK("playplugin", "a .dav recording played at full speed through RVPlayPlus against the play library called directly",
                 playPlugin);

} // namespace bench::playplugin
