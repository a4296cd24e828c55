// The person-library pages on real widgets: the person table's pages, the
// guest page's search boxes, the organisation tree's keys and deletions, a
// name window that outlives its organisation and closes on Escape, the
// blacklist page that drops a person deleted elsewhere, the work-area window's
// frame, and a deleted person's face that no longer opens the door, while one
// still on the desk's panel is asked about by name.

#include "visitor_fixture.h"

#include "visitor/AccessOperatorWidget.h"
#include "visitor/BlackGuestWindow.h"
#include "widgets/Label.h"
#include "visitor/FaceLibrarySync.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/GuestTable.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/PersonPaging.h"
#include "visitor/Popwindow.h"
#include "visitor/ProFileWidget.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/VisitorRegisterWidget.h"
#include "widgets/PushButton.h"
#include "widgets/YTabTitle.h"
#include "widgets/YTurnPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QTextEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

using VisitorTexts::numbers;

// Stores persons with consecutive ids from firstId, each named "P" plus its id: storePersons(2, 4,
// 100) puts P100 and P101 into organisation 4. An org of -1 makes them blacklisted. A failed
// QCOMPARE leaves this helper and not the test that called it, so the test runs on with fewer
// persons, marked as failed.
void storePersons(int count, int org, int firstId = 1)
{
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    for (int i = 0; i < count; ++i)
        QCOMPARE(store->addPersonInfo(VisitorFixture::person(firstId + i, QStringLiteral("P%1").arg(firstId + i), org),
                                      4),
                 0);
}

// Gives one text per table row, with an empty string where a cell has no item. Positions in the
// list are therefore row numbers, which rowNamed relies on, and tests that count names must drop
// the empty texts first.
QStringList column(const GuestTable &table, int col)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << (table.item(row, col) ? table.item(row, col)->text() : QString());
    return texts;
}

// Lists the tree as "key=name" in depth-first order, so a child comes right after its parent and
// before the next top-level organisation. Collapsed branches are listed too.
QStringList treeKeys(const OrgTree &tree)
{
    QStringList keys;
    // The iterator takes a non-const tree; the cast is harmless here because the loop just reads
    // the items.
    for (QTreeWidgetItemIterator it(const_cast<OrgTree *>(&tree)); *it; ++it)
        keys << (*it)->data(0, Qt::UserRole).toString() + '=' + (*it)->text(0);
    return keys;
}

// Right-clicks the middle of a rectangle of the view's viewport.
void rightClick(QAbstractItemView *view, const QRect &where)
{
    // Item views get their mouse events through the viewport, and visualRect and visualItemRect
    // are in its coordinates, so the click goes there. Every caller sets up its MenuChooser
    // beforehand, since the click is what opens the menu.
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, where.center());
}

// Column 1 holds the names. The match is exact and covers the rows now listed, so a person on
// another page gives -1, which callers check before they use the row.
int rowNamed(const GuestTable &table, const QString &name)
{
    return column(table, 1).indexOf(name);
}

// Shows the window at that size; false when it never became exposed.
bool showAt(QWidget &window, int width, int height)
{
    window.resize(width, height);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Deletes through a context menu, answering Yes: the organisation from the
// tree ("organisation"), or the person of that name from its table; asked gets
// the questions.
void deleteByMenu(const QString &where, int org, const QString &person, QStringList &asked)
{
    // Both helpers must exist before the click: what they gathered is read right after it, with no
    // wait in between.
    MenuChooser menus(where == QLatin1String("organisation") ? QStringLiteral("Del Group") : QStringLiteral("Del"));
    BoxAnswerer boxes(QStringLiteral("Yes"));
    if (where == QLatin1String("organisation")) {
        OrgTree tree;
        tree.resize(300, 400);
        tree.show();
        // A failed check here returns from this helper alone and leaves asked empty. Callers have
        // to look at QTest::currentTestFailed() before they go on.
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        rightClick(&tree, tree.visualItemRect(tree.itemOfOrg(org)));
    } else {
        GuestTable table;
        table.resize(700, 435);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.showOrg(org);
        const int row = rowNamed(table, person);
        // Without this, a missing person would give row -1 and a click at the rectangle of an
        // invalid index.
        QVERIFY(row >= 0);
        rightClick(&table, table.visualRect(table.model()->index(row, 1)));
    }
    // One menu, no more and no less: a click that missed would otherwise look like a delete that
    // did nothing.
    QCOMPARE(menus.offered.size(), 1);
    // The questions are copied out because boxes goes away with this function.
    asked = boxes.texts;
}

} // namespace

// Each test builds its own VisitorFixture before it touches the store or a widget, then fills the
// store through the SqlVistorDatabase singleton and drives the pages with real clicks, keys or
// direct slot calls. MenuChooser and BoxAnswerer stand in for the user at menus and message boxes.
// Tests that show a page or the desk end by letting the simulator settle.
class TestPersonPages : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after every test function and every data row, when the local fixture is
    // already destroyed. The store is a singleton, so without the release it would carry over into
    // the next test, whose ids are expected to start afresh.
    void cleanup() { SqlVistorDatabase::release(); }
    void rowsPerPageFromTableHeight();
    void pagesOfAnOrganisation();
    void anotherOrganisationStartsAtFirstPage();
    void pagingBeforeAnyOrganisationListsBlacklist();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void treeKeysOfAddedOrganisations();
    void deletingOrganisationAnsweredNoChangesNothing();
    void nameWindowSurvivesDeletingItsOrganisation();
    void deletingOrganisationDeletesItsPersons();
    void emptyNameKeepsNameWindowOpen();
    void nameWindowFitsItsWordsAndEscapeCloses();
    void searchBoxesFilterTheGuests_data();
    void searchBoxesFilterTheGuests();
    void blacklistDropsPersonDeletedFromGuestTable();
    void addedOrganisationIsShownAndSelected_data();
    void addedOrganisationIsShownAndSelected();
    void guestPageShowsPressedOrganisation();
    void blacklistPage();
    void blacklistPagesReachEveryPerson();
    void blacklistSaveAndContinueListsAtOnce();
    void windowFrame();
    void deletedFaceNoLongerOpensTheDoor_data();
    void deletedFaceNoLongerOpensTheDoor();
    void deletedPersonTakesItsPhoto_data();
    void deletedPersonTakesItsPhoto();
    void linkAtPhotoGoesWithItsPerson_data();
    void linkAtPhotoGoesWithItsPerson();
    void personDeletedWhileOnShowIsStillAskedAbout();
};

// The page size follows from the table's height: 435 less the 35 of the header leaves 400 for ten
// rows.
void TestPersonPages::rowsPerPageFromTableHeight()
{
    VisitorFixture fixture;
    GuestTable table;
    table.resize(700, 435);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(table.horizontalHeader()->height(), 35);
    QCOMPARE(table.rowsPerPage(), 10);
    // Lower than the header alone, so no row fits. The page size must still be 1, since page
    // numbers are worked out from it and zero rows would give none.
    table.resize(700, 30);
    QCOMPARE(table.rowsPerPage(), 1);
}

