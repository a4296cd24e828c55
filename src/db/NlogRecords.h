#pragma once
// Row records of the logs and users store (qellogs.db). Each record is one table
// row and serves as the row to write, the filter of a query and the row read
// back. Texts are terminated UTF-8 in fixed buffers, cut to the buffer's width.

#include <QList>
#include <QString>

#include <cstddef>

// One table_log row. `begin` and `end` are filter-only time bounds; `maxid`,
// also filter-only, keeps a search to the rows stored up to that id.
struct SysLogDBInfo
{
    int id = 0;
    int devid = 0;
    int chanid = 0;
    int type = 0;
    char begin[32] = {};
    char end[32] = {};
    char alarmtime[32] = {};
    char user[32] = {};
    char log[512] = {};
    int favorite = 0;
    int maxid = 0;
};

// One table_chanright row. `reserved` is neither stored nor read.
struct ChanRightDBInfo
{
    int id = 0;
    int reserved = 0;
    int type = 0;
    int roleid = 0;
    int userid = 0;
    int devid = 0;
    int chanid = 0;
    char mark[64] = {};
};

// One table_role row. `reservedList` is never filled or read by the store.
struct RoleDBInfo
{
    int id = 0;
    char name[32] = {};
    int right = 0;
    int org = 0;
    char mark[64] = {};
    QList<ChanRightDBInfo> reservedList;
};

// One table_user row. `password` holds the stored form: a salted hash
// (see PasswordHash) or, in rows written by older clients, the plain text.
// `reserved` and `reservedList` are neither stored nor read.
struct UserDBInfo
{
    int id = 0;
    char name[32] = {};
    char password[64] = {};
    int remix = 0;
    int reserved = 0;
    int role = 0;
    int right = 0;
    int org = 0;
    char mark[64] = {};
    QList<ChanRightDBInfo> reservedList;
};

// One table_download row; start and stop are seconds since 1970 (UTC).
struct VideoDownDBInfo
{
    int id = 0;
    char name[256] = {};
    char time[64] = {};
    int start = 0;
    int stop = 0;
    int pos = 0;
    int devid = 0;
    int chanid = 0;
    char path[512] = {};
};

// One table_mark row. The device id is a whole number held as a double.
struct ChanMarkDBInfo
{
    int id = 0;
    double devid = 0;
    int chanid = 0;
    char time[64] = {};
    char mark[256] = {};
};

// One table_searchlog row. The device id is a whole number held as a double.
struct RecordSearchDBInfo
{
    int id = 0;
    double devid = 0;
    int chanid = 0;
    char tmbegin[32] = {};
    char tmend[32] = {};
    int alarmtype = 0;
    int dealtype = 0;
    char mark[256] = {};
};

// One table_keep row.
struct VideoKeepDBInfo
{
    int id = 0;
    char name[256] = {};
    char time[32] = {};
    char path[512] = {};
};

// The text of a record's buffer: its UTF-8 bytes up to the terminator.
template <size_t N>
inline QString recordText(const char (&buffer)[N])
{
    size_t length = 0;
    while (length < N && buffer[length] != '\0')
        ++length;
    return QString::fromUtf8(buffer, int(length));
}
