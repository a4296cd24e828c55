#pragma once
// Texts inside the logic library's fixed fields: written cut to the field (always
// terminated, never split inside a UTF-8 character) and read as UTF-8 up to the
// first NUL or the end of the field, whichever comes first.

#include "records/FixedText.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace LogicText {

// Writes bytes (cut on a character boundary to width - 1) at field, the rest of
// the field zeroed; returns the number of text bytes written.
inline int write(char *field, size_t width, const QByteArray &bytes)
{
    return FixedText::write(field, width, bytes);
}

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
