#pragma once
// Alarm outputs (802) with a timestamped history, for the door pulse of the
// visitor pages and manual releases, and what each device last heard.

#include "SimService.h"

#include <QHash>
#include <QJsonArray>
#include <QPair>

class SimOutputService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {802}; }
    void handle(const LogicMessage &request) override;
    // Kept in the history as refused: the device never heard it.
    void refused(const LogicMessage &request) override;
    void reset() override;

    QJsonArray history() const { return m_history; }
    // The value of a device's output (0-based) as the device last heard it;
    // 0 when it never heard a switch of it. Kept by serial number: a device
    // that moves to another address keeps its outputs.
    int heard(const QString &serial, int output) const { return m_heard.value(qMakePair(serial, output), 0); }
    // Every switch from now on is also appended, as one JSON line, to that
    // file, which simulators of other processes may append to as well: the
    // line carries the machine's monotonic clock ("mono", ms) and the
    // process ("pid"), so that the switches of one site driven from several
    // processes read as one history. Empty: none.
    void shareLog(const QString &path) { m_sharedLog = path; }
    QString sharedLog() const { return m_sharedLog; }

private:
    void append(const LogicMessage &request, bool refused);
    void appendShared(QJsonObject entry) const;

    QJsonArray m_history;
    QHash<QPair<QString, int>, int> m_heard;   // (serial, output) -> value
    QString m_sharedLog;
};
