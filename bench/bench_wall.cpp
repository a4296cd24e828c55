/*
 * Times how long a RichScreen takes to load a wall of simulated decoders, next to a bare receiver
 * that sends the same kind of requests and only counts what comes back. The run sets up the
 * simulator, logs the devices in, presets every window and saves the wall before either side is
 * measured. Both sides hang on the one CCommon bridge and see the same notices, so the receiver is
 * disconnected while the page is timed. Every failure returns before the first figure is printed,
 * and the page is deleted before the singletons are released.
 */
#include "Benchmark.h"
#include "SimulatedRecorder.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/RichScreen.h"
#include "tvwall/Screen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/TvWallManage.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <malloc.h>
#include <cstring>
#include <functional>

namespace bench::wall {

// A check run loads a quarter of the wall.
const int kDecoders = bench::sized(64, 16);
// wallLoaded waits for exactly this many windows on each decoder, and the expected total is built
// from it: 64 * 36 = 2304 windows in a full run, 16 * 36 = 576 in a check run.
constexpr int kWindows = 36;
constexpr int kSources = 4;
// Decoder ids run on from here without gaps, clear of the recorder's id 1; 64 decoders take 101 to
// 164.
constexpr int kFirstDecoderId = 101;
// How long a wall of 64 decoders may take to come online or to load.
constexpr int kWaitMs = 30000;

// Addresses and styles here repeat those of the devices wallBenchmark adds to the bridge, so a
// change to one has to be made in both.
QByteArray siteJson()
{
    QJsonArray devices;
    devices.append(QJsonObject{{"address", "10.0.1.1"}, {"port", 8000}, {"user", "admin"}, {"password", "907385"},
                               {"serial", "SIM-WALL-NVR"}, {"typeText", "NVR-16"}, {"style", 1}, {"channels", 16},
                               {"online", true}});
    for (int d = 0; d < kDecoders; ++d) {
        devices.append(QJsonObject{{"address", QStringLiteral("10.0.2.%1").arg(d + 1)}, {"port", 8000},
                                   {"user", "admin"}, {"password", "907385"},
                                   {"serial", QStringLiteral("SIM-WALL-NVD-%1").arg(d + 1)}, {"typeText", "NVD-3636"},
                                   {"style", 2}, {"channels", 4}, {"online", true},
                                   {"decoder", QJsonObject{{"split", 13}}}});
    }
    const QJsonObject site{{"seed", 7}, {"clock", QJsonObject{{"mode", "realtime"}}}, {"devices", devices}};
    return QJsonDocument(site).toJson(QJsonDocument::Compact);
}

// The same requests as a wall load, into a receiver that only counts the replies.
class CountingReceiver : public QObject
{
public:
    explicit CountingReceiver(CCommon *bridge) : m_bridge(bridge)
    {
        connect(bridge, &CCommon::signalDeviceNotice, this, &CountingReceiver::onNotice);
    }
    // Sends one request per decoder; the replies drive the rest through onNotice. Replies do not
    // say which load they belong to, so call this only once the load before has come to rest.
    void start()
    {
        windows = 0;
        for (int d = 0; d < kDecoders; ++d)
            m_bridge->getDecoderInfo(1, 0, kFirstDecoderId + d);
    }
    // Window replies since start(). Duplicates are not told apart, which is why the waits compare
    // with >= and not ==.
    int windows = 0;
    // Way in for the lambda of wakeBare, which cannot reach the private onNotice.
    void onNoticeFromBridge(void *pointer) { onNotice(pointer); }

private:
    // Turns each reply into the next requests. Channel 3 reports a split: with value2 = 36 it is
    // set once and 36 configurations are asked for, windows 0 to 35. Channel 4 is one such
    // configuration coming back. The notice is only read, never freed here, as other receivers of
    // the signal get the same pointer.
    void onNotice(void *pointer)
    {
        auto *notice = static_cast<DEVICENOTICE *>(pointer);
        if (notice->type != 1001)
            return;
        const int decoder = notice->deviceId.toInt();
        if (notice->channel == 3) {
            m_bridge->setDecoderSplit(1, notice->value2, decoder);
            for (int i = 0; i < notice->value2; ++i)
                m_bridge->getDecoderConfig(1, i, decoder);
        } else if (notice->channel == 4) {
            ++windows;
        }
    }
    // Borrowed. The receiver is still alive when wallBenchmark destroys the bridge, so a
    // destructor added here must not use it.
    CCommon *m_bridge;
};

// Screens count from 1 and decoders from 0, so screen n shows decoder n - 1. Screens beyond
// kDecoders, 17 to 64 in a check run, are not looked at. The pointers are used unchecked, so the
// page must be split first.
bool wallLoaded(RichScreen &view)
{
    for (int n = 1; n <= kDecoders; ++n) {
        SmallScreen *screen = view.screen(n);
        if (screen->isBusy() || screen->decoderScreen()->windowCount() != kWindows)
            return false;
    }
    return true;
}

int wallBenchmark(QTextStream &out)
{
    initWidgetResources();
    if (VellixSim_configure(siteJson().constData()) != 0)
        return bench::fail(out, QStringLiteral("the simulated site was refused"));
    CCommon *bridge = CCommon::Instance();
    DEVICE nvr = bench::simulatedRecorder(1, QStringLiteral("NVR"), QStringLiteral("10.0.1.1"));
    bridge->addDevice(nvr);
    for (int d = 0; d < kDecoders; ++d) {
        // Fields not set below keep the recorder's values.
        DEVICE decoder = nvr;
        decoder.deviceId = kFirstDecoderId + d;
        decoder.name = QStringLiteral("decoder %1").arg(d + 1);
        decoder.ip = QStringLiteral("10.0.2.%1").arg(d + 1);
        decoder.style = QStringLiteral("2");
        decoder.vedioInNum = 4;
        bridge->addDevice(decoder);
    }
    bridge->startNoticeTimer(20);
    bridge->reloginDevices();
    const bool online = bench::spinUntil([bridge] {
        for (int d = 0; d < kDecoders; ++d) {
            if (bridge->getDeviceStatus(kFirstDecoderId + d) != 1)
                return false;
        }
        return bridge->getDeviceStatus(1) == 1;
    }, kWaitMs);
    if (!online)
        return bench::fail(out, QStringLiteral("the simulated decoders did not come online"));

    // Every window of every decoder shows four sources.
    int set = 0;
    {
        for (int d = 0; d < kDecoders; ++d) {
            for (int w = 0; w < kWindows; ++w) {
                LogicBuffer block = DecoderBlocks::emptyWindow(w);
                char *bytes = static_cast<char *>(block.data());
                // The block as filled here: the source count at byte 4, then the entries from byte
                // 8, kEntrySize bytes apart.
                DecoderBlocks::writeInt(bytes + 4, kSources);
                for (int s = 0; s < kSources; ++s) {
                    char *entry = bytes + 8 + DecoderBlocks::kEntrySize * s;
                    // Wraps within the recorder's 16 channels: window 15 gets channels 15, 0, 1
                    // and 2.
                    DecoderBlocks::writeInt(entry + DecoderBlocks::kEntryChannel, (w + s) % 16);
                    // Copies the 8 characters without a terminating zero; the bytes after them
                    // stay as emptyWindow left them.
                    memcpy(entry + DecoderBlocks::kEntryAddress, "10.0.1.1", 8);
                    DecoderBlocks::writeInt(entry + DecoderBlocks::kEntryPort, 8000);
                }
                bridge->decodeSetWindow(block.take(), kFirstDecoderId + d, 1, w);
                ++set;
            }
        }
    }
    // A condition that never holds makes this a fixed wait of two seconds, time for the presets to
    // be carried out before the wall is built.
    bench::spinUntil([] { return false; }, 2000);

    TvWallManage *store = TvWallManage::Instance();
    store->SetEditMode(TvWallManage::AddMode);
    store->ClearCurrentDecodings();
    store->SetCurrentNameNote(QStringLiteral("bench wall"), QString());
    // The wall has 64 places in a check run too, of which only the first 16 get a decoder.
    store->SetCurrentTvSize(64);
    for (int d = 0; d < kDecoders; ++d) {
        DECODINGDATA binding;
        binding.screen = d + 1;
        binding.deviceid = kFirstDecoderId + d;
        binding.channel = 4;
        store->ReplaceCurrentDecoding(binding);
    }
    store->SaveCurrentTvWall();
    store->SetEditMode(TvWallManage::NoEdit);

    // The baseline, warmed once.
    CountingReceiver bare(bridge);
    const int expected = kDecoders * kWindows;
    bare.start();
    if (!bench::spinUntil([&bare, expected] { return bare.windows >= expected; }, kWaitMs))
        return bench::fail(out, QStringLiteral("the warm-up baseline saw %1 of %2 windows").arg(bare.windows).arg(expected));
    // Every measured load starts as the notices of the load before fall due for
    // release, on a trimmed heap; a check run measures nothing and waits little.
    auto settle = [] {
        bench::spinUntil([] { return false; }, bench::sized(11000, 200));
        // Gives free heap pages back to the system; otherwise a load could reuse them and its
        // growth in resident memory would read too low.
        malloc_trim(0);
    };
    bool bareComplete = true;
    double bareGrowth = 0;
    // The pause in settle() ends before the timer starts, so it is not in the returned time.
    // Completion and peak growth are kept outside the lambda, and so count even for a load whose
    // time is ignored.
    auto bareLoad = [&] {
        settle();
        const double rssBefore = rssMb();
        QElapsedTimer timer;
        timer.start();
        bare.start();
        // The wait stands left of &&, so it runs in full even after an earlier load has failed,
        // and one failure keeps the flag false.
        bareComplete = bench::spinUntil([&bare, expected] { return bare.windows >= expected; }, kWaitMs) && bareComplete;
        const double ms = timer.nsecsElapsed() / 1e6;
        bareGrowth = std::max(bareGrowth, rssMb() - rssBefore);
        return ms;
    };
    // The counting receiver answers only while its own side is measured.
    auto quietBare = [&] { QObject::disconnect(bridge, nullptr, &bare, nullptr); };
    // Replaces the connection quietBare removed. Each call needs a quietBare before the next one:
    // with two connections every reply would be handled twice, and counted twice.
    auto wakeBare = [&] {
        QObject::connect(bridge, &CCommon::signalDeviceNotice, &bare, [&bare](void *notice) {
            bare.onNoticeFromBridge(notice);
        });
    };
    // A second load of the baseline, as the page's first entry follows.
    bareLoad();
    // Left connected, the receiver would answer the page's notices as well and add its own
    // requests to the load being timed.
    quietBare();

    // ---- the first entry into the wall page: the page is built, laid out for
    // 64 screens and loads the wall, as when the operator first opens it
    settle();
    const double firstRssBefore = rssMb();
    bench::StallMeter probe;
    probe.start();
    QElapsedTimer firstTimer;
    firstTimer.start();
    // On the heap so that it can be deleted before the singletons are released; a local object
    // would live on to the end of the function.
    auto *viewOwner = new RichScreen;
    RichScreen &view = *viewOwner;
    view.resize(1920, 1080);
    view.show();
    view.splitScreen(64);
    view.refreshTvWallList();
    view.setShowMode(1);
    const bool firstLoaded = bench::spinUntil([&view] { return wallLoaded(view); }, kWaitMs);
    const double firstMs = firstTimer.nsecsElapsed() / 1e6;
    const double firstStallMs = probe.stop();
    const double firstGrowth = rssMb() - firstRssBefore;
    if (!firstLoaded)
        return bench::fail(out, QStringLiteral("the first entry did not load every decoder window"));

    // ---- warm reloads of the same wall, alternating with the baseline
    bool loaded = true;
    double stallMs = 0;
    double growth = 0;
    double settledGrowth = 0;
    // Memory is read twice against the same start: as the load ends and again after settle(). With
    // 500 MB before, 540 at the end and 505 after settling, growth is 40 and settledGrowth 5, the
    // part that was not given back.
    auto wallLoad = [&] {
        settle();
        const double rssBefore = rssMb();
        probe.start();
        QElapsedTimer timer;
        timer.start();
        // The page already shows this wall. The figure rests on the call clearing the screens or
        // marking them busy before it returns, or wallLoaded would hold at once.
        view.loadTvWall(view.currentWall().ID);
        loaded = bench::spinUntil([&view] { return wallLoaded(view); }, kWaitMs) && loaded;
        const double ms = timer.nsecsElapsed() / 1e6;
        stallMs = std::max(stallMs, probe.stop());
        growth = std::max(growth, rssMb() - rssBefore);
        settle();
        settledGrowth = std::max(settledGrowth, rssMb() - rssBefore);
        return ms;
    };
    const bench::Pair loads = bench::alternate(
        bench::kRounds, wallLoad,
        [&] {
            wakeBare();
            const double ms = bareLoad();
            quietBare();
            return ms;
        });
    // Timeouts are found by the label alone, so the text has to match the page's wording exactly.
    // Only the state after the last round is seen.
    int timedOut = 0;
    for (int n = 1; n <= kDecoders; ++n)
        timedOut += view.screen(n)->labelText() == QLatin1String("timeout") ? 1 : 0;

    if (!loaded || !bareComplete) {
        delete viewOwner;
        return bench::fail(out, QStringLiteral("a load did not complete (wall %1, baseline %2)")
                                    .arg(loaded ? 1 : 0)
                                    .arg(bareComplete ? 1 : 0));
    }
    if (timedOut > 0) {
        delete viewOwner;
        return bench::fail(out, QStringLiteral("%1 screens timed out").arg(timedOut));
    }
    // Past the checks above, both completion figures print as 1 and the timeouts as 0.
    bench::print(out, "decoder_windows", expected);
    bench::print(out, "windows_preset", set);
    bench::print(out, "bare_complete", bareComplete ? 1 : 0);
    bench::print(out, "wall_complete", loaded ? 1 : 0);
    bench::print(out, "screens_timed_out", timedOut);
    bench::print(out, "first_load_ms", firstMs);
    bench::print(out, "first_max_stall_ms", firstStallMs);
    bench::print(out, "first_rss_growth_mb", firstGrowth);
    bench::print(out, "wall_load_ms", loads.measured);
    bench::print(out, "bare_load_ms", loads.bare);
    bench::print(out, "load_ratio", loads.ratio());
    // A baseline of 0 gives 0 instead of a division by zero; 900 ms against a baseline of 600
    // gives 1.5.
    bench::print(out, "first_load_ratio", loads.bare > 0 ? firstMs / loads.bare : 0);
    bench::print(out, "max_stall_ms", stallMs);
    bench::print(out, "rss_growth_mb", growth);
    bench::print(out, "bare_rss_growth_mb", bareGrowth);
    bench::print(out, "rss_growth_settled_mb", settledGrowth);
    delete viewOwner;

    TvWallManage::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    return 0;
}

// The name is what main looks up, the description is what --list prints, and the function's result
// becomes the exit code.
TALVEX_BENCHMARK("wall", "a wall of 64 screens over 64 simulated decoders of 36 windows with 4 sources each, "
                         "against the same requests into a receiver that only counts",
                 wallBenchmark);

} // namespace bench::wall
