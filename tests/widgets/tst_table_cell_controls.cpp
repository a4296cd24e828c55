// The widgets tables put into their cells report the value they carry.

#include "widgets_fixture.h"

#include "TestDataFolder.h"
#include "core/GlobalDataCenter.h"
#include "widgets/CheckBox.h"
#include "widgets/DeleteButton.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/SpinBox.h"
#include "widgets/SwitchButton.h"
#include "widgets/TextContrast.h"
#include "widgets/ToggleButton.h"
#include "row_buttons_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolTip>
#include <QtTest>

// The slots build cell widgets directly, without a table, give them a row number or a bound value,
// drive them by clicks, keys or setters, and read from a QSignalSpy what the cell reported. A slot
// ending in _data runs before its namesake and supplies the rows that QFETCH reads there. Tests
// that write ./config.ini create the TestDataFolder first and the button last, so the setting is
// in place before a button can read it.
class TestTableCellControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    // QtTest calls this after each test function and after each data row, passed or failed, so the
    // shared data centre is released before the next one starts.
    void cleanup() { GlobalDataCenter::release(); }
    void checkBox();
    void captionSizeFromNetProfile_data();
    void captionSizeFromNetProfile();
    void netProfileReadOncePerTable();
    void groupButtonReportsRowAfterClick();
    void groupButtonRemoval();
    void rowButtonIsOneControl_data();
    void rowButtonIsOneControl();
    void rowButtonTakesTheKeyboard();
    void toggleButton();
    void deleteButton();
    void pictureButtonsPressOnceOnADoubleClick_data();
    void pictureButtonsPressOnceOnADoubleClick();
    void spinBox();
};

void TestTableCellControls::checkBox()
{
    CheckBox box(QStringLiteral("7"));
    QCOMPARE(box.index(), 7);
    QSignalSpy spy(&box, &CheckBox::stateChanged);
    box.setCheckState(Qt::Checked); // a header's select-all: no signal
    QCOMPARE(spy.count(), 0);

    auto *inner = box.findChild<QCheckBox *>();
    QVERIFY(inner);
    QCOMPARE(inner->size(), QSize(48, 16));
    // The box was checked by setCheckState above, so this click unchecks it: the signal carries
    // the row 7 and false.
    inner->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    QCOMPARE(spy.at(0).at(1).toBool(), false);

    // A name that holds no number gives index 0. The index is fixed by the constructor's text, so
    // the later setText("3") must leave it at 0.
    CheckBox unnamed{QString()};
    QCOMPARE(unnamed.index(), 0);
    unnamed.setText(QStringLiteral("3"));
    QCOMPARE(unnamed.index(), 0);
    QVERIFY(!unnamed.getData(1).isValid());
    // Data is kept by role: a role not yet set reads back as an invalid QVariant, and a second
    // value for the same role replaces the first.
    unnamed.setData(1, 42);
    unnamed.setData(1, 43);
    QCOMPARE(unnamed.getData(1).toInt(), 43);
}

void TestTableCellControls::captionSizeFromNetProfile_data()
{
    QTest::addColumn<QString>("value"); // empty: no key
    QTest::addColumn<QSize>("size");    // invalid: left alone
    QTest::newRow("missing") << QString() << QSize(40, 30);
    QTest::newRow("0") << "0" << QSize(40, 30);
    QTest::newRow("1") << "1" << QSize(25, 30);
    // The default QSize is invalid, which the test takes as a sign that this setting has no fixed
    // size to compare with.
    QTest::newRow("2") << "2" << QSize();
}

