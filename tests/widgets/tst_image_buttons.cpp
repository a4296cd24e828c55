// Picture buttons, the search button, switches and the caption label.

#include "widgets_fixture.h"

#include "widgets/Label.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/SearchButton.h"
#include "widgets/SwitchButton.h"
#include "widgets/SwitchButtonWidget.h"
#include "widgets/SwitchCtrlBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Drives picture buttons, a search button, switches and a label with synthetic mouse and key
// events or direct calls, then compares their signals, sizes and looks with fixed expectations.
// Each test builds its own widgets, so nothing but the preparation in initTestCase is shared.
// Signal spies are attached before the action they measure. Where a signal may come through the
// event loop the test polls with QTRY_COMPARE, and elsewhere it reads the count at once.
class TestImageButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void layoutButtonSizesToPicture();
    void layoutButtonClickOnlyChecks();
    void layoutButtonReleaseOutside();
    void layoutButtonMarker();
    void searchButtonAlternates();
    void searchButtonByKeyboard();
    void switchButton();
    void switchButtonWidgetQueued();
    void switchCtrlBar();
    void label();
};

void TestImageButtons::layoutButtonSizesToPicture()
{
    LayoutPushButton button;
    button.setImage(QStringLiteral(":/planConfig/switch_on"));
    QCOMPARE(button.size(), QSize(38, 24));
    button.setImage(QStringLiteral(":/nothing/here"));
    // A picture that cannot be found leaves the size of the previous one in place.
    QCOMPARE(button.size(), QSize(38, 24));
}

void TestImageButtons::layoutButtonClickOnlyChecks()
{
    LayoutPushButton button;
    button.setImage(QStringLiteral(":/resourceManage/right")); // has no "_pressed": falls back when drawn
    button.setCheckable(true);
    button.show();
    QSignalSpy status(&button, &LayoutPushButton::checkedStatus);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    // The first round checks the button, the second clicks it while checked: it must stay checked,
    // unlike a plain checkable QPushButton, which would toggle back.
    for (int round = 0; round < 2; ++round) {
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(button.look(), int(LayoutPushButton::Pressed));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(button.isChecked());
        QCOMPARE(button.look(), int(LayoutPushButton::Hover));
    }
    // Both rounds report, including the second, which changes nothing in the checked state.
    QCOMPARE(status.count(), 2);
    QCOMPARE(clicked.count(), 2);
    // The argument of clicked is false here although the button is checked, so a receiver cannot
    // read the state from it.
    QCOMPARE(clicked.at(1).at(0).toBool(), false);
    QVERIFY(!button.grab().isNull()); // draws with the missing variant
}

void TestImageButtons::layoutButtonReleaseOutside()
{
    LayoutPushButton button;
    button.setImage(QStringLiteral(":/resourceManage/right"));
    button.setCheckable(true);
    button.show();
    QSignalSpy status(&button, &LayoutPushButton::checkedStatus);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(status.count(), 0);
    QVERIFY(!button.isChecked());
    // Letting go outside neither checks nor reports, and the pressed look stays until the Leave
    // event sent below resets it.
    QCOMPARE(button.look(), int(LayoutPushButton::Pressed));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    QCOMPARE(button.look(), int(LayoutPushButton::Normal));
}

void TestImageButtons::layoutButtonMarker()
{
    LayoutPushButton button;
    button.setImage(QStringLiteral(":/sysButton/max")); // 40 x 30
    button.setCheckable(true);
    button.setCheckedImage(QStringLiteral(":/common/checkbox")); // 16 x 16
    // Room is kept for the marker under the picture even while unchecked: the width is the larger,
    // 40, and the height is 30 + 16 = 46.
    QCOMPARE(button.size(), QSize(40, 46));
    QVERIFY(!button.markerRect().isValid()); // only while checked
    button.setChecked(true);
    // Without a text the marker sits in the top left corner.
    QCOMPARE(button.markerRect(), QRect(0, 0, 16, 16));
    button.setButtonText(QStringLiteral("4"));
    // With a text it is centred below the picture: x is (40 - 16) / 2 = 12, and y = 29 ends it at
    // 45, one pixel short of the height of 46.
    QCOMPARE(button.markerRect(), QRect(12, 29, 16, 16));

    LayoutPushButton plain;
    plain.setImages(QStringLiteral(":/sysButton/max"), QStringLiteral(":/common/checkbox"));
    plain.setShowIcon(true);
    // Here the marker lies in the middle of the 40 x 30 picture: (40 - 16) / 2 = 12 and (30 - 16)
    // / 2 = 7.
    QCOMPARE(plain.markerRect(), QRect(12, 7, 16, 16));
}

