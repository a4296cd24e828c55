#include "records/FixedText.h"
#include "records/SharedRecords.h"

#include <QtTest>

// Fixed-size text fields keep whole characters: a cut that would fall inside a
// multi-byte UTF-8 character falls before it, so the field reads back as the
// same characters it was given, only fewer.
class FixedTextTest : public QObject
{
    Q_OBJECT

private slots:
    void copyFixedTextCutsOnACharacterBoundary_data();
    void copyFixedTextCutsOnACharacterBoundary();
    void writeZeroesTheRestOfTheField();
    void prefixKeepsWholeCharacters_data();
    void prefixKeepsWholeCharacters();
};

void FixedTextTest::copyFixedTextCutsOnACharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    // The field below holds 7 bytes and the terminator.
    QTest::newRow("shorter") << QStringLiteral("abc") << QByteArray("abc");
    QTest::newRow("exactly full") << QStringLiteral("abcdefg") << QByteArray("abcdefg");
    QTest::newRow("ascii cut") << QStringLiteral("abcdefghij") << QByteArray("abcdefg");
    // "ab" + three 2-byte characters = 8 bytes: the last one would be split.
    QTest::newRow("two-byte split") << QStringLiteral("ab\u00e9\u00e9\u00e9") << QByteArray("ab\xc3\xa9\xc3\xa9");
    // Three 3-byte characters = 9 bytes: the third would keep one byte.
    QTest::newRow("three-byte split") << QStringLiteral("\u4e2d\u6587\u5b57")
                                      << QByteArray("\xe4\xb8\xad\xe6\x96\x87");
    // "abcd" + a 4-byte character: only three of its bytes would fit.
    QTest::newRow("four-byte split") << QStringLiteral("abcd\U0001F600") << QByteArray("abcd");
    QTest::newRow("empty") << QStringLiteral("") << QByteArray();
}

void FixedTextTest::copyFixedTextCutsOnACharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);

    char field[8];
    memset(field, 'x', sizeof field);
    copyFixedText(field, text);
    QCOMPARE(QByteArray(field), stored);
    QVERIFY(text.startsWith(QString::fromUtf8(field)));

    memset(field, 'x', sizeof field);
    copyFixedText(field, text.toUtf8().constData());
    QCOMPARE(QByteArray(field), stored);
}

void FixedTextTest::writeZeroesTheRestOfTheField()
{
    char field[8];
    memset(field, 'x', sizeof field);
    QCOMPARE(FixedText::write(field, sizeof field, QByteArrayLiteral("ab\xe4\xb8\xad\xe6\x96\x87")), 5);
    QCOMPARE(QByteArray(field, sizeof field), QByteArray("ab\xe4\xb8\xad\0\0\0", 8));
}

void FixedTextTest::prefixKeepsWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("kept");

    QTest::newRow("fits") << QStringLiteral("\u4e2d\u6587") << 6 << QStringLiteral("\u4e2d\u6587");
    QTest::newRow("inside the second") << QStringLiteral("\u4e2d\u6587") << 5 << QStringLiteral("\u4e2d");
    QTest::newRow("inside the first") << QStringLiteral("\u4e2d\u6587") << 2 << QString();
    QTest::newRow("no room") << QStringLiteral("abc") << 0 << QString();
}

void FixedTextTest::prefixKeepsWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QString, kept);

    QCOMPARE(QString::fromUtf8(FixedText::prefix(text, maxBytes)), kept);
}

QTEST_GUILESS_MAIN(FixedTextTest)
#include "tst_fixed_text.moc"
