/*
 * Decodes a fixed-width field as UTF-8 without looking past its width.
 */
#include "core/LogicText.h"

#include <cstring>

namespace LogicText {

QString read(const char *field, size_t width)
{
    return QString::fromUtf8(field, int(strnlen(field, width)));
}

} // namespace LogicText
