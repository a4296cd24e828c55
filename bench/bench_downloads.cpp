#include "Benchmark.h"

#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/VideoDownloadWidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench::downloads {

const int kChannels = bench::sized(100, 20);
const int kTasks = bench::sized(1000, 60);
const int kFinishedRows = bench::sized(100000, 500);
// The finished list the adds are first timed against: an add should cost the
// same beside it as beside the full list.
const int kShortList = bench::sized(100, 50);

// Writes the finished downloads numbered [from, to) straight into the store's
// file, in one transaction.
bool fillFinished(int from, int to)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open("qellogs.db", &handle) != SQLITE_OK)
        return false;
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(handle,
                       "insert into table_download (name, time, start, stop, pos, chanid, devid, path) "
                       "values (?, '2020-05-01 09:31:00', ?, ?, 0, ?, 1, ?)",
                       -1, &insert, nullptr);
    for (int i = from; i < to; ++i) {
        const std::string name = "1_" + std::to_string(i % 16) + "_20200501080000_" + std::to_string(i);
        const std::string path = "/data/down/" + name + ".dav";
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, 1588320000 + i);
        sqlite3_bind_int(insert, 3, 1588320060 + i);
        sqlite3_bind_int(insert, 4, i % 16 + 1);
        sqlite3_bind_text(insert, 5, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return true;
}

struct BareRow
{
    int id, start, stop, pos, chanid, devid;
    std::string name, time, path;
};

// The same rows read with raw SQLite into plain records.
int bareSelect()
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2("qellogs.db", &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(handle, "select * from table_download", -1, &select, nullptr);
    std::vector<BareRow> rows;
    auto text = [&](int column) {
        const unsigned char *value = sqlite3_column_text(select, column);
        return value ? std::string(reinterpret_cast<const char *>(value)) : std::string();
    };
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int(select, 0), sqlite3_column_int(select, 3), sqlite3_column_int(select, 4),
                        sqlite3_column_int(select, 5), sqlite3_column_int(select, 6), sqlite3_column_int(select, 7),
                        text(1), text(2), text(8)});
    }
    sqlite3_finalize(select);
    sqlite3_close(handle);
    return int(rows.size());
}

TaskDownInfo benchTask(int index, const QString &folder)
{
    TaskDownInfo task;
    task.deviceId = QString::number(1 + index % kChannels / 16);
    task.channel = index % kChannels % 16 + 1;
    task.start = QDateTime(QDate(2020, 5, 1), QTime(0, 0)).addSecs(qint64(index / kChannels) * 600);
    task.end = task.start.addSecs(600);
    task.filePath = folder;
    return task;
}

struct AddTimes
{
    double maxMs = 0;
    double medianMs = 0;
    // The finished list's part of an add: whether it holds the task's file.
    double lookupMaxMs = 0;
};

// Adds the 1,000 tasks one by one to the window. An add also writes its log
// row, a commit to disk; the look-up of its file is timed on its own too.
AddTimes addTasks(VideoDownloadWidget &window, const QString &folder)
{
    std::vector<double> times;
    double lookupMaxMs = 0;
    for (int i = 0; i < kTasks; ++i) {
        TaskDownInfo task = benchTask(i, folder);
        const QString file = folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
        lookupMaxMs = std::max(lookupMaxMs, bench::timeMs([&] { window.finishedWidget()->listsFile(file); }));
        times.push_back(bench::timeMs([&] { window.newDownloadTask(task); }));
    }
    return {*std::max_element(times.begin(), times.end()), bench::median(times), lookupMaxMs};
}

void setUp(VideoDownloadWidget &window)
{
    window.setRequests({[](const QString &) { return true; }, [](TaskDownInfo *, bool) {}});
    window.show();
    QCoreApplication::processEvents();
}

// What the library leaves once a download has run to the end: a recording that
// ends in its trailer (the window stores a download as finished only then).
bool writeRecording(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray trailer(16, '\0');
    trailer.replace(0, 7, "VXDAV:1");
    return file.write(QByteArray(4096, '\x5a')) == 4096 && file.write(trailer) == trailer.size();
}

