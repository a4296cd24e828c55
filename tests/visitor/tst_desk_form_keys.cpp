// The desk's release form and refusal dialog under the keyboard alone: Tab
// leaves every text box, Escape is Cancel, and the refusal dialog opens with
// the keyboard in its reason box, refusing a refusal without one. The keys go
// where the keyboard sends them: to the widget that has the focus.

#include "desk_fixture.h"

#include "VisitorDeskHand.h"

#include "visitor/AccessOperatorWidget.h"
#include "visitor/VisitorMatchRules.h"

#include <QApplication>
#include <QComboBox>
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
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = box == QLatin1String("refusal reason");
    QWidget *window = refusal ? static_cast<QWidget *>(panel->refuseDialog()) : panel->registerForm();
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
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    QWidget *window = refusal ? static_cast<QWidget *>(panel->refuseDialog()) : panel->registerForm();
    QSignalSpy closed(panel, refusal ? &AccessOperatorWidget::refusalClosed : &AccessOperatorWidget::releaseFormClosed);
    QTextEdit *edit = refusal ? panel->refuseDialog()->reasonEdit() : panel->registerForm()->memoEdit();
    if (refusal)
        openRefusal(panel);
    else
        fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
    QVERIFY(QTest::qWaitForWindowActive(window));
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

// The OK pressed last keeps no keyboard for the next refusal: a Space types
// in the reason box, and an OK without a reason is refused with a word.
void TestDeskFormKeys::refusalOpensInItsReasonBox()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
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