// Pages count from 0. With 25 persons and ten rows a page they are 0, 1 and 2, and the last holds
// five persons. Column 0 is the running number over all pages, not the row on this one.
void TestPersonPages::pagesOfAnOrganisation()
{
    VisitorFixture fixture;
    storePersons(25, 3);
    GuestTable table;
    table.resize(700, 435);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    table.showOrg(3);
    QCOMPARE(column(table, 0), numbers(1, 10));
    // Going back from the first page stays there and keeps the rows, instead of reaching page -1.
    table.prevPage();
    QCOMPARE(table.currentPage(), 0);
    QCOMPARE(column(table, 0), numbers(1, 10));
    table.nextPage();
    QCOMPARE(column(table, 0), numbers(11, 20));
    QCOMPARE(column(table, 1).first(), QStringLiteral("P11"));
    // The id belongs to the row as listed on this page: row 0 of page 1 is person 11, not person
    // 1.
    QCOMPARE(table.personIdOfRow(0), 11);
    table.nextPage();
    QCOMPARE(column(table, 0), numbers(21, 25));
    // There is no page 3, so a further turn must leave page 2 and its five rows as they are.
    table.nextPage();
    QCOMPARE(table.currentPage(), 2);
    QCOMPARE(column(table, 0), numbers(21, 25));
    // The first two rows of this page are persons 21 and 22. They differ in gender, so the column
    // has to follow the person and cannot be a fixed text.
    QCOMPARE(column(table, 2).first(), QStringLiteral("Female"));
    QCOMPARE(column(table, 2).at(1), QStringLiteral("Male"));
}

void TestPersonPages::anotherOrganisationStartsAtFirstPage()
{
    VisitorFixture fixture;
    // Twenty persons fill exactly two pages, so the last page is 1. A page count that added one
    // for a full last page would allow an empty page 2.
    storePersons(20, 3);
    storePersons(2, 4, 100);
    GuestTable table;
    table.resize(700, 435);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.showOrg(3);
    table.nextPage();
    // The second turn has nowhere to go and must stay on page 1.
    table.nextPage();
    QCOMPARE(table.currentPage(), 1);
    // Organisation 4 has just two persons. Had page 1 been kept from the organisation before,
    // neither of them would be on it.
    table.showOrg(4);
    QCOMPARE(table.currentPage(), 0);
    QCOMPARE(column(table, 1), (QStringList{"P100", "P101"}));
}

// With no organisation shown yet the table's current organisation is -1, the same value that marks
// blacklisted persons. Turning a page then loads the blacklist, here its single person, and none
// of organisation 3.
void TestPersonPages::pagingBeforeAnyOrganisationListsBlacklist()
{
    VisitorFixture fixture;
    storePersons(2, 3);
    storePersons(1, -1, 50);
    GuestTable table;
    table.resize(700, 435);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.nextPage();
    QCOMPARE(column(table, 1), QStringList{"P50"});
}

void TestPersonPages::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("yes deletes") << "Yes" << QStringList{"P2"};
    QTest::newRow("no keeps") << "No" << QStringList{"P1", "P2"};
    // An empty answer is a box closed without choosing a button, which must count as No.
    QTest::newRow("dismissed keeps") << "" << QStringList{"P1", "P2"};
}

void TestPersonPages::deleteAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, left);
    VisitorFixture fixture;
    storePersons(2, 3);
    GuestTable table;
    table.resize(700, 435);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.showOrg(3);
    BoxAnswerer boxes(answer);
    // Calls the slot directly, without the context menu; row 0 is P1. The question has to name the
    // person, as a row number would tell the user nothing.
    table.deletePersonAtRow(0);
    QCOMPARE(boxes.texts, QStringList{"Delete \"P1\"?"});
    QCOMPARE(column(table, 1), left);
    // The table and the store are checked separately: a row could vanish from view while the
    // person stays stored, or the other way round.
    QList<perinfo> stored;
    SqlVistorDatabase::instance()->getPersonRecord(stored, 3);
    QCOMPARE(stored.size(), left.size());
}

// A key is four digits of the parent's id, four of the organisation's own id and one more digit
// that is 0 throughout these tests. So "000100020" is organisation 2 under organisation 1, and
// "000000030" is organisation 3 at the top level.
void TestPersonPages::treeKeysOfAddedOrganisations()
{
    VisitorFixture fixture;
    OrgTree tree;
    tree.addGroup(QStringLiteral("Head office"));
    tree.addChildGroup(1, QStringLiteral("Sales"));
    // A name longer than the stored field is cut at a character boundary.
    tree.addGroup(QString(50, QChar(0x90E8)));
    // The character takes three bytes in UTF-8, so fifty of them need 150 bytes. Forty-two take
    // 126 and a forty-third would end at 129, past the field. The cut falls between characters, so
    // no broken one is left at the end.
    QCOMPARE(treeKeys(tree), (QStringList{"000000010=Head office", "000100020=Sales",
                                          "000000030=" + QString(42, QChar(0x90E8))}));
    // The same list after a rebuild shows that the tree puts up the shortened name already when
    // the group is added, and that keys and nesting do not depend on the items first made.
    tree.rebuild();
    QCOMPARE(treeKeys(tree), (QStringList{"000000010=Head office", "000100020=Sales",
                                          "000000030=" + QString(42, QChar(0x90E8))}));
}

// Goes on to answer Yes after the No. The tree is A (1) with A1 (2) below it and A11 (3) below
// that, then B (4). Deleting A takes all three levels, so B alone is left, still under its own id
// 4.
void TestPersonPages::deletingOrganisationAnsweredNoChangesNothing()
{
    VisitorFixture fixture;
    OrgTree tree;
    tree.addGroup(QStringLiteral("A"));
    tree.addChildGroup(1, QStringLiteral("A1"));
    tree.addChildGroup(2, QStringLiteral("A11"));
    tree.addGroup(QStringLiteral("B"));
    BoxAnswerer boxes(QStringLiteral("No"));
    tree.deleteGroup(tree.itemOfOrg(1));
    QCOMPARE(treeKeys(tree).size(), 4);
    boxes.setButton(QStringLiteral("Yes"));
    // The item is looked up anew by id and not kept from the first call, since tree items do not
    // outlive a rebuild or a delete.
    tree.deleteGroup(tree.itemOfOrg(1));
    QCOMPARE(treeKeys(tree), QStringList{"000000040=B"});
    // No person is stored, so the question is the short one, without a number of persons.
    QCOMPARE(boxes.texts, (QStringList{"Delete?", "Delete?"}));
}

