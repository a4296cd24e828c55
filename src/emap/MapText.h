#pragma once
// Texts of the map records: UTF-8 in fixed buffers, cut on a character boundary
// so that a long name never ends in half a character.

#include <QByteArray>
#include <QString>

#include <cstring>

namespace MapText {

// The longest UTF-8 prefix of text that fits maxBytes, never splitting a character.
QByteArray utf8Prefix(const QString &text, int maxBytes);

template <size_t N>
void copy(char (&target)[N], const QString &text)
{
    const QByteArray bytes = utf8Prefix(text, int(N) - 1);
    memcpy(target, bytes.constData(), size_t(bytes.size()));
    target[bytes.size()] = '\0';
}

template <size_t N>
QString read(const char (&source)[N])
{
    return QString::fromUtf8(source, int(strnlen(source, N)));
}

} // namespace MapText