// 1,000 tasks on 100 channels added one by one to the download window, beside
// a finished list of 100 rows and of 100,000 rows, then progress notices for
// the running ones; a finished list of 100,000 rows read beside a raw SQLite
// select of the same rows.
static int downloads(QTextStream &out)
{
    SqlNlogDatabase::instance();
    const QString folder = QDir::current().filePath(QStringLiteral("down"));
    QDir().mkpath(folder);
    if (!fillFinished(0, kShortList))
        return bench::fail(out, QStringLiteral("cannot fill qellogs.db"));
    AddTimes shortListAdds;
    {
        VideoDownloadWidget window;
        setUp(window);
        shortListAdds = addTasks(window, folder);
        if (window.tasks().count() != kTasks || window.finishedWidget()->rowCount() != kShortList)
            return bench::fail(out, QStringLiteral("beside the short list %1 tasks were added").arg(window.tasks().count()));
    }
    // The finished list holds its 100,000 rows from the start: each finished
    // download joins that list.
    if (!fillFinished(kShortList, kFinishedRows))
        return bench::fail(out, QStringLiteral("cannot fill qellogs.db"));
    int result = 0;
    int tasksLeft = 0;
    int listed = 0;
    AddTimes adds;
    double progressMaxMs = 0;
    double finishMaxMs = 0;
    {
        VideoDownloadWidget window;
        setUp(window);
        adds = addTasks(window, folder);
        if (window.tasks().count() != kTasks || window.finishedWidget()->rowCount() != kFinishedRows)
            return bench::fail(out, QStringLiteral("beside the full list %1 tasks were added").arg(window.tasks().count()));
        window.onSlotStartAll();
        QCoreApplication::processEvents();
        QList<TaskDownInfo> running;
        for (const DownloadTaskList::Entry &entry : window.tasks().entries()) {
            if (entry.state == DownloadTaskList::State::Running)
                running.append(entry.task);
        }
        // Every step up to 100 %, which stops the download, stores its row and
        // shows it on the finished list.
        for (int percent = 5; percent <= 100; percent += 5) {
            if (percent == 100) {
                for (const TaskDownInfo &task : running) {
                    if (!writeRecording(folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QStringLiteral(".dav")))
                        return bench::fail(out, QStringLiteral("cannot write the downloaded files"));
                }
            }
            for (const TaskDownInfo &task : running) {
                DEVICENOTICE *notice = new DEVICENOTICE;
                notice->AddRef();
                notice->type = 512;
                notice->deviceId = task.deviceId;
                notice->channel = task.channel - 1;
                notice->value2 = percent;
                notice->text2 = folder + QLatin1Char('/') + DownloadTaskList::baseName(task);
                RecordAttribute span = VideoDownloadWidget::descriptorOf(task);
                notice->data = span.bytes;
                const double ms = bench::timeMs([&] { window.onSlotNotifyMessage(notice); });
                progressMaxMs = std::max(progressMaxMs, ms);
                if (percent == 100)
                    finishMaxMs = std::max(finishMaxMs, ms);
                notice->data = nullptr;
                notice->Release();
            }
            QCoreApplication::processEvents();
        }
        listed = window.finishedWidget()->rowCount();
        tasksLeft = window.tasks().count();
        if (running.size() != kChannels)
            return bench::fail(out, QStringLiteral("expected %1 running tasks, found %2").arg(kChannels).arg(running.size()));
        if (window.tasks().count() != kTasks - kChannels || listed != kFinishedRows + kChannels)
            return bench::fail(out, QStringLiteral("after the last step %1 tasks are left and the finished list shows %2 rows")
                                        .arg(window.tasks().count())
                                        .arg(listed));
    }
    DownloadFinishedWidget finished;
    finished.resize(630, 380);
    finished.show();
    QCoreApplication::processEvents();
    // Both sides read once before they are timed, from a warm page cache.
    finished.loadDownloaded();
    bareSelect();
    int bareRows = 0;
    const bench::Pair load = bench::alternate(
        bench::kRounds,
        [&] {
            return bench::timeMs([&] {
                finished.loadDownloaded();
                finished.makeVisibleRowControls();
            });
        },
        [&] { return bench::timeMs([&] { bareRows = bareSelect(); }); });
    const int expectedRows = kFinishedRows + kChannels;
    if (finished.rowCount() != expectedRows || bareRows != expectedRows) {
        result = bench::fail(out, QStringLiteral("expected %1 finished rows, the list shows %2 and the baseline read %3")
                                      .arg(expectedRows)
                                      .arg(finished.rowCount())
                                      .arg(bareRows));
    } else {
        bench::print(out, "tasks", tasksLeft);
        bench::print(out, "add_max_ms", adds.maxMs);
        bench::print(out, "add_median_ms", adds.medianMs);
        bench::print(out, "short_list_add_max_ms", shortListAdds.maxMs);
        bench::print(out, "short_list_add_median_ms", shortListAdds.medianMs);
        bench::print(out, "add_median_ratio",
                     shortListAdds.medianMs > 0 ? adds.medianMs / shortListAdds.medianMs : 0);
        bench::print(out, "lookup_max_ms", adds.lookupMaxMs);
        bench::print(out, "short_list_lookup_max_ms", shortListAdds.lookupMaxMs);
        bench::print(out, "progress_max_ms", progressMaxMs);
        bench::print(out, "finish_max_ms", finishMaxMs);
        bench::print(out, "finished_listed", listed);
        bench::print(out, "finished_rows", finished.rowCount());
        bench::print(out, "finished_load_ms", load.measured);
        bench::print(out, "bare_select_ms", load.bare);
        bench::print(out, "load_ratio", load.ratio());
    }
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    return result;
}
TALVEX_BENCHMARK("downloads",
                 "download window: adding 1,000 tasks beside 100 and 100,000 finished rows, progress notices, "
                 "a finished list of 100,000 rows",
                 downloads);

} // namespace bench::downloads
