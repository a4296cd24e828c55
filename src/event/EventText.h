#pragma once
// Fixed-width UTF-8 fields of the event record, filled without cutting a
// character in two.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

namespace EventText {

// The longest prefix of the UTF-8 bytes that fits in maxBytes and ends on a
// character boundary.
QByteArray cutUtf8(const QByteArray &utf8, int maxBytes);

// Copies into a terminated field of width N (at most N - 1 bytes).
template <size_t N>
void copy(char (&target)[N], const QString &text)
{
    const QByteArray bytes = cutUtf8(text.toUtf8(), int(N) - 1);
    std::memcpy(target, bytes.constData(), size_t(bytes.size()));
    target[bytes.size()] = '\0';
}

} // namespace EventText
