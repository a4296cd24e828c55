#pragma once
// Alarm outputs (802) with a timestamped history, for the door pulse of the
// visitor pages and manual releases.

#include "SimService.h"

#include <QJsonArray>

class SimOutputService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {802}; }
    void handle(const LogicMessage &request) override;
    // Kept in the history as refused: the device never heard it.
    void refused(const LogicMessage &request) override;
    void reset() override { m_history = QJsonArray(); }

    QJsonArray history() const { return m_history; }

private:
    void append(const LogicMessage &request, bool refused);

    QJsonArray m_history;
};