void TestPersonPages::nameWindowSurvivesDeletingItsOrganisation()
{
    VisitorFixture fixture;
    OrgTree tree;
    tree.addGroup(QStringLiteral("A"));
    tree.addChildGroup(1, QStringLiteral("A1"));
    // The QPointer turns null when the window deletes itself, which lets the test tell an open
    // window from a closed one without touching freed memory.
    QPointer<Popwindow> window = tree.openNameWindow(2, QPoint(10, 10));
    BoxAnswerer boxes(QStringLiteral("Yes"));
    tree.deleteGroup(tree.itemOfOrg(2));
    QVERIFY(!tree.itemOfOrg(2));
    QVERIFY(!window.isNull());
    window->nameEdit()->setText(QStringLiteral("late child"));
    window->okButton()->click();
    // The window goes away through the event loop, so its end is waited for. It closes even though
    // the child was refused.
    QTRY_VERIFY(window.isNull());
    QCOMPARE(treeKeys(tree), QStringList{"000000010=A"});
    // A child of a deleted organisation would be stored and never shown: refused.
    QCOMPARE(boxes.texts.last(), QStringLiteral("The parent organization no longer exists!"));
    QList<ginfo> stored;
    SqlVistorDatabase::instance()->getOrgListByParentId(stored, 2);
    QVERIFY(stored.isEmpty());
    // Organisation 2 is gone and its id is free again. Had the late child been stored under parent
    // 2, it would turn up below whichever organisation takes that id next.
    QCOMPARE(SqlVistorDatabase::instance()->getNextOrgId(), 2);
}

void TestPersonPages::deletingOrganisationDeletesItsPersons()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("A", 1, 0), 0);
    QCOMPARE(store->addOrg("A1", 2, 1), 0);
    QCOMPARE(store->addOrg("B", 3, 0), 0);
    // Persons 1 and 2 go into A, 3 into its child A1 and 4 into B. Deleting A must take three
    // persons and spare the fourth.
    storePersons(2, 1, 1);
    storePersons(1, 2, 3);
    storePersons(1, 3, 4);
    // Stands for the guest page's own handler, which frees the 903 replies' blocks.
    GuestInfoWindow page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Showing the page may post messages of its own. They are let through before the observer is
    // set, so that posted holds just what the delete causes.
    fixture.simulator().settle();
    QList<int> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { posted << message.code; });
    page.table()->showOrg(1);
    // The table lists the persons directly in the organisation, so it counts two, while the
    // question below counts the whole branch and says three.
    QCOMPARE(page.table()->personCount(), 2);

    BoxAnswerer boxes(QStringLiteral("Yes"));
    page.orgTree()->deleteGroup(page.orgTree()->itemOfOrg(1));
    QCOMPARE(boxes.texts, QStringList{"Delete? The 3 person(s) of this organization will be deleted too."});
    QCOMPARE(treeKeys(*page.orgTree()), QStringList{"000000030=B"});
    for (int personId : {1, 2, 3}) {
        perinfo gone;
        QVERIFY2(!store->getPersonInfoById(gone, personId), qPrintable(QString::number(personId)));
    }
    perinfo kept;
    QVERIFY(store->getPersonInfoById(kept, 4));
    // The face library is refilled with the persons that are left.
    QCOMPARE(posted, (QList<int>{901, 902, 903}));
    // The table was showing the organisation that has just been deleted, so it must be emptied too
    // and not keep rows of persons who no longer exist.
    QCOMPARE(page.table()->personCount(), 0);
    fixture.simulator().settle();
}

void TestPersonPages::emptyNameKeepsNameWindowOpen()
{
    VisitorFixture fixture;
    OrgTree tree;
    // Parent 0 means a top-level organisation.
    QPointer<Popwindow> window = tree.openNameWindow(0, QPoint(10, 10));
    BoxAnswerer boxes;
    window->okButton()->click();
    QCOMPARE(boxes.texts, QStringList{"Name is empty!"});
    // After the message the window stays, so the user can type the name without opening it again.
    // Cancel then closes it and stores nothing, which the unused id 1 confirms.
    QVERIFY(!window.isNull());
    window->cancelButton()->click();
    QTRY_VERIFY(window.isNull());
    QCOMPARE(tree.topLevelItemCount(), 0);
    QCOMPARE(SqlVistorDatabase::instance()->getNextOrgId(), 1);
}

// Opened from the tree's menu, the window is as wide as its caption, buttons
// and a name of a few words need; Escape closes it and adds nothing.
void TestPersonPages::nameWindowFitsItsWordsAndEscapeCloses()
{
    VisitorFixture fixture;
    OrgTree tree;
    QVERIFY(showAt(tree, 200, 300));
    {
        MenuChooser menus(QStringLiteral("Add Group"));
        // The tree has no organisations, so this point is empty space, where the menu offers a
        // top-level group.
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, QPoint(100, 250));
    }
    QPointer<Popwindow> window = shownNameWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    const QString name = QStringLiteral("Visitors of the north wing");
    QTest::keyClicks(window->nameEdit(), name);
    QLineEdit *box = window->nameEdit();
    // The text's width must be below the inner width of the box, or the name would scroll while it
    // is typed. On failure the box's width is printed.
    QVERIFY2(box->fontMetrics().horizontalAdvance(name) < box->contentsRect().width(),
             qPrintable(QString::number(box->width())));
    QVERIFY(window->width() >= window->sizeHint().width());
    for (QWidget *part : window->findChildren<QWidget *>()) {
        // Child positions are relative to their own parents, so each part is mapped to the window
        // before it is tested for lying inside. The failure message gives the class of the part
        // that sticks out.
        const QRect rect(part->mapTo(window.data(), QPoint()), part->size());
        QVERIFY2(window->rect().contains(rect), part->metaObject()->className());
    }

    // The key goes to the name box, where the keyboard is after typing, and not to the window
    // itself. A name is already typed at this point, yet nothing may be stored.
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());
    QCOMPARE(tree.topLevelItemCount(), 0);
    QCOMPARE(SqlVistorDatabase::instance()->getNextOrgId(), 1);
}

void TestPersonPages::searchBoxesFilterTheGuests_data()
{
    QTest::addColumn<int>("pressed"); // the organisation pressed first; 0: none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("byButton"); // else Enter in the last box typed into
    QTest::addColumn<QStringList>("listed");
    // The blacklisted Alison and organisation 2's Alina also contain "ali"; neither belongs to the
    // pressed organisation 1.
    QTest::newRow("part of a name, any case") << 1 << "ali" << "" << "" << false << QStringList{"Alice Smith"};
    QTest::newRow("a gender's first letter") << 1 << "" << "f" << "" << true
                                             << QStringList{"Alice Smith", "O'Hara 100%"};
    // "male" is also part of "Female", so a search for any part of the word, as in the name box,
    // would wrongly list the two women as well.
    QTest::newRow("a gender's word") << 1 << "" << "Male" << "" << false << QStringList{"Bob Stone"};
    QTest::newRow("part of an id") << 1 << "" << "" << "200" << true << QStringList{"Bob Stone"};
    // In SQL a quote ends a string and a percent sign matches any text. Both are ordinary
    // characters to the user and must be looked for as typed.
    QTest::newRow("a quote and a percent as typed") << 1 << "'hara 100%" << "" << "" << false
                                                    << QStringList{"O'Hara 100%"};
    // The underscore matches any one character in an SQL pattern. Taken that way, all three
    // persons of organisation 1 would be listed; taken as typed, just PP_300 fits.
    QTest::newRow("an underscore as typed") << 1 << "" << "" << "_" << false << QStringList{"O'Hara 100%"};
    // The boxes narrow each other. "a" and "female" leave Alice Smith and O'Hara 100%, and "100"
    // then drops the latter, whose id is PP_300; the 100 in the name does not count for the ID
    // box.
    QTest::newRow("all three") << 1 << "a" << "female" << "100" << true << QStringList{"Alice Smith"};
    // A text that is no gender lists nobody. Ignoring it would list the whole organisation as if
    // the search had succeeded.
    QTest::newRow("a gender that is none") << 1 << "" << "x" << "" << false << QStringList{};
    QTest::newRow("no organisation pressed: every guest, no blacklisted")
        << 0 << "ali" << "" << "" << true << QStringList{"Alice Smith", "Alina"};
    // Empty boxes set no condition, so the search lists the pressed organisation as a plain press
    // would.
    QTest::newRow("empty boxes list the organisation") << 2 << "" << "" << "" << true << QStringList{"Alina"};
}

