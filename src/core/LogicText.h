#pragma once
// Texts inside the logic library's fixed fields: written cut to the field (always
// terminated, never split inside a UTF-8 character) and read as UTF-8 up to the
// first NUL or the end of the field, whichever comes first.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace LogicText {

// Length of the longest prefix of bytes[0, length) that has at most maxBytes bytes
// and does not end inside a UTF-8 sequence.
int cutLength(const char *bytes, int length, int maxBytes);

// Writes bytes (cut as above to width - 1) and a terminator at field; returns the
// number of text bytes written.
int write(char *field, size_t width, const QByteArray &bytes);

template <size_t N>
inline int write(char (&field)[N], const QByteArray &bytes)
{
    return write(field, N, bytes);
}

template <size_t N>
inline int write(char (&field)[N], const QString &text)
{
    return write(field, N, text.toUtf8());
}

QString read(const char *field, size_t width);

template <size_t N>
inline QString read(const char (&field)[N])
{
    return read(field, N);
}

} // namespace LogicText
