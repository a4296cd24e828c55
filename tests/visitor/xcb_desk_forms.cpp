// On a real X server (run under xvfb-run with the xcb platform): the desk's
// release form and refusal dialog closed the way a window manager closes a
// window (its title bar's close, Alt+F4). That decides nothing, as Cancel, and
// the next opening, about whoever is on show then, starts empty.

#include "visitor_fixture.h"
#include "xcb_pointer_fixture.h"
#include "xcb_windows_fixture.h"

#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorRegisterWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

namespace {

// Counts the rows of the visits table in the store. A failed query gives -1 rather than 0, so it
// cannot pass for an empty table in the comparisons with 0 or 1 below.
int storedVisits()
{
    QSqlQuery query(SqlVistorDatabase::instance()->database());
    if (!query.exec(QStringLiteral("select count(*) from vistorInfoTable")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Counts the switch-on records in the output history: each entry whose value is 1 adds one and any
// other value adds nothing, so values 1, 0, 1 give 2. The simulator is settled before the history
// is read, so call this after the step whose effect on the door is being checked.
int doorOpenings(VisitorFixture &fixture)
{
    fixture.simulator().settle();
    int openings = 0;
    for (const QJsonValue &output : VisitorSim::outputHistory())
        openings += output.toObject().value(QStringLiteral("value")).toInt() == 1;
    return openings;
}

} // namespace

// Each data row builds its own fixture and page on the stack and works them with the server's
// pointer. QtTest calls the _data slot first and then its test once per row, so a row must not
// count on anything an earlier row stored.
class DeskFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest runs this after every data row, when the row's page and fixture have already been
    // destroyed, so the store is released only once that page can no longer use it.
    void cleanup() { SqlVistorDatabase::release(); }
    void closedFormDecidesNothingAndReopensEmpty_data();
    void closedFormDecidesNothingAndReopensEmpty();
    void doubleClickedOkDecidesOnce_data();
    void doubleClickedOkDecidesOnce();
    void doubleClickedButtonOpensOnce_data();
    void doubleClickedButtonOpensOnce();
};

void DeskFormsTest::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so none of them tries to send X input
    // on another platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void DeskFormsTest::closedFormDecidesNothingAndReopensEmpty_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("release form, Artificial cognition") << "release";
    QTest::newRow("release form, Foreign visitor") << "foreign";
    QTest::newRow("refusal dialog") << "refusal";
}

void DeskFormsTest::closedFormDecidesNothingAndReopensEmpty()
{
    QFETCH(QString, form);
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    VisitorFixture fixture;
    fixture.loginSite();
    fixture.addDoorRecorder();
    // The temporary QSettings writes the file when it is destroyed at the end of this statement,
    // so the layout value is on disk before the page is constructed.
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat).setValue("system/syslayout", 1);
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(2, QStringLiteral("Mallory"), -1), 4), 0);
    VisitorRegisterWidget page;
    page.setGeometry(20, 20, 1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Mallory at the camera, matched by the simulated library.
    const int mallory = 2;
    const int similarity = 95;
    VellixSim_setNextMatch(1, &mallory, &similarity);
    QVERIFY(fixture.injectCapture({101, true, true, 151}));
    QCOMPARE(page.captureCount(), 1);
    fixture.simulator().settle();
    QTRY_COMPARE(page.matchResult()->statusText(), QStringLiteral("BLACK!"));
    // The capture alone has stored one visit, which makes 1 the count to hold until the end. A
    // failed query, -1, would stop the test at the next line.
    const int visits = storedVisits();
    QCOMPARE(visits, 1);

    AccessOperatorWidget *panel = page.operatorPanel();
    AccessRegisterWidget *releaseForm = panel->registerForm();
    RefuseAccessWidget *refusal = panel->refuseDialog();
    const bool refusing = form == QLatin1String("refusal");
    QPushButton *opener = refusing ? panel->refuseButton() : panel->releaseButton();
    QWidget *window = refusing ? static_cast<QWidget *>(refusal) : releaseForm;
    QVERIFY(pointer.click(opener, opener->rect().center()));
    QTRY_VERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Each branch leaves something behind for the reopening to reveal. The reason box moves one
    // entry for "release" and two for "foreign", and the memo and the visitor's name are each
    // filled by one of these two rows.
    if (refusing) {
        QTest::keyClicks(refusal->reasonEdit(), QStringLiteral("no appointment"));
    } else if (form == QLatin1String("foreign")) {
        QTest::keyClick(releaseForm->reasonBox(), Qt::Key_Down);
        QTest::keyClick(releaseForm->reasonBox(), Qt::Key_Down);
        QTest::keyClicks(releaseForm->visitorEdit(), QStringLiteral("Walk-in"));
    } else {
        QTest::keyClick(releaseForm->reasonBox(), Qt::Key_Down);
        QTest::keyClicks(releaseForm->memoEdit(), QStringLiteral("known face"));
    }

    // Set to "Yes" so that a question raised by the closing would be confirmed and not just
    // dismissed: its text would be kept, and a visit or door opening it led to would show in the
    // counts below.
    BoxAnswerer boxes(QStringLiteral("Yes"));
    QVERIFY(XcbWindows::askToClose(XcbWindows::Window(window->winId())));
    QTRY_VERIFY(!window->isVisible());
    // Nothing decided: Mallory is still on show, nothing stored, the door shut.
    QCOMPARE(page.matchResult()->statusText(), QStringLiteral("BLACK!"));
    QVERIFY(page.personOnShow());
    QCOMPARE(storedVisits(), visits);
    QCOMPARE(doorOpenings(fixture), 0);
    QVERIFY(boxes.texts.isEmpty());

    // Opened again, nothing of the closed one is left to be released or refused.
    QVERIFY(pointer.click(opener, opener->rect().center()));
    // The same window pointer serves both openings, so anything left in its fields would be found
    // here.
    QTRY_VERIFY(window->isVisible());
    if (refusing) {
        QVERIFY(refusal->reasonEdit()->toPlainText().isEmpty());
        QVERIFY(pointer.click(refusal->cancelButton(), refusal->cancelButton()->rect().center()));
    } else {
        QCOMPARE(releaseForm->reasonBox()->currentIndex(), int(AccessRegisterWidget::NoReason));
        QVERIFY(releaseForm->memoEdit()->toPlainText().isEmpty());
        QVERIFY(releaseForm->visitorEdit()->text().isEmpty());
        QVERIFY(pointer.click(releaseForm->cancelButton(), releaseForm->cancelButton()->rect().center()));
    }
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(storedVisits(), visits);
    QCOMPARE(doorOpenings(fixture), 0);
}