// The Name, Gender and ID boxes filter the persons the table lists, on the
// search button or Enter, within the organisation pressed.
void TestPersonPages::searchBoxesFilterTheGuests()
{
    QFETCH(int, pressed);
    QFETCH(QString, name);
    QFETCH(QString, gender);
    QFETCH(QString, id);
    QFETCH(bool, byButton);
    QFETCH(QStringList, listed);
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Staff", 1, 0), 0);
    QCOMPARE(store->addOrg("Guests", 2, 0), 0);
    // The rows above expect sex 1 as female and 0 as male. Alison has organisation -1 and is there
    // to show that a search over all guests leaves the blacklist out.
    const struct
    {
        int id;
        const char *name;
        int sex;
        const char *certificate;
        int org;
    } persons[] = {{1, "Alice Smith", 1, "ID-100", 1}, {2, "Bob Stone", 0, "ID-200", 1},
                   {3, "O'Hara 100%", 1, "PP_300", 1},  {4, "Alina", 1, "ID-400", 2},
                   {5, "Alison", 1, "ID-500", -1}};
    for (const auto &person : persons) {
        perinfo stored = VisitorFixture::person(person.id, QString::fromUtf8(person.name), person.org);
        stored.sex = person.sex;
        VisitorText::write(stored.certificate, QString::fromUtf8(person.certificate));
        QCOMPARE(store->addPersonInfo(stored, 4), 0);
    }
    GuestInfoWindow page;
    // The tree lists its first organisation once it takes the keyboard: with
    // the keyboard in the name box, none is on show.
    if (!pressed)
        page.nameSearch()->setFocus();
    QVERIFY(showAt(page, 1000, 600));
    // Checks the starting point: -1 means no organisation is on show, which must hold in exactly
    // the rows that press none.
    QCOMPARE(page.table()->currentOrg() == -1, pressed == 0);
    if (pressed) {
        OrgTree *tree = page.orgTree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->itemOfOrg(pressed)).center());
    }
    // Enter needs a box to go to even when nothing was typed, so the name box is the default.
    QLineEdit *last = page.nameSearch();
    for (const auto &typed : {qMakePair(page.nameSearch(), name), qMakePair(page.sexSearch(), gender),
                              qMakePair(page.idSearch(), id)}) {
        // An empty box is not clicked, so that last and the keyboard stay with the box last typed
        // into.
        if (typed.second.isEmpty())
            continue;
        QTest::mouseClick(typed.first, Qt::LeftButton);
        QTest::keyClicks(typed.first, typed.second);
        last = typed.first;
    }
    if (byButton)
        QTest::mouseClick(page.searchButton(), Qt::LeftButton);
    else
        QTest::keyClick(last, Qt::Key_Return);
    QStringList shown = column(*page.table(), 1);
    // Rows without items come out of column as empty texts and are no persons.
    shown.removeAll(QString());
    QCOMPARE(shown, listed);
    // The count has to follow the filter, since the number of pages is taken from it; the full
    // organisation's count would offer empty pages.
    QCOMPARE(page.table()->personCount(), listed.size());
    fixture.simulator().settle();
}

// A blacklisted person deleted from the guest page's table (paged before any
// organisation was pressed, it lists the blacklist) leaves the Black page too.
void TestPersonPages::blacklistDropsPersonDeletedFromGuestTable()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Staff", 1, 0), 0);
    storePersons(1, 1, 1);
    QCOMPARE(store->addPersonInfo(VisitorFixture::person(2, QStringLiteral("Mallory"), -1), 4), 0);
    QCOMPARE(store->addPersonInfo(VisitorFixture::person(3, QStringLiteral("Trudy"), -1), 4), 0);
    ProFileWidget library;
    QVERIFY(showAt(library, 1200, 700));
    QTest::mouseClick(library.tabTitle()->tab(1), Qt::LeftButton);
    GuestTable *black = library.blackPage()->table();
    // The Black page fills itself a while after it is first shown, so the wait is that delay plus
    // a margin of two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(rowNamed(*black, QStringLiteral("Mallory")) >= 0, BlackGuestWindow::kFirstLoadDelayMs + 2000);

    QTest::mouseClick(library.tabTitle()->tab(0), Qt::LeftButton);
    GuestTable *guests = library.guestPage()->table();
    // No organisation has been pressed, so the table's organisation is still -1 and turning a page
    // lists the blacklist inside the guest page.
    QTest::mouseClick(library.guestPage()->turnPage()->nextButton(), Qt::LeftButton);
    const int row = rowNamed(*guests, QStringLiteral("Mallory"));
    QVERIFY(row >= 0);
    {
        MenuChooser menus(QStringLiteral("Del"));
        BoxAnswerer boxes(QStringLiteral("Yes"));
        rightClick(guests, guests->visualRect(guests->model()->index(row, 1)));
        QCOMPARE(boxes.texts, QStringList{"Delete \"Mallory\"?"});
    }
    QCOMPARE(column(*guests, 1).filter(QStringLiteral("Mallory")), QStringList{});
    QTest::mouseClick(library.tabTitle()->tab(1), Qt::LeftButton);
    // The pattern "." keeps texts with at least one character and so drops the empty rows. There
    // is no wait here: the page was loaded before the delete and must be up to date as soon as it
    // is shown again.
    QCOMPARE(column(*black, 1).filter(QRegularExpression(QStringLiteral("."))), QStringList{"Trudy"});
    fixture.simulator().settle();
}

void TestPersonPages::addedOrganisationIsShownAndSelected_data()
{
    QTest::addColumn<int>("under");    // the organisation right-clicked; 0: the tree's empty space
    QTest::addColumn<bool>("collapse"); // the top organisation is collapsed while the name is typed
    QTest::newRow("a child of a collapsed organisation") << 1 << false;
    QTest::newRow("below an organisation collapsed meanwhile") << 2 << true;
    QTest::newRow("a top-level organisation") << 0 << false;
}

