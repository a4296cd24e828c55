// The rights mask and the menu-rights tree: codes to bits, what the tree keeps
// of a mask, and how a click spreads between "MenuRight" and its eight items.

#include "admin/MenuRights.h"
#include "admin/PermissionTree.h"

#include <QtTest>

class MenuRightsTest : public QObject
{
    Q_OBJECT

private slots:
    void codeToBit_data();
    void codeToBit();
    void treeKeepsItsRights_data();
    void treeKeepsItsRights();
    void parentTickTogglesAllEight();
    void oneItemShowsParentPartly();
    void partlyTickedParentTextClickChangesNothing();
    void nameBytes_data();
    void nameBytes();
};

// The bits do not follow the codes evenly: code 6 gives 0x4 but 7 gives 0x10, and 15 gives 0x1000
// but 16 gives 0x8000. Codes outside 4 to 16 have to give 0, so they grant nothing.
void MenuRightsTest::codeToBit_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("bit");
    const std::pair<int, int> rows[] = {
        {4, 0x1},    {5, 0x2},    {6, 0x4},     {7, 0x10},    {8, 0x20},     {9, 0x40},  {10, 0x80},
        {11, 0x100}, {12, 0x200}, {13, 0x400},  {14, 0x800},  {15, 0x1000},  {16, 0x8000},
        {0, 0},      {1, 0},      {3, 0},       {17, 0},      {-4, 0},
    };
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("code %1").arg(row.first))) << row.first << row.second;
}

void MenuRightsTest::codeToBit()
{
    QFETCH(int, code);
    QFETCH(int, bit);
    QCOMPARE(MenuRights::bitForCode(code), bit);
}

// The tree reads back just the bits of its eight items, which add up to 0x1A57. 0x9FF7 contains
// these eight, so the root is ticked, while its other bits, such as 0x20 and 0x400, are dropped.
// In the preview row 0x1401 | 0x1000 loses 0x400, leaving two items and a partly ticked root.
void MenuRightsTest::treeKeepsItsRights_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("readBack");
    QTest::addColumn<int>("rootState");
    QTest::newRow("first run") << 0x9FF7 << 0x1A57 << int(Qt::Checked);
    QTest::newRow("every bit") << int(0xFFFFFFFF) << 0x1A57 << int(Qt::Checked);
    QTest::newRow("tv wall only, no item") << 0x20 << 0 << int(Qt::Unchecked);
    QTest::newRow("bits without meaning") << (0x8 | 0x2000 | 0x4000 | 0x10000) << 0 << int(Qt::Unchecked);
    QTest::newRow("preview and user manage") << (0x1 | 0x1000 | 0x400) << (0x1 | 0x1000) << int(Qt::PartiallyChecked);
    QTest::newRow("nothing") << 0 << 0 << int(Qt::Unchecked);
}

void MenuRightsTest::treeKeepsItsRights()
{
    QFETCH(int, mask);
    QFETCH(int, readBack);
    QFETCH(int, rootState);
    PermissionTree tree;
    tree.setMenuRights(unsigned(mask));
    QCOMPARE(tree.menuRights(), readBack);
    QCOMPARE(int(tree.rootItem()->checkState(0)), rootState);
    // A second pass over a different mask leaves nothing of the first.
    tree.setMenuRights(0);
    QCOMPARE(tree.menuRights(), 0);
}

// Setting a check state in code sends no itemClicked, so the test emits it. The polling comparison
// lets the tree spread the tick on a later turn of the event loop.
void MenuRightsTest::parentTickTogglesAllEight()
{
    PermissionTree tree;
    QTreeWidgetItem *root = tree.rootItem();
    QCOMPARE(tree.rightItems().size(), 8);
    // Qt ticks the box, then reports the click: the same order here.
    root->setCheckState(0, Qt::Checked);
    emit tree.itemClicked(root, 0);
    QTRY_COMPARE(tree.menuRights(), MenuRights::AllTreeRights);
    root->setCheckState(0, Qt::Unchecked);
    emit tree.itemClicked(root, 0);
    QTRY_COMPARE(tree.menuRights(), 0);
}

void MenuRightsTest::oneItemShowsParentPartly()
{
    PermissionTree tree;
    QTreeWidgetItem *emap = tree.rightItems().at(4);
    // Item 4 carries code 9, whose bit is the 0x40 expected below.
    QCOMPARE(emap->data(0, Qt::UserRole).toInt(), 9);
    emap->setCheckState(0, Qt::Checked);
    emit tree.itemClicked(emap, 0);
    QTRY_COMPARE(tree.rootItem()->checkState(0), Qt::PartiallyChecked);
    QCOMPARE(tree.menuRights(), 0x40);
    for (QTreeWidgetItem *item : tree.rightItems())
        item->setCheckState(0, Qt::Checked);
    // One reported click is enough: the parent's state has to come from all eight boxes, not from
    // the clicked one alone.
    emit tree.itemClicked(emap, 0);
    QTRY_COMPARE(tree.rootItem()->checkState(0), Qt::Checked);
}

// A click on the text reports itemClicked without changing the box. A partly ticked parent must
// not spread to its items then, or two rights would turn into eight or none.
void MenuRightsTest::partlyTickedParentTextClickChangesNothing()
{
    PermissionTree tree;
    tree.setMenuRights(0x1 | 0x2);
    QCOMPARE(tree.rootItem()->checkState(0), Qt::PartiallyChecked);
    emit tree.itemClicked(tree.rootItem(), 0);
    // A reaction put off to the event loop gets its turn here; a polling comparison would pass at
    // once, before a late change.
    QCoreApplication::processEvents();
    QCOMPARE(tree.menuRights(), 0x3);
}

// The limit is 31 bytes of UTF-8, not characters. The Chinese character takes 3 bytes, so 10 of
// them fit with 30 bytes, while 29 ASCII letters plus one make 32 bytes in just 30 characters and
// are refused.
void MenuRightsTest::nameBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::newRow("31 ascii") << QString(31, QLatin1Char('a')) << true;
    QTest::newRow("32 ascii") << QString(32, QLatin1Char('a')) << false;
    QTest::newRow("10 chinese, 30 bytes") << QString(10, QChar(0x7528)) << true;
    QTest::newRow("11 chinese, 33 bytes") << QString(11, QChar(0x7528)) << false;
    QTest::newRow("29 ascii and one chinese, 32 bytes") << QString(29, QLatin1Char('a')) + QChar(0x7528) << false;
}

void MenuRightsTest::nameBytes()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    QCOMPARE(MenuRights::fitsBytes(name, MenuRights::MaxNameBytes), fits);
}

QTEST_MAIN(MenuRightsTest)
#include "tst_menu_rights.moc"
