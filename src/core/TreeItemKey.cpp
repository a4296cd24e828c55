/*
 * Builds and reads 13-character keys: two six-place numbers, then one digit for the kind. make
 * writes numbers that fit by hand and leaves others to printf formatting; the readers cut the same
 * positions back out.
 */
#include "core/TreeItemKey.h"

namespace TreeItemKey {

namespace {

// "%06d" for a value that fits the six places, without the formatting machinery:
// the builders write one key per item.
void writeSix(QChar *out, int value)
{
    // The minus takes one place and leaves five for digits: -42 becomes "-00042", while 42 becomes
    // "000042".
    const bool negative = value < 0;
    unsigned magnitude = negative ? 0u - unsigned(value) : unsigned(value);
    const int digits = negative ? 5 : 6;
    for (int i = 5; i >= 6 - digits; --i) {
        out[i] = QChar(u'0' + char16_t(magnitude % 10));
        magnitude /= 10;
    }
    if (negative)
        out[0] = QLatin1Char('-');
}

// A key that is too short, or text that is no number, reads as 0, the same as a stored 0.
int readNumber(const QString &key, int from, int length)
{
    if (key.size() < from + length)
        return 0;
    return key.midRef(from, length).toInt();
}

} // namespace

QString make(int first, int second, Kind kind)
{
    const bool firstFits = first > -100000 && first < 1000000;
    const bool secondFits = second > -100000 && second < 1000000;
    if (!firstFits || !secondFits)
        return QString::asprintf("%06d%06d%01d", first, second, int(kind));
    // The storage starts uninitialized, so the two writeSix calls and the kind digit must fill all
    // 13 places.
    QString key(13, Qt::Uninitialized);
    QChar *out = key.data();
    writeSix(out, first);
    writeSix(out + 6, second);
    out[12] = QChar(u'0' + char16_t(kind));
    return key;
}

Kind kind(const QString &key)
{
    if (key.isEmpty())
        return Unknown;
    switch (key.back().unicode()) {
    case u'0':
        return Group;
    case u'1':
        return Device;
    case u'2':
        return Channel;
    default:
        return Unknown;
    }
}

int firstNumber(const QString &key)
{
    return readNumber(key, 0, 6);
}

int secondNumber(const QString &key)
{
    return readNumber(key, 6, 6);
}

} // namespace TreeItemKey
