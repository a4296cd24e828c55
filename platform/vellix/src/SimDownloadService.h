#pragma once
// Record downloads (510, 511) with progress notices (512): a ".dav" file in the
// client's folder that grows over the download time and is valid throughout.

#include "SimService.h"

#include "SimDavFile.h"
#include "SimNotice.h"

#include <map>
#include <memory>
#include <tuple>

class SimDownloadService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {510, 511}; }
    void handle(const LogicMessage &request) override;
    void sessionEnded(const QByteArray &id) override;
    void deviceOffline(int device) override;
    void reset() override;
    void clockSetBack(qint64 deltaMs) override;

    int count(const QByteArray &id) const;
    // The next `times` downloads that start deliver only the first
    // keepPercent (1-100) of the recorded seconds asked for: they end at 100
    // with a shorter file, or, when stall is set, stop reporting short of 100
    // and never end.
    void shape(int keepPercent, bool stall, int times);

private:
    using Key = std::tuple<QByteArray, int, qint64, qint64>;   // id, channel0, start, end
    struct Job
    {
        int device = -1;
        QByteArray descriptor;       // the request's 616 bytes
        QString base;                // the file path without ".dav"
        QVector<qint64> seconds;     // what the range recorded (and the job delivers)
        int asked = 0;               // seconds the range recorded, against which a stalled job reports
        bool stall = false;          // stops short: never reports 100
        int written = 0;
        int reported = 0;            // last percent sent
        qint64 startedMs = 0;
        qint64 durationMs = 0;
        quint64 instance = 0;
        std::unique_ptr<SimDavWriter> writer;
    };

    void start(const LogicMessage &request);
    void stop(const LogicMessage &request);
    void tick(const Key &key, quint64 instance);
    void drop(std::map<Key, Job>::iterator it);
    SimNotice reply(int code, const Key &key, const QByteArray &descriptor, int result) const;

    std::map<Key, Job> m_jobs;
    quint64 m_instance = 0;
    struct Shape
    {
        int keepPercent = 100;
        bool stall = false;
        int times = 0;
    };
    Shape m_shape;
};
