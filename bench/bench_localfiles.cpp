#include "Benchmark.h"

#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "db/SqlDeviceDatabase.h"
#include "playback/LocalInfoWidget.h"
#include "playback/RecordSearchCond.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kFiles = 100000;
constexpr int kChannels = 100;
// One recording every 30 minutes per channel: 48 in a day, 1,000 over about three weeks.
constexpr int kStepSeconds = 1800;

// The longest gap between ticks of a 1 ms timer while it runs.
class LocalScanStalls : public QObject
{
public:
    LocalScanStalls()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestNs = std::max(m_longestNs, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longestMs() const { return m_longestNs / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

bool writeNames(const QString &folder, const QDateTime &first)
{
    for (int i = 0; i < kFiles; ++i) {
        const int channel0 = i % kChannels;
        const QDateTime start = first.addSecs(qint64(i / kChannels) * kStepSeconds);
        QFile file(QStringLiteral("%1/1_%2_%3.dav")
                       .arg(folder)
                       .arg(channel0)
                       .arg(start.toString(QStringLiteral("yyyyMMddhhmmss"))));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

int localfiles(QTextStream &out)
{
    const QString video = QDir::currentPath() + QStringLiteral("/video");
    const QString down = QDir::currentPath() + QStringLiteral("/download");
    QDir().mkpath(video);
    QDir().mkpath(down);
    ConfigFile(GlobalDataCenter::instance()->programFolder())
        .write({{QStringLiteral("FilePath/videofile"), video}, {QStringLiteral("FilePath/downfile"), down}});
    const QDateTime first(QDate(2026, 3, 1), QTime(0, 0));
    if (!writeNames(video, first)) {
        out << "error=cannot write the files\n";
        return 1;
    }
    // Channel index 7, the fifth day.
    RecordSearchCond cond;
    cond.deviceId = 1;
    cond.channel = 8;
    cond.fileType = 1;
    cond.searchFlag = 1;
    cond.beginTime = uint(first.addDays(4).toSecsSinceEpoch());
    cond.endTime = uint(first.addDays(5).addSecs(-1).toSecsSinceEpoch());

    LocalInfoWidget list;
    list.resize(800, 400);
    list.show();
    QCoreApplication::processEvents();
    auto search = [&] {
        QSignalSpy finished(&list, &LocalInfoWidget::searchFinished);
        list.onSlotSearchRecord(QVariant::fromValue(cond));
        while (finished.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    int bareFiles = 0;
    // Unsorted: the listing alone, without the work the search adds to it.
    auto bareList = [&] { bareFiles = QDir(video).entryList(QDir::Files, QDir::NoSort).size(); };
    // Both sides read the folder once before they are timed.
    search();
    bareList();
    const double bareMs = bench::timeMs(bareList);
    LocalScanStalls stalls;
    stalls.start();
    const double scanMs = bench::timeMs(search);
    stalls.stop();

    bench::print(out, "files", bareFiles);
    bench::print(out, "bare_list_ms", bareMs);
    bench::print(out, "scan_ms", scanMs);
    bench::print(out, "max_stall_ms", stalls.longestMs());
    bench::print(out, "rows", list.rowCount());
    int result = 0;
    if (bareFiles != kFiles || list.rowCount() != 48) {
        out << "error=expected " << kFiles << " files and 48 rows\n";
        result = 1;
    }
    SqlDeviceDatabase::release();
    GlobalDataCenter::release();
    return result;
}

} // namespace

TALVEX_BENCHMARK("localfiles", "local files list: a one-day search of one channel among 100,000 recordings",
                 localfiles);