void TestImageButtons::searchButtonAlternates()
{
    QLineEdit edit;
    // A child of the field, which deletes it. The right text margin must equal the button's width,
    // so that typed text does not run beneath it.
    auto *button = new SearchButton(&edit);
    QCOMPARE(button->width(), 35);
    QCOMPARE(edit.textMargins().right(), 35);
    QSignalSpy spy(button, &SearchButton::searchButtonClicked);
    button->click();
    button->click();
    button->click();
    QTRY_COMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QCOMPARE(spy.at(2).at(0).toBool(), true);
    // After true, false, true the next click would report false; this call starts the alternation
    // again, so it reports true.
    button->setSearchMode(false);
    button->click();
    QTRY_COMPARE(spy.count(), 4);
    QCOMPARE(spy.at(3).at(0).toBool(), true);
}

// Tab goes from the field to its magnifier and on; Space presses it. Its name
// and tip say what the picture shows: searching, then showing all again.
void TestImageButtons::searchButtonByKeyboard()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *after = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(after);
    // Created after both fields, so creation order alone would put it last in the tab chain; the
    // test expects it between them.
    auto *button = new SearchButton(edit);
    QSignalSpy spy(button, &SearchButton::searchButtonClicked);
    // The receiver swaps the picture according to the signal's argument, and name and tip must
    // follow. Connected after the spy, it still runs within the same emission, so both are up to
    // date once the count is seen.
    connect(button, &SearchButton::searchButtonClicked, button,
            [button](bool search) { search ? button->setReturnIcon() : button->setSearchIcon(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    edit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    QCOMPARE(button->accessibleName(), QStringLiteral("Search"));
    QCOMPARE(button->toolTip(), QStringLiteral("Search"));

    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
    QTest::keyClick(button, Qt::Key_Space);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(button->accessibleName(), QStringLiteral("Show all"));
    QCOMPARE(button->toolTip(), QStringLiteral("Show all"));

    QTest::keyClick(button, Qt::Key_Space);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QCOMPARE(button->accessibleName(), QStringLiteral("Search"));
    QTest::keyClick(button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
}

void TestImageButtons::switchButton()
{
    SwitchButton button;
    QSignalSpy on(&button, &SwitchButton::signalturnOn);
    QSignalSpy off(&button, &SwitchButton::signalturnOff);
    button.setSwitchStatus(true);
    // Setting the status from code changes the picture but is silent; only the slot called below
    // reports.
    QCOMPARE(on.count() + off.count(), 0);
    QVERIFY(button.pictureButton()->styleSheet().contains(QLatin1String("switch_on")));
    button.clickedSlot();
    QCOMPARE(off.count(), 1);
    QCOMPARE(on.count(), 0);
    QVERIFY(button.pictureButton()->styleSheet().contains(QLatin1String("switch_off")));
}

void TestImageButtons::switchButtonWidgetQueued()
{
    SwitchButtonWidget arrows;
    QSignalSpy right(&arrows, &SwitchButtonWidget::rightButtonClicked);
    QSignalSpy left(&arrows, &SwitchButtonWidget::leftButtonClicked);
    arrows.rightButton()->click();
    // Nothing may arrive during click() itself: the signal is delivered once the event loop runs,
    // which the polling check below lets happen.
    QCOMPARE(right.count(), 0);
    QTRY_COMPARE(right.count(), 1);
    arrows.leftButton()->click();
    QTRY_COMPARE(left.count(), 1);
}

void TestImageButtons::switchCtrlBar()
{
    SwitchCtrlBar bar;
    bar.resize(200, 20);
    bar.show();
    QSignalSpy spy(&bar, &QAbstractButton::clicked);
    QTest::mouseClick(&bar, Qt::RightButton);
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(&bar, Qt::LeftButton);
    QTest::mouseClick(&bar, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    bar.setSwitchStatus(false);
    // Status false corresponds to the bar being down, and setting it adds no third click.
    QVERIFY(bar.isDown());
    QCOMPARE(spy.count(), 2);
}

void TestImageButtons::label()
{
    // Braces are needed: with parentheses this line would declare a function instead of a label.
    Label empty{QString()};
    QCOMPARE(empty.width(), 10);
    Label caption(QStringLiteral("Channel list"));
    // The width is that of the text plus 10, which gives the bare 10 for the empty label above.
    QCOMPARE(caption.width(), caption.fontMetrics().horizontalAdvance(QStringLiteral("Channel list")) + 10);
    QCOMPARE(caption.height(), 20);
    // The caption is not available through text(), though the width was computed from it.
    QVERIFY(caption.text().isEmpty());
}

QTEST_MAIN(TestImageButtons)
#include "tst_image_buttons.moc"
