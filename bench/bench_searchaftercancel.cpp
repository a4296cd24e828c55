#include "Benchmark.h"
#include "SimulatedRecorder.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "playback/PlaybackSearchRules.h"
#include "playback/PlaybackWidget.h"
#include "playback/RecordSearchCond.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/YKTimeLineWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <memory>

// What an operator waits after Cancel, on the real clock, against each kind
// of recorder: records of a search of another day on screen within a second
// of the recorder sending them; a search of the same day with another record
// type done by the cancelled answer's end or its give-up. And what the
// windows then hold: nothing outside their span, nothing of it lost.
namespace bench::searchaftercancel {

constexpr int kDevice = 1;
const char *const kAddress = "10.0.2.1";
// How long the slow recorder takes to begin the cancelled answer.
constexpr int kSlowStartMs = 3000;
// Short, so that a recorder that never ends the cancelled answer costs seconds.
constexpr int kGiveUpSeconds = 4;
constexpr double kOnScreenMs = 1000;
// The page's refresh and the bridge's pump, on top of an answer's own end.
constexpr double kSlackMs = 1000;

QByteArray siteJson()
{
    return QByteArrayLiteral(R"({"seed": 3, "clock": {"mode": "realtime"},
        "devices": [{"address": "10.0.2.1", "port": 8000, "user": "admin", "password": "907385",
                     "serial": "SIM-NVR-0201", "typeText": "NVR-4", "channels": 4,
                     "recording": {"days": 8, "continuous": true, "chunkMinutes": 60,
                                   "events": [{"type": "motion", "at": "10:15:00", "seconds": 120,
                                               "channels": [1]}]}}]})");
}

enum class Kind { Ordered, Mixing, MixingAfterOrdered, HonoursStop, IgnoresStop, SlowToBegin };

struct Recorder
{
    Kind kind;
    const char *name;
};

const Recorder kRecorders[] = {
    {Kind::Ordered, "ordered"},
    {Kind::Mixing, "mixing"},
    {Kind::MixingAfterOrdered, "mixing_after_ordered"},
    {Kind::HonoursStop, "honours_stop"},
    {Kind::IgnoresStop, "ignores_stop"},
    {Kind::SlowToBegin, "slow_to_begin"},
};

RecordSearchCond condition(const QDateTime &begin, const QDateTime &end, int recordType, const QList<int> &channels)
{
    RecordSearchCond cond;
    for (int channel : channels)
        cond.channels.append({kDevice, channel});
    cond.beginTime = uint(begin.toSecsSinceEpoch());
    cond.endTime = uint(end.toSecsSinceEpoch());
    cond.recordType = recordType;
    cond.fileType = 1;
    cond.searchFlag = 1;
    return cond;
}

// The records window 1 holds, each once, over the days around the span.
QList<const RecordAttribute *> windowRecords(const PlaybackWidget &page, const QDateTime &begin)
{
    QList<const RecordAttribute *> held;
    for (QDate day = begin.date().addDays(-9); day <= begin.date().addDays(9); day = day.addDays(1)) {
        for (const RecordAttribute *record : page.records().recordsOfDay(1, day)) {
            if (!held.contains(record))
                held.append(record);
        }
    }
    return held;
}

struct Site
{
    Site()
    {
        initWidgetResources();
        VellixSim_configure(siteJson().constData());
        bridge = CCommon::Instance();
        DEVICE device = bench::simulatedRecorder(kDevice, QStringLiteral("recorder"), QString::fromLatin1(kAddress));
        bridge->addDevice(device);
        for (int c = 1; c <= 4; ++c) {
            CHANNEL channel;
            channel.channelId = 100 + c;
            channel.waynum = c;
            channel.myDevice = kDevice;
            channel.name = QStringLiteral("channel %1").arg(c);
            bridge->addChannel(channel);
        }
        bridge->startNoticeTimer(20);
        bridge->reloginDevices();
        online = bench::spinUntil([this] { return bridge->getDeviceStatus(kDevice) == 1; });
    }
    ~Site()
    {
        CCommon::destroyInstance();
        GlobalDataCenter::release();
    }
    CCommon *bridge = nullptr;
    bool online = false;
};

