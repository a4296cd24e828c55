#pragma once
// The plain records the visitor pages exchange with the visitor store. Text
// fields hold zero-terminated UTF-8; copies into them are cut at a character
// boundary so that a long text never overruns its field.

#include "records/FixedText.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

struct ginfo
{
    // The store keeps a name in a 128-byte field.
    static constexpr int kNameBytes = 127;

    int32_t orgId = 0;
    int32_t parentId = 0;
    QString name;
};

struct perinfo
{
    static constexpr int kFeatureBytes = 16384;
    static constexpr int kMaxFeatureCount = kFeatureBytes / 4;

    int32_t personId = -1;
    char name[64] = {};
    int32_t sex = -1;
    int32_t org = -2;
    int32_t type = -1;
    char certificate[64] = {};
    char company[256] = {};
    uint8_t characterCode[kFeatureBytes] = {};
    char note[512] = {};
    char picturePath[256] = {};
};

struct vistorinfo
{
    int32_t personId = -1;
    char name[64] = {};
    int32_t sex = -1;
    int32_t type = -1;
    char certificate[64] = {};
    char company[256] = {};
    char tovistorName[64] = {};
    int32_t passReason = -1;
    char visitReason[256] = {};
    char visitTime[64] = {};
    char picturePath[256] = {};
};

struct VistorDBInfo
{
    int32_t id = 0;
    // As long as a visit's stored name, so that a search can name every visitor.
    char name[sizeof vistorinfo::name] = {};
    int32_t passReason = 0;
    char visitTime[32] = {};
    char begin[32] = {};
    char end[32] = {};
    char visitReason[512] = {};
};

namespace VisitorText {

// The longest prefix of utf8 that fits in limit bytes without splitting a character.
inline QByteArray cutUtf8(const QByteArray &utf8, int limit)
{
    return FixedText::prefix(utf8, limit);
}

// Writes text as UTF-8 into a field of fieldSize bytes: at most fieldSize - 1
// bytes, cut at a character boundary, the rest zero-filled.
void write(char *field, int fieldSize, const QByteArray &utf8);
inline void write(char *field, int fieldSize, const QString &text) { write(field, fieldSize, text.toUtf8()); }

template <int N>
void write(char (&field)[N], const QString &text)
{
    write(field, N, text.toUtf8());
}
template <int N>
void write(char (&field)[N], const QByteArray &utf8)
{
    write(field, N, utf8);
}

// The bytes of UTF-8 a record's text field holds, its terminating zero apart:
// VisitorText::bytesOf(&vistorinfo::name).
template <typename Record, size_t N>
constexpr int bytesOf(char (Record::*)[N])
{
    return int(N) - 1;
}

// The text of a field, up to its first zero byte or its end.
template <int N>
QString read(const char (&field)[N])
{
    return QString::fromUtf8(field, int(strnlen(field, N)));
}

} // namespace VisitorText

// The feature count the library reports, when the record's field can hold it;
// 0 when none is reported or the library would write more than the field holds.
int acceptedFeatureCount(long long reported);
