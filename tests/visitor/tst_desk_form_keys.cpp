// The desk's release form and refusal dialog under the keyboard alone: Tab
// leaves every text box, Return or Enter presses the button that has the
// keyboard, Escape is Cancel, and the refusal dialog opens with the keyboard
// in its reason box, refusing a refusal without one. Escape closes the Add
// Guest and Add Blacklisted Person windows too. The keys go where the
// keyboard sends them: to the widget that has the focus.

#include "desk_fixture.h"

#include "VisitorDeskHand.h"

#include "visitor/AccessOperatorWidget.h"
#include "visitor/BlackGuestWindow.h"
#include "visitor/FaceLibrarySync.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/OrganisationKey.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"
#include "widgets/Label.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// A key as the keyboard gives it: to whatever has the focus.
void press(int key, const QString &text = QString())
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the keyboard");
    QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(key), text, Qt::NoModifier);
}

void type(const QString &text)
{
    for (const QChar character : text) {
        press(Qt::Key_unknown, QString(character));
        if (QTest::currentTestFailed())
            return;
    }
}

QTextEdit *boxNamed(AccessOperatorWidget *panel, const QString &box)
{
    if (box == QLatin1String("memo"))
        return panel->registerForm()->memoEdit();
    if (box == QLatin1String("visit reason"))
        return panel->registerForm()->visitReasonEdit();
    return panel->refuseDialog()->reasonEdit();
}

} // namespace

class TestDeskFormKeys : public QObject
{
    Q_OBJECT

private slots:
    void tabLeavesEveryTextBox_data();
    void tabLeavesEveryTextBox();
    void escapeIsCancel_data();
    void escapeIsCancel();
    void enterPressesTheButtonWithTheKeyboard_data();
    void enterPressesTheButtonWithTheKeyboard();
    void escapeClosesThePersonWindows_data();
    void escapeClosesThePersonWindows();
    void escapeWaitsForTheFaceLibrary();
    void refusalOpensInItsReasonBox();
};

void TestDeskFormKeys::tabLeavesEveryTextBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("stored");
    QTest::newRow("memo") << "memo" << int(AccessRegisterWidget::ArtificialCognition)
                          << int(VisitorMatch::ManualRelease);
    QTest::newRow("visit reason") << "visit reason" << int(AccessRegisterWidget::ForeignVisitor)
                                  << int(VisitorMatch::OutsideVisitor);
    QTest::newRow("refusal reason") << "refusal reason" << 0 << int(VisitorMatch::Refused);
}

// Typed, then Tab twice, then a letter: the box keeps what was typed, without
// tab characters, and that is what is stored.
void TestDeskFormKeys::tabLeavesEveryTextBox()
{
    QFETCH(QString, box);
    QFETCH(int, reason);
    QFETCH(int, stored);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = box == QLatin1String("refusal reason");
    QWidget *window = formOf(panel, refusal);
    QTest::mouseClick(refusal ? panel->refuseButton() : panel->releaseButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (int step = 0; step < reason; ++step)
        QTest::keyClick(panel->registerForm()->reasonBox(), Qt::Key_Down);
    QTextEdit *edit = boxNamed(panel, box);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));

    type(QStringLiteral("known face"));
    // A keyboard's Tab comes with its character.
    press(Qt::Key_Tab, QStringLiteral("\t"));
    QVERIFY(QApplication::focusWidget() != edit);
    press(Qt::Key_Tab, QStringLiteral("\t"));
    type(QStringLiteral("x"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("known face"));

    QTest::mouseClick(refusal ? panel->refuseDialog()->okButton() : panel->registerForm()->okButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.last().passReason, stored);
    QCOMPARE(rows.last().memo, QStringLiteral("known face"));
}

void TestDeskFormKeys::escapeIsCancel_data()
{
    QTest::addColumn<bool>("refusal");
    QTest::newRow("release form") << false;
    QTest::newRow("refusal dialog") << true;
}

