#pragma once
// One block the library sends, with the library-owned buffers its pointers
// refer to (they must outlive the callback: see SimReleasePool).

#include "Vellix.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstring>

struct SimNotice
{
    LogicMessage block;
    QVector<QByteArray> buffers;

    explicit SimNotice(int code = 0) { std::memset(&block, 0, sizeof block); block.code = code; }

    // Hangs an owned copy of bytes on data1..data3 (slot 1..3); empty bytes give null.
    void attach(int slot, const QByteArray &bytes);
    void setText(int field, const QByteArray &utf8);
    void setText(int field, const QString &text) { setText(field, text.toUtf8()); }
};

// Copies text into a fixed field, always NUL-terminated inside its width.
void simCopyText(char *field, int width, const QByteArray &bytes);
// Reads a field up to its first NUL (never past its width).
QByteArray simFieldBytes(const char *field, int width);