// An organisation added through the tree's menu and name window is on show
// and selected, whatever was collapsed, and the guest page lists it.
void TestPersonPages::addedOrganisationIsShownAndSelected()
{
    QFETCH(int, under);
    QFETCH(bool, collapse);
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    // The struct lists id, parent and name, while addOrg takes name, id and parent; the call puts
    // them in order.
    for (const ginfo &org : {ginfo{1, 0, "A"}, ginfo{2, 1, "A1"}, ginfo{3, 0, "B"}})
        QCOMPARE(store->addOrg(org.name.toUtf8(), org.orgId, org.parentId), 0);
    // B starts with two persons in the table, so the count of 0 at the end shows that the table
    // really moved on to the new organisation.
    storePersons(2, 3);
    GuestInfoWindow page;
    QVERIFY(showAt(page, 1000, 600));
    OrgTree *tree = page.orgTree();
    // Clicks an organisation where the tree now draws it. One inside a collapsed branch has no
    // rectangle, so its ancestors must be expanded first.
    const auto press = [tree](int org, Qt::MouseButton button) {
        QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(tree->itemOfOrg(org)).center());
    };
    press(3, Qt::LeftButton);
    QCOMPARE(page.table()->currentOrg(), 3);
    // A starts collapsed. In the first row the new child is therefore hidden unless adding it
    // expands A.
    QVERIFY(!tree->itemOfOrg(1)->isExpanded());
    if (under == 2) {
        press(1, Qt::LeftButton);
        // The Right key expands the current item, and A1 must be visible before it can be
        // right-clicked.
        QTest::keyClick(tree, Qt::Key_Right);
        QVERIFY(tree->itemOfOrg(1)->isExpanded());
    }
    {
        MenuChooser menus(under == 0 ? QStringLiteral("Add Group") : QStringLiteral("Add Child Group"));
        if (under == 0)
            QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(50, tree->viewport()->height() - 5));
        else
            press(under, Qt::RightButton);
        QCOMPARE(menus.offered.size(), 1);
    }
    QPointer<Popwindow> window = shownNameWindow();
    QVERIFY(window);
    if (collapse) {
        press(1, Qt::LeftButton);
        // The Left key collapses A while the name window is open, so whatever was expanded when
        // the menu opened no longer helps.
        QTest::keyClick(tree, Qt::Key_Left);
        QVERIFY(!tree->itemOfOrg(1)->isExpanded());
    }
    QTest::keyClicks(window->nameEdit(), QStringLiteral("New"));
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    QTRY_VERIFY(window.isNull());

    QTreeWidgetItem *added = tree->itemOfOrg(4);
    QVERIFY(added);
    QCOMPARE(added->text(0), QStringLiteral("New"));
    // The parent's id is read back from its key; an item without a parent is at the top level,
    // which under writes as 0.
    QCOMPARE(added->parent() ? OrganisationKey::orgId(added->parent()->data(0, Qt::UserRole).toString()) : 0, under);
    for (QTreeWidgetItem *above = added->parent(); above; above = above->parent())
        QVERIFY(above->isExpanded());
    QCOMPARE(tree->currentItem(), added);
    QVERIFY(added->isSelected());
    // The rectangle is empty for an item in a collapsed branch, and lies outside the viewport for
    // one not scrolled to. Both checks together mean the user can see it.
    const QRect shown = tree->visualItemRect(added);
    QVERIFY(!shown.isEmpty());
    QVERIFY(tree->viewport()->rect().contains(shown));
    QCOMPARE(page.table()->currentOrg(), 4);
    QCOMPARE(page.table()->personCount(), 0);
    fixture.simulator().settle();
}

void TestPersonPages::guestPageShowsPressedOrganisation()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("A", 1, 0), 0);
    QCOMPARE(store->addOrg("B", 2, 0), 0);
    storePersons(3, 2);
    GuestInfoWindow page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // B is pressed and not A, because the tree may list its first organisation by itself; the
    // second one shows that the press made the difference.
    QTreeWidgetItem *b = page.orgTree()->itemOfOrg(2);
    QVERIFY(b);
    const QRect where = page.orgTree()->visualItemRect(b);
    QTest::mouseClick(page.orgTree()->viewport(), Qt::LeftButton, {}, where.center());
    QCOMPARE(page.table()->currentOrg(), 2);
    QCOMPARE(column(*page.table(), 1), (QStringList{"P1", "P2", "P3"}));
    fixture.simulator().settle();
}

