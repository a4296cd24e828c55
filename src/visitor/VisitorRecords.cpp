#include "visitor/VisitorRecords.h"

namespace VisitorText {

QByteArray cutUtf8(const QByteArray &utf8, int limit)
{
    if (limit <= 0)
        return QByteArray();
    if (utf8.size() <= limit)
        return utf8;
    int end = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}

void write(char *field, int fieldSize, const QByteArray &utf8)
{
    if (fieldSize <= 0)
        return;
    // A zero byte inside the text ends it, as it would when read back.
    const int zero = utf8.indexOf('\0');
    const QByteArray text = cutUtf8(zero >= 0 ? utf8.left(zero) : utf8, fieldSize - 1);
    std::memset(field, 0, size_t(fieldSize));
    std::memcpy(field, text.constData(), size_t(text.size()));
}

} // namespace VisitorText

int acceptedFeatureCount(long long reported)
{
    return reported > 0 && reported <= perinfo::kMaxFeatureCount ? int(reported) : 0;
}
