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
// of the recorder sending them; a search of the same day, of the same or
// another record type, done with its true word within a second of the
// recorder's last answer (whatever the client asked to tell the answers
// apart counted), the cancelled answer begun or not. And what the windows
// then hold: their own records, nothing outside their span, nothing of it
// lost. The same after a Cancel on a channel's first recorded day, where an
// order marker placed before the spans finds nothing. And an order marker's
// own record settling the window ahead of it at once, its end still to come.
namespace bench::searchaftercancel {

constexpr int kDevice = 1;
const char *const kAddress = "10.0.2.1";
// How long the slow recorder takes to begin the cancelled answer.
constexpr int kSlowStartMs = 3000;
// Short, so that a recorder that never ends the cancelled answer costs seconds.
constexpr int kGiveUpSeconds = 4;
constexpr double kOnScreenMs = 1000;
// The end's word after the recorder's last answer.
constexpr double kWordMs = 1000;
// The cancelled answer of a retry row: its first batch, then this pause in
// which the Cancel comes; or nothing of it before this wait.
constexpr int kCancelledPauseMs = 3000;
// Records per batch on the retry rows, so that a day's answer comes in parts.
constexpr int kRetryBatch = 8;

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

// A search after a Cancel of the same channel and day, on a recorder that
// honours the stop: the same record type or another, the cancelled answer
// begun (its first batch came) or not.
struct Retry
{
    const char *name;
    bool sameType;
    bool begun;
};

const Retry kRetries[] = {
    {"honours_stop_same_day_same_type_begun", true, true},
    {"honours_stop_same_day_same_type_not_begun", true, false},
    {"honours_stop_same_day_other_type_begun", false, true},
    {"honours_stop_same_day_other_type_not_begun", false, false},
};

// Channel 2 of the site records no motion: another type finds nothing.
constexpr int kRetryChannel = 2;
constexpr int kMotionType = 3;

// Cancel, then "Motion detect" on the channel's first recorded day: nothing
// was recorded before that midnight, so an order marker placed before the
// spans still due finds no record there. Channel 1 records motion that day.
struct FirstDay
{
    const char *name;
    Kind kind;
};

const FirstDay kFirstDays[] = {
    {"honours_stop_first_day_motion", Kind::HonoursStop},
    {"ignores_stop_first_day_motion", Kind::IgnoresStop},
};
constexpr int kFirstDayChannel = 1;

// The order marker's answer pauses this long after its record: the window
// ahead of the marker is settled by that record, not by the marker's end.
constexpr int kMarkerPauseMs = 3000;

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

// The word window 1 ends with, as a figure: "none" where it shows no notice.
QString windowWord(const PlaybackWidget &page)
{
    const QLabel *notice = page.monitor()->singleScreen(1)->noticeLabel();
    if (!notice || !notice->isVisible())
        return QStringLiteral("none");
    switch (page.monitor()->singleScreen(1)->noticeKind()) {
    case PlaybackSearchRules::NoRecordNotice:
        return QStringLiteral("no_record");
    case PlaybackSearchRules::NoAnswerNotice:
        return QStringLiteral("no_answer");
    case PlaybackSearchRules::IncompleteNotice:
        return QStringLiteral("incomplete");
    case PlaybackSearchRules::EndUnsureNotice:
        return QStringLiteral("may_be_incomplete");
    default:
        return QStringLiteral("notice_%1").arg(page.monitor()->singleScreen(1)->noticeKind());
    }
}

// The record searches (501) the recorder has been asked so far.
int searchRequestsSent()
{
    QByteArray log(VellixSim_requestLog(nullptr, 0) + 1, '\0');
    VellixSim_requestLog(log.data(), log.size());
    return log.count("\"code\":501");
}

// What a search found with nothing cancelled before it: its records, the
// first of them, and the word that is then true.
struct Found
{
    int records = 0;
    qint64 firstStart = -1;
    QString word() const { return records > 0 ? QStringLiteral("none") : QStringLiteral("no_record"); }
};

// One search after a Cancel of the same channel and day: the cancelled one
// is "All", the next one of recordType; own is what the next one finds with
// nothing cancelled before it.
struct RetryRoad
{
    const char *name;
    int channel;
    QDateTime begin;
    QDateTime end;
    int recordType;
    bool begun;
    const Found *own;
};

struct RetryFigures
{
    double clickToRequestMs = -1;
    double clickToRecordsMs = -1;   // -1: none to show
    double clickToWordMs = -1;
    double lastAnswerToWordMs = -1;
    // The order markers the page sent to tell the answers apart.
    int markers = -1;
    QString word;
};

struct MarkerFigures
{
    // From the marker's record reaching the page to the window's word.
    double recordToWordMs = -1;
    // The order markers the page sent to settle the search.
    int markers = 0;
    QString word;
};

struct Figures
{
    // From the bridge handing over the first record of the new search to
    // the time line showing it.
    double onScreenMs = -1;
    // From the click to the time line showing it.
    double clickToScreenMs = -1;
    // The same day, another type: from the click to the search's end, and
    // the latest it may take (a second after the recorder's last answer,
    // the cancelled answer's end included); the end's word and how long
    // after that last answer it came.
    double sameDayMs = -1;
    double sameDayBoundMs = -1;
    double sameDayLastAnswerToWordMs = -1;
    QString sameDayWord;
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
        m_retryBegin = QDateTime(today.addDays(-3), QTime(0, 0));
        m_retryEnd = QDateTime(today.addDays(-3), QTime(23, 59, 59));
        // The site records from midnight seven days ago on.
        m_firstBegin = QDateTime(today.addDays(-7), QTime(0, 0));
        m_firstEnd = QDateTime(today.addDays(-7), QTime(23, 59, 59));
        m_markerBegin = QDateTime(today.addDays(-5), QTime(0, 0));
        m_markerEnd = QDateTime(today.addDays(-5), QTime(23, 59, 59));
    }

