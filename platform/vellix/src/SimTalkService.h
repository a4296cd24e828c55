#pragma once
// Talkback with a device channel (701, 702); at most the site's maxTalks at once.

#include "SimService.h"

#include <QList>
#include <QPair>

class SimTalkService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {701, 702}; }
    void handle(const LogicMessage &request) override;
    void sessionEnded(const QByteArray &id) override;
    void reset() override { m_talks.clear(); }

    bool talking(const QByteArray &id, int channel0) const;
    // A talk is open on the session's device (through any of its sessions).
    bool deviceTalking(int device) const;

private:
    QList<QPair<QByteArray, int>> m_talks;   // id, channel0
};
