#pragma once
// Device logins (401), device information (402), logout (403), clock
// synchronisation (413) and the online search (414).

#include "SimService.h"

struct SimDeviceConfig;

class SimSessionService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {401, 402, 403, 413, 414}; }
    void handle(const LogicMessage &request) override;

    // The device a login block names (by its adding mode), -1 when none.
    int findLoginTarget(const LogicMessage &request) const;
    // 0 when the block's credentials and the device's flags allow a login, else the failure code.
    int loginOutcome(const LogicMessage &request, int device) const;

private:
    void login(const LogicMessage &request, bool openSession);
    void logout(const LogicMessage &request);
    void syncTime(const LogicMessage &request);
    void search(const LogicMessage &request);
};