    // What a search with nothing cancelled before it finds.
    bool reference()
    {
        return search(condition(m_otherBegin, m_otherEnd, 0, {1}), &m_otherRecords)
               && search(condition(m_sameBegin, m_sameEnd, kMotionType, {1}), &m_sameRecords)
               && search(condition(m_retryBegin, m_retryEnd, 0, {kRetryChannel}), &m_retryAll)
               && search(condition(m_retryBegin, m_retryEnd, kMotionType, {kRetryChannel}), &m_retryMotion)
               && search(condition(m_firstBegin, m_firstEnd, kMotionType, {kFirstDayChannel}), &m_firstMotion)
               && search(condition(m_markerBegin, m_markerEnd, kMotionType, {kRetryChannel}), &m_markerMotion);
    }

    // Cancel, then the same channel and day again, on a recorder that honours
    // the stop.
    bool retry(const Retry &row, RetryFigures *figures)
    {
        prepare(Kind::HonoursStop);
        VellixSim_searchBatchSize(kAddress, 8000, kRetryBatch);
        const RetryRoad road{row.name, kRetryChannel, m_retryBegin, m_retryEnd, row.sameType ? 0 : kMotionType,
                             row.begun, row.sameType ? &m_retryAll : &m_retryMotion};
        const bool measured = retryOnce(road, figures);
        VellixSim_searchBatchSize(kAddress, 8000, 0);
        return measured;
    }

    // Cancel an "All" search of the channel's first recorded day, its answer
    // paused after its first batch, then "Motion detect" of that day.
    bool firstDay(const FirstDay &row, RetryFigures *figures)
    {
        prepare(row.kind);
        VellixSim_searchBatchSize(kAddress, 8000, kRetryBatch);
        const RetryRoad road{row.name, kFirstDayChannel, m_firstBegin, m_firstEnd, kMotionType, true, &m_firstMotion};
        const bool measured = retryOnce(road, figures);
        VellixSim_searchBatchSize(kAddress, 8000, 0);
        return measured;
    }

    // On a recorder that honours the stop: "All" of a day cancelled after its
    // first batch, then "Motion detect" of another day, which has none. That
    // search goes out at once; its end alone can't be told from the cancelled
    // answer's, so an order marker goes out behind it, on a record the
    // cancelled answer listed. The marker's answer pauses after that record:
    // the record alone settles the window ahead of it.
    bool markerSettles(MarkerFigures *figures)
    {
        prepare(Kind::HonoursStop);
        VellixSim_searchBatchSize(kAddress, 8000, kRetryBatch);
        const bool measured = markerSettlesOnce(figures);
        VellixSim_shapeSearches(-1, 0, 0, 0);
        VellixSim_searchBatchSize(kAddress, 8000, 0);
        return quiet() && measured;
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
        Found found;
        const bool ended = search(cond, &found);
        *records = found.records;
        return ended;
    }

