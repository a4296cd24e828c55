/*
 * Keeps the placeholder apart from typed words and steps through search matches; the only state is
 * the caller's cursor.
 */
#include "resource/DeviceSearchRules.h"

namespace DeviceSearchRules {

namespace {
const QString kEnglish = QStringLiteral("Search");
const QString kChinese = QString::fromUtf8("搜索");
} // namespace

bool isPlaceholder(const QString &text)
{
    // Both languages count, whichever one is shown now.
    return text == kEnglish || text == kChinese;
}

FieldText afterEdit(const QString &text, const QString &placeholder)
{
    if (isPlaceholder(text))
        return {text, true};
    if (text.isEmpty())
        return {placeholder, true};
    QString typed = text;
    // "camSearch" becomes "cam".
    if (typed.endsWith(kEnglish))
        typed.chop(kEnglish.size());
    else if (typed.endsWith(kChinese))
        typed.chop(kChinese.size());
    if (typed.isEmpty())
        return {placeholder, true};
    return {typed, isPlaceholder(typed)};
}

int nextMatch(int &cursor, int count)
{
    if (count <= 0) {
        cursor = 0;
        return 0;
    }
    if (cursor < count)
        ++cursor;
    else
        cursor = 1;
    // Taken before the wrap: with three matches the results run 1, 2, 3, 1. A cursor left beyond a
    // smaller count restarts at 1.
    const int selected = cursor;
    if (cursor >= count)
        cursor = 0;
    return selected;
}

} // namespace DeviceSearchRules
