#pragma once
// Fixed-width UTF-8 fields of the event record, filled without cutting a
// character in two.

#include "records/FixedText.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

namespace EventText {

// The longest prefix of the UTF-8 bytes that fits in maxBytes and ends on a
// character boundary.
inline QByteArray cutUtf8(const QByteArray &utf8, int maxBytes)
{
    return FixedText::prefix(utf8, maxBytes);
}

// Copies into a terminated field of width N (at most N - 1 bytes).
template <size_t N>
void copy(char (&target)[N], const QString &text)
{
    FixedText::write(target, N, text.toUtf8());
}

} // namespace EventText
