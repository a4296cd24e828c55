#include "visitor/VisitorRecords.h"

namespace VisitorText {

void write(char *field, int fieldSize, const QByteArray &utf8)
{
    if (fieldSize <= 0)
        return;
    // A zero byte inside the text ends it, as it would when read back.
    const int zero = utf8.indexOf('\0');
    FixedText::write(field, size_t(fieldSize), zero >= 0 ? utf8.left(zero) : utf8);
}

} // namespace VisitorText

int acceptedFeatureCount(long long reported)
{
    return reported > 0 && reported <= perinfo::kMaxFeatureCount ? int(reported) : 0;
}
