#include "Benchmark.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace bench::playbacksearch {

constexpr int kChannels = 16;
constexpr int kRecordsPerChannel = 10000;
constexpr int kBatch = 64;
// One minute every 86.4 s: 1,000 records a day over ten days.
constexpr int kStepSeconds = 864 / 10;

// The records of one channel as the library's answers carry them.
std::vector<RecordAttribute> channelRecords(int64_t first)
{
    std::vector<RecordAttribute> records;
    records.reserve(kRecordsPerChannel);
    for (int i = 0; i < kRecordsPerChannel; ++i) {
        const int64_t start = first + int64_t(i) * kStepSeconds;
        records.push_back(RecordAttribute::forRange(start, start + 60));
    }
    return records;
}

// One 501 answer as the notice pump hands it over.
void deliver(PlaybackWidget &page, int channel0, RecordAttribute *records, int count)
{
    auto *notice = new DEVICENOTICE;
    notice->AddRef();
    notice->type = 501;
    notice->subType = 1010;
    notice->deviceId = QStringLiteral("1");
    notice->channel = channel0;
    notice->count = count;
    notice->data = records;
    page.onSlotReceiveRecordQuery(notice);
    // The records belong to the bench, not to the notice.
    notice->data = nullptr;
    notice->Release();
}

int playbacksearch(QTextStream &out)
{
    PlaybackWidget page;
    page.resize(1280, 800);
    page.show();
    QCoreApplication::processEvents();

    const QDateTime begin(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime end = begin.addDays(10).addSecs(-1);
    RecordSearchCond cond;
    for (int channel = 1; channel <= kChannels; ++channel)
        cond.channels.append({1, channel});
    cond.beginTime = uint(begin.toSecsSinceEpoch());
    cond.endTime = uint(end.toSecsSinceEpoch());
    cond.fileType = 1;
    cond.searchFlag = 1;
    page.onSlotSearchRecord(QVariant::fromValue(cond));

    std::vector<std::vector<RecordAttribute>> answers;
    for (int channel = 0; channel < kChannels; ++channel)
        answers.push_back(channelRecords(begin.toSecsSinceEpoch() + channel));

    bench::StallMeter stalls;
    stalls.start();
    double refreshMaxMs = 0;
    QElapsedTimer ingest;
    ingest.start();
    // Every refresh timed below follows fresh answers of every window, so it has
    // all of them to draw: its signals to the time line and the painting they cause.
    int drawnWindows = 0;
    QObject::connect(&page, &PlaybackWidget::refreshPlaybackRecord, &page,
                     [&drawnWindows](int, const QList<RecordAttribute *> &) { ++drawnWindows; });
    int timedRefreshes = 0;
    int emptyRefreshes = 0;
    auto timedRefresh = [&] {
        drawnWindows = 0;
        const double ms = bench::timeMs([&] {
            page.onSlotRefreshPlaybackRecord();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        });
        ++timedRefreshes;
        if (drawnWindows < kChannels)
            ++emptyRefreshes;
        return ms;
    };
    // The channels answer interleaved, batch by batch, as the library sends them.
    int round = 0;
    for (int offset = 0; offset < kRecordsPerChannel; offset += kBatch, ++round) {
        const int count = std::min(kBatch, kRecordsPerChannel - offset);
        for (int channel = 0; channel < kChannels; ++channel)
            deliver(page, channel, answers[size_t(channel)].data() + offset, count);
        if (round % 8 == 7)
            refreshMaxMs = std::max(refreshMaxMs, timedRefresh());
        QCoreApplication::processEvents();
    }
    for (int channel = 0; channel < kChannels; ++channel)
        deliver(page, channel, nullptr, 0);
    QCoreApplication::processEvents();
    const double ingestMs = ingest.nsecsElapsed() / 1e6;
    stalls.stop();

    // The day paging, each day drawn anew in every window.
    for (int day = 0; day < 9; ++day) {
        drawnWindows = 0;
        refreshMaxMs = std::max(refreshMaxMs, bench::timeMs([&] {
            page.onSlotPageNextDay();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }));
        ++timedRefreshes;
        if (drawnWindows < kChannels)
            ++emptyRefreshes;
    }

    std::vector<RecordAttribute> bare;
    const double bareMs = bench::timeMs([&] {
        bare.reserve(size_t(kChannels) * kRecordsPerChannel);
        for (const std::vector<RecordAttribute> &channel : answers)
            for (int offset = 0; offset < kRecordsPerChannel; offset += kBatch)
                bare.insert(bare.end(), channel.begin() + offset,
                            channel.begin() + std::min(offset + kBatch, kRecordsPerChannel));
    });

    int held = 0;
    for (int window = 1; window <= kChannels; ++window)
        held += page.wndRecordCount(window);
    int result = 0;
    if (held != kChannels * kRecordsPerChannel || int(bare.size()) != held)
        result = bench::fail(out, QStringLiteral("expected %1 records, the windows hold %2")
                                      .arg(kChannels * kRecordsPerChannel)
                                      .arg(held));
    else if (emptyRefreshes > 0)
        result = bench::fail(out, QStringLiteral("%1 of %2 timed refreshes drew fewer than %3 windows")
                                      .arg(emptyRefreshes)
                                      .arg(timedRefreshes)
                                      .arg(kChannels));
    else {
        bench::print(out, "records", held);
        bench::print(out, "ingest_ms", ingestMs);
        bench::print(out, "bare_copy_ms", bareMs);
        bench::print(out, "refresh_max_ms", refreshMaxMs);
        bench::print(out, "timed_refreshes", timedRefreshes);
        bench::print(out, "max_stall_ms", stalls.longestMs());
    }
    page.closePlayback(true);
    return result;
}

TALVEX_BENCHMARK("playbacksearch", "playback page: 16 channels answering 10,000 records each in batches of 64",
                 playbacksearch);

} // namespace bench::playbacksearch
