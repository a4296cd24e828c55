#pragma once
// Event exports to .xlsx: the lines of a workbook (order, time, event, level,
// channel, status, opinion), the channel names taken once on the GUI thread,
// and the writing itself, which runs on a worker thread: Export All reads the
// alarm store through a connection of the worker's own, page by page.

#include "event/ExportSheet.h"
#include "records/SharedRecords.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace EventExport {

// The channel and device names as the device store holds them, for a worker thread.
class ChannelNames
{
public:
    // Reads both tables of the device store (GUI thread).
    static ChannelNames snapshot();
    void addChannel(int deviceId, int waynum, const QString &name) { m_channels.insert({deviceId, waynum}, name); }
    void addDevice(int deviceId, const QString &name) { m_devices.insert(deviceId, name); }
    // The channel cell of an event (1-based chan): the device for its own events, as the table shows.
    QString channelText(const EventDBInfo &event) const;

private:
    QHash<QPair<int, int>, QString> m_channels;
    QHash<int, QString> m_devices;
};

// The path to write: ".xlsx" appended unless the name already ends in it (any case).
QString withSuffix(const QString &path);

// What Export All reads: the marked events, and after a search the matching
// favourite and other events (each query record as the table builds it).
struct Query
{
    std::vector<EventDBInfo> filters;
};

using Progress = ExportProgress;

// Writes the lines (1-based chan) to path; on failure (or cancel) no file is
// left at path and error says why.
bool writeEvents(const QString &path, const std::vector<EventDBInfo> &events, const ChannelNames &names,
                 const Progress &progress, QString *error);
// Streams every event of the queries from the alarm store file through a
// connection of the calling thread's own, and writes them as writeEvents does.
bool writeStoredEvents(const QString &path, const QString &storeFile, const Query &query, const ChannelNames &names,
                       const Progress &progress, QString *error);

} // namespace EventExport
