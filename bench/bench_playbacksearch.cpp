#include "Benchmark.h"
#include "StallMeter.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"
#include "playback/SegmentIndex.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/YKTimeLineWidget.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace bench::playbacksearch {

constexpr int kChannels = 16;
const int kRecordsPerChannel = bench::sized(10000, 640);
constexpr int kBatch = 64;
const int kSmallChannel = bench::sized(30000, 2000);
const int kLargeChannel = bench::sized(300000, 6000);
// One minute every 86 s, about 1,000 records a day over ten days; fewer
// records keep the ten days.
const int kStepSeconds = 864000 / kRecordsPerChannel;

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


// ---- One channel answering a whole day of alarm records

constexpr int kRecordBytes = int(sizeof(RecordAttribute));

// n records of 60 s spread evenly over the day, as the library answers them: in
// time order, overlapping when there are more than 1,440.
std::vector<RecordAttribute> dayOfAlarms(const QDateTime &day, int n)
{
    std::vector<RecordAttribute> records;
    records.reserve(size_t(n));
    const int64_t first = day.toSecsSinceEpoch();
    for (int i = 0; i < n; ++i) {
        const int64_t start = first + int64_t(i) * 86340 / n;
        records.push_back(RecordAttribute::forRange(start, start + 60));
    }
    return records;
}

// The library's answer blocks of one channel: batches of 64, then the end.
std::vector<LogicMessage> answerBlocks(std::vector<RecordAttribute> &records)
{
    std::vector<LogicMessage> blocks;
    const int n = int(records.size());
    for (int offset = 0; offset <= n; offset += kBatch) {
        LogicMessage block{};
        block.code = CMD_SEARCH_RECORD;
        block.count = std::min(kBatch, n - offset);
        block.data1 = block.count > 0 ? records.data() + offset : nullptr;
        qstrcpy(block.text1, "1");
        blocks.push_back(block);
    }
    if (blocks.back().count > 0) {
        LogicMessage end{};
        end.code = CMD_SEARCH_RECORD;
        qstrcpy(end.text1, "1");
        blocks.push_back(end);
    }
    return blocks;
}

// What the client must do at the least with the same answers, in bare
// containers: copy each block as the library hands it over, keep the records,
// and build the day's merged intervals that the time line draws.
struct BareIntake
{
    std::vector<std::vector<RecordAttribute>> kept;
    int records = 0;
    std::vector<DaySpan> merged;

    void take(const std::vector<LogicMessage> &blocks, int64_t dayStart)
    {
        // The callback's copy of each block, kept as it is.
        for (const LogicMessage &block : blocks) {
            if (block.count <= 0)
                break;
            const auto *first = static_cast<const RecordAttribute *>(block.data1);
            kept.emplace_back(first, first + block.count);
            records += block.count;
        }
        std::vector<DaySpan> spans;
        spans.reserve(size_t(records));
        for (const std::vector<RecordAttribute> &block : kept)
            for (const RecordAttribute &record : block)
                spans.push_back({int(record.startTime() - dayStart), int(record.endTime() - dayStart)});
        std::sort(spans.begin(), spans.end(), [](const DaySpan &a, const DaySpan &b) { return a.start < b.start; });
        for (const DaySpan &span : spans) {
            if (!merged.empty() && span.start <= merged.back().end)
                merged.back().end = std::max(merged.back().end, span.end);
            else
                merged.push_back(span);
        }
        spanBytes = spans.capacity() * sizeof(DaySpan);
    }
    // What the containers took at their largest.
    double bytes() const
    {
        double total = double(kept.capacity() * sizeof(kept.front())) + double(spanBytes)
                       + double(merged.capacity() * sizeof(DaySpan));
        for (const std::vector<RecordAttribute> &block : kept)
            total += double(block.capacity() * sizeof(RecordAttribute));
        return total;
    }
    size_t spanBytes = 0;
};

struct BigChannelFigures
{
    double totalMs = 0;
    double bareMs = 0;
    double stallMs = 0;
    double bytesPerRecord = 0;
    double bareBytesPerRecord = 0;
};

// One search of channel 1 for the day, answered with n records through the
// bridge: the library's thread hands the blocks over, the bridge's pump works
// them off on its timer, the page keeps them and the time line shows them.
// The bridge's monotonic clock, which the bench moves on to age notices.
qint64 g_clockOffsetMs = 0;

qint64 benchMonotonicMs()
{
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed() + g_clockOffsetMs;
}

// Lets go of every notice the bridge keeps on its recent list and gives the
// free memory back, so that each side keeps its records in fresh memory.
void releaseMemory(CCommon *bridge)
{
    g_clockOffsetMs += 60000;
    bridge->ageNotices();
    malloc_trim(0);
}