    bool search(const RecordSearchCond &cond, Found *found)
    {
        auto page = newPage();
        page->onSlotSearchRecord(QVariant::fromValue(cond));
        if (!bench::spinUntil([&page] { return !page->isSearching(); }, 20000))
            return failed(QStringLiteral("a search with nothing before it did not end"));
        found->records = page->wndRecordCount(1);
        const QDateTime begin = QDateTime::fromSecsSinceEpoch(cond.beginTime);
        for (const RecordAttribute *record : windowRecords(*page, begin)) {
            if (found->firstStart < 0 || record->startTime() < found->firstStart)
                found->firstStart = qMax<qint64>(record->startTime(), cond.beginTime);
        }
        page->closePlayback(true);
        return quiet();
    }

    bool retryOnce(const RetryRoad &row, RetryFigures *figures)
    {
        const Found &own = *row.own;
        auto page = newPage();
        QElapsedTimer clock;
        clock.start();
        bool cancelledBegun = false;
        bool asked = false;
        qint64 lastAnswerNs = -1;
        const QMetaObject::Connection watch = QObject::connect(
            m_site.bridge, &CCommon::signalDeviceNotice, page.get(), [&](void *data) {
                const auto *notice = static_cast<const DEVICENOTICE *>(data);
                if (notice->subType != 1010)
                    return;
                // Every answer after the click counts, also one to a query
                // the client adds to tell the answers apart.
                if (asked)
                    lastAnswerNs = clock.nsecsElapsed();
                else if (notice->count > 0)
                    cancelledBegun = true;
            });
        // The cancelled answer: its first batch, then a pause; or a slow start.
        if (row.begun)
            VellixSim_shapeSearches(0, kCancelledPauseMs, 0, 1);
        else
            VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, kCancelledPauseMs, 1);
        page->onSlotSearchRecord(QVariant::fromValue(condition(row.begin, row.end, 0, {row.channel})));
        if (row.begun && !bench::spinUntil([&] { return cancelledBegun; }, kCancelledPauseMs))
            return failed(QStringLiteral("%1: the cancelled answer did not begin").arg(row.name));
        page->busyOverlay()->cancelButton()->click();
        if (!row.begun && cancelledBegun)
            return failed(QStringLiteral("%1: the cancelled answer began before the Cancel").arg(row.name));

        asked = true;
        const int requestsBefore = searchRequestsSent();
        const qint64 clickNs = clock.nsecsElapsed();
        page->onSlotSearchRecord(QVariant::fromValue(condition(row.begin, row.end, row.recordType, {row.channel})));
        const QDateTime firstOwn = QDateTime::fromSecsSinceEpoch(own.firstStart + 1);
        qint64 shownNs = -1;
        qint64 requestNs = -1;
        const bool done = bench::spinUntil(
            [&] {
                if (requestNs < 0 && searchRequestsSent() > requestsBefore)
                    requestNs = clock.nsecsElapsed();
                if (shownNs < 0 && own.records > 0 && page->timeLine()->hasRecordAt(1, firstOwn))
                    shownNs = clock.nsecsElapsed();
                return !page->isSearching() && !page->busyOverlay()->isVisible();
            },
            60000);
        const qint64 doneNs = clock.nsecsElapsed();
        QObject::disconnect(watch);
        if (!done)
            return failed(QStringLiteral("%1: the search after the Cancel did not end").arg(row.name));
        // The end refreshes the time line at the next turn of the event loop, so its
        // records may show just after the busy box has gone.
        if (own.records > 0 && shownNs < 0
            && bench::spinUntil([&] { return page->timeLine()->hasRecordAt(1, firstOwn); }, 10000))
            shownNs = clock.nsecsElapsed();
        QCoreApplication::processEvents();
        figures->clickToWordMs = (doneNs - clickNs) / 1e6;
        if (requestNs >= 0)
            figures->clickToRequestMs = (requestNs - clickNs) / 1e6;
        if (shownNs >= 0)
            figures->clickToRecordsMs = (shownNs - clickNs) / 1e6;
        figures->lastAnswerToWordMs = lastAnswerNs < 0 ? -1 : (doneNs - lastAnswerNs) / 1e6;
        figures->markers = searchRequestsSent() - requestsBefore - 1;
        figures->word = windowWord(*page);