void TestPersonPages::blacklistPage()
{
    VisitorFixture fixture;
    storePersons(1, -1, 7);
    storePersons(1, 3, 8);
    BlackGuestWindow page;
    page.resize(800, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Showing the page does not load it at once. The explicit initblack() below does, so the test
    // need not wait for the delayed first load.
    QCOMPARE(page.table()->personCount(), 0);
    page.initblack();
    QCOMPARE(column(*page.table(), 1), QStringList{"P7"});

    QPointer<QWidget> dialog;
    connect(&page, &BlackGuestWindow::editWindowOpened, this, [&](QWidget *window) { dialog = window; });
    page.addButton()->click();
    QVERIFY(!dialog.isNull());
    auto *edit = qobject_cast<GuestEditWindow *>(dialog.data());
    // The form must start with organisation -1, or a person added from this page would be saved as
    // an ordinary guest.
    QCOMPARE(edit->record().org, -1);
    // Its own title, not the guest page's.
    QCOMPARE(edit->titleLabel()->caption(), QStringLiteral("Add Blacklisted Person"));
    // P9 goes straight into the store while the form is open, standing for a person saved from it.
    // It can appear in the table only if closing the form reloads the list.
    storePersons(1, -1, 9);
    edit->closeButton()->click();
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(column(*page.table(), 1), (QStringList{"P7", "P9"}));
}

// More blacklisted persons than a page holds: "Next" reaches every one of
// them, and the one past the first page is deleted from where it is listed.
void TestPersonPages::blacklistPagesReachEveryPerson()
{
    VisitorFixture fixture;
    BlackGuestWindow page;
    QVERIFY(showAt(page, 800, 640));
    GuestTable *table = page.table();
    const int rows = table->rowsPerPage();
    // The test needs P14 past the first page, hence fewer than 14 rows. The check on count below
    // also asks for at least 8, since 4 * 7 + 2 is just 30.
    QVERIFY2(rows > 1 && rows < 14, qPrintable(QString::number(rows)));
    // Four pages and two persons on a fifth.
    const int count = 4 * rows + 2;
    QVERIFY(count > 30);
    storePersons(count, -1);
    // These belong to an organisation and must not be mixed into the blacklist or its count.
    storePersons(3, 5, 100);
    page.initblack();
    QCOMPARE(column(*table, 1).first(), QStringLiteral("P1"));
    QCOMPARE(table->rowCount(), rows);

    QPushButton *next = page.turnPage()->nextButton();
    QVERIFY(next->isVisible());
    // P14 is at position 13 counted from 0, so its page is 13 / rows. With ten rows that is one
    // turn, and P14 is in row 3 there.
    for (int turn = 0; turn < 13 / rows; ++turn)
        QTest::mouseClick(next, Qt::LeftButton);
    const int row = rowNamed(*table, QStringLiteral("P14"));
    QVERIFY(row >= 0);
    QCOMPARE(table->item(row, 0)->text(), QStringLiteral("14"));
    QCOMPARE(table->personIdOfRow(row), 14);
    {
        MenuChooser menus(QStringLiteral("Del"));
        BoxAnswerer boxes(QStringLiteral("Yes"));
        rightClick(table, table->visualRect(table->model()->index(row, 1)));
        QCOMPARE(boxes.texts, QStringList{"Delete \"P14\"?"});
    }
    perinfo gone;
    QVERIFY(!SqlVistorDatabase::instance()->getPersonInfoById(gone, 14));
    QCOMPARE(table->personCount(), count - 1);
    // The table stays on the same page after the delete, and the persons behind P14 move up by
    // one, so P15 now has its row.
    QCOMPARE(table->item(row, 1)->text(), QStringLiteral("P15"));

    // The last page, turned to past its end, holds the last person; deleting
    // them shows the page before, not an empty one.
    for (int turn = 0; turn < 6; ++turn)
        QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(column(*table, 1).last(), QStringLiteral("P%1").arg(count));
    // With ten rows, 42 persons less one leave 41, and the last page is 4 with one person on it.
    // The extra turns past the end must have stopped there.
    QCOMPARE(table->currentPage(), PersonPaging::lastPage(count - 1, rows));
    {
        MenuChooser menus(QStringLiteral("Del"));
        BoxAnswerer boxes(QStringLiteral("Yes"));
        const int last = rowNamed(*table, QStringLiteral("P%1").arg(count));
        rightClick(table, table->visualRect(table->model()->index(last, 1)));
    }
    QCOMPARE(table->personCount(), count - 2);
    // Now 40 persons fill pages 0 to 3. The table has to step back to page 3, which is full, since
    // page 4 no longer exists.
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(column(*table, 1).last(), QStringLiteral("P%1").arg(count - 1));
    QTest::mouseClick(page.turnPage()->previousButton(), Qt::LeftButton);
    // One page before the new last one, page 2 in the example. It shows that the current page
    // itself was corrected and not just the rows on view.
    QCOMPARE(table->currentPage(), PersonPaging::lastPage(count - 2, rows) - 1);
}

// "Save and Continue" on the blacklist page's form: each person saved is
// listed at once, on the page that holds them, while the form stays open.
void TestPersonPages::blacklistSaveAndContinueListsAtOnce()
{
    VisitorFixture fixture;
    fixture.bridge()->startNoticeTimer(20);
    fixture.loginSite();
    BlackGuestWindow page;
    QVERIFY(showAt(page, 800, 640));
    // Two full pages and three persons on a third. The page shows its first rows at the start, so
    // a newly saved person is seen only if the table turns to the last page.
    const int count = 2 * page.table()->rowsPerPage() + 3;
    storePersons(count, -1);
    page.initblack();
    // Stands for the guest page, which frees the feature blocks of the 903 replies.
    FaceLibrarySync replies;

    QPointer<GuestEditWindow> dialog;
    connect(&page, &BlackGuestWindow::editWindowOpened, this,
            [&dialog](QWidget *window) { dialog = qobject_cast<GuestEditWindow *>(window); });
    QTest::mouseClick(page.addButton(), Qt::LeftButton);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    BoxAnswerer boxes;
    for (const QString name : {"Mallory", "Trudy"}) {
        // The keys are added to whatever is in the boxes. The second name comes out right only if
        // the form emptied itself after the first save.
        QTest::keyClicks(dialog->nameEdit(), name);
        QTest::keyClicks(dialog->numberEdit(), QStringLiteral("NO-9"));
        QTest::keyClicks(dialog->unitEdit(), QStringLiteral("Acme"));
        QTest::mouseClick(dialog->takePicButton(), Qt::LeftButton);
        // Leaves just this round's messages, so that the comparison below is not met or spoilt by
        // those of the person before.
        boxes.texts.clear();
        // The length of the name picks the face: Mallory has seven letters and gets 102, Trudy
        // gets 103. Two different faces keep the second person from being taken for the first.
        QVERIFY(fixture.injectCapture({name.size() == 7 ? 102 : 103, true, false, 151}));
        QTRY_COMPARE(boxes.texts, QStringList{"Recognition Successfull!"});
        QTest::mouseClick(dialog->saveAndContinueButton(), Qt::LeftButton);
        QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
        QVERIFY(dialog && dialog->isVisible());
        // Read right after the save and with the form still open, so the listing cannot come from
        // the reload on closing.
        QCOMPARE(column(*page.table(), 1).last(), name);
    }
    QCOMPARE(page.table()->personCount(), count + 2);
    dialog->closeButton()->click();
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(column(*page.table(), 1).last(), QStringLiteral("Trudy"));
    fixture.simulator().settle();
}

void TestPersonPages::windowFrame()
{
    VisitorFixture fixture;
    ProFileWidget profile;
    profile.resize(900, 600);
    profile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&profile));
    // Inside its parent the widget shows no window buttons and has even margins. As a window its
    // top margin grows from 5 to 45, which leaves 40 pixels for them.
    QVERIFY(!profile.closeButton()->isVisible());
    QCOMPARE(profile.layout()->contentsMargins(), QMargins(5, 5, 5, 5));

    profile.setWindowMode(true);
    QVERIFY(profile.closeButton()->isVisible());
    QCOMPARE(profile.layout()->contentsMargins(), QMargins(5, 45, 5, 5));
    // QRect::right() is the last pixel inside the rectangle, so width - 1 means flush with the
    // edge. The line after uses the same rule to show that the two buttons touch without a gap.
    QCOMPARE(profile.closeButton()->geometry().right(), profile.width() - 1);
    QCOMPARE(profile.maxButton()->geometry().right() + 1, profile.closeButton()->x());

    QSignalSpy closed(&profile, &ProFileWidget::closeWindow);
    QSignalSpy returned(&profile, &ProFileWidget::returnToWidget);
    profile.minAndMaxClicked();
    QVERIFY(profile.isFullScreenMode());
    QCOMPARE(profile.maxButton()->toolTip(), QStringLiteral("Normal"));
    // Closing and returning both leave full screen before the signal is checked, so the widget
    // does not come back to its parent still marked as full screen. The test goes to full screen
    // again before the second.
    profile.closeClicked();
    QVERIFY(!profile.isFullScreenMode());
    QCOMPARE(profile.maxButton()->imageName(), QStringLiteral(":/sysButton/max"));
    QCOMPARE(closed.count(), 1);
    profile.minAndMaxClicked();
    profile.returnToParentSlot();
    QVERIFY(!profile.isFullScreenMode());
    QCOMPARE(returned.count(), 1);

    profile.setWindowMode(false);
    QVERIFY(!profile.closeButton()->isVisible());
    QCOMPARE(profile.stack()->currentWidget(), profile.guestPage());
    profile.tabTitle()->tab(1)->click();
    QCOMPARE(profile.stack()->currentWidget(), profile.blackPage());
    fixture.simulator().settle();
}

// The organisation is Carol's: she is a guest of Staff, blacklisted, or the one person in Guests,
// which is deleted as a whole.
void TestPersonPages::deletedFaceNoLongerOpensTheDoor_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("org");
    QTest::newRow("person deleted from the guest table") << "guest" << 1;
    QTest::newRow("person deleted from the blacklist") << "black" << -1;
    QTest::newRow("organisation deleted with its person") << "organisation" << 2;
}

