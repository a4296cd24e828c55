// The person library's small rules: organisation keys, text fields cut at a
// character boundary, and the paging of the person table.

#include "visitor/OrganisationKey.h"
#include "visitor/PersonPaging.h"
#include "visitor/VisitorRecords.h"

#include <QtTest>

// The keys, the text fields and the paging are checked by plain function calls, so no window or
// store is needed. Each test method has a _data partner that fills a table, and Qt Test runs the
// method once per row.
class TestVisitorRules : public QObject
{
    Q_OBJECT
private slots:
    void organisationKey_data();
    void organisationKey();
    void keyOfNoOrganisation_data();
    void keyOfNoOrganisation();
    void textFieldsCutAtCharacterBoundary_data();
    void textFieldsCutAtCharacterBoundary();
    void rowsPerPage_data();
    void rowsPerPage();
    void pages_data();
    void pages();
};

void TestVisitorRules::organisationKey_data()
{
    QTest::addColumn<int>("parent");
    QTest::addColumn<int>("org");
    QTest::addColumn<QString>("key");
    // A narrow key is nine digits: four for the parent, four for the organisation and a last one
    // for the kind, so 0 and 12 give 0000 0012 0.
    QTest::newRow("top level 12") << 0 << 12 << "000000120";
    QTest::newRow("first added") << 0 << 1 << "000000010";
    QTest::newRow("child 2 of 1") << 1 << 2 << "000100020";
    QTest::newRow("largest narrow") << 9999 << 9999 << "999999990";
    // One id above 9999 widens both id fields to ten digits, which makes 21 in all. The length
    // therefore tells a reader where to split the key.
    QTest::newRow("id above 9999 widens") << 3 << 10000 << "000000000300000100000";
    QTest::newRow("parent above 9999 widens") << 12345 << 7 << "000001234500000000070";
}

void TestVisitorRules::organisationKey()
{
    QFETCH(int, parent);
    QFETCH(int, org);
    QFETCH(QString, key);
    QCOMPARE(OrganisationKey::make(parent, org), key);
    QCOMPARE(OrganisationKey::orgId(key), org);
    QCOMPARE(OrganisationKey::parentId(key), parent);
    QCOMPARE(OrganisationKey::kind(key), 0);
}

void TestVisitorRules::keyOfNoOrganisation_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty (press outside every organisation)") << "";
    QTest::newRow("wrong length") << "00010002";
    // Nine characters is the length of a narrow key, so this row is refused for its content and
    // not for its length.
    QTest::newRow("letters") << "abcdefghi";
}

void TestVisitorRules::keyOfNoOrganisation()
{
    QFETCH(QString, key);
    QCOMPARE(OrganisationKey::orgId(key), 0);
    QVERIFY(OrganisationKey::kind(key) != 0);
}

void TestVisitorRules::textFieldsCutAtCharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("short ascii") << "Alice" << "Alice";
    QTest::newRow("exactly 15 bytes") << "abcdefghijklmno" << "abcdefghijklmno";
    QTest::newRow("16 bytes cut to 15") << "abcdefghijklmnop" << "abcdefghijklmno";
    // Five three-byte characters are 15 bytes; a sixth does not fit.
    QTest::newRow("chinese cut between characters") << QString::fromUtf8("张三李四王五赵六") << QString::fromUtf8("张三李四王");
    // Nine of these take 18 bytes. Seven take 14, and an eighth would fill all 16 and leave no
    // room for the terminator.
    QTest::newRow("two-byte characters") << QString::fromUtf8("ééééééééé") << QString::fromUtf8("ééééééé");
    QTest::newRow("mixed, cut before a split character") << QString::fromUtf8("abcdefghijklm张") << "abcdefghijklm";
}

void TestVisitorRules::textFieldsCutAtCharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    char field[16];
    // Filling the field with non-zero bytes first means that a terminator found afterwards must
    // have come from the write.
    std::memset(field, 'x', sizeof field);
    VisitorText::write(field, text);
    QCOMPARE(VisitorText::read(field), stored);
    QVERIFY(std::memchr(field, '\0', sizeof field) != nullptr);
}

void TestVisitorRules::rowsPerPage_data()
{
    QTest::addColumn<int>("tableHeight");
    QTest::addColumn<int>("headerHeight");
    QTest::addColumn<int>("rows");
    // The figures fit rows 40 high: 400 left under the header gives 10, and 399 gives 9.
    QTest::newRow("435 with 35 header") << 435 << 35 << 10;
    QTest::newRow("434 with 35 header") << 434 << 35 << 9;
    QTest::newRow("less than one row") << 60 << 35 << 1;
    QTest::newRow("squeezed to nothing") << 0 << 35 << 1;
}

void TestVisitorRules::rowsPerPage()
{
    QFETCH(int, tableHeight);
    QFETCH(int, headerHeight);
    QFETCH(int, rows);
    QCOMPARE(PersonPaging::rowsPerPage(tableHeight, headerHeight), rows);
}

void TestVisitorRules::pages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("25 by 10") << 25 << 10 << QList<int>{10, 10, 5};
    QTest::newRow("20 by 10") << 20 << 10 << QList<int>{10, 10};
    // An empty table still has a page 0, which holds no rows.
    QTest::newRow("empty") << 0 << 10 << QList<int>{0};
    QTest::newRow("rows 0 taken as 1") << 2 << 0 << QList<int>{1, 1};
}

void TestVisitorRules::pages()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    QFETCH(QList<int>, shown);
    // The last page is a zero-based index: 25 persons by 10 give 2, so the loop visits pages 0, 1
    // and 2 and collects 10, 10 and 5.
    const int last = PersonPaging::lastPage(count, rows);
    QList<int> actual;
    for (int page = 0; page <= last; ++page)
        actual.append(PersonPaging::rowsOnPage(count, page, rows));
    QCOMPARE(actual, shown);
    QCOMPARE(PersonPaging::rowsOnPage(count, last + 1, rows), 0);
}

QTEST_GUILESS_MAIN(TestVisitorRules)
#include "tst_visitor_rules.moc"
