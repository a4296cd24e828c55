// The wall configuration page and its wizard: tiles, deletion and the enable
// box, the wizard's steps, names and notes, the decoder list and cancelling.

#include "tvwall_fixture.h"

#include "plan/PlanEventNavigation.h"
#include "tvwall/DecodingTree.h"
#include "planview/PlanViewIconWidget.h"
#include "tvwall/PoorCtrBar.h"
#include "tvwall/RichScreen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/SplitViewWidget.h"
#include "tvwall/TvWallCfg.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallNavigationWidget.h"
#include "tvwall/TvWallSteps.h"
#include "tvwall/TvWallWizard.h"
#include "tvwall/tvwall.h"
#include "widgets/KeyboardFocusRing.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Reads the names off the visible labels and not from the manager, so a page that failed to
// refresh after a change shows up in the comparison. The result keeps the order of tiles().
QStringList tileNames(TvWallCfg &page)
{
    QStringList names;
    for (SplitViewWidget *tile : page.tilesPage()->tiles())
        names.append(tile->nameLabel()->text());
    return names;
}

// Sends a real press and release at a point inside the tile, so the tile's own mouse handling is
// exercised. The tile has to be on screen, which page() sees to.
void clickAddTile(TvWallCfg &page)
{
    QTest::mouseClick(page.tilesPage()->addTile(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
}

// The wizard is dereferenced unchecked, so call this only while one is open.
TvWallSteps *stepsOf(TvWallWizard *wizard)
{
    return wizard->navigation()->steps();
}

// Objects passed to deleteLater() stay alive until their DeferredDelete event is delivered, and no
// event loop is running between two statements of a test. Passing a null receiver delivers these
// events for all objects of the thread, after which a QPointer to such an object reads null.
void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs the private slots as tests and calls init() and cleanup() around each data row, so
// no row sees the walls or bindings of another. A slot ending in _data fills the table for the
// test of the same name.
class TestWallConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noWallShowsTheAddTileAlone();
    void enableBoxStoresAtOnce();
    void deletingATile_data();
    void deletingATile();
    void refusedDeleteKeepsTheTile();
    void addingAfterACancelledModificationStartsUnbound();
    void wizardSteps_data();
    void wizardSteps();
    void keyboardStaysOnTheStepsButtons_data();
    void keyboardStaysOnTheStepsButtons();
    void finishStoresTheWallAndItsBindings();
    void modifyShowsTheWallWithCurrentDecoderNames();
    void shrinkingAWallDropsTheBindingsOfLostScreens();
    void names_data();
    void names();
    void decoderList();
    void cancel_data();
    void cancel();

private:
    TvWallCfg &page();

    // Declared before the page because members are destroyed in reverse order: the page must go
    // while the fixture it works on still exists.
    std::unique_ptr<TvWallFixture> m_fixture;
    std::unique_ptr<TvWallCfg> m_page;
};

void TestWallConfig::init()
{
    m_fixture = std::make_unique<TvWallFixture>(false);
}

// The order matters: the page goes first, then whatever it had left to deleteLater(), and only
// then the fixture, so no widget is destroyed after the data behind it.
void TestWallConfig::cleanup()
{
    m_page.reset();
    deleteLaterNow();
    m_fixture.reset();
}

// Builds the page on the first call and not in init(), so a test can add walls, rename devices or
// alter the database first and the page opens on that state. It is shown because the tests check
// visibility, focus and mouse clicks.
TvWallCfg &TestWallConfig::page()
{
    if (!m_page) {
        m_page = std::make_unique<TvWallCfg>();
        m_page->resize(1200, 800);
        m_page->show();
    }
    return *m_page;
}

void TestWallConfig::noWallShowsTheAddTileAlone()
{
    QVERIFY(page().tilesPage()->tiles().isEmpty());
    QCOMPARE(page().currentWidget(), page().tilesPage());
    SplitViewWidget *add = page().tilesPage()->addTile();
    QVERIFY(add->isVisible());
    // The value -1 sets the add tile apart from a wall's tile, whose picture carries the screen
    // count, such as 1 for the wall in enableBoxStoresAtOnce().
    QCOMPARE(add->picture()->wndNum(), -1);
    QVERIFY(add->nameLabel()->isHidden());
    QVERIFY(add->deleteButton()->isHidden());
}

// A single click must change the stored wall with no further confirmation, hence the empty message
// list at the end.
void TestWallConfig::enableBoxStoresAtOnce()
{
    m_fixture->addWall(QStringLiteral("Lobby"), 1, {});
    SplitViewWidget *tile = page().tilesPage()->tiles().value(0);
    QVERIFY(tile);
    QCOMPARE(tile->picture()->wndNum(), 1);
    QVERIFY(tile->enableBox()->isChecked());
    QCOMPARE(tile->enableBox()->text(), QStringLiteral("enable"));
    tile->enableBox()->click();
    QCOMPARE(tile->enableBox()->text(), QStringLiteral("disable"));
    // The manager is released and fetched anew so that the check below does not lean on the
    // instance that handled the click. The wall is looked up by id 1, being the first one added.
    TvWallManage::release();
    TVWALLDATA stored;
    QVERIFY(TvWallManage::Instance()->GetTvWallById(1, stored));
    QCOMPARE(stored.active, 0);
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestWallConfig::deletingATile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("No") << int(YMessageBox::No) << QStringList{"A", "B", "C"};
    // Ok is not an answer to a Yes/No question; it stands for the box being closed. Only an
    // explicit Yes may delete, so this row expects the same as No.
    QTest::newRow("closed without a button") << int(YMessageBox::Ok) << QStringList{"A", "B", "C"};
    QTest::newRow("Yes") << int(YMessageBox::Yes) << QStringList{"A", "C"};
}

// Deletes the middle of three walls, so that removing the wrong neighbour would show in the names.
// In the Yes row "left" holds A and C, which makes the expected wall count 2, the bindings of B 0
// and the clicked tile gone.
void TestWallConfig::deletingATile()
{
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    m_fixture->addWall(QStringLiteral("A"), 4, {{1, 3}});
    m_fixture->addWall(QStringLiteral("B"), 4, {{1, 3}, {2, 4}});
    m_fixture->addWall(QStringLiteral("C"), 4, {{1, 4}});
    // Must be set before the click: the question is asked and answered while click() is still
    // running.
    m_fixture->answer = answer;
    // A QPointer turns null by itself when the tile is destroyed, so the test can ask about the
    // tile's life without touching freed memory.
    QPointer<SplitViewWidget> clicked = page().tilesPage()->tiles().at(1);
    clicked->deleteButton()->click();
    QCOMPARE(m_fixture->messages, QStringList{"Information|Delete the TvWall?"});
    QCOMPARE(tileNames(page()), left);
    QCOMPARE(TvWallManage::Instance()->GetTvWallCount(), left.size());
    QList<DECODINGDATA> bindings;
    // Wall 2 is B, with bindings for screens 1 and 2. Deleting the wall must take both along;
    // keeping it must keep both.
    QCOMPARE(TvWallManage::Instance()->GetTvWallDecodings(2, bindings), left.size() == 3 ? 2 : 0);
    // The clicked tile outlives the handling of its own button.
    QVERIFY(clicked);
    // Up to here the tile was only scheduled for deletion. Destroying it straight away would pull
    // the button from under its own click handler.
    deleteLaterNow();
    QCOMPARE(clicked.isNull(), left.size() == 2);
}

// Makes the database itself refuse the delete, then checks that the page and the manager both keep
// the wall after the user has said Yes.
void TestWallConfig::refusedDeleteKeepsTheTile()
{
    m_fixture->addWall(QStringLiteral("A"), 4, {{1, 3}});
    m_fixture->addWall(QStringLiteral("B"), 4, {{1, 4}});
    {
        // The block ends the life of the QSqlDatabase handle and the query before removeDatabase()
        // is called, which Qt requires for a connection to be dropped properly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuse"));
        db.setDatabaseName(QStringLiteral("tvwall.db"));
        QVERIFY(db.open());
        // A trigger is part of the database file, so it also aborts deletes made over the
        // manager's connection, not just over this one.
        QVERIFY(QSqlQuery(db).exec(
            QStringLiteral("create trigger refuse before delete on tvwall begin select raise(abort, 'refused'); end")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuse"));
    m_fixture->answer = YMessageBox::Yes;

    page().tilesPage()->tiles().at(1)->deleteButton()->click();

    // Order counts: the question comes first, then the report of the failure.
    QCOMPARE(m_fixture->messages, (QStringList{"Information|Delete the TvWall?", "Information|Delete error!"}));
    QCOMPARE(tileNames(page()), (QStringList{"A", "B"}));
    QCOMPARE(TvWallManage::Instance()->GetTvWallCount(), 2);
}

// Modifying loads the wall's two bindings into the manager's edit list. Cancelling has to discard
// them, or the next new wall would start with the bindings of Lobby.
void TestWallConfig::addingAfterACancelledModificationStartsUnbound()
{
    m_fixture->addWall(QStringLiteral("Lobby"), 4, {{1, 3}, {2, 4}});
    page().tilesPage()->tiles().first()->modifyButton()->click();
    QPointer<TvWallWizard> wizard = page().wizard();
    QVERIFY(wizard);
    QCOMPARE(page().currentWidget(), wizard.data());
    m_fixture->answer = YMessageBox::Yes;
    stepsOf(wizard)->button(TvWallSteps::Cancel)->click();
    QCOMPARE(page().currentWidget(), page().tilesPage());
    // The page must forget the wizard by the time the click returns. The object itself is checked
    // only after the deferred deletes have run.
    QVERIFY(!page().wizard());
    deleteLaterNow();
    QVERIFY(!wizard);

    // The add tile answers the keyboard as it answers a click.
    QTest::keyClick(page().tilesPage()->addTile(), Qt::Key_Space);
    QVERIFY(page().wizard());
    QCOMPARE(TvWallManage::Instance()->GetEditMode(), int(TvWallManage::AddMode));
    QList<DECODINGDATA> edit;
    // The return value is the number of bindings being edited: 0 here, although the cancelled
    // wizard had started with 2.
    QCOMPARE(TvWallManage::Instance()->GetCurrentDecodings(edit), 0);
    RichScreen *view = stepsOf(page().wizard())->wallView();
    // A new wall begins as one unsplit screen, and an unbound screen says so in its label.
    QCOMPARE(view->screenCount(), 1);
    QCOMPARE(view->screen(1)->labelText(), QStringLiteral("Unbound Decoder"));
    QCOMPARE(page().wizard()->nameField()->text(), QString());
}

// Each row names the buttons to click in turn from step 1 and what the wizard then shows. The
// split bar belongs to step 1 alone and the decoder list to step 2 alone.
void TestWallConfig::wizardSteps_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<bool>("splitBar");
    QTest::addColumn<bool>("decoderList");
    QTest::newRow("step 1") << QStringList() << 1 << "Next Cancel" << true << false;
    QTest::newRow("step 2") << QStringList{"Next"} << 2 << "Previous Next Cancel" << false << true;
    QTest::newRow("step 3") << QStringList{"Next", "Next"} << 3 << "Previous Finish Cancel" << false << false;
    // Next is hidden on step 3, but click() works on a hidden button as long as it is enabled. The
    // extra click must therefore leave the wizard on step 3.
    QTest::newRow("Next on step 3") << QStringList{"Next", "Next", "Next"} << 3 << "Previous Finish Cancel" << false
                                    << false;
    QTest::newRow("back to 2") << QStringList{"Next", "Next", "Previous"} << 2 << "Previous Next Cancel" << false
                               << true;
    QTest::newRow("back to 1") << QStringList{"Next", "Previous"} << 1 << "Next Cancel" << true << false;
}

void TestWallConfig::wizardSteps()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, step);
    QFETCH(QString, buttons);
    QFETCH(bool, splitBar);
    QFETCH(bool, decoderList);
    clickAddTile(page());
    TvWallSteps *steps = stepsOf(page().wizard());
    // The position in this list is cast to TvWallSteps::Button, so the order must match the values
    // of that enum.
    const QStringList names{"Previous", "Next", "Finish", "Cancel"};
    for (const QString &click : clicks)
        steps->button(TvWallSteps::Button(names.indexOf(click)))->click();
    QCOMPARE(steps->currentStep(), step);
    // The strip counts from 0 and the steps from 1: on step 3 the strip stands at 2.
    QCOMPARE(page().wizard()->navigation()->strip()->currentStep(), step - 1);
    // Collects the captions of the buttons that are not hidden, in enum order, to compare with a
    // string such as "Previous Next Cancel".
    QStringList shown;
    for (int b = 0; b < 4; ++b) {
        if (!steps->button(TvWallSteps::Button(b))->isHidden())
            shown.append(names[b]);
    }
    QCOMPARE(shown.join(QLatin1Char(' ')), buttons);
    QCOMPARE(!steps->wallView()->ctrlBar()->isHidden(), splitBar);
    QCOMPARE(!steps->decoderList()->isHidden(), decoderList);
    // The wizard's wall view offers splits and clear, never the selector, send or back.
    QVERIFY(steps->wallView()->ctrlBar()->selector()->isHidden());
    QVERIFY(steps->wallView()->ctrlBar()->backButton()->isHidden());
}

void TestWallConfig::keyboardStaysOnTheStepsButtons_data()
{
    QTest::addColumn<QStringList>("keys"); // from the keyboard on Next; "click Next" is the mouse's
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Space, Space: step 3 on Finish") << QStringList{"Space", "Space"} << 3 << "Finish";
    QTest::newRow("two clicks on Next: step 3 on Finish") << QStringList{"click Next", "click Next"} << 3 << "Finish";
    // Two Spaces on Next lead to step 3 with the keyboard on Finish, Backtab moves it to Previous,
    // and Space goes back to step 2. Previous is still shown there, so it keeps the keyboard.
    QTest::newRow("step 3, Backtab, Space: step 2 on Previous")
        << QStringList{"Space", "Space", "Backtab", "Space"} << 2 << "Previous";
    // Here Previous is pressed on step 2 and vanishes on step 1, so the keyboard has to move to
    // Next.
    QTest::newRow("step 2, Backtab, Space: step 1 on Next") << QStringList{"Space", "Backtab", "Space"} << 1 << "Next";
}

// The operator walks the steps with the keyboard (or the mouse): when a step
// hides the button that has the keyboard, the keyboard goes to the step's
// forward button, framed, never on to Cancel.
void TestWallConfig::keyboardStaysOnTheStepsButtons()
{
    QFETCH(QStringList, keys);
    QFETCH(int, step);
    QFETCH(QString, focused);
    KeyboardFocusRing::install();
    clickAddTile(page());
    // Keyboard focus exists only in an active window, so the page must be exposed and activated
    // before a button can take it.
    QVERIFY(QTest::qWaitForWindowExposed(&page()));
    QApplication::setActiveWindow(&page());
    TvWallSteps *steps = stepsOf(page().wizard());
    const QStringList names{"Previous", "Next", "Finish", "Cancel"};
    steps->button(TvWallSteps::Next)->setFocus(Qt::TabFocusReason);
    // Activation may arrive through the event loop, so the check is retried until the focus has
    // settled.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(steps->button(TvWallSteps::Next)));
    for (const QString &key : keys) {
        // Asked again for every key, because the previous one may have moved the focus. Keys go to
        // whichever widget has it, as they would for a user.
        QWidget *now = QApplication::focusWidget();
        QVERIFY(now);
        if (key == QLatin1String("click Next"))
            QTest::mouseClick(steps->button(TvWallSteps::Next), Qt::LeftButton);
        else
            QTest::keyClick(now, key == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Backtab);
    }
    QCOMPARE(steps->currentStep(), step);
    QPushButton *expected = steps->button(TvWallSteps::Button(names.indexOf(focused)));
    QWidget *now = QApplication::focusWidget();
    // On failure the message names the button that has the keyboard, or the class of the widget if
    // it is not a push button.
    QVERIFY2(now == expected, qPrintable(QStringLiteral("the keyboard on %1").arg(
                                  qobject_cast<QPushButton *>(now) ? qobject_cast<QPushButton *>(now)->text()
                                                                   : QString::fromLatin1(now ? now->metaObject()->className() : "nothing"))));
    // Its frame shows: the picture around the button changes when it has the keyboard.
    const QRect around = QRect(expected->mapTo(&page(), QPoint(0, 0)), expected->size())
                             .adjusted(-KeyboardFocusRing::Width, -KeyboardFocusRing::Width, KeyboardFocusRing::Width,
                                       KeyboardFocusRing::Width);
    const QImage framed = page().grab(around).toImage();
    // Only the focus changes between the two grabs, so a difference in the pictures comes from the
    // frame or the button's own focus look.
    expected->clearFocus();
    QVERIFY(page().grab(around).toImage() != framed);
}

// Goes through the whole wizard: nine screens, the first decoder dropped on screen 2, then name,
// note and enable box. The stored wall and its single binding are then compared with what was
// entered.
void TestWallConfig::finishStoresTheWallAndItsBindings()
{
    clickAddTile(page());
    TvWallWizard *wizard = page().wizard();
    TvWallSteps *steps = stepsOf(wizard);
    steps->wallView()->ctrlBar()->splitButton(9)->click();
    steps->button(TvWallSteps::Next)->click();
    TvWallFixture::drop(steps->wallView()->screen(2), steps->decoderList()->dragData(
                                                          steps->decoderList()->topLevelItem(0)),
                        QPoint(5, 5));
    steps->button(TvWallSteps::Next)->click();
    wizard->nameField()->setText(QStringLiteral("Hall"));
    wizard->noteField()->setText(QStringLiteral("east side"));
    wizard->activeBox()->setChecked(true);
    // The spy has to be connected before the click, as the signal is emitted during it.
    QSignalSpy finished(wizard, &TvWallWizard::signalFinish);
    steps->button(TvWallSteps::Finish)->click();
    QCOMPARE(finished.size(), 1);
    QVERIFY(m_fixture->messages.isEmpty());

    QCOMPARE(page().currentWidget(), page().tilesPage());
    QCOMPARE(tileNames(page()), QStringList{"Hall"});
    TVWALLDATA wall;
    QVERIFY(TvWallManage::Instance()->GetTvWallById(1, wall));
    QCOMPARE(wall.tvsize, 9);
    QCOMPARE(wall.active, 1);
    QCOMPARE(wall.noteText(), QStringLiteral("east side"));
    QList<DECODINGDATA> bindings;
    QCOMPARE(TvWallManage::Instance()->GetTvWallDecodings(1, bindings), 1);
    QCOMPARE(bindings.first().screen, 2);
    QCOMPARE(bindings.first().deviceid, 3);
    QCOMPARE(bindings.first().channel, 4);
    // Finishing must also end the manager's edit, or it would still count as adding or modifying.
    QCOMPARE(TvWallManage::Instance()->GetEditMode(), int(TvWallManage::NoEdit));
}

// Labels must come from the devices as they are now, not as they were when bound. Device 3 is
// renamed and device 4 removed before page() first builds the page.
void TestWallConfig::modifyShowsTheWallWithCurrentDecoderNames()
{
    m_fixture->addWall(QStringLiteral("Lobby"), 4, {{1, 3}, {3, 4}});
    TvWallManage::Instance()->SetTvWallActive(false, 1);
    DEVICE renamed;
    QVERIFY(m_fixture->bridge()->getDevice(&renamed, 3));
    renamed.name = QStringLiteral("east decoder");
    m_fixture->bridge()->modifyDevice(3, renamed);
    m_fixture->bridge()->removeDevice(4);
    page().tilesPage()->tiles().first()->modifyButton()->click();
    TvWallWizard *wizard = page().wizard();
    QCOMPARE(wizard->nameField()->text(), QStringLiteral("Lobby"));
    QVERIFY(!wizard->activeBox()->isChecked());
    RichScreen *view = stepsOf(wizard)->wallView();
    QCOMPARE(view->screenCount(), 4);
    QCOMPARE(view->screen(1)->labelText(), QStringLiteral("east decoder"));
    // Screen 3 is still bound, but its device is gone, so the label is empty. That differs from
    // screen 2, which was never bound.
    QCOMPARE(view->screen(3)->labelText(), QString());
    QCOMPARE(view->screen(2)->labelText(), QStringLiteral("Unbound Decoder"));
}

// Going from 9 screens to 4 loses screen 8 and its binding to device 4, while screen 2 keeps
// device 3. Device 4 is then dropped on screen 3.
void TestWallConfig::shrinkingAWallDropsTheBindingsOfLostScreens()
{
    m_fixture->addWall(QStringLiteral("Lobby"), 9, {{2, 3}, {8, 4}});
    page().tilesPage()->tiles().first()->modifyButton()->click();
    TvWallWizard *wizard = page().wizard();
    TvWallSteps *steps = stepsOf(wizard);
    steps->wallView()->ctrlBar()->splitButton(4)->click();
    steps->button(TvWallSteps::Next)->click();
    // The decoder of the lost screen 8 is free for the screens left.
    TvWallFixture::drop(steps->wallView()->screen(3), TvWallFixture::decoderDrag(4, 36), QPoint(5, 5));
    steps->button(TvWallSteps::Next)->click();
    steps->button(TvWallSteps::Finish)->click();
    // No message means that the drop was not refused as a repeated binding, so the lost screen had
    // really given its decoder up.
    QCOMPARE(m_fixture->messages, QStringList());

    // What the file holds, read on a connection of its own.
    QStringList stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(QStringLiteral("tvwall.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("select tvsize from tvwall")) && query.next());
        QCOMPARE(query.value(0).toInt(), 4);
        // Sorted by screen, because SQL promises no row order without it and the list is compared
        // as a whole.
        QVERIFY(query.exec(QStringLiteral("select screen, deviceid from decoding order by screen")));
        while (query.next())
            stored.append(QStringLiteral("%1:%2").arg(query.value(0).toInt()).arg(query.value(1).toInt()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    QCOMPARE(stored, (QStringList{"2:3", "3:4"}));
}

// Mode 1 adds a wall, mode 2 modifies Lobby. An empty message means that the wall is expected to
// be saved.
void TestWallConfig::names_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("message");
    const QString tooLong = QStringLiteral("infotmation|The name or the note is too long!");
    QTest::newRow("empty") << 1 << "" << "" << "infotmation|Name is empty!";
    // A name made of blanks is not empty and is accepted.
    QTest::newRow("blanks") << 1 << "   " << "" << "";
    QTest::newRow("another wall's name") << 1 << "Hall" << "" << "information|name exist already!";
    // The check for duplicates has to leave out the wall being modified, or no wall could be saved
    // under its own name.
    QTest::newRow("own name on modify") << 2 << "Lobby" << "" << "";
    QTest::newRow("another wall's name on modify") << 2 << "Hall" << "" << "information|name exist already!";
    QTest::newRow("long note") << 1 << "New" << QString(300, QLatin1Char('n')) << tooLong;
    // The name field counts UTF-16 units, so a name alone stays under the limit.
    QTest::newRow("note of 64 four-byte characters")
        << 1 << "New" << QString::fromUtf8(QByteArray(64, 'x').replace("x", "\xF0\x9F\x98\x80")) << tooLong;
    // The limit is on encoded bytes, not characters: 63 characters of 4 bytes make 252 and pass,
    // while the 64 of the row above make 256 and are refused.
    QTest::newRow("note of 63 four-byte characters")
        << 1 << "New" << QString::fromUtf8(QByteArray(63, 'x').replace("x", "\xF0\x9F\x98\x80")) << "";
}

// Types a name and a note, walks to Finish, and checks that the wall is either saved with the
// wizard closed or refused with everything still in place.
void TestWallConfig::names()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(QString, message);
    m_fixture->addWall(QStringLiteral("Lobby"), 1, {});
    m_fixture->addWall(QStringLiteral("Hall"), 1, {});
    if (mode == 1)
        clickAddTile(page());
    else
        page().tilesPage()->tiles().first()->modifyButton()->click();
    TvWallWizard *wizard = page().wizard();
    wizard->nameField()->setText(name);
    wizard->noteField()->setText(note);
    TvWallSteps *steps = stepsOf(wizard);
    steps->button(TvWallSteps::Next)->click();
    steps->button(TvWallSteps::Next)->click();
    steps->button(TvWallSteps::Finish)->click();

    const bool saved = message.isEmpty();
    QCOMPARE(m_fixture->messages, saved ? QStringList() : QStringList{message});
    QCOMPARE(page().wizard() == nullptr, saved);
    // Two walls exist beforehand, so only a saved new one makes 3; a modification leaves 2.
    QCOMPARE(TvWallManage::Instance()->GetTvWallCount(), saved && mode == 1 ? 3 : 2);
    // The wizard pointer is used again only on this path, since a successful save closes the
    // wizard.
    if (!saved) {
        // Nothing entered is lost.
        QCOMPARE(wizard->nameField()->text(), name);
        QCOMPARE(wizard->noteField()->text(), note);
        QCOMPARE(stepsOf(wizard)->currentStep(), 3);
    }
}

// The wall binds a screen to a whole decoder: the list offers the decoders
// alone and shows the screen each is bound to.
void TestWallConfig::decoderList()
{
    // A decoder with no video inputs must still be listed and bindable. It is added before the
    // page is built; its binding is expected to carry channel 0.
    DEVICE bare = BridgeFixture::device(5, {"192.168.1.55", 8000, "admin", "907385", 2});
    bare.name = QStringLiteral("bare decoder");
    bare.vedioInNum = 0;
    m_fixture->bridge()->addDevice(bare);
    clickAddTile(page());
    TvWallSteps *steps = stepsOf(page().wizard());
    DecodingTree *list = steps->decoderList();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("decoder 3"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        QCOMPARE(list->topLevelItem(i)->childCount(), 0);
    QTreeWidgetItem *bareItem = list->topLevelItem(2);

    // This drag is only read and never dropped, so the test owns it and frees it.
    std::unique_ptr<QMimeData> drag(list->dragData(list->topLevelItem(0)));
    QCOMPARE(drag->data(QStringLiteral("Decode-text")), QByteArray("0000030000040"));
    QCOMPARE(drag->text(), QStringLiteral("decoder 3"));

    steps->button(TvWallSteps::Next)->click();
    RichScreen *view = steps->wallView();
    // Called directly because the split bar is hidden on step 2.
    view->splitScreen(4);
    TvWallFixture::drop(view->screen(1), list->dragData(bareItem), QPoint(5, 5));
    TvWallFixture::drop(view->screen(2), list->dragData(bareItem), QPoint(5, 5));
    // Screen 2 is refused while screen 1 holds the decoder, but dropping it again on its own
    // screen 1 is no conflict. Three drops thus give one message and one binding.
    TvWallFixture::drop(view->screen(1), list->dragData(bareItem), QPoint(5, 5));
    QCOMPARE(m_fixture->messages, QStringList{"Information|Repeat bind!"});
    QList<DECODINGDATA> edit;
    QCOMPARE(TvWallManage::Instance()->GetCurrentDecodings(edit), 1);
    QCOMPARE(edit.first().deviceid, 5);
    QCOMPARE(edit.first().channel, 0);
    QCOMPARE(view->screen(1)->labelText(), QStringLiteral("bare decoder"));
    QCOMPARE(bareItem->text(0), QStringLiteral("bare decoder (screen 1)"));
    QCOMPARE(DecodingTree::boundScreen(bareItem), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("decoder 3"));
    // The value -1 marks a decoder that is bound to no screen.
    QCOMPARE(DecodingTree::boundScreen(list->topLevelItem(0)), -1);

    // The clear button frees them all.
    steps->wallView()->ctrlBar()->clearButton()->click();
    QCOMPARE(bareItem->text(0), QStringLiteral("bare decoder"));
}

// As with deletion, only Yes goes through; closing the box counts as declining and keeps the
// wizard.
void TestWallConfig::cancel_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("declined") << int(YMessageBox::No) << true;
    QTest::newRow("closed without a button") << int(YMessageBox::Ok) << true;
    QTest::newRow("confirmed") << int(YMessageBox::Yes) << false;
}

void TestWallConfig::cancel()
{
    QFETCH(int, answer);
    QFETCH(bool, kept);
    clickAddTile(page());
    QPointer<TvWallWizard> wizard = page().wizard();
    TvWallSteps *steps = stepsOf(wizard);
    wizard->nameField()->setText(QStringLiteral("Half done"));
    steps->button(TvWallSteps::Next)->click();
    // The second entry of the list is decoder 4, whose name is looked for on screen 1 if the
    // wizard stays.
    TvWallFixture::drop(steps->wallView()->screen(1),
                        steps->decoderList()->dragData(steps->decoderList()->topLevelItem(1)), QPoint(5, 5));
    m_fixture->answer = answer;
    steps->button(TvWallSteps::Cancel)->click();
    QCOMPARE(m_fixture->messages, QStringList{"Information|Are you sure to cancel?"});
    // Run before the checks so that a wizard merely scheduled for deletion counts as gone, and one
    // wrongly scheduled after a declined cancel is caught.
    deleteLaterNow();
    QCOMPARE(!wizard.isNull(), kept);
    QCOMPARE(page().wizard() != nullptr, kept);
    // Holds for every answer: nothing is stored before Finish.
    QCOMPARE(TvWallManage::Instance()->GetTvWallCount(), 0);
    if (kept) {
        QCOMPARE(page().currentWidget(), wizard.data());
        QCOMPARE(wizard->nameField()->text(), QStringLiteral("Half done"));
        // Declining must leave the wizard where it was, on step 2 with its name and binding, not
        // restart it.
        QCOMPARE(stepsOf(wizard)->currentStep(), 2);
        QCOMPARE(stepsOf(wizard)->wallView()->screen(1)->labelText(), QStringLiteral("decoder 4"));
    } else {
        QCOMPARE(page().currentWidget(), page().tilesPage());
        QVERIFY(page().tilesPage()->tiles().isEmpty());
    }
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestWallConfig)
#include "tst_wall_config.moc"