void TestTableCellControls::captionSizeFromNetProfile()
{
    QFETCH(QString, value);
    QFETCH(QSize, size);
    TestDataFolder folder;
    // The temporary QSettings is destroyed at the end of this statement and writes its changes to
    // the file then, so the button built next finds the value. With an empty value nothing is
    // written, which is the case of a missing key.
    if (!value.isEmpty())
        QSettings(QStringLiteral("./config.ini"), QSettings::IniFormat).setValue("system/netprofile", value);
    OperateButton button(QStringLiteral("Delete"));
    // For the invalid size only the negative can be checked: the caption must have neither of the
    // two sizes set by "0" and "1".
    if (size.isValid())
        QCOMPARE(button.captionSize(), size);
    else
        QVERIFY(button.captionSize() != QSize(40, 30) && button.captionSize() != QSize(25, 30));
    // The setting changes the caption alone; the picture stays 16 by 16 in every row of the data.
    QCOMPARE(button.pictureRect().size(), QSize(16, 16));
}

void TestTableCellControls::netProfileReadOncePerTable()
{
    // A table reads the setting once and hands it to every row: the rows do not read config.ini.
    TestDataFolder folder;
    QSettings(QStringLiteral("./config.ini"), QSettings::IniFormat).setValue("system/netprofile", 1);
    // The file says 1 and the argument says 0 on purpose. A caption of 40 by 30 can only come from
    // the argument; had the row read the file, it would be 25 by 30.
    OperatorGroupButton row(4, 0, nullptr);
    QCOMPARE(row.deleteButton()->captionSize(), QSize(40, 30));
    QCOMPARE(row.operateButton()->captionSize(), QSize(40, 30));
    // Without a profile argument the group has to fetch the setting itself, and so gets the 25 by
    // 30 that belongs to 1.
    OperatorGroupButton single(4);
    QCOMPARE(single.modifyButton()->captionSize(), QSize(25, 30));
}

void TestTableCellControls::groupButtonReportsRowAfterClick()
{
    TestDataFolder folder;
    OperatorGroupButton group(7, 0, nullptr);
    QSignalSpy modify(&group, &OperatorGroupButton::modifyClicked);
    QSignalSpy remove(&group, &OperatorGroupButton::deleteClicked);
    QSignalSpy operate(&group, &OperatorGroupButton::operatordevice);
    // The report is delivered through the event loop, not from inside click(). That lets a
    // receiver rebuild the table, and with it this button, without destroying a button that is
    // still handling its click.
    group.modifyButton()->click();
    QCOMPARE(modify.count(), 0); // only once the click handling has returned
    QTRY_COMPARE(modify.count(), 1);
    QCOMPARE(modify.at(0).at(0).toInt(), 7);
    group.deleteButton()->click();
    group.operateButton()->click();
    // The wait is for the later of the two clicks. The delete report needs no wait of its own
    // because reports arrive in the order of the clicks.
    QTRY_COMPARE(operate.count(), 1);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(operate.at(0).at(0).toInt(), 7);
}

void TestTableCellControls::groupButtonRemoval()
{
    OperatorGroupButton group(1, 0, nullptr);
    group.show();
    group.removeOperateButton();
    // Hiding a button that has already been removed must do no harm, as both calls can reach the
    // same row.
    group.hideOperateButton();
    QVERIFY(group.operateButton()->isHidden());
    // Removal takes the button out of the layout, so it leaves no gap, but the object lives on:
    // operateButton() still returns it and it can be asked whether it is hidden.
    QCOMPARE(group.layout()->indexOf(group.operateButton()), -1);
    group.removeModifyButton();
    QVERIFY(group.modifyButton()->isHidden());
    QVERIFY(!group.deleteButton()->isHidden());
}

void TestTableCellControls::rowButtonIsOneControl_data()
{
    QTest::addColumn<bool>("onTheWord");
    QTest::newRow("the word") << true;
    QTest::newRow("the picture") << false;
}

