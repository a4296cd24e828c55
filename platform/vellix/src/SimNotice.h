#pragma once
// One block the library sends, with the library-owned buffers its pointers
// refer to (they must outlive the callback: see SimReleasePool).

#include "Vellix.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstring>
#include <functional>

struct SimNotice
{
    LogicMessage block;
    QVector<QByteArray> buffers;
    // Checked under the lock right before delivery: a notice that lost its
    // reason (a stopped download's progress) is dropped.
    std::function<bool()> stillWanted;
    // Run under the lock right before delivery: fills in what the work done
    // after the request found out (a capture's result).
    std::function<void(LogicMessage &)> complete;
    // Run under the lock right before delivery, before complete: builds what
    // the notice carries, so that a long answer is not built whole up front.
    std::function<void(SimNotice &)> prepare;
    // malloc'd blocks that the receiver frees; freed here when never delivered.
    QVector<void *> handOff;

    explicit SimNotice(int code = 0) { std::memset(&block, 0, sizeof block); block.code = code; }

    // Hangs an owned copy of bytes on data1..data3 (slot 1..3); empty bytes give null.
    void attach(int slot, const QByteArray &bytes);
    void setText(int field, const QByteArray &utf8);
    void setText(int field, const QString &text) { setText(field, text.toUtf8()); }
    // Hangs a malloc'd copy of bytes on data2/data3 for the receiver to free.
    void handOver(int slot, const QByteArray &bytes);
    void releaseHandOff();
};

// Copies text into a fixed field, always NUL-terminated inside its width.
void simCopyText(char *field, int width, const QByteArray &bytes);
// Reads a field up to its first NUL (never past its width).
QByteArray simFieldBytes(const char *field, int width);
