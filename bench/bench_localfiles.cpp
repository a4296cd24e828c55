/*
 * Times a one-day search of one channel in the local recordings list against a plain folder
 * listing of the same names. Empty recordings are written first and their folders put in the
 * configuration, then both sides work from the same search condition: the list widget through its
 * slot and finished signal, the bare side through a worker. Each runs once untimed, after which
 * the two alternate under one stall meter. Times are printed only when the file count and the rows
 * kept on both sides are right.
 */
#include "Benchmark.h"
#include "StallMeter.h"

#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "db/SqlDeviceDatabase.h"
#include "playback/LocalInfoWidget.h"
#include "playback/RecordSearchCond.h"
#include "event/ExportWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace bench::localfiles {

// A check run keeps six days of ten channels.
const int kFiles = bench::sized(100000, 3000);
const int kChannels = bench::sized(100, 10);
// One recording every 30 minutes per channel: 48 in a day, 1,000 over about three weeks.
constexpr int kStepSeconds = 1800;

bool writeNames(const QString &folder, const QDateTime &first)
{
    for (int i = 0; i < kFiles; ++i) {
        // The channel turns fastest: with 100 channels, file 1907 is channel 7 in slot 19, so it
        // starts 19 * 1800 = 34,200 s after the first midnight, at 09:30. A channel and start pair
        // occurs once, so no name is written twice.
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
    // One above the index 7 in the file names; the bare side's prefix has to select the same
    // channel.
    cond.channel = 8;
    cond.fileType = 1;
    cond.searchFlag = 1;
    cond.beginTime = uint(first.addDays(4).toSecsSinceEpoch());
    // One second short of midnight, since the bare side keeps both bounds: slots 192 to 239 fall
    // inside and the recording at the next 00:00 stays out. The check run reaches slot 299, so
    // this day is complete there too.
    cond.endTime = uint(first.addDays(5).addSecs(-1).toSecsSinceEpoch());

    LocalInfoWidget list;
    list.resize(800, 400);
    list.show();
    QCoreApplication::processEvents();
    auto search = [&] {
        // Connected before the search starts, so a signal sent within the call is counted too.
        QSignalSpy finished(&list, &LocalInfoWidget::searchFinished);
        list.onSlotSearchRecord(QVariant::fromValue(cond));
        while (finished.isEmpty())
            bench::awaitEvents();
    };
    // The same work the plainest way: both folders listed with the same name
    // filter, the start read from each name, the files of the day kept, in name order.
    const QString prefix = QStringLiteral("1_7_");
    int bareKept = 0;
    auto bareList = [&] {
        QStringList kept;
        for (const QString &folder : {video, down}) {
            // The underscore that ends the prefix keeps channels 70 to 79 out. Nothing was written
            // to the download folder, so it costs a listing but adds no rows.
            const QStringList names =
                QDir(folder).entryList({prefix + QStringLiteral("*.dav")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
            for (const QString &name : names) {
                // Skips the 4 characters of the prefix and reads the 14 digits after them:
                // 1_7_20260305093000.dav gives 5 March, 09:30.
                const QDateTime start =
                    QDateTime::fromString(name.mid(prefix.size(), 14), QStringLiteral("yyyyMMddhhmmss"));
                const qint64 at = start.toSecsSinceEpoch();
                if (start.isValid() && at >= cond.beginTime && at <= cond.endTime)
                    kept.append(folder + QLatin1Char('/') + name);
            }
        }
        bareKept = kept.size();
    };
    // The baseline lists off the GUI thread too, as the client scans, under the same stall meter.
    auto bareSearch = [&] { ExportWorker::run(bareList); };
    // Both sides read the folders once before they are timed, then take turns.
    search();
    bareSearch();
    bench::StallMeter stalls;
    std::vector<double> stallRounds;
    std::vector<double> bareStallRounds;
    const bench::Pair times = bench::alternate(
        bench::kRounds,
        [&] {
            // The meter starts and stops outside timeMs, so its own cost is not part of ms.
            stalls.start();
            const double ms = bench::timeMs(search);
            stallRounds.push_back(stalls.stop());
            return ms;
        },
        [&] {
            stalls.start();
            const double ms = bench::timeMs(bareSearch);
            bareStallRounds.push_back(stalls.stop());
            return ms;
        });
    const int files = QDir(video).entryList(QDir::Files, QDir::NoSort).size();

    int result = 0;
    // 48 is one day at a recording every 30 minutes. A search that found too little would look
    // fast, so a wrong count fails the run.
    if (files != kFiles || list.rowCount() != 48 || bareKept != 48) {
        result = bench::fail(out, QStringLiteral("expected %1 files and 48 rows on both sides, the list shows %2, "
                                                 "the baseline kept %3")
                                      .arg(kFiles)
                                      .arg(list.rowCount())
                                      .arg(bareKept));
    } else {
        bench::print(out, "files", files);
        bench::print(out, "kept", bareKept);
        bench::print(out, "bare_list_ms", times.bare);
        bench::print(out, "scan_ms", times.measured);
        bench::print(out, "scan_ratio", times.ratio());
        // The worst round is reported, which takes at least one round to exist.
        bench::print(out, "max_stall_ms", *std::max_element(stallRounds.begin(), stallRounds.end()));
        bench::print(out, "bare_max_stall_ms", *std::max_element(bareStallRounds.begin(), bareStallRounds.end()));
        bench::print(out, "rows", list.rowCount());
    }
    SqlDeviceDatabase::release();
    GlobalDataCenter::release();
    return result;
}

TALVEX_BENCHMARK("localfiles", "local files list: a one-day search of one channel among 100,000 recordings",
                 localfiles);

} // namespace bench::localfiles
