#pragma once
// What a record search asks for: the channels (or the one channel of a view
// plan or of a local search), the span and the record type or ATM card. It
// travels by value inside a QVariant between the search panels, the files list
// and the playback page.

#include <QList>
#include <QMetaType>
#include <QPair>

struct RecordSearchCond
{
    // 0: every channel of `channels`; 1: the single channel `deviceId`/`channel` into `wndIndex`.
    int searchType = 0;
    // (device id, 1-based channel number) in tree order.
    QList<QPair<int, int>> channels;
    int wndIndex = 0;
    int deviceId = 0;
    int channel = 0;
    // Seconds since 1970 UTC.
    unsigned int beginTime = 0;
    unsigned int endTime = 0;
    int searchFlag = 0;
    // 1 video files, 2 picture files.
    int fileType = 0;
    int reserved2 = 0;
    int recordType = 0;
    // UTF-8, at most 127 bytes, NUL-terminated.
    char cardNo[128] = {};
    int cashAmount = 0;
    int intelliRule = 0;
};

Q_DECLARE_METATYPE(RecordSearchCond)

// Registers the type under its own name for queued signals; safe to call again.
void registerRecordSearchCond();
