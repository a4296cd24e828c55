#pragma once
// Rows of the device, channel and group tables of Source.db as the device read
// store hands them out: plain records of numbers and fixed, terminated UTF-8
// texts. Each serves as the filter of a read and as an element of its result.

#include <type_traits>

struct DeviceDBInfo
{
    int id = 0;
    int deviceId = 0;
    char name[32] = {};
    char ip[32] = {};
    int port = 0;
    char user[32] = {};
    char passwd[32] = {};
    int myGroup = 0;
    char seqNum[64] = {};
    int manufactory = 0;
    char addingMode[32] = {};
    char style[32] = {};
    int vedioInNum = 0;
    int vedioOutNum = 0;
    int alarmInNum = 0;
    int alarmOutNum = 0;
    int intelligentCodeNum = 0;
    int vedioChannelNum = 0;
    char demo[64] = {};
};

// A channel is known by its device and its number there; channelId is not carried.
struct ChanDBInfo
{
    int id = 0;
    int waynum = 0;
    char name[32] = {};
    int myDevice = 0;
    int myGroup = 0;
    char style[32] = {};
    char demo[64] = {};
};

struct GroupDBInfo
{
    int id = 0;
    int groupId = 0;
    char name[32] = {};
    int myGroup = 0;
    char demo[64] = {};
};

static_assert(std::is_trivially_copyable<DeviceDBInfo>::value, "DeviceDBInfo copies as bytes");
static_assert(std::is_trivially_copyable<ChanDBInfo>::value, "ChanDBInfo copies as bytes");
static_assert(std::is_trivially_copyable<GroupDBInfo>::value, "GroupDBInfo copies as bytes");