void TestPersonPages::deletedFaceNoLongerOpensTheDoor()
{
    QFETCH(QString, where);
    QFETCH(int, org);
    VisitorFixture fixture;
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat).setValue("system/syslayout", 1);
    fixture.loginSite();
    fixture.addDoorRecorder();
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Staff", 1, 0), 0);
    QCOMPARE(store->addOrg("Guests", 2, 0), 0);
    QCOMPARE(store->addPersonInfo(VisitorFixture::facePerson(1, QStringLiteral("Alice"), 1, 101), 128), 0);
    QCOMPARE(store->addPersonInfo(VisitorFixture::facePerson(2, QStringLiteral("Bob"), 1, 102), 128), 0);
    // The newest person, whose id the next enrolment takes again.
    QCOMPARE(store->addPersonInfo(VisitorFixture::facePerson(3, QStringLiteral("Carol"), org, 103), 128), 0);

    ProFileWidget library;
    library.resize(1200, 700);
    library.show();
    QVERIFY(QTest::qWaitForWindowExposed(&library));
    VisitorRegisterWidget desk;
    fixture.simulator().settle();
    // The three faces must be in the library first; otherwise a missing match at the end would
    // prove nothing about the delete.
    QCOMPARE(VisitorSim::faceLibrary().size(), 3);

    MenuChooser menus(where == QLatin1String("organisation") ? QStringLiteral("Del Group") : QStringLiteral("Del"));
    BoxAnswerer boxes(QStringLiteral("Yes"));
    if (where == QLatin1String("organisation")) {
        OrgTree *tree = library.guestPage()->orgTree();
        rightClick(tree, tree->visualItemRect(tree->itemOfOrg(2)));
    } else {
        GuestTable *table = library.guestPage()->table();
        // The two pages fill differently: the blacklist loads by itself after a delay and is
        // waited for, while the guest table lists an organisation when it is pressed.
        if (where == QLatin1String("black")) {
            QTest::mouseClick(library.tabTitle()->tab(1), Qt::LeftButton);
            table = library.blackPage()->table();
            QTRY_VERIFY_WITH_TIMEOUT(rowNamed(*table, QStringLiteral("Carol")) >= 0,
                                     BlackGuestWindow::kFirstLoadDelayMs + 2000);
        } else {
            OrgTree *tree = library.guestPage()->orgTree();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              tree->visualItemRect(tree->itemOfOrg(1)).center());
        }
        const int row = rowNamed(*table, QStringLiteral("Carol"));
        QVERIFY(row >= 0);
        rightClick(table, table->visualRect(table->model()->index(row, 1)));
    }
    QCOMPARE(menus.offered.size(), 1);
    QCOMPARE(boxes.texts.size(), 1);
    perinfo gone;
    QVERIFY(!store->getPersonInfoById(gone, 3));
    // The refill goes on after the delete returns. Its end is waited for before the library is
    // counted, as the count in between could be any number.
    QTRY_VERIFY(!library.guestPage()->findChild<FaceLibrarySync *>()->isSyncing());
    fixture.simulator().settle();
    QCOMPARE(VisitorSim::faceLibrary().size(), 2);

    // A newcomer takes the freed id. The simulated library keeps one face an id,
    // and the newcomer's own face would replace the old one there; a library that
    // keeps every face it was given would still answer with the deleted one. The
    // newcomer's face has not reached the library here, which stands for that.
    QCOMPARE(store->getNextPersonId(), 3);
    // Stored with person() and not facePerson(), so the newcomer has a record under id 3 but no
    // face that could match.
    QCOMPARE(store->addPersonInfo(VisitorFixture::person(3, QStringLiteral("Newcomer"), 1), 128), 0);
    // 103 is Carol's face. If the library still knew it, the answer would be id 3, and the desk
    // would admit the newcomer on a deleted person's face.
    QVERIFY(fixture.injectCapture({103, true, true, 151}));
    fixture.simulator().settle();
    QVERIFY(!desk.isMatching());
    QCOMPARE(desk.matchResult()->statusText(), QStringLiteral("No record was found!"));
    // Neither an output nor a visit may come of it: an unknown face leaves the door shut and
    // nothing is recorded under the reused id.
    QCOMPARE(VisitorSim::outputHistory().size(), 0);
    QList<VistorDBInfo> visits;
    QVERIFY(store->getVistorRecordPage(VistorDBInfo(), 0, 10, visits));
    QVERIFY(visits.isEmpty());
}

// The gone column lists which of persons 1, 2, 3 and 5 lose both record and photo. Person 4 is
// left out there because its photo is outside the folder and is checked by itself.
void TestPersonPages::deletedPersonTakesItsPhoto_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("person");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QList<int>>("gone");
    QTest::newRow("from the person table") << "table" << "P3" << false << QList<int>{3};
    QTest::newRow("with the organisation") << "organisation" << "" << false << QList<int>{2, 3, 5};
    QTest::newRow("a delete the store refuses") << "table" << "P3" << true << QList<int>{};
    // P5's row names P1's photo: P1 keeps it.
    QTest::newRow("a row naming another's photo") << "table" << "P5" << false << QList<int>{5};
}

void TestPersonPages::deletedPersonTakesItsPhoto()
{
    QFETCH(QString, where);
    QFETCH(QString, person);
    QFETCH(bool, refused);
    QFETCH(QList<int>, gone);
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Staff", 1, 0), 0);
    QCOMPARE(store->addOrg("Guests", 2, 0), 0);
    QVERIFY(QDir().mkpath(GuestEditWindow::photoFolder()));
    // A photo path elsewhere, as a store written by hand may hold, is never removed.
    QTemporaryDir elsewhere;
    // It has the same file name as P3's photo but another folder, so a delete that went by the
    // name alone would be noticed.
    const QString foreignPhoto = elsewhere.filePath(QStringLiteral("3.jpg"));
    // The organisations of persons 1, 2 and 3 in turn. Persons 4 and 5 also go into 2, so deleting
    // that organisation leaves P1 alone.
    const QList<int> org{1, 2, 2};
    for (int id = 1; id <= 3; ++id) {
        perinfo person = VisitorFixture::person(id, QStringLiteral("P%1").arg(id), org[id - 1]);
        const QString photo = GuestEditWindow::photoFolder() + QStringLiteral("/%1.jpg").arg(id);
        VisitorText::write(person.picturePath, photo);
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(photo, "JPG"));
        QCOMPARE(store->addPersonInfo(person, 4), 0);
    }
    QVERIFY(QFile::copy(GuestEditWindow::photoFolder() + QStringLiteral("/3.jpg"), foreignPhoto));
    perinfo stray = VisitorFixture::person(4, QStringLiteral("P4"), 2);
    VisitorText::write(stray.picturePath, foreignPhoto);
    QCOMPARE(store->addPersonInfo(stray, 4), 0);
    // A store written by hand may name another person's photo in the folder.
    perinfo borrower = VisitorFixture::person(5, QStringLiteral("P5"), 2);
    VisitorText::write(borrower.picturePath, GuestEditWindow::photoFolder() + QStringLiteral("/1.jpg"));
    QCOMPARE(store->addPersonInfo(borrower, 4), 0);
    QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(GuestEditWindow::photoFolder() + QStringLiteral("/5.jpg"), "JPG"));
    if (refused) {
        QSqlQuery trigger(QSqlDatabase::database(store->connectionName()));
        // The trigger makes SQLite abort each delete from this one table while the rest of the
        // store goes on working. It is set on the store's own connection. The photo must then
        // stay, since its person does.
        QVERIFY(trigger.exec("create trigger keep before delete on table_person begin select raise(abort, 'kept'); end"));
    }

    QStringList asked;
    deleteByMenu(where, 2, person, asked);
    // The checks in deleteByMenu return from that helper alone, so its failure has to be picked up
    // here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!asked.isEmpty());

    for (int id : {1, 2, 3, 5}) {
        perinfo stored;
        // Record and photo are held to the same condition: they go together or stay together, also
        // when the store refuses.
        QCOMPARE(store->getPersonInfoById(stored, id), !gone.contains(id));
        QCOMPARE(QFile::exists(GuestEditWindow::photoFolder() + QStringLiteral("/%1.jpg").arg(id)), !gone.contains(id));
    }
    // Has its full weight when the organisation is deleted, as P4, whose row names this file, goes
    // with it.
    QVERIFY(QFile::exists(foreignPhoto));
}