// Escape, wherever the keyboard is in the window, gives the window up as
// Cancel does: it goes, decides nothing and comes back empty.
void TestDeskFormKeys::escapeIsCancel()
{
    QFETCH(bool, refusal);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    QSignalSpy closed(panel, refusal ? &AccessOperatorWidget::refusalClosed : &AccessOperatorWidget::releaseFormClosed);
    QTextEdit *edit = refusal ? panel->refuseDialog()->reasonEdit() : panel->registerForm()->memoEdit();
    QWidget *window = openForm(panel, refusal);
    QVERIFY(window);
    QCOMPARE(edit->toPlainText(), refusal ? QStringLiteral("no appointment") : QStringLiteral("known face"));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));

    press(Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(closed.size(), 1);
    QVERIFY(visitsInFile(fixture).isEmpty());
    QVERIFY(doorOpenings(fixture).isEmpty());

    QTest::mouseClick(refusal ? panel->refuseButton() : panel->releaseButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(edit->toPlainText(), QString());
    if (!refusal)
        QCOMPARE(panel->registerForm()->reasonBox()->currentIndex(), int(AccessRegisterWidget::NoReason));
}

void TestDeskFormKeys::enterPressesTheButtonWithTheKeyboard_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("stored"); // the pass reason of the row written; 0: none
    const int release = VisitorMatch::ManualRelease;
    const int foreign = VisitorMatch::OutsideVisitor;
    const int refused = VisitorMatch::Refused;
    QTest::newRow("Manual release, Return on Ok") << "release" << int(Qt::Key_Return) << "Ok" << release;
    QTest::newRow("Manual release, Enter on Ok") << "release" << int(Qt::Key_Enter) << "Ok" << release;
    QTest::newRow("Foreign visitor, Return on Ok") << "foreign" << int(Qt::Key_Return) << "Ok" << foreign;
    QTest::newRow("Refuse to pass, Return on OK") << "refuse" << int(Qt::Key_Return) << "OK" << refused;
    QTest::newRow("Refuse to pass, Enter on OK") << "refuse" << int(Qt::Key_Enter) << "OK" << refused;
    QTest::newRow("Manual release, Return on Cancel") << "release" << int(Qt::Key_Return) << "Cancel" << 0;
    QTest::newRow("Refuse to pass, Return on Cancel") << "refuse" << int(Qt::Key_Return) << "Cancel" << 0;
}

// Tabbed to a button, the operator presses Return or Enter as she would Space:
// the button does what a click does.
void TestDeskFormKeys::enterPressesTheButtonWithTheKeyboard()
{
    QFETCH(QString, form);
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(int, stored);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = form == QLatin1String("refuse");
    QWidget *window = openForm(panel, refusal,
                               form == QLatin1String("foreign") ? AccessRegisterWidget::ForeignVisitor
                                                                : AccessRegisterWidget::ArtificialCognition,
                               QStringLiteral("Walk-in"));
    QVERIFY(window);
    QPushButton *target = nullptr;
    for (QPushButton *candidate : window->findChildren<QPushButton *>()) {
        if (candidate->text() == button)
            target = candidate;
    }
    QVERIFY(target);
    for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != target; ++tabs)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(target));

    press(key, QStringLiteral("\r"));
    QVERIFY(!window->isVisible());
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), stored != 0 ? 1 : 0);
    if (stored != 0)
        QCOMPARE(rows.last().passReason, stored);
    QCOMPARE(doorOpenings(fixture).size(), stored == VisitorMatch::ManualRelease || stored == VisitorMatch::OutsideVisitor ? 1 : 0);
}

void TestDeskFormKeys::escapeClosesThePersonWindows_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("Add Guest") << "Add Guest";
    QTest::newRow("Add Blacklisted Person") << "Add Blacklisted Person";
}