        bool holds = true;
        // Held behind the silenced answer, the search would take longer than
        // the recorder, which was idle meanwhile.
        if (requestNs < 0 || figures->clickToRequestMs > kOnScreenMs)
            holds = failed(QStringLiteral("%1: the search after the Cancel went out %2 ms after the click")
                               .arg(row.name)
                               .arg(figures->clickToRequestMs));
        if (lastAnswerNs < 0)
            holds = failed(QStringLiteral("%1: the recorder never answered the search after the Cancel").arg(row.name));
        else if (figures->lastAnswerToWordMs > kWordMs)
            holds = failed(QStringLiteral("%1: the end's word came %2 ms after the recorder's last answer")
                               .arg(row.name)
                               .arg(figures->lastAnswerToWordMs));
        if (figures->word != own.word())
            holds = failed(QStringLiteral("%1: window 1 ends with the word %2, the true one is %3")
                               .arg(row.name, figures->word, own.word()));
        if (own.records > 0 && shownNs < 0)
            holds = failed(QStringLiteral("%1: its records never showed").arg(row.name));
        const Recorder recorder{Kind::HonoursStop, row.name};
        holds = holdsItsSpanWhole(*page, row.begin, row.end, own.records, recorder, "the same day") && holds;
        page->closePlayback(true);
        return quiet() && holds;
    }

    bool markerSettlesOnce(MarkerFigures *figures)
    {
        auto page = newPage();
        const qint64 from = m_markerBegin.toSecsSinceEpoch();
        const qint64 to = m_markerEnd.toSecsSinceEpoch();
        QElapsedTimer clock;
        clock.start();
        bool asked = false;
        bool cancelledBegun = false;
        qint64 markerRecordNs = -1;
        bool foreign = false;
        const QMetaObject::Connection watch = QObject::connect(
            m_site.bridge, &CCommon::signalDeviceNotice, page.get(), [&](void *data) {
                const auto *notice = static_cast<const DEVICENOTICE *>(data);
                if (notice->subType != 1010 || notice->count <= 0)
                    return;
                if (!asked) {
                    cancelledBegun = true;
                    return;
                }
                // The recorder dropped the cancelled answer and the motion
                // search finds none: a record now is the marker's.
                const auto *records = static_cast<const RecordAttribute *>(notice->data);
                for (int i = 0; records && i < notice->count; ++i)
                    foreign = foreign || (records[i].startTime() <= to && records[i].endTime() > from);
                if (markerRecordNs < 0)
                    markerRecordNs = clock.nsecsElapsed();
            });
        VellixSim_shapeSearches(0, kCancelledPauseMs, 0, 1);
        page->onSlotSearchRecord(QVariant::fromValue(condition(m_retryBegin, m_retryEnd, 0, {kRetryChannel})));
        if (!bench::spinUntil([&] { return cancelledBegun; }, kCancelledPauseMs))
            return failed(QStringLiteral("marker: the cancelled answer did not begin"));
        page->busyOverlay()->cancelButton()->click();
        asked = true;
        const int requestsBefore = searchRequestsSent();
        page->onSlotSearchRecord(
            QVariant::fromValue(condition(m_markerBegin, m_markerEnd, kMotionType, {kRetryChannel})));
        // The marker goes out once the channel has been quiet a while after
        // the search's end: shaped before that.
        bool shaped = false;
        const bool done = bench::spinUntil(
            [&] {
                if (!shaped && searchRequestsSent() > requestsBefore) {
                    VellixSim_shapeSearches(0, kMarkerPauseMs, 0, 1);
                    shaped = true;
                }
                return !page->isSearching() && !page->busyOverlay()->isVisible();
            },
            30000);
        const qint64 doneNs = clock.nsecsElapsed();
        QObject::disconnect(watch);
        if (!done)
            return failed(QStringLiteral("marker: the motion search did not end"));
        QCoreApplication::processEvents();
        figures->word = windowWord(*page);
        figures->markers = searchRequestsSent() - requestsBefore - 1;
        if (markerRecordNs >= 0)
            figures->recordToWordMs = (doneNs - markerRecordNs) / 1e6;
        bool holds = true;
        if (!shaped || figures->markers < 1 || markerRecordNs < 0 || foreign)
            holds = failed(QStringLiteral("marker: no marker's record came before the word (%1 markers)")
                               .arg(figures->markers));
        else if (figures->recordToWordMs > kWordMs)
            holds = failed(QStringLiteral("marker: the word came %1 ms after the marker's record")
                               .arg(figures->recordToWordMs));
        if (figures->word != m_markerMotion.word())
            holds = failed(QStringLiteral("marker: window 1 ends with the word %1, the true one is %2")
                               .arg(figures->word, m_markerMotion.word()));
        const Recorder recorder{Kind::HonoursStop, "marker"};
        holds = holdsItsSpanWhole(*page, m_markerBegin, m_markerEnd, m_markerMotion.records, recorder, "another day")
                && holds;
        page->closePlayback(true);
        return holds;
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
        VellixSim_honourSearchStopOf(kAddress, 8000, kind == Kind::HonoursStop ? 1 : 0);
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
        qint64 lastAnswerNs = -1;
        bool cancelled = false;
        const QMetaObject::Connection watch = QObject::connect(
            m_site.bridge, &CCommon::signalDeviceNotice, page.get(), [&](void *data) {
                const auto *notice = static_cast<const DEVICENOTICE *>(data);
                if (!cancelled || notice->subType != 1010)
                    return;
                lastAnswerNs = clock.nsecsElapsed();
                if (cancelledEndNs < 0 && notice->count <= 0 && notice->channel == 0)
                    cancelledEndNs = clock.nsecsElapsed();
            });
        searchAndCancel(*page);
        cancelled = true;
        const qint64 cancelNs = clock.nsecsElapsed();
        page->onSlotSearchRecord(QVariant::fromValue(condition(m_sameBegin, m_sameEnd, 3, {1})));
        const bool done = bench::spinUntil(
            [&page] { return !page->isSearching() && !page->busyOverlay()->isVisible(); }, 30000);
        const qint64 doneNs = clock.nsecsElapsed();
        QObject::disconnect(watch);
        if (!done)
            return failed(QStringLiteral("%1: the same day's search did not end").arg(recorder.name));
        QCoreApplication::processEvents();
        figures->sameDayMs = (doneNs - cancelNs) / 1e6;
        figures->sameDayWord = windowWord(*page);
        // Silenced, the cancelled answer sends no end: the search takes no
        // longer than the recorder's own answers all the same.
        const bool silenced = recorder.kind == Kind::HonoursStop;
        if (!silenced && cancelledEndNs < 0)
            return failed(QStringLiteral("%1: the cancelled answer never ended").arg(recorder.name));
        if (lastAnswerNs < 0)
            return failed(QStringLiteral("%1: the recorder never answered the same day's search").arg(recorder.name));
        figures->sameDayLastAnswerToWordMs = (doneNs - lastAnswerNs) / 1e6;
        const double boundMs = (qMax(cancelledEndNs, lastAnswerNs) - cancelNs) / 1e6;
        figures->sameDayBoundMs = boundMs + kWordMs;
        if (figures->sameDayMs > figures->sameDayBoundMs)
            return failed(QStringLiteral("%1: the same day's search took %2 ms, more than %3 ms")
                              .arg(recorder.name)
                              .arg(figures->sameDayMs)
                              .arg(figures->sameDayBoundMs));
        const QString trueWord = m_sameRecords > 0 ? QStringLiteral("none") : QStringLiteral("no_record");
        if (figures->sameDayWord != trueWord)
            return failed(QStringLiteral("%1: the same day's window ends with the word %2, the true one is %3")
                              .arg(recorder.name, figures->sameDayWord, trueWord));
        if (!holdsItsSpanWhole(*page, m_sameBegin, m_sameEnd, m_sameRecords, recorder, "the same day"))
            return false;
        page->closePlayback(true);
        return quiet();
    }

    bool holdsItsSpanWhole(const PlaybackWidget &page, const QDateTime &begin, const QDateTime &end, int expected,
                           const Recorder &recorder, const char *road)
    {
        const qint64 from = begin.toSecsSinceEpoch();
        const qint64 to = end.toSecsSinceEpoch();
        const QList<const RecordAttribute *> held = windowRecords(page, begin);
        for (const RecordAttribute *record : held) {
            if (record->startTime() > to || record->endTime() <= from)
                return failed(QStringLiteral("%1, %2: window 1 holds a record outside its span").arg(recorder.name, road));
        }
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
    QDateTime m_retryBegin, m_retryEnd, m_firstBegin, m_firstEnd, m_markerBegin, m_markerEnd;
    int m_otherRecords = 0;
    int m_sameRecords = 0;
    Found m_retryAll;
    Found m_retryMotion;
    Found m_firstMotion;
    Found m_markerMotion;
};