void TestPersonPages::linkAtPhotoGoesWithItsPerson_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("from the person table") << "table";
    QTest::newRow("with the organisation") << "organisation";
}

// A link at a person's photo place goes with the person; the file it leads to
// stays, so that the next person given that id never writes into it.
void TestPersonPages::linkAtPhotoGoesWithItsPerson()
{
    QFETCH(QString, where);
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Guests", 2, 0), 0);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("kept.jpg"));
    QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(target, "JPG"));
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::ReadOnly));
    // The bytes are kept for comparison: a file that was emptied or written anew would still
    // exist.
    const QByteArray kept = targetFile.readAll();
    targetFile.close();
    QVERIFY(QDir().mkpath(GuestEditWindow::photoFolder()));
    const QString photo = GuestEditWindow::photoFolder() + QStringLiteral("/1.jpg");
    QVERIFY(QFile::link(target, photo));
    perinfo person = VisitorFixture::person(1, QStringLiteral("P1"), 2);
    VisitorText::write(person.picturePath, photo);
    QCOMPARE(store->addPersonInfo(person, 4), 0);

    QStringList asked;
    deleteByMenu(where, 2, QStringLiteral("P1"), asked);
    if (QTest::currentTestFailed())
        return;
    perinfo stored;
    QVERIFY(!store->getPersonInfoById(stored, 1));
    // QFileInfo::exists() follows links and is false for one whose target is missing, so it cannot
    // tell that the link itself is gone. Asking for the link separately can.
    QVERIFY(!QFileInfo(photo).isSymLink());
    QVERIFY(!QFileInfo::exists(photo));
    QVERIFY(targetFile.open(QIODevice::ReadOnly));
    QCOMPARE(targetFile.readAll(), kept);
}

// Mallory, matched by the simulated library as it matches by default, is on
// the desk's panel when she is deleted from the blacklist page. The panel still
// shows her: a release is asked about her by name and recorded under her.
void TestPersonPages::personDeletedWhileOnShowIsStillAskedAbout()
{
    VisitorFixture fixture;
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat).setValue("system/syslayout", 1);
    fixture.loginSite();
    fixture.addDoorRecorder();
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Staff", 1, 0), 0);
    QCOMPARE(store->addPersonInfo(VisitorFixture::facePerson(1, QStringLiteral("Alice"), 1, 101), 128), 0);
    // Organisation -1 makes Mallory blacklisted, and 102 is the face captured for her below.
    QCOMPARE(store->addPersonInfo(VisitorFixture::facePerson(2, QStringLiteral("Mallory"), -1, 102), 128), 0);
    ProFileWidget library;
    library.resize(1200, 700);
    library.show();
    QVERIFY(QTest::qWaitForWindowExposed(&library));
    VisitorRegisterWidget desk;
    desk.resize(1200, 700);
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    fixture.simulator().settle();
    QCOMPARE(VisitorSim::faceLibrary().size(), 2);

    QVERIFY(fixture.injectCapture({102, true, true, 151}));
    fixture.simulator().settle();
    QVERIFY(!desk.isMatching());
    // The starting point: the match has ended and the panel shows her as blacklisted, before
    // anything is deleted.
    QCOMPARE(desk.matchResult()->statusText(), QStringLiteral("BLACK!"));
    QCOMPARE(desk.matchResult()->personInfo()->nameValue->text(), QStringLiteral("Mallory"));

    {
        MenuChooser menus(QStringLiteral("Del"));
        BoxAnswerer boxes(QStringLiteral("Yes"));
        QTest::mouseClick(library.tabTitle()->tab(1), Qt::LeftButton);
        GuestTable *table = library.blackPage()->table();
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(*table, QStringLiteral("Mallory")) >= 0,
                                 BlackGuestWindow::kFirstLoadDelayMs + 2000);
        rightClick(table, table->visualRect(table->model()->index(rowNamed(*table, QStringLiteral("Mallory")), 1)));
        QCOMPARE(boxes.texts, QStringList{"Delete \"Mallory\"?"});
    }
    perinfo gone;
    // The record is gone from the store while the panel keeps its status. From here on her name
    // can only come from what the desk itself still holds.
    QVERIFY(!store->getPersonInfoById(gone, 2));
    QCOMPARE(desk.matchResult()->statusText(), QStringLiteral("BLACK!"));

    BoxAnswerer boxes(QStringLiteral("Yes"));
    AccessOperatorWidget *panel = desk.operatorPanel();
    QTest::mouseClick(panel->releaseButton(), Qt::LeftButton);
    AccessRegisterWidget *form = panel->registerForm();
    QVERIFY(form->isVisible());
    // The Down key moves the reason box on to another entry, as a user would choose one, before
    // the memo is typed.
    QTest::keyClick(form->reasonBox(), Qt::Key_Down);
    QTest::keyClicks(form->memoEdit(), QStringLiteral("known face"));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // The comparison covers the full list, so the warning that names her must be the one question
    // asked on the way to opening the door.
    QCOMPARE(boxes.texts, QStringList{"Mallory is on the blacklist. Open the door anyway?"});
    QVERIFY(!form->isVisible());

    QSqlQuery query(store->database());
    QVERIFY(query.exec(QStringLiteral("select personId, name, passReason from vistorInfoTable order by id")));
    QList<QStringList> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    // One match and one release leave two rows, both with her id and name, although the persons'
    // table no longer has her.
    QCOMPARE(rows, (QList<QStringList>{{"2", "Mallory", "5"}, {"2", "Mallory", "2"}}));
    fixture.simulator().settle();
    QJsonArray outputs = VisitorSim::outputHistory();
    // A single output in the whole run: being recognised did not open the door for a blacklisted
    // person, and the confirmed release opened it once.
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(outputs[0].toObject().value("id").toString(), QStringLiteral("1"));
    QCOMPARE(outputs[0].toObject().value("value").toInt(), 1);
    // After the release the panel is cleared, so the next person at the desk is not shown under
    // her status.
    QVERIFY(desk.matchResult()->statusText().isEmpty());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPersonPages)
#include "tst_person_pages.moc"