struct Figures
{
    // From the bridge handing over the first record of the new search to
    // the time line showing it.
    double onScreenMs = -1;
    // From the click to the time line showing it.
    double clickToScreenMs = -1;
    // The same day, another type: from the click to the search's end, and
    // the latest it may take (the cancelled answer's end or its give-up).
    double sameDayMs = -1;
    double sameDayBoundMs = -1;
};

class Run
{
public:
    Run(Site &site, QTextStream &out) : m_site(site), m_out(out)
    {
        const QDate today = QDate::currentDate();
        m_cancelledBegin = QDateTime(today.addDays(-6), QTime(0, 0));
        m_cancelledEnd = QDateTime(today.addDays(-1), QTime(23, 59, 59));
        m_otherBegin = QDateTime(today.addDays(-7), QTime(0, 0));
        m_otherEnd = QDateTime(today.addDays(-7), QTime(23, 59, 59));
        m_sameBegin = QDateTime(today.addDays(-2), QTime(0, 0));
        m_sameEnd = QDateTime(today.addDays(-2), QTime(23, 59, 59));
    }

    // What a search with nothing cancelled before it finds.
    bool reference()
    {
        return search(condition(m_otherBegin, m_otherEnd, 0, {1}), &m_otherRecords)
               && search(condition(m_sameBegin, m_sameEnd, 3, {1}), &m_sameRecords);
    }

    bool measure(const Recorder &recorder, Figures *figures)
    {
        prepare(recorder.kind);
        if (!anotherDay(recorder, figures))
            return false;
        prepare(recorder.kind);
        return sameDayOtherType(recorder, figures);
    }

private:
    bool search(const RecordSearchCond &cond, int *records)
    {
        auto page = newPage();
        page->onSlotSearchRecord(QVariant::fromValue(cond));
        if (!bench::spinUntil([&page] { return !page->isSearching(); }, 20000))
            return failed(QStringLiteral("a search with nothing before it did not end"));
        *records = page->wndRecordCount(1);
        page->closePlayback(true);
        return quiet();
    }

    std::unique_ptr<PlaybackWidget> newPage()
    {
        auto page = std::make_unique<PlaybackWidget>();
        page->resize(1280, 800);
        page->setSearchGiveUpSeconds(kGiveUpSeconds);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }

    // Nothing of an earlier round still on its way.
    bool quiet()
    {
        bench::spinUntil([] { return false; }, 300);
        return VellixSim_waitIdle(10000) == 1;
    }

