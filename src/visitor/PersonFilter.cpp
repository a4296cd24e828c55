/*
 * Turns a typed word into a gender code by testing it as a prefix of two word lists.
 */
#include "visitor/PersonFilter.h"

namespace {

bool beginsOne(const QStringList &words, const QString &typed)
{
    for (const QString &word : words) {
        if (word.startsWith(typed, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

int PersonFilter::sexOf(const QString &typed, const QStringList &maleWords, const QStringList &femaleWords)
{
    const QString word = typed.trimmed();
    if (word.isEmpty())
        return kAnySex;
    const bool male = beginsOne(maleWords, word);
    const bool female = beginsOne(femaleWords, word);
    // Equal answers mean both or neither. With the words Male and Female, "f" gives 1 and "x"
    // gives kNoSex.
    if (male == female)
        return male ? kAnySex : kNoSex;
    return male ? 0 : 1;
}
