// Menu, page turner, tab title and the attention box.

#include "widgets_fixture.h"

#include "widgets/MsgBox.h"
#include "widgets/YMenu.h"
#include "widgets/YTabTitle.h"
#include "widgets/YTurnPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// Drives the small widgets through clicks, key presses and direct calls, then checks what they
// report through signals, return values and their child buttons. The tests build their own
// widgets, so they share no state beyond the one-time setup in initTestCase. Signal spies are
// attached before the action they watch, since a spy records only what is emitted after it exists.
// The attention box blocks its caller, so that test answers it from a timer that runs inside the
// box's event loop.
class TestMenuTabs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void tabTitleStartsWithOneTab();
    void tabCount();
    void tabText();
    void clickingSelects();
    void menuReportsLeftPress();
    void menuReportsPressedSubMenu();
    void turnPage();
    void attentionAnswersZero_data();
    void attentionAnswersZero();
    void msgBoxSignals();
};

void TestMenuTabs::tabTitleStartsWithOneTab()
{
    YTabTitle title;
    QCOMPARE(title.tabCount(), 1);
    // Until setTabText names a tab, its text is its index.
    QCOMPARE(title.tab(0)->text(), QStringLiteral("0"));
    QVERIFY(title.isSelected(0));
    QCOMPARE(title.height(), 40);
    title.setTabCount(2);
    QCOMPARE(title.tab(1)->objectName(), QStringLiteral("1"));
    // Tabs stand side by side at 100 pixels each, so index 1 starts at x = 100.
    QCOMPARE(title.tab(1)->pos(), QPoint(100, 0));
    QCOMPARE(title.tab(1)->size(), QSize(100, 40));
    QVERIFY(!title.isSelected(1));
}

void TestMenuTabs::tabCount()
{
    YTabTitle title;
    title.setTabCount(4);
    QCOMPARE(title.tabCount(), 4);
    // A count of zero is ignored: the four tabs stay.
    title.setTabCount(0);
    QCOMPARE(title.tabCount(), 4);
    // QPointer turns null when the button is destroyed, so the deletion can be seen without
    // touching a dangling pointer.
    QPointer<QPushButton> last = title.tab(3);
    title.setTabCount(1);
    QCOMPARE(title.tabCount(), 1);
    QTRY_VERIFY(last.isNull()); // deleted by the event loop
}

void TestMenuTabs::tabText()
{
    YTabTitle title;
    title.setTabCount(2);
    QCOMPARE(title.setTabText(1, QStringLiteral("Black")), 0);
    QCOMPARE(title.tab(1)->text(), QStringLiteral("Black"));
    // With two tabs the valid indexes are 0 and 1, so 2 is the first one past the end. A refused
    // index answers -1, an accepted one 0.
    QCOMPARE(title.setTabText(2, QStringLiteral("Guest")), -1);
    QCOMPARE(title.setTabText(-1, QStringLiteral("Guest")), -1);
}

void TestMenuTabs::clickingSelects()
{
    YTabTitle title;
    title.setTabCount(3);
    QSignalSpy spy(&title, &YTabTitle::signalCurrentTabChange);
    title.tab(1)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    // Tab 0 was selected from the start, so this shows that selecting one tab releases the other.
    QVERIFY(!title.isSelected(0));
    QVERIFY(title.isSelected(1));
    QVERIFY(!title.isSelected(2));
}

