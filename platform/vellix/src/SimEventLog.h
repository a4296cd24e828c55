#pragma once
// Optional JSON-lines log of every request and notice (VELLIX_SIM_LOG).

#include "Vellix.h"

#include <QFile>

#include <atomic>
#include <mutex>

class SimEventLog
{
public:
    void open(const QString &path);
    void close();
    void request(const LogicMessage &block, qint64 timeMs);
    void notice(const LogicMessage &block, qint64 timeMs);

private:
    void write(const QByteArray &line);

    std::mutex m_mutex;
    QFile m_file;
    std::atomic<bool> m_enabled{false};
};