void printRetry(QTextStream &out, const char *rowName, const RetryFigures &figures)
{
    const QByteArray name(rowName);
    bench::print(out, (name + "_click_to_request_ms").constData(), figures.clickToRequestMs);
    bench::print(out, (name + "_click_to_records_ms").constData(), figures.clickToRecordsMs);
    bench::print(out, (name + "_click_to_word_ms").constData(), figures.clickToWordMs);
    bench::print(out, (name + "_last_answer_to_word_ms").constData(), figures.lastAnswerToWordMs);
    bench::print(out, (name + "_markers").constData(), figures.markers);
    out << name << "_word=" << (figures.word.isEmpty() ? QStringLiteral("unknown") : figures.word) << '\n';
}

int searchaftercancel(QTextStream &out)
{
    Site site;
    if (!site.online)
        return bench::fail(out, QStringLiteral("the recorder did not come online"));
    Run run(site, out);
    if (!run.reference())
        return 1;
    // Every row runs, so that one failing check hides none of the others.
    int result = 0;
    for (const Recorder &recorder : kRecorders) {
        Figures figures;
        if (!run.measure(recorder, &figures)) {
            result = 1;
            continue;
        }
        if (figures.onScreenMs > kOnScreenMs) {
            result = bench::fail(out, QStringLiteral("%1: another day's records showed %2 ms after the recorder sent them")
                                          .arg(recorder.name)
                                          .arg(figures.onScreenMs));
        }
        const QByteArray name(recorder.name);
        bench::print(out, (name + "_another_day_on_screen_ms").constData(), figures.onScreenMs);
        bench::print(out, (name + "_another_day_click_to_screen_ms").constData(), figures.clickToScreenMs);
        bench::print(out, (name + "_same_day_done_ms").constData(), figures.sameDayMs);
        bench::print(out, (name + "_same_day_bound_ms").constData(), figures.sameDayBoundMs);
        bench::print(out, (name + "_same_day_last_answer_to_word_ms").constData(), figures.sameDayLastAnswerToWordMs);
        out << name << "_same_day_word=" << figures.sameDayWord << '\n';
    }
    for (const Retry &row : kRetries) {
        RetryFigures figures;
        if (!run.retry(row, &figures))
            result = 1;
        printRetry(out, row.name, figures);
    }
    for (const FirstDay &row : kFirstDays) {
        RetryFigures figures;
        if (!run.firstDay(row, &figures))
            result = 1;
        printRetry(out, row.name, figures);
    }
    MarkerFigures marker;
    if (!run.markerSettles(&marker))
        result = 1;
    bench::print(out, "honours_stop_marker_record_to_word_ms", marker.recordToWordMs);
    bench::print(out, "honours_stop_marker_round_trips", marker.markers);
    out << "honours_stop_marker_word=" << (marker.word.isEmpty() ? QStringLiteral("unknown") : marker.word) << '\n';
    VellixSim_honourSearchStopOf(kAddress, 8000, 0);
    return result;
}

TALVEX_BENCHMARK("searchaftercancel",
                 "playback page on the real clock: Cancel, then a search of another day (records on screen within "
                 "1 s of the recorder sending them) or of the same day with another type (its true word within 1 s "
                 "of the recorder's last answer), against ordered, mixing, mixing-after-ordered, stop-honouring, "
                 "stop-ignoring and slow-to-begin recorders; and on a stop-honouring recorder the same day again, "
                 "of the same or another type, the cancelled answer begun or not: click to records, click to the "
                 "end's word, and that word; on both kinds of recorder Cancel, then \"Motion detect\" on the "
                 "channel's first recorded day; and an order marker's record settling the window ahead of it "
                 "while the marker's answer pauses (record to word)",
                 searchaftercancel);

} // namespace bench::searchaftercancel
