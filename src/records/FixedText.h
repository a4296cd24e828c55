#pragma once
// UTF-8 text in fixed-size fields, the way every record of the client keeps
// it: cut on a character boundary (never inside a character, so the field
// stays valid UTF-8), always terminated, the rest of the field zeroed.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

namespace FixedText {

// How many of the first length bytes fit into maxBytes without splitting a
// character: length itself when it fits, else the cut stepped back to the
// lead byte of the character the cut would split.
int cutLength(const char *bytes, int length, int maxBytes);

// The longest prefix of the text of at most maxBytes bytes that ends on a
// character boundary.
QByteArray prefix(const QByteArray &utf8, int maxBytes);
QByteArray prefix(const QString &text, int maxBytes);

// Copies the bytes, cut to fieldSize - 1, into the field and zeroes the rest;
// answers the length written.
int write(char *field, size_t fieldSize, const QByteArray &utf8);

} // namespace FixedText

// Bounded copy into a fixed text buffer: always terminated, never overrun,
// never ending inside a character.
template <size_t N>
inline void copyFixedText(char (&target)[N], const char *source)
{
    if (!source) {
        target[0] = '\0';
        return;
    }
    // strnlen stops at N - 1; byte N - 1 then tells whether the text goes on.
    const int length = int(strnlen(source, N - 1));
    const int kept = length == int(N) - 1 && source[length] != '\0'
                         ? FixedText::cutLength(source, int(N), int(N) - 1)
                         : length;
    memcpy(target, source, size_t(kept));
    target[kept] = '\0';
}

template <size_t N>
inline void copyFixedText(char (&target)[N], const QString &source)
{
    copyFixedText(target, source.toUtf8().constData());
}