void DeskFormsTest::doubleClickedOkDecidesOnce_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("refusing");
    QTest::addColumn<int>("openings"); // the match's own, then the release's
    // Alice's match opens the door by itself and her release opens it once more, which makes 2.
    // Mallory's match opens nothing, so the release leaves 1 and the refusal 0. A release carried
    // out twice would add one more opening.
    QTest::newRow("release of Alice") << 1 << false << 2;
    QTest::newRow("release of Mallory, asked") << 2 << false << 1;
    QTest::newRow("refusal of Mallory") << 2 << true << 0;
}

// The hand that double-clicks "Ok": one decision, one door pulse at most.
void DeskFormsTest::doubleClickedOkDecidesOnce()
{
    QFETCH(int, shown);
    QFETCH(bool, refusing);
    QFETCH(int, openings);
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    VisitorFixture fixture;
    fixture.loginSite();
    fixture.addDoorRecorder();
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat).setValue("system/syslayout", 1);
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addPersonInfo(VisitorFixture::person(1, QStringLiteral("Alice"), 4), 4), 0);
    QCOMPARE(store->addPersonInfo(VisitorFixture::person(2, QStringLiteral("Mallory"), -1), 4), 0);
    VisitorRegisterWidget page;
    page.setGeometry(20, 20, 1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const int similarity = 95;
    VellixSim_setNextMatch(1, &shown, &similarity);
    QVERIFY(fixture.injectCapture({101, true, true, 151}));
    fixture.simulator().settle();
    QTRY_VERIFY(page.personOnShow());

    AccessOperatorWidget *panel = page.operatorPanel();
    QPushButton *opener = refusing ? panel->refuseButton() : panel->releaseButton();
    QWidget *window = refusing ? static_cast<QWidget *>(panel->refuseDialog()) : panel->registerForm();
    QPushButton *ok = refusing ? panel->refuseDialog()->okButton() : panel->registerForm()->okButton();
    QVERIFY(pointer.click(opener, opener->rect().center()));
    QTRY_VERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (refusing) {
        QTest::keyClicks(panel->refuseDialog()->reasonEdit(), QStringLiteral("no appointment"));
    } else {
        QTest::keyClick(panel->registerForm()->reasonBox(), Qt::Key_Down);
        QTest::keyClicks(panel->registerForm()->memoEdit(), QStringLiteral("known face"));
    }

    // Only Mallory's release is meant to ask. A second "Ok" that got through would ask again, and
    // the extra text would break the comparison below.
    BoxAnswerer boxes(QStringLiteral("Yes"));
    QVERIFY(pointer.hover(ok, ok->rect().center()));
    // Both clicks are with the server before the client handles the first.
    pointer.press();
    pointer.release();
    pointer.press();
    pointer.release();
    QTRY_VERIFY(!window->isVisible() && !QApplication::activeModalWidget());
    // The server hands out its input in order: once this motion is handled, so
    // are both clicks and whatever they opened.
    const bool synced = pointer.moveAndSync(&page, QPoint(5, 5));
    // Waited for a second time because the second click may have opened something after the first
    // wait had already passed.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boxes.texts, shown == 2 && !refusing ? QStringList{"Mallory is on the blacklist. Open the door anyway?"}
                                                   : QStringList{});
    QVERIFY(synced);

    QSqlQuery query(store->database());
    QVERIFY(query.exec(QStringLiteral("select personId, passReason from vistorInfoTable order by id")));
    QList<QPair<int, int>> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toInt()});
    // One row comes from the match and one from the decision; a second decision would make three.
    // Ordering by id puts the match first, so rows[1] is the decision.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].first, shown);
    QCOMPARE(rows[1].second, refusing ? 4 : 2);
    QCOMPARE(doorOpenings(fixture), openings);
    QVERIFY(!page.personOnShow());
}

