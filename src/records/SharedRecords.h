#pragma once
// The plain value records that travel between subsystems: in signals, in the
// bridge's requests and replies, and as rows and filters of the local stores.

#include "records/FixedText.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <cstring>

struct DEVICE
{
    int id = 0;
    int deviceId = 0;
    int deviceType = 0;
    QString name;
    QString ip;
    int port = 0;
    QString user;
    QString passwd;
    int myGroup = 0;
    QString seqNum;
    int manufactory = 0;
    QString addingMode;
    QString style;
    int vedioInNum = 0;
    int vedioOutNum = 0;
    int alarmInNum = 0;
    int alarmOutNum = 0;
    int intelligentCodeNum = 0;
    int vedioChannelNum = 0;
    QString demo;
};

// Login style, address, port, user, password and manufacturer alike: what a
// device is logged in with, so a save that keeps them keeps its login.
bool sameLogin(const DEVICE &a, const DEVICE &b);

struct GROUP
{
    int id = 0;
    int groupId = 0;
    QString name;
    int myGroup = 0;
    QString demo;
};

struct CHANNEL
{
    int id = 0;
    int channelId = 0;
    int waynum = 0;
    QString name;
    int myDevice = 0;
    QString style;
    QString demo;
    int myGroup = 0;
    int chanBindId = 0;
};

struct PLAYDATA
{
    int hwnd = 0;
    int channelId = 0;
    int stream = 0;
    int waynum = 0;
    QString deviceId;
    int wndIndex = 0;
};

struct EventExtraItem
{
    int value[4] = {0, 0, 0, 0};
};

struct EventDBInfo
{
    EventDBInfo() { clear(); }
    EventDBInfo(const EventDBInfo &other);
    EventDBInfo &operator=(const EventDBInfo &other);
    ~EventDBInfo();

    // Zeroes every number and text and forgets both arrays (it never frees them:
    // it is applied to new records and filters, which own none).
    void clear();

    int maxid;
    int id;
    int alarmid;
    int alarmtype;
    int alarmsubtype;
    int alarmlevel;
    int lastlevel;
    int dealresult;
    int dealstate;
    int dev;
    int chan;
    char alarmtime[20];
    char picture[512];
    char hispicture[512];
    char video[512];
    char deal_man[32];
    char link_info[32];
    char dealview[512];
    char begintime[20];
    char endtime[20];
    int favorate;
    int marked;
    int itemcount;
    EventExtraItem *items;
    int datalen;
    unsigned char *data;
    char platetext1[64];
    char platetext2[64];
    char platetext3[64];
    char platetext4[20];
    char platetext5[64];
    int upgrade;
};

struct MapDBInfo
{
    int id = 0;
    char name[64] = {};
    char url[512] = {};
    int parent = -1;
    double posx = 0;
    double posy = 0;
    char mark[256] = {};
};

struct MapDevDBInfo
{
    int id = 0;
    char name[64] = {};
    int devid = 0;
    int chanid = 0;
    int mapid = 0;
    double posx = 0;
    double posy = 0;
    double angle = 0;
    char mark[256] = {};
};

struct SearchEventInfo
{
    int kind = 0;
    QString begintime;
    QString endtime;
    int dev = 0;
    int chan = 0;
    int alarmtype = 0;
    int dealresult = 0;
    int dealstate = 0;
    int logtype = 0;
    int logtype2 = 0;
};

struct PRESETPOINTBIND
{
    int id = 0;
    int presetPointId = 0;
    QString name;
    int myDevice = 0;
    int waynum = 0;
    int myPath = 0;
    int myTime = 0;
    int mySpeed = 0;
    int myPresetPointId = 0;
    QString demo;
};

struct TaskDownInfo
{
    TaskDownInfo() : start(QDateTime::currentDateTime()), end(start) {}

    int id = 0;
    QString deviceId;
    int channel = 0;
    QString name;
    QDateTime start;
    QDateTime end;
    QString filePath;
    int state = 0;

    // Two tasks are the same download when they cover one span of one channel.
    bool sameTask(const TaskDownInfo &other) const
    {
        return deviceId == other.deviceId && channel == other.channel && start == other.start
               && end == other.end;
    }
};

// The logic library's 616-byte descriptor of one recording segment. Kept and
// sent back byte for byte; the client reads and writes only the fields below.
struct RecordAttribute
{
    unsigned char bytes[616] = {};

    static constexpr int kStartOffset = 16;
    static constexpr int kEndOffset = 24;
    static constexpr int kSizeOffset = 96;

    // A descriptor for a time range as the client builds it: 2, 1, 1, the two
    // times and, unless withSize is false, its own size.
    static RecordAttribute forRange(int64_t startTime, int64_t endTime, bool withSize = true);

    int32_t word(int index) const;
    void setWord(int index, int32_t value);
    int64_t startTime() const;
    int64_t endTime() const;
    void setStartTime(int64_t seconds);
    void setEndTime(int64_t seconds);
    int32_t size() const;
};
static_assert(sizeof(RecordAttribute) == 616, "RecordAttribute is 616 bytes");

Q_DECLARE_METATYPE(DEVICE)
Q_DECLARE_METATYPE(GROUP)
Q_DECLARE_METATYPE(PRESETPOINTBIND)
Q_DECLARE_METATYPE(EventDBInfo)
Q_DECLARE_METATYPE(MapDevDBInfo)
Q_DECLARE_METATYPE(MapDBInfo)
Q_DECLARE_METATYPE(SearchEventInfo)
Q_DECLARE_METATYPE(PLAYDATA)
Q_DECLARE_METATYPE(RecordAttribute)
Q_DECLARE_METATYPE(TaskDownInfo)

// Registers the records that cross queued signals, under their own names and as references.
void registerSharedMetaTypes();
