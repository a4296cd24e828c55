#pragma once
// Local recordings of live channels (206, 207): a ".dav" file in the folder the
// client names, growing by one record per second.

#include "SimService.h"

#include "SimDavFile.h"

#include <map>
#include <memory>
#include <tuple>

class SimRecorderService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {206, 207}; }
    void handle(const LogicMessage &request) override;
    void sessionEnded(const QByteArray &id) override;
    void reset() override;

    bool recording(const QByteArray &id, int channel0, int stream) const;
    int count(const QByteArray &id) const;

private:
    using Key = std::tuple<QByteArray, int, int>;   // id, channel0, stream
    struct Job
    {
        int device = -1;
        std::unique_ptr<SimDavWriter> writer;
        quint64 generation = 0;
    };

    void start(const LogicMessage &request);
    void stop(const LogicMessage &request);
    int streamOf(const QByteArray &id, int value) const;
    void tick(const Key &key, quint64 generation);
    void finish(Job &job);

    std::map<Key, Job> m_jobs;
    quint64 m_generation = 0;
};