int bigChannel(QTextStream &out, int n, BigChannelFigures *figures)
{
    const QDateTime day(QDate(2026, 3, 2), QTime(0, 0));
    std::vector<RecordAttribute> records = dayOfAlarms(day, n);
    const std::vector<LogicMessage> blocks = answerBlocks(records);

    CCommon *bridge = CCommon::Instance();
    // The recent notices age on a clock of the bench's.
    bridge->setMonotonicClock(benchMonotonicMs);
    auto page = std::make_unique<PlaybackWidget>();
    page->resize(1280, 800);
    page->show();
    QCoreApplication::processEvents();
    bridge->startNoticeTimer(20);
    VellixSim_waitIdle(5000);
    bench::spinUntil([bridge] { return bridge->queuedNoticeCount() == 0; });

    RecordSearchCond cond;
    cond.channels.append({1, 1});
    cond.beginTime = uint(day.toSecsSinceEpoch());
    cond.endTime = uint(day.addDays(1).addSecs(-1).toSecsSinceEpoch());
    cond.fileType = 1;
    cond.searchFlag = 1;

    releaseMemory(bridge);
    const double rssBefore = bench::rssMb();
    bench::StallMeter stalls;
    QElapsedTimer total;
    stalls.start();
    total.start();
    // The simulated recorder's own answer is dropped: the blocks below answer.
    VellixSim_override(CMD_SEARCH_RECORD, VELLIX_SIM_KEEP_RESULT, -1, 1);
    page->onSlotSearchRecord(QVariant::fromValue(cond));
    // The device answers apart from the GUI thread, as fast as it can.
    std::thread device([&blocks] {
        for (const LogicMessage &block : blocks)
            VellixSim_injectRaw(&block);
    });
    // Done once the last record shows on the time line.
    const ChannelWindowWidget *bars = page->timeLine()->rows()->segmentArea();
    const int lastEnd = int(records.back().endTime() - day.toSecsSinceEpoch());
    const bool done = bench::spinUntil([&] {
        return !page->isSearching() && bridge->queuedNoticeCount() == 0 && bars->rowIndex(1).lastEnd() == lastEnd;
    }, 120000);
    device.join();
    // The last refresh drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    figures->totalMs = total.nsecsElapsed() / 1e6;
    figures->stallMs = stalls.stop();
    VellixSim_waitIdle(5000);
    const double rssAfter = bench::rssMb();
    figures->bytesPerRecord = (rssAfter - rssBefore) * 1024 * 1024 / n;

    int result = 0;
    if (!done || page->wndRecordCount(1) != n)
        result = bench::fail(out, QStringLiteral("%1 records answered, window 1 holds %2, the row %3")
                                      .arg(n)
                                      .arg(page->wndRecordCount(1))
                                      .arg(bars->rowIndex(1).lastEnd() == lastEnd ? QStringLiteral("shows them")
                                                                                   : QStringLiteral("does not")));
    page->closePlayback(true);
    page.reset();
    releaseMemory(bridge);

    {
        BareIntake bare;
        figures->bareMs = bench::timeMs([&] { bare.take(blocks, day.toSecsSinceEpoch()); });
        figures->bareBytesPerRecord = bare.bytes() / n;
        if (bare.records != n && result == 0)
            result = bench::fail(out, QStringLiteral("the bare intake kept %1 of %2").arg(bare.records).arg(n));
    }
    return result;
}

int oneChannel(QTextStream &out)
{
    VellixSim_configure(bench::oneRecorderSite(7).constData());
    BigChannelFigures small;
    BigChannelFigures large;
    // The smaller search first: its per-record time is the measure of the larger.
    if (bigChannel(out, kSmallChannel, &small) != 0 || bigChannel(out, kLargeChannel, &large) != 0)
        return 1;
    bench::print(out, "one_channel_records", kLargeChannel);
    bench::print(out, "one_channel_total_ms", large.totalMs);
    bench::print(out, "one_channel_bare_ms", large.bareMs);
    bench::print(out, "one_channel_ratio", large.totalMs / large.bareMs);
    bench::print(out, "one_channel_max_stall_ms", large.stallMs);
    bench::print(out, "one_channel_us_per_record", large.totalMs * 1000 / kLargeChannel);
    bench::print(out, "one_channel_us_per_record_at_30000", small.totalMs * 1000 / kSmallChannel);
    bench::print(out, "one_channel_max_stall_ms_at_30000", small.stallMs);
    bench::print(out, "one_channel_per_record_growth",
                 (large.totalMs / kLargeChannel) / (small.totalMs / kSmallChannel));
    bench::print(out, "record_bytes", kRecordBytes);
    // The client's resident growth over the search, against the record itself.
    bench::print(out, "one_channel_bytes_per_record", large.bytesPerRecord);
    bench::print(out, "one_channel_bytes_per_record_bytes", large.bytesPerRecord / kRecordBytes);
    bench::print(out, "one_channel_bare_bytes_per_record", large.bareBytesPerRecord);
    return 0;
}

int manyChannels(QTextStream &out)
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

int playbacksearch(QTextStream &out)
{
    const int result = manyChannels(out);
    return result != 0 ? result : oneChannel(out);
}

TALVEX_BENCHMARK("playbacksearch",
                 "playback page: 16 channels answering 10,000 records each in batches of 64; one channel "
                 "answering 30,000 and 300,000 records of a day through the bridge",
                 playbacksearch);

} // namespace bench::playbacksearch
