#pragma once
// The rows of the alarm-plan file "EPDB.db": a plan, one source channel whose
// alarms trigger it, and one channel that the push window shows for it. The
// layouts are fixed: the wizard, the configuration window and the plan export
// all exchange these records.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Week schedule: 7 days x 96 quarter-hours, Monday first.
constexpr int kPlanScheduleBytes = 672;
// Bytes of LinkOut/Times that are carried; the stored BLOBs are 32 bytes.
constexpr int kChannelReservedCarried = 8;
constexpr int kChannelReservedBytes = 32;

// Copies UTF-8 text into a fixed, terminated field, cutting at a character
// boundary so that a long name never ends in half a character.
void copyUtf8Field(char *target, int fieldSize, const QByteArray &utf8);
// The longest head of text whose UTF-8 form fits maxBytes, never ending inside a character.
QString fitUtf8Text(const QString &text, int maxBytes);

struct EPDATA
{
    EPDATA() { reset(); }
    EPDATA(const EPDATA &) = default;
    EPDATA &operator=(const EPDATA &) = default;

    // Back to a freshly constructed record: no plan, not enabled, nothing armed.
    void reset();

    QString name() const { return QString::fromUtf8(Name); }
    QString description() const { return QString::fromUtf8(Description); }
    void setName(const QString &text) { copyUtf8Field(Name, sizeof Name, text.toUtf8()); }
    void setDescription(const QString &text) { copyUtf8Field(Description, sizeof Description, text.toUtf8()); }

    int32_t ID;
    char Name[256];
    int32_t AlarmType;
    int32_t Level;
    uint8_t Time[kPlanScheduleBytes];
    int32_t Active;
    char Description[256];
};

struct EPCHANNEL
{
    EPCHANNEL();
    // Only the carried head of the reserved arrays is copied; the rest stays zero.
    EPCHANNEL(const EPCHANNEL &other);
    EPCHANNEL &operator=(const EPCHANNEL &other);

    int32_t ID;
    int32_t parentSN;
    int32_t ChannelId;
    int32_t DeviceId;
    int32_t Num;
    int32_t AlarmType;
    uint8_t LinkOut[kChannelReservedBytes];
    uint8_t Times[kChannelReservedBytes];
};

// Bits of linkchannel::Link.
enum PlanLinkFlag {
    PlanLinkLive = 0x1,   // play the channel in the push window
    PlanLinkRecord = 0x2, // record it while it plays
};

struct linkchannel
{
    int32_t ID = -1;
    int32_t parentSN = -1;
    int32_t ChannelId = -1;
    int32_t DeviceId = -1;
    int32_t Num = -1;
    int32_t Link = 0;
};

static_assert(offsetof(EPDATA, Name) == 4 && offsetof(EPDATA, AlarmType) == 260 && offsetof(EPDATA, Level) == 264
                  && offsetof(EPDATA, Time) == 268 && offsetof(EPDATA, Active) == 940
                  && offsetof(EPDATA, Description) == 944 && sizeof(EPDATA) == 1200,
              "EPDATA layout");
static_assert(offsetof(EPCHANNEL, AlarmType) == 20 && offsetof(EPCHANNEL, LinkOut) == 24
                  && offsetof(EPCHANNEL, Times) == 56 && sizeof(EPCHANNEL) == 88,
              "EPCHANNEL layout");
static_assert(offsetof(linkchannel, Link) == 20 && sizeof(linkchannel) == 24, "linkchannel layout");