// Anywhere on a row button, word or picture: the pointer turns its picture to
// the hover one, the tool tip names it, and a click presses it.
void TestTableCellControls::rowButtonIsOneControl()
{
    QFETCH(bool, onTheWord);
    TestDataFolder folder;
    OperatorGroupButton group(7, 0, nullptr);
    group.removeOperateButton();
    group.resize(200, 30);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    OperateButton *button = group.modifyButton();
    const QRect part = onTheWord ? button->captionRect() : button->pictureRect();
    const QPoint at = button->mapTo(&group, part.center());
    // childAt returns the deepest visible child at the point. A separate label for the word or the
    // picture would be found here instead of the button, and would take the pointer and the clicks
    // for itself.
    QCOMPARE(group.childAt(at), static_cast<QWidget *>(button));

    QTest::mouseMove(&group, at);
    QTRY_VERIFY(button->underMouse());
    const QImage shown = group.grab().toImage();
    // pictureRect is in the button's coordinates while the grabbed image is the whole group, so
    // the rectangle is moved by the button's place in the group.
    const QRect picture = button->pictureRect().translated(button->mapTo(&group, QPoint(0, 0)));
    // The hover picture is drawn in the accent colour, the plain one in the ink colour.
    QCOMPARE(RowButtons::renderedInk(shown, picture).name(), QStringLiteral("#1e9bf0"));

    // The help event is sent by hand, which spares the wait for the tool tip delay and does not
    // depend on the pointer resting still.
    QHelpEvent help(QEvent::ToolTip, button->mapFrom(&group, at), group.mapToGlobal(at));
    QCoreApplication::sendEvent(button, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Modify"));
    QToolTip::hideText();

    QSignalSpy modify(&group, &OperatorGroupButton::modifyClicked);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->mapFrom(&group, at));
    QTRY_COMPARE(modify.count(), 1);
    QCOMPARE(modify.first().first().toInt(), 7);
}

// Tab reaches each button, Space presses it, and it names itself to assistive tools.
void TestTableCellControls::rowButtonTakesTheKeyboard()
{
    TestDataFolder folder;
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    auto *group = new OperatorGroupButton(3, 0, &window);
    group->move(0, 40);
    group->resize(300, 30);
    window.resize(300, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Key focus is given only inside the active window; without this the hasFocus checks below
    // could wait in vain.
    QApplication::setActiveWindow(&window);
    // Focus starts on a plain button created before the group, so the first Tab has a known place
    // to leave from and must land on the group's first button.
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    QCOMPARE(group->deleteButton()->accessibleName(), QStringLiteral("Delete"));
    QCOMPARE(group->modifyButton()->accessibleName(), QStringLiteral("Modify"));
    QSignalSpy remove(group, &OperatorGroupButton::deleteClicked);
    QSignalSpy modify(group, &OperatorGroupButton::modifyClicked);
    QTest::keyClick(&window, Qt::Key_Tab);
    QTRY_VERIFY(group->deleteButton()->hasFocus());
    QTest::keyClick(group->deleteButton(), Qt::Key_Space);
    QTRY_COMPARE(remove.count(), 1);
    QTest::keyClick(&window, Qt::Key_Tab);
    QTRY_VERIFY(group->modifyButton()->hasFocus());
    QTest::keyClick(group->modifyButton(), Qt::Key_Space);
    QTRY_COMPARE(modify.count(), 1);
    // Still one: the Space sent to Modify pressed that button alone.
    QCOMPARE(remove.count(), 1);
}

void TestTableCellControls::toggleButton()
{
    ToggleButton button;
    button.setData(QVariant(12));
    QSignalSpy spy(&button, &ToggleButton::onSignalFavorate);
    // The button starts unchecked, so two clicks report true and then false, each with the bound
    // 12.
    button.click();
    button.click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), QList<QVariant>({12, true}));
    QCOMPARE(spy.at(1), QList<QVariant>({12, false}));
    button.setChecked(true); // from the program: no signal
    QCOMPARE(spy.count(), 2);
}