void TestMenuTabs::menuReportsLeftPress()
{
    YMenu menu(QStringLiteral("Organisation"));
    menu.setObjectName(QStringLiteral("orgMenu"));
    menu.addAction(QStringLiteral("Head office"));
    // popup returns at once, unlike exec, so the test can go on to send the presses itself.
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy spy(&menu, &YMenu::signalPressed);
    // The right press comes first, so the single signal counted below can only come from the left
    // one.
    QTest::mousePress(&menu, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(spy.count(), 0);
    QTest::mousePress(&menu, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("orgMenu"));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Organisation"));
}

void TestMenuTabs::menuReportsPressedSubMenu()
{
    YMenu menu;
    // The parent menu owns the submenu and deletes it when it leaves scope.
    auto *staff = new YMenu(QStringLiteral("Staff"), &menu);
    staff->setObjectName(QStringLiteral("000000010"));
    menu.addAction(QStringLiteral("Head office"));
    QAction *staffEntry = menu.addMenu(staff);
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy spy(&menu, &YMenu::signalPressed);
    QTest::mousePress(&menu, Qt::LeftButton, {}, menu.actionGeometry(staffEntry).center());
    QCOMPARE(spy.count(), 1);
    // The signal comes from the outer menu but carries the object name and title of the submenu
    // under the pointer, not its own.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("000000010"));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Staff"));
    menu.close();
}

void TestMenuTabs::turnPage()
{
    YTurnPage pager;
    QSignalSpy next(&pager, &YTurnPage::signalNextPage);
    QSignalSpy previous(&pager, &YTurnPage::signalPrePage);
    pager.nextButton()->click();
    pager.nextButton()->click();
    pager.previousButton()->click();
    // Two clicks against one: unequal counts would expose swapped signals.
    QCOMPARE(next.count(), 2);
    QCOMPARE(previous.count(), 1);
    QCOMPARE(pager.nextButton()->width(), 100);
}

void TestMenuTabs::attentionAnswersZero_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("ok") << "ok";
    QTest::newRow("close button") << "close";
    QTest::newRow("Escape") << "Escape";
}

void TestMenuTabs::attentionAnswersZero()
{
    QFETCH(QString, action);
    bool acted = false;
    // showAttention does not return until the box is answered, and the box cannot be reached
    // before the call. The timer must therefore be running first.
    auto *poll = new QTimer(this);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<MsgBox *>(QApplication::activeModalWidget());
        // Ticks that come before the box is up do nothing, and the timer tries again 5 ms later.
        if (!box || !box->isVisible())
            return;
        // Stopped before answering, so that a later tick cannot answer twice.
        poll->stop();
        acted = true;
        // The attention box has one answer button: the ok button is hidden and the cancel button
        // reads "ok". That is why the "ok" row clicks cancelButton.
        QVERIFY(box->okButton()->isHidden());
        QCOMPARE(box->cancelButton()->text(), QStringLiteral("ok"));
        if (action == QLatin1String("ok"))
            box->cancelButton()->click();
        else if (action == QLatin1String("close"))
            box->closeButton()->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    poll->start();
    QCOMPARE(MsgBox::showAttention(QStringLiteral("Tip"), QStringLiteral("Please select a window first")), 0);
    // Guards against a call that returned 0 without the box ever being answered.
    QVERIFY(acted);
    delete poll;
}

void TestMenuTabs::msgBoxSignals()
{
    MsgBox box;
    box.setInfo(QStringLiteral("Tip"), QStringLiteral("Keep the files?"), QPixmap(), false, false);
    QSignalSpy checked(&box, &MsgBox::msgChecked);
    QSignalSpy hidden(&box, &MsgBox::okMessageHidden);
    box.checkBox()->setChecked(true);
    box.okOperate();
    QCOMPARE(checked.count(), 1);
    // The first value is the check box state, the second tells ok (true) from cancel (false).
    QCOMPARE(checked.at(0), QList<QVariant>({true, true}));
    box.cancelOperate();
    QCOMPARE(checked.at(1), QList<QVariant>({true, false}));

    // With the last argument true, cancelOperate emits okMessageHidden in place of msgChecked, so
    // the checked count stays at 2.
    box.setInfo(QStringLiteral("Tip"), QStringLiteral("Done"), QPixmap(), false, true);
    box.cancelOperate();
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(hidden.at(0).at(0).toBool(), false); // setInfo clears the box
    QCOMPARE(checked.count(), 2);
}

QTEST_MAIN(TestMenuTabs)
#include "tst_menu_tabs.moc"
