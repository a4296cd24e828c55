/*
 * Maps a selector to one of three shared connections and takes or gives back the bridge's hold on
 * it; an unknown selector maps to null and has no effect.
 */
#include "core/BridgeConnections.h"

#include "core/CoreLogging.h"

SharedConnection *BridgeConnections::connectionOf(int selector)
{
    switch (selector) {
    case 1:
        return &m_source;
    case 2:
        return &m_planView;
    case 3:
        return &m_preset;
    default:
        return nullptr;
    }
}

bool BridgeConnections::connect(int selector)
{
    SharedConnection *connection = connectionOf(selector);
    if (!connection)
        return false;
    connection->acquire();
    if (connection->database().isOpen())
        return true;
    // The hold was taken before the file proved unopenable, so it is given back.
    connection->release();
    if (selector == 1)
        qCDebug(lcCore) << "(CCommon)S_Database failed";
    else if (selector == 3)
        qCDebug(lcCore) << "(CCommon)P_Database failed";
    return false;
}

void BridgeConnections::disconnect(int selector)
{
    if (SharedConnection *connection = connectionOf(selector))
        connection->release();
}
