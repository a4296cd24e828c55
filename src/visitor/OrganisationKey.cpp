/*
 * Packs two ids and a kind digit into one zero-padded text and takes them apart again. The readers
 * tell the layout by length alone, 9 or 21 characters; another length is no key.
 */
#include "visitor/OrganisationKey.h"

namespace OrganisationKey {

namespace {

constexpr int kNarrowWidth = 4;
constexpr int kWideWidth = 10;

int fieldWidth(const QString &key)
{
    if (key.size() == 2 * kNarrowWidth + 1)
        return kNarrowWidth;
    if (key.size() == 2 * kWideWidth + 1)
        return kWideWidth;
    return 0;
}

bool fitsNarrow(int value)
{
    return value >= 0 && value <= 9999;
}

} // namespace

QString make(int parentId, int orgId, int kind)
{
    // Both ids share one width, so one large id widens both: make(3, 12) gives 000300120, make(3,
    // 12000) gives 000000000300000120000.
    const int width = fitsNarrow(parentId) && fitsNarrow(orgId) ? kNarrowWidth : kWideWidth;
    return QStringLiteral("%1%2%3")
        .arg(parentId, width, 10, QLatin1Char('0'))
        .arg(orgId, width, 10, QLatin1Char('0'))
        .arg(kind % 10);
}

int orgId(const QString &key)
{
    const int width = fieldWidth(key);
    return width ? key.mid(width, width).toInt() : 0;
}

int parentId(const QString &key)
{
    const int width = fieldWidth(key);
    return width ? key.left(width).toInt() : 0;
}

int kind(const QString &key)
{
    const int width = fieldWidth(key);
    if (!width)
        return -1;
    const QChar digit = key.at(2 * width);
    return digit.isDigit() ? digit.digitValue() : -1;
}

} // namespace OrganisationKey
