#pragma once
// The description of one node of the checkable group tree, as its owners read it.
// The layout (296 bytes) is also the payload of the "grouptree/nodekey" drag format.

#include <cstddef>
#include <cstdint>

struct PosNodeData
{
    int32_t kind = -1; // 2 for a channel node, -1 for anything else
    double reserved1 = 0;
    double deviceId = 0;
    int32_t waynum = 0;
    double reserved2 = 0;
    char text[256] = {};
};

static_assert(sizeof(PosNodeData) == 296, "PosNodeData is a fixed record");
static_assert(offsetof(PosNodeData, deviceId) == 16, "PosNodeData layout");
static_assert(offsetof(PosNodeData, waynum) == 24, "PosNodeData layout");
static_assert(offsetof(PosNodeData, text) == 40, "PosNodeData layout");
