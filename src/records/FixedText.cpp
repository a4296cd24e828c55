#include "records/FixedText.h"

namespace FixedText {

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

QByteArray prefix(const QByteArray &utf8, int maxBytes)
{
    return utf8.left(cutLength(utf8.constData(), utf8.size(), maxBytes));
}

QByteArray prefix(const QString &text, int maxBytes)
{
    return prefix(text.toUtf8(), maxBytes);
}

int write(char *field, size_t fieldSize, const QByteArray &utf8)
{
    if (fieldSize == 0)
        return 0;
    const int length = cutLength(utf8.constData(), utf8.size(), int(fieldSize) - 1);
    memcpy(field, utf8.constData(), size_t(length));
    memset(field + length, 0, fieldSize - size_t(length));
    return length;
}

} // namespace FixedText
