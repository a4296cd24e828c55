#pragma once
// Texts of the map records: UTF-8 in fixed buffers, cut on a character boundary
// so that a long name never ends in half a character.

#include "records/FixedText.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace MapText {

template <size_t N>
void copy(char (&target)[N], const QString &text)
{
    FixedText::write(target, N, text.toUtf8());
}

template <size_t N>
QString read(const char (&source)[N])
{
    return QString::fromUtf8(source, int(strnlen(source, N)));
}

} // namespace MapText
