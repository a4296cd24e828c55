/*
 * Fills, resets and copies the fixed-size plan records and cuts text to a byte limit. Numbers that
 * are not set are -1, and the byte arrays are zeroed in full, so no remains of earlier contents
 * stay behind a shorter text.
 */
#include "plan/PlanRecords.h"

#include "records/FixedText.h"

#include <cstring>

void copyUtf8Field(char *target, int fieldSize, const QByteArray &utf8)
{
    if (fieldSize > 0)
        FixedText::write(target, size_t(fieldSize), utf8);
}

void EPDATA::reset()
{
    ID = -1;
    memset(Name, 0, sizeof Name);
    AlarmType = -1;
    Level = -1;
    memset(Time, 0, sizeof Time);
    Active = 0;
    memset(Description, 0, sizeof Description);
}

EPCHANNEL::EPCHANNEL()
    : ID(-1), parentSN(-1), ChannelId(-1), DeviceId(-1), Num(-1), AlarmType(-1)
{
    memset(LinkOut, 0, sizeof LinkOut);
    memset(Times, 0, sizeof Times);
}

EPCHANNEL::EPCHANNEL(const EPCHANNEL &other) : EPCHANNEL()
{
    *this = other;
}

EPCHANNEL &EPCHANNEL::operator=(const EPCHANNEL &other)
{
    // Needed because the arrays are cleared before they are copied: assigning a record to itself
    // would wipe its own LinkOut and Times.
    if (this == &other)
        return *this;
    ID = other.ID;
    parentSN = other.parentSN;
    ChannelId = other.ChannelId;
    DeviceId = other.DeviceId;
    Num = other.Num;
    AlarmType = other.AlarmType;
    memset(LinkOut, 0, sizeof LinkOut);
    memset(Times, 0, sizeof Times);
    memcpy(LinkOut, other.LinkOut, kChannelReservedCarried);
    memcpy(Times, other.Times, kChannelReservedCarried);
    return *this;
}

// Adds up whole characters until the next one would not fit. For "a€b" and 3 bytes, "a" takes 1
// and "€" would make it 4, so the result is "a"; with 4 bytes it is "a€".
QString fitUtf8Text(const QString &text, int maxBytes)
{
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        // One code point: a surrogate pair stays together.
        const int units = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const int size = text.mid(end, units).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += units;
    }
    return text.left(end);
}
