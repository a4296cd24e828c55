#pragma once
// What the exports and the relays share, one instance per loaded library.
// The host id, the callbacks and the user values are single atomic words: the
// host may change them while the play library calls the relays from its threads.

#include "RVPlayPlus.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

class PluginState
{
public:
    static PluginState &instance();

    std::atomic<int> hostId{0};
    std::atomic<PlaySDK_DecodeCallBack> decode{nullptr};
    // No export sets it; the decode callback always gets 0.
    std::atomic<uint32_t> decodeUser{0};
    std::atomic<PlaySDK_DrawCallBack> draw{nullptr};
    std::atomic<uint32_t> drawUser{0};
    std::atomic<PlaySDK_FileEndCallBack> fileEnd{nullptr};
    std::atomic<PlaySDK_AudioCallBack> audio{nullptr};

    void setStreamType(int32_t port, int32_t type);
    // The port's stream type; false when none was ever set.
    bool streamType(int32_t port, int32_t *type) const;

    // Ports whose draw registration failed get no draw calls until a later one succeeds.
    void setDrawEnabled(int32_t port, bool enabled);
    bool drawEnabled(int32_t port) const;

private:
    mutable std::recursive_mutex m_lock;
    std::map<int32_t, int32_t> m_streamTypes;
    mutable std::mutex m_drawLock;
    std::set<int32_t> m_drawless;
    std::atomic<int> m_drawlessCount{0};
};
