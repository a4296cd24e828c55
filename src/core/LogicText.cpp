#include "core/LogicText.h"

#include <cstring>

namespace LogicText {

int cutLength(const char *bytes, int length, int maxBytes)
{
    if (maxBytes <= 0 || length <= 0)
        return 0;
    if (length <= maxBytes)
        return length;
    // Step back over continuation bytes (10xxxxxx) to the lead byte of the
    // character that the cut would split; the cut then falls before it.
    int cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

int write(char *field, size_t width, const QByteArray &bytes)
{
    if (width == 0)
        return 0;
    const int length = cutLength(bytes.constData(), bytes.size(), int(width - 1));
    memcpy(field, bytes.constData(), size_t(length));
    field[length] = '\0';
    return length;
}

QString read(const char *field, size_t width)
{
    return QString::fromUtf8(field, int(strnlen(field, width)));
}

} // namespace LogicText