    void prepare(Kind kind)
    {
        VellixSim_honourSearchStop(kind == Kind::HonoursStop ? 1 : 0);
        VellixSim_interleaveSearches(kAddress, 8000, kind == Kind::Mixing ? 1 : 0);
        if (kind == Kind::MixingAfterOrdered) {
            // One search of every channel answered in order, then mixing.
            auto page = newPage();
            page->onSlotSearchRecord(
                QVariant::fromValue(condition(m_cancelledBegin, m_cancelledEnd, 0, {1, 2, 3, 4})));
            bench::spinUntil([&page] { return !page->isSearching(); }, 20000);
            page->closePlayback(true);
            quiet();
            VellixSim_interleaveSearches(kAddress, 8000, 1);
        }
        if (kind == Kind::SlowToBegin)
            VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, kSlowStartMs, 1);
    }

    // The four channels searched over six days and cancelled at once.
    void searchAndCancel(PlaybackWidget &page)
    {
        page.onSlotSearchRecord(QVariant::fromValue(condition(m_cancelledBegin, m_cancelledEnd, 0, {1, 2, 3, 4})));
        bench::spinUntil([] { return false; }, 60);
        page.busyOverlay()->cancelButton()->click();
    }

    bool anotherDay(const Recorder &recorder, Figures *figures)
    {
        auto page = newPage();
        searchAndCancel(*page);
        const qint64 from = m_otherBegin.toSecsSinceEpoch();
        const qint64 to = m_otherEnd.toSecsSinceEpoch();
        QElapsedTimer clock;
        clock.start();
        qint64 handedOverNs = -1;
        QDateTime firstShown;
        const QMetaObject::Connection watch = QObject::connect(
            m_site.bridge, &CCommon::signalDeviceNotice, page.get(), [&](void *data) {
                const auto *notice = static_cast<const DEVICENOTICE *>(data);
                if (handedOverNs >= 0 || notice->subType != 1010 || notice->count <= 0 || !notice->data
                    || notice->channel != 0)
                    return;
                const auto *records = static_cast<const RecordAttribute *>(notice->data);
                for (int i = 0; i < notice->count; ++i) {
                    if (records[i].startTime() >= from && records[i].startTime() <= to) {
                        handedOverNs = clock.nsecsElapsed();
                        firstShown = QDateTime::fromSecsSinceEpoch(records[i].startTime() + 1);
                        return;
                    }
                }
            });
        const qint64 clickNs = clock.nsecsElapsed();
        page->onSlotSearchRecord(QVariant::fromValue(condition(m_otherBegin, m_otherEnd, 0, {1})));
        // Asked at once: nothing of the cancelled answer can be taken for it.
        if (page->records().queryWaits(1))
            return failed(QStringLiteral("%1: another day's search waits for the cancelled one").arg(recorder.name));
        const bool shown = bench::spinUntil(
            [&] { return handedOverNs >= 0 && page->timeLine()->hasRecordAt(1, firstShown); }, 30000);
        const qint64 shownNs = clock.nsecsElapsed();
        QObject::disconnect(watch);
        if (!shown)
            return failed(QStringLiteral("%1: another day's records never showed").arg(recorder.name));
        figures->onScreenMs = (shownNs - handedOverNs) / 1e6;
        figures->clickToScreenMs = (shownNs - clickNs) / 1e6;
        // The recorder's own wait aside (what it still sends of the cancelled
        // answer in order is short here), the operator waits under a second.
        const double ownWaitMs = recorder.kind == Kind::SlowToBegin ? kSlowStartMs : 0;
        if (figures->clickToScreenMs > ownWaitMs + kOnScreenMs)
            return failed(QStringLiteral("%1: another day's records showed %2 ms after the click")
                              .arg(recorder.name)
                              .arg(figures->clickToScreenMs));
        if (!bench::spinUntil([&page] { return !page->isSearching(); }, 30000))
            return failed(QStringLiteral("%1: another day's search did not end").arg(recorder.name));
        if (!holdsItsSpanWhole(*page, m_otherBegin, m_otherEnd, m_otherRecords, recorder, "another day"))
            return false;
        page->closePlayback(true);
        return quiet();
    }

    bool sameDayOtherType(const Recorder &recorder, Figures *figures)
    {
        auto page = newPage();
        QElapsedTimer clock;
        clock.start();
        // The cancelled answer of channel 1 ends with the channel's next
        // count-0 answer, unless the recorder honours the release.
        qint64 cancelledEndNs = -1;
        bool cancelled = false;
        const QMetaObject::Connection watch = QObject::connect(
            m_site.bridge, &CCommon::signalDeviceNotice, page.get(), [&](void *data) {
                const auto *notice = static_cast<const DEVICENOTICE *>(data);
                if (cancelled && cancelledEndNs < 0 && notice->subType == 1010 && notice->count <= 0
                    && notice->channel == 0)
                    cancelledEndNs = clock.nsecsElapsed();
            });
        searchAndCancel(*page);
        cancelled = true;
        const qint64 cancelNs = clock.nsecsElapsed();
        page->onSlotSearchRecord(QVariant::fromValue(condition(m_sameBegin, m_sameEnd, 3, {1})));
        const bool done = bench::spinUntil([&page] { return !page->isSearching(); }, 30000);
        const qint64 doneNs = clock.nsecsElapsed();
        QObject::disconnect(watch);
        if (!done)
            return failed(QStringLiteral("%1: the same day's search did not end").arg(recorder.name));
        figures->sameDayMs = (doneNs - cancelNs) / 1e6;
        // Silenced, the cancelled answer is over at its give-up, counted from
        // its request at the latest.
        const bool silenced = recorder.kind == Kind::HonoursStop;
        if (!silenced && cancelledEndNs < 0)
            return failed(QStringLiteral("%1: the cancelled answer never ended").arg(recorder.name));
        // Silenced, the search of another type waits for the cancelled one's
        // give-up; its own end can't then be told from a late end of the
        // cancelled answer, so it ends at its own give-up.
        const double boundMs = silenced ? 2 * kGiveUpSeconds * 1000.0 : (cancelledEndNs - cancelNs) / 1e6;
        figures->sameDayBoundMs = boundMs + kSlackMs;
        if (figures->sameDayMs > figures->sameDayBoundMs)
            return failed(QStringLiteral("%1: the same day's search took %2 ms, more than %3 ms")
                              .arg(recorder.name)
                              .arg(figures->sameDayMs)
                              .arg(figures->sameDayBoundMs));
        if (!holdsItsSpanWhole(*page, m_sameBegin, m_sameEnd, m_sameRecords, recorder, "the same day", silenced))
            return false;
        page->closePlayback(true);
        return quiet();
    }

    bool holdsItsSpanWhole(const PlaybackWidget &page, const QDateTime &begin, const QDateTime &end, int expected,
                           const Recorder &recorder, const char *road, bool mayBeUntold = false)
    {
        const qint64 from = begin.toSecsSinceEpoch();
        const qint64 to = end.toSecsSinceEpoch();
        const QList<const RecordAttribute *> held = windowRecords(page, begin);
        for (const RecordAttribute *record : held) {
            if (record->startTime() > to || record->endTime() <= from)
                return failed(QStringLiteral("%1, %2: window 1 holds a record outside its span").arg(recorder.name, road));
        }
        // Where the records could not be told from the cancelled answer's,
        // the window says so and may show fewer, never others.
        const QLabel *notice = page.monitor()->singleScreen(1)->noticeLabel();
        const bool saysUntold = notice && notice->isVisible()
                                && notice->text() == SingleScreen::noticeTextOf(PlaybackSearchRules::EndUnsureNotice);
        if (mayBeUntold && saysUntold && held.size() <= expected)
            return true;
        if (page.wndRecordCount(1) != expected || held.size() != expected)
            return failed(QStringLiteral("%1, %2: window 1 holds %3 records, the span has %4")
                              .arg(recorder.name, road)
                              .arg(page.wndRecordCount(1))
                              .arg(expected));
        return true;
    }

    bool failed(const QString &why)
    {
        bench::fail(m_out, why);
        return false;
    }

    Site &m_site;
    QTextStream &m_out;
    QDateTime m_cancelledBegin, m_cancelledEnd, m_otherBegin, m_otherEnd, m_sameBegin, m_sameEnd;
    int m_otherRecords = 0;
    int m_sameRecords = 0;
};