void TestTableCellControls::deleteButton()
{
    DeleteButton button;
    button.setBindData(1203);
    QSignalSpy removed(&button, &DeleteButton::delBindData);
    QSignalSpy added(&button, &DeleteButton::addClicked);
    button.pictureButton()->click();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toInt(), 1203);

    // The same picture button now serves for adding: its click raises addClicked, and the count of
    // removals stays at 1.
    button.setDeleteMode(false);
    button.pictureButton()->click();
    QCOMPARE(added.count(), 1);
    QCOMPARE(removed.count(), 1);

    button.setLabelText(QString());
    QVERIFY(button.caption()->isHidden());
    // An empty label hides the caption for good; a later text does not bring it back.
    button.setLabelText(QStringLiteral("Add"));
    QVERIFY(button.caption()->isHidden());
}

void TestTableCellControls::pictureButtonsPressOnceOnADoubleClick_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("a row's Delete") << 0;
    QTest::newRow("a plan's switch") << 1;
    QTest::newRow("an event's favourite star") << 2;
}

// A double click on a row's picture button presses it once: one delete, one
// switch, one star (which would otherwise switch back).
void TestTableCellControls::pictureButtonsPressOnceOnADoubleClick()
{
    QFETCH(int, kind);
    QWidget window;
    auto *remove = new DeleteButton(&window);
    auto *toggle = new SwitchButton(&window);
    // The three widgets are placed one below another so that none covers the button being pressed.
    toggle->move(0, 30);
    auto *star = new ToggleButton(&window);
    star->setData(5);
    star->setGeometry(0, 60, 20, 20);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // All spies are attached before the double click, so an extra signal from its second press
    // would be counted too.
    QSignalSpy removed(remove, &DeleteButton::delBindData);
    QSignalSpy switchedOn(toggle, &SwitchButton::signalturnOn);
    QSignalSpy switchedOff(toggle, &SwitchButton::signalturnOff);
    QSignalSpy marked(star, &ToggleButton::onSignalFavorate);
    QPushButton *picture = kind == 0 ? remove->pictureButton() : kind == 1 ? toggle->pictureButton() : star;
    RowButtons::doubleClickAt(picture, picture->rect().center(), false);
    if (kind == 0) {
        QCOMPARE(removed.size(), 1);
    } else if (kind == 1) {
        // The switch starts off. A second press would turn it off again, which would show as a
        // signalturnOff and as isOn() being false.
        QCOMPARE(switchedOn.size(), 1);
        QCOMPARE(switchedOff.size(), 0);
        QVERIFY(toggle->isOn());
    } else {
        // Counting alone would miss a star left in the wrong state, so the reported pair and the
        // checked state are compared as well.
        QCOMPARE(marked.size(), 1);
        QCOMPARE(marked.at(0), QList<QVariant>({5, true}));
        QVERIFY(star->isChecked());
    }
}

void TestTableCellControls::spinBox()
{
    SpinBox box;
    // The row is set before any value changes, because each valueChanged carries it as the first
    // argument.
    box.setRow(3);
    QSignalSpy changed(&box, &SpinBox::valueChanged);
    QSignalSpy selected(&box, &SpinBox::selectCurIndex);
    box.setMinimum(5);
    box.setValue(20);
    QCOMPARE(changed.count(), 2); // the minimum lifted 0 to 5, then 20
    QCOMPARE(changed.last(), QList<QVariant>({3, 20}));
    // Setting the value it already has must stay silent, or refreshing a table would look like an
    // edit by the operator.
    box.setValue(20);
    QCOMPARE(changed.count(), 2);

    box.show();
    // a press on the arrows selects the row and does not step
    const QPoint arrows(box.spinBox()->width() - 4, 4);
    QTest::mousePress(box.spinBox(), Qt::LeftButton, {}, arrows);
    QTest::mouseRelease(box.spinBox(), Qt::LeftButton, {}, arrows);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 3);
    // A step would have moved the value away from 20.
    QCOMPARE(box.spinBox()->value(), 20);
}

QTEST_MAIN(TestTableCellControls)
#include "tst_table_cell_controls.moc"