void DeskFormsTest::doubleClickedButtonOpensOnce_data()
{
    QTest::addColumn<bool>("refusing");
    // Without the door device the release button brings up a message box in place of the form.
    QTest::addColumn<bool>("door");
    QTest::newRow("Manual release") << false << true;
    QTest::newRow("Manual release without a door device") << false << false;
    QTest::newRow("Refuse to pass") << true << true;
}

void DeskFormsTest::doubleClickedButtonOpensOnce()
{
    QFETCH(bool, refusing);
    QFETCH(bool, door);
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    VisitorFixture fixture;
    if (door)
        fixture.addDoorRecorder();
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat).setValue("system/syslayout", 1);
    VisitorRegisterWidget page;
    page.setGeometry(20, 20, 1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The operator works in the page, as a window manager would have it.
    page.activateWindow();
    QTRY_VERIFY(page.isActiveWindow());
    AccessOperatorWidget *panel = page.operatorPanel();
    QPushButton *opener = refusing ? panel->refuseButton() : panel->releaseButton();
    QWidget *window = refusing ? static_cast<QWidget *>(panel->refuseDialog()) : panel->registerForm();

    // The operator reads a box only once the double-click is done: the motion
    // after it, handled, says both clicks are.
    BoxAnswerer boxes;
    bool synced = false;
    // Installed before the clicks, since the box can open while they are being handled. The box is
    // not answered until this returns, so the second click has to meet the open box.
    boxes.whileOpen = [&](const QString &) {
        if (QWidget *box = QApplication::activeModalWidget())
            synced = pointer.moveAndSync(box, QPoint(5, 5));
    };
    QVERIFY(pointer.hover(opener, opener->rect().center()));
    pointer.press();
    pointer.release();
    pointer.press();
    pointer.release();
    if (door) {
        QTRY_VERIFY(window->isVisible());
        synced = pointer.moveAndSync(window, QPoint(5, 5));
    }
    QTRY_VERIFY(synced);
    // With a door, the form itself must be the active modal widget, a place that a box or another
    // window opened on top would take. Without one, this waits until the answered box is gone.
    QTRY_VERIFY(QApplication::activeModalWidget() == (door ? window : nullptr));
    QCOMPARE(boxes.texts.size(), door ? 0 : 1);
    if (door) {
        QVERIFY(pointer.click(refusing ? panel->refuseDialog()->cancelButton() : panel->registerForm()->cancelButton(),
                              QPoint(5, 5)));
        QTRY_VERIFY(!window->isVisible());
    }
    // Cancel closes one window, so a second one left open by the other click would surface here as
    // the active modal widget.
    QVERIFY(!QApplication::activeModalWidget());
    // Nobody was captured in this test and nothing was decided, so the table must still be empty.
    QCOMPARE(storedVisits(), 0);
}

QTEST_MAIN(DeskFormsTest)
#include "xcb_desk_forms.moc"
