#pragma once
// What the guest page's search boxes ask of the person list: parts of the name
// and of the credential number, and the gender, matched by the store with
// bound values.

#include <QString>
#include <QStringList>

struct PersonFilter
{
    // The organisation scope that lists every person but the blacklisted ones.
    static constexpr int kEveryGuest = -2;

    // Shown persons hold these texts somewhere in their name and number.
    QString name;
    QString certificate;
    // 0 male, 1 female, kAnySex, or kNoSex when the typed gender names neither.
    static constexpr int kAnySex = -1;
    static constexpr int kNoSex = -2;
    int sex = kAnySex;

    bool isEmpty() const { return name.isEmpty() && certificate.isEmpty() && sex == kAnySex; }

    // The gender a typed word names: the beginning of one of the words for male
    // or for female (in any case), not of both; empty names any.
    static int sexOf(const QString &typed, const QStringList &maleWords, const QStringList &femaleWords);
};