// Opened from its page's "Add", the window goes on an Escape from the box the
// keyboard is in, as on its "X": nobody is added.
void TestDeskFormKeys::escapeClosesThePersonWindows()
{
    QFETCH(QString, title);
    VisitorFixture fixture;
    fixture.loginSite();
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    const bool blacklist = title == QLatin1String("Add Blacklisted Person");
    QList<perinfo> before;
    SqlVistorDatabase::instance()->getPersonRecord(before);
    GuestInfoWindow guests;
    BlackGuestWindow blacklisted;
    QWidget *page = blacklist ? static_cast<QWidget *>(&blacklisted) : &guests;
    page->resize(1000, 470);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QPointer<GuestEditWindow> dialog;
    auto opened = [&dialog](QWidget *window) { dialog = qobject_cast<GuestEditWindow *>(window); };
    connect(&guests, &GuestInfoWindow::editWindowOpened, this, opened);
    connect(&blacklisted, &BlackGuestWindow::editWindowOpened, this, opened);
    QTest::mouseClick(blacklist ? blacklisted.addButton() : guests.addButton(), Qt::LeftButton);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog.data()));
    QCOMPARE(dialog->titleLabel()->caption(), title);
    dialog->nameEdit()->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->nameEdit()));
    type(QStringLiteral("Eve"));

    press(Qt::Key_Escape);
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QList<perinfo> after;
    SqlVistorDatabase::instance()->getPersonRecord(after);
    QCOMPARE(after.size(), before.size());
}

// An Escape while a saved person waits for the face library is refused as
// the "X" is then: the window stays, and stays listening for captures, so
// "Save and continue" takes the next person's face.
void TestDeskFormKeys::escapeWaitsForTheFaceLibrary()
{
    VisitorFixture fixture;
    // The notice pump runs as in the client: a save waits for the face library's answer.
    fixture.bridge()->startNoticeTimer(20);
    fixture.loginSite();
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    // Stands for the guest page, which frees the feature blocks of the 903 replies.
    FaceLibrarySync replies;
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = new GuestEditWindow;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    auto enrol = [&](const QString &name, int picture) {
        dialog->nameEdit()->setText(name);
        dialog->numberEdit()->setText(QStringLiteral("NO-1"));
        dialog->unitEdit()->setText(QStringLiteral("Acme"));
        dialog->onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
        dialog->takePicButton()->click();
        QVERIFY(fixture.injectCapture({picture, true, false, 151}));
        const QString recognised = QStringLiteral("Recognition Successfull!");
        QTRY_COMPARE(boxes.texts.count(recognised), picture - 100);
    };
    enrol(QStringLiteral("Alice"), 101);
    bool escaped = false;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) {
        if (message.code != 903 || escaped)
            return;
        escaped = true;
        // Pressed while the library is asked, once the save waits for its answer.
        QTimer::singleShot(0, dialog.data(), [&dialog] { QTest::keyClick(dialog->nameEdit(), Qt::Key_Escape); });
    });
    dialog->saveAndContinueButton()->click();
    QVERIFY2(escaped, qPrintable(boxes.texts.join(QLatin1Char('|'))));
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());

    enrol(QStringLiteral("Bob"), 102);
    QTest::keyClick(dialog->nameEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog || !dialog->isVisible());
}

// The OK pressed last keeps no keyboard for the next refusal: a Space types
// in the reason box, and an OK without a reason is refused with a word.
void TestDeskFormKeys::refusalOpensInItsReasonBox()
{
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    RefuseAccessWidget *dialog = panel->refuseDialog();
    refuseByHand(panel);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(visitsInFile(fixture).size(), 1);

    QTest::mouseClick(panel->refuseButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->reasonEdit()));
    press(Qt::Key_Space, QStringLiteral(" "));
    QVERIFY(dialog->isVisible());
    QCOMPARE(visitsInFile(fixture).size(), 1);

    BoxAnswerer boxes;
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Please enter the refuse reason!")});
    QVERIFY(dialog->isVisible());
    QCOMPARE(visitsInFile(fixture).size(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->reasonEdit()));

    type(QStringLiteral("no badge"));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last().passReason, int(VisitorMatch::Refused));
    QCOMPARE(rows.last().memo, QStringLiteral(" no badge"));
}

QTEST_MAIN(TestDeskFormKeys)
#include "tst_desk_form_keys.moc"