int searchaftercancel(QTextStream &out)
{
    Site site;
    if (!site.online)
        return bench::fail(out, QStringLiteral("the recorder did not come online"));
    Run run(site, out);
    if (!run.reference())
        return 1;
    for (const Recorder &recorder : kRecorders) {
        Figures figures;
        if (!run.measure(recorder, &figures))
            return 1;
        if (figures.onScreenMs > kOnScreenMs)
            return bench::fail(out, QStringLiteral("%1: another day's records showed %2 ms after the recorder sent them")
                                        .arg(recorder.name)
                                        .arg(figures.onScreenMs));
        const QByteArray name(recorder.name);
        bench::print(out, (name + "_another_day_on_screen_ms").constData(), figures.onScreenMs);
        bench::print(out, (name + "_another_day_click_to_screen_ms").constData(), figures.clickToScreenMs);
        bench::print(out, (name + "_same_day_done_ms").constData(), figures.sameDayMs);
        bench::print(out, (name + "_same_day_bound_ms").constData(), figures.sameDayBoundMs);
    }
    VellixSim_honourSearchStop(0);
    return 0;
}

TALVEX_BENCHMARK("searchaftercancel",
                 "playback page on the real clock: Cancel, then a search of another day (records on screen within "
                 "1 s of the recorder sending them) or of the same day with another type (done by the cancelled "
                 "answer's end or its give-up), against ordered, mixing, mixing-after-ordered, stop-honouring, "
                 "stop-ignoring and slow-to-begin recorders",
                 searchaftercancel);

} // namespace bench::searchaftercancel
