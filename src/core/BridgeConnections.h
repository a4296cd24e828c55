#pragma once
// The bridge's three database handles, chosen by selector: 1 "connect_1"
// Source.db, 2 "connect_2" PlanView.db, 3 "connect_3" PresetPoint.db. Each is
// shared with the stores that use the same connection name, so that neither side
// closes a handle the other still holds; each selector is held once, and
// connecting again keeps the open handle.

#include "db/SharedConnection.h"

#include <QSqlDatabase>

class BridgeConnections
{
public:
    // False for an unknown selector or a file that does not open.
    bool connect(int selector);
    void disconnect(int selector);

    // Invalid handles while not connected.
    QSqlDatabase source() const { return m_source.database(); }
    QSqlDatabase planView() const { return m_planView.database(); }
    QSqlDatabase preset() const { return m_preset.database(); }

private:
    SharedConnection *connectionOf(int selector);

    SharedConnection m_source{QStringLiteral("connect_1"), QStringLiteral("Source.db")};
    SharedConnection m_planView{QStringLiteral("connect_2"), QStringLiteral("PlanView.db")};
    SharedConnection m_preset{QStringLiteral("connect_3"), QStringLiteral("PresetPoint.db")};
};
