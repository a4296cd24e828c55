// The title bar: the row of navigation buttons and its overflow menu, drag-out,
// closing from the bar, the system buttons and the skin.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "shell/TitleBarLayout.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

using ShellWidgets::sendMouse;

using Area = TitleWidget::Area;

// Drives a title bar with direct calls, simulated clicks and mouse events, and checks the visible
// row, the overflow menu and the signals it sends. Home and Emap hold the first two places, a
// newly opened area goes in right after them, and what does not fit moves to the menu. Each bar is
// local to its test, but the application's style sheet and the theme's skin are shared, so a test
// that changes one sets it back. Checks on visible buttons need the bar to be shown first.
const Area kOpenOrder[] = {TitleWidget::Real1, TitleWidget::Real2, TitleWidget::Real3, TitleWidget::Real4,
                           TitleWidget::EventCenter, TitleWidget::PlayBack, TitleWidget::EventPro,
                           TitleWidget::ConfigSet, TitleWidget::ResManage, TitleWidget::VistorSys,
                           TitleWidget::Profile, TitleWidget::UserManage, TitleWidget::BasicManage,
                           TitleWidget::FileManage, TitleWidget::VersionManage};

// Walks the open areas in the bar's own order and keeps the visible ones, so the result is the row
// from left to right. isVisible() is also false while the bar itself is hidden, so call this after
// show().
QStringList shownButtons(const TitleWidget &bar)
{
    QStringList texts;
    for (Area area : bar.openAreas()) {
        if (bar.navigationButton(area)->isVisible())
            texts.append(bar.navigationButton(area)->text());
    }
    return texts;
}

QStringList menuEntries(const TitleWidget &bar)
{
    QStringList texts;
    for (const QAction *entry : bar.overflowMenu()->actions())
        texts.append(entry->text());
    return texts;
}

} // namespace

class TitleWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareShellTests(); }

    void overflowPlan_data();
    void overflowPlan();
    void overflowInTheBar_data();
    void overflowInTheBar();
    void reopeningMovesToTheFront();
    void menuChoiceBringsTheAreaIntoView();
    void dragOut_data();
    void dragOut();
    void closeButtonRemovesBeforeTheSignal();
    void keptAreaReturnsToItsPlace();
    void closeButtonShowsItsPictureAtRest();
    void hoveredAreaButtonKeepsTheBarBehindIt_data();
    void hoveredAreaButtonKeepsTheBarBehindIt();
    void settingsCancelClosesBoth();
    void maximisePictureFollowsTheStateAcrossSkins();
    void maximiseTooltipNamesTheNextClick();
    void enterDoesNotLogOut();
    void systemButtonsReport();

private:
    // A direct member, so it exists before initTestCase runs prepareShellTests.
    TestDataFolder m_folder;
};

void TitleWidgetTest::overflowPlan_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("overflow");

    // A button takes 110 pixels, so five need exactly 550. One pixel less sends a button to the
    // menu.
    QTest::newRow("all fit") << 5 << 550 << 5 << false;
    QTest::newRow("one pixel short") << 5 << 549 << 4 << true;
    QTest::newRow("many areas") << 17 << 770 << 6 << true;
    // Four buttons would take 440 of the 480, but the 40 left are too few for the add button, so a
    // third area button is the last one shown.
    QTest::newRow("room for the add button") << 5 << 480 << 3 << true;
    // Two is the lower limit for the row: 150 pixels hold one button, and a negative width holds
    // none, yet Home and Emap are still counted as shown.
    QTest::newRow("only one fits") << 4 << 150 << 2 << true;
    QTest::newRow("nothing fits") << 4 << -80 << 2 << true;
    // With just the two fixed buttons there is nothing to move to the menu, so there is no
    // overflow however little room there is.
    QTest::newRow("Home and Emap alone, narrow") << 2 << 30 << 2 << false;
}

void TitleWidgetTest::overflowPlan()
{
    QFETCH(int, buttons);
    QFETCH(int, available);
    QFETCH(int, shown);
    QFETCH(bool, overflow);
    const TitleBarLayout::Plan plan = TitleBarLayout::plan(buttons, available);
    QCOMPARE(plan.shown, shown);
    QCOMPARE(plan.overflow, overflow);
}

void TitleWidgetTest::overflowInTheBar_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("menu");

    QTest::newRow("wide, three areas") << 1920 << 3 << QStringList{"Home", "Emap", "Monitor3", "Monitor2", "Monitor1"}
                                       << QStringList{};
    // 1024 leaves 1024 - 530 = 494 pixels, enough for four buttons (440) and the add button. Home
    // and Emap take two of the places, so the two areas opened last stay and the other three go to
    // the menu.
    QTest::newRow("1024, five areas") << 1024 << 5 << QStringList{"Home", "Emap", "EventCenter", "Monitor4"}
                                      << QStringList{"Monitor3", "Monitor2", "Monitor1"};
    // 1360 leaves 830 pixels: seven buttons take 770 and the add button fits in the remaining 60.
    // The ten areas opened first end up in the menu, newest at the top.
    QTest::newRow("1360, every area")
        << 1360 << 15 << QStringList{"Home", "Emap", "Version", "FileConfig", "BasicConfig", "UserConfig", "Profile"}
        << QStringList{"Vistor", "ResConfig", "PlanConfig", "EventHandle", "Playback", "EventCenter", "Monitor4",
                       "Monitor3", "Monitor2", "Monitor1"};
    QTest::newRow("narrow keeps Home and Emap") << 600 << 2 << QStringList{"Home", "Emap"}
                                                << QStringList{"Monitor2", "Monitor1"};
    // The room is negative here, 300 - 530 = -230, and with no area open the menu stays empty and
    // the add button hidden.
    QTest::newRow("very narrow, nothing open") << 300 << 0 << QStringList{"Home", "Emap"} << QStringList{};
}

void TitleWidgetTest::overflowInTheBar()
{
    QFETCH(int, width);
    QFETCH(int, opened);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, menu);

    TitleWidget bar;
    bar.resize(width, bar.height());
    bar.show();
    // Logo (200) and its margins (40), seven system buttons (280) and a gap (10).
    QCOMPARE(bar.availableWidth(), width - 530);
    // Each new area pushes the earlier ones to the right, so the expected texts run backwards
    // through kOpenOrder.
    for (int i = 0; i < opened; ++i)
        bar.openArea(kOpenOrder[i]);

    QCOMPARE(shownButtons(bar), shown);
    QCOMPARE(menuEntries(bar), menu);
    QCOMPARE(bar.addButton()->isVisible(), !menu.isEmpty());
    QVERIFY(bar.navigationButton(TitleWidget::Home)->isVisible());
    QVERIFY(bar.navigationButton(TitleWidget::Emap)->isVisible());
    for (const QAction *entry : bar.overflowMenu()->actions())
        QVERIFY(!entry->icon().isNull());

    // Applies the pending layout now; otherwise the geometries read below could still be those
    // from before the areas were opened.
    bar.layout()->activate();
    // At the main window's sizes every shown button, the add button too, keeps
    // clear of the system buttons (below that Home and Emap stay regardless).
    if (width < 1024)
        return;
    // The skin button's left edge stands for the start of the system buttons, and each visible
    // navigation button has to end before it.
    const int systemLeft = bar.systemButton(TitleWidget::SkinButton)->geometry().left();
    QVERIFY(systemLeft > 0);
    for (Area area : bar.openAreas()) {
        const ToolButton *button = bar.navigationButton(area);
        if (button->isVisible())
            QVERIFY2(button->geometry().right() < systemLeft, qPrintable(button->text()));
    }
    if (bar.addButton()->isVisible())
        QVERIFY(bar.addButton()->geometry().right() < systemLeft);
}

void TitleWidgetTest::reopeningMovesToTheFront()
{
    TitleWidget bar;
    bar.resize(1920, bar.height());
    bar.openArea(TitleWidget::Real1);
    bar.openArea(TitleWidget::PlayBack);
    bar.openArea(TitleWidget::EventCenter);
    // Before this call the order after Emap is EventCenter, PlayBack, Real1. Opening Real1 again
    // moves its one entry to the front instead of adding a second.
    bar.openArea(TitleWidget::Real1);
    QCOMPARE(bar.openAreas(), QList<Area>({TitleWidget::Home, TitleWidget::Emap, TitleWidget::Real1,
                                           TitleWidget::EventCenter, TitleWidget::PlayBack}));
    QVERIFY(bar.navigationButton(TitleWidget::Real1)->isSelected());
    QVERIFY(!bar.navigationButton(TitleWidget::Home)->isSelected());

    bar.removeArea(TitleWidget::EventCenter);
    // Selecting Home changes only the highlight: Real1 loses it but keeps its place in the list.
    bar.setHomeSelected();
    QCOMPARE(bar.openAreas(),
             QList<Area>({TitleWidget::Home, TitleWidget::Emap, TitleWidget::Real1, TitleWidget::PlayBack}));
    QVERIFY(bar.navigationButton(TitleWidget::Home)->isSelected());
    QVERIFY(!bar.navigationButton(TitleWidget::Real1)->isSelected());
}

void TitleWidgetTest::menuChoiceBringsTheAreaIntoView()
{
    TitleWidget bar;
    bar.resize(1024, bar.height()); // room for four buttons and the add button
    bar.show();
    for (int i = 0; i < 5; ++i)
        bar.openArea(kOpenOrder[i]);
    QCOMPARE(menuEntries(bar), QStringList({"Monitor3", "Monitor2", "Monitor1"}));

    QSignalSpy turn(&bar, &TitleWidget::turnReal1);
    // The third entry is Monitor1, the area opened first. Choosing it sends its turn signal once,
    // as a press on its button would.
    bar.overflowMenu()->actions().at(2)->trigger();
    QCOMPARE(turn.count(), 1);
    QCOMPARE(shownButtons(bar), QStringList({"Home", "Emap", "Monitor1", "EventCenter"}));
    // The row still has four places, so Monitor1 coming in pushes Monitor4 out. Monitor4 takes the
    // last place in the menu, which Monitor1 has just left, and the other two entries do not move.
    QCOMPARE(menuEntries(bar), QStringList({"Monitor3", "Monitor2", "Monitor4"}));
    QVERIFY(bar.navigationButton(TitleWidget::Real1)->isSelected());
}

void TitleWidgetTest::dragOut_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("dragOut");

    // The limits are half the button's size, 55 across and 40 down, and the distance has to be
    // greater: exactly 55 or 40 is no drag-out. The distance from the press decides, not leaving
    // the button: 60 to the right ends at x = 80, still inside its 110 pixels.
    QTest::newRow("60 px right") << int(TitleWidget::Real1) << QPoint(60, 0) << true;
    QTest::newRow("55 px right") << int(TitleWidget::Real1) << QPoint(55, 0) << false;
    QTest::newRow("60 px left") << int(TitleWidget::PlayBack) << QPoint(-60, 0) << true;
    QTest::newRow("41 px down") << int(TitleWidget::PlayBack) << QPoint(0, 41) << true;
    QTest::newRow("40 px down") << int(TitleWidget::PlayBack) << QPoint(0, 40) << false;
    // Home and Emap stay in the bar however far they are pulled, although the press still sends
    // their turn signal.
    QTest::newRow("Home never") << int(TitleWidget::Home) << QPoint(200, 0) << false;
    QTest::newRow("Emap never") << int(TitleWidget::Emap) << QPoint(0, 120) << false;
}

void TitleWidgetTest::dragOut()
{
    QFETCH(int, area);
    QFETCH(QPoint, offset);
    QFETCH(bool, dragOut);

    TitleWidget bar;
    bar.resize(1920, bar.height());
    bar.show();
    bar.openArea(TitleWidget::Real1);
    bar.openArea(TitleWidget::PlayBack);
    ToolButton *button = bar.navigationButton(Area(area));
    // The offsets in the data rows are chosen for this size. If the button size changes, the rows
    // on either side of the limits have to change with it.
    QCOMPARE(button->size(), QSize(110, 80));

    QSignalSpy turnReal1(&bar, &TitleWidget::turnReal1);
    QSignalSpy turnPlayBack(&bar, &TitleWidget::turnPlayBack);
    QSignalSpy turnHome(&bar, &TitleWidget::turnHome);
    QSignalSpy turnEmap(&bar, &TitleWidget::turnEmap);
    QSignalSpy outReal1(&bar, &TitleWidget::real1Dragout);
    QSignalSpy outPlayBack(&bar, &TitleWidget::playBackDragout);

    const QPoint press(20, 20);
    sendMouse(button, QEvent::MouseButtonPress, press);
    // The turn signal comes at the press.
    QCOMPARE(turnReal1.count() + turnPlayBack.count() + turnHome.count() + turnEmap.count(), 1);
    sendMouse(button, QEvent::MouseButtonRelease, press + offset);
    // Both drag-out signals are added up, so a case that must not drag out also fails if the other
    // area's signal is sent.
    QCOMPARE(outReal1.count() + outPlayBack.count(), dragOut ? 1 : 0);
    // Still one: the release adds no second turn signal, whether or not it ended a drag-out.
    QCOMPARE(turnReal1.count() + turnPlayBack.count() + turnHome.count() + turnEmap.count(), 1);
    // The bar leaves the button where it was; the main window decides.
    QVERIFY(bar.openAreas().contains(Area(area)));
}

void TitleWidgetTest::closeButtonShowsItsPictureAtRest()
{
    // Under the client's style sheet, whose buttons have a white face.
    qApp->setStyleSheet(loadStyleSheet());
    TitleWidget bar;
    bar.resize(1920, bar.height());
    bar.show();
    bar.openArea(TitleWidget::VersionManage);
    QPushButton *close = bar.navigationButton(TitleWidget::VersionManage)->closeButton();
    QVERIFY(close->isVisible());
    // A hovered button may be drawn differently, so the picture at rest counts only if the pointer
    // is not over it.
    QVERIFY(!close->underMouse());
    const QImage atRest = close->grab().toImage();
    // The sheet applies to the whole application. It is taken off before the colour checks because
    // a failed check returns at once and would leave it on for the tests that follow.
    qApp->setStyleSheet(QString());
    // The red disc of the close picture, not a white square.
    QVERIFY(countPixels(atRest, QColor(0xe0, 0x52, 0x4c), 30) > atRest.width() * atRest.height() / 3);
    // The two limits work together: over a third of the pixels must be the red of the disc, and
    // under a quarter may be white.
    QVERIFY(countPixels(atRest, Qt::white, 10) < atRest.width() * atRest.height() / 4);
}

void TitleWidgetTest::hoveredAreaButtonKeepsTheBarBehindIt_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("selected");
    QTest::newRow("home, selected") << int(TitleWidget::Home) << true;
    QTest::newRow("an opened area") << int(TitleWidget::VersionManage) << false;
}

// The pointer over an area button, as the operator sees the bar under the
// client's style sheet: the bar's own colours behind the picture and the
// caption, as at rest, and no dark box.
void TitleWidgetTest::hoveredAreaButtonKeepsTheBarBehindIt()
{
    QFETCH(int, area);
    QFETCH(bool, selected);
    qApp->setStyleSheet(loadStyleSheet());
    QWidget window;
    window.resize(1920, 120);
    // The window owns the bar as its parent and deletes it at the end of the test.
    auto *bar = new TitleWidget(&window);
    bar->resize(1920, bar->height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (area == TitleWidget::VersionManage)
        bar->openArea(TitleWidget::VersionManage);
    if (selected)
        bar->setHomeSelected();
    ToolButton *button = bar->navigationButton(Area(area));
    QVERIFY(button->isVisible());
    const QRect place(button->mapTo(&window, QPoint(0, 0)), button->size());
    // Grabs the button's place from the window, not from the button, so that the bar behind it is
    // in the picture too.
    const QImage atRest = window.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    // The real pointer is not moved. The attribute makes underMouse() true, which hover drawing
    // goes by, and the enter event lets the button react as it would to a pointer.
    button->setAttribute(Qt::WA_UnderMouse);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    const QImage hovered = window.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    qApp->setStyleSheet(QString());
    // Dark pixels: what the bar (a mid blue) and the light picture never show.
    const auto darkPixels = [](const QImage &image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 24 ? 1 : 0;
        }
        return dark;
    };
    const int pixels = hovered.width() * hovered.height();
    // Hovering may add dark pixels up to a fiftieth of the area, 176 of the 8800 in a 110 by 80
    // button, which leaves room for small changes in drawing but not for a filled box.
    QVERIFY2(darkPixels(hovered) <= darkPixels(atRest) + pixels / 50,
             qPrintable(QStringLiteral("%1 dark pixels hovered, %2 at rest")
                            .arg(darkPixels(hovered))
                            .arg(darkPixels(atRest))));
}

void TitleWidgetTest::closeButtonRemovesBeforeTheSignal()
{
    TitleWidget bar;
    bar.resize(1920, bar.height());
    bar.show();
    bar.openArea(TitleWidget::Real2);
    bar.openArea(TitleWidget::EventPro);

    // Both start as true, so the checks fail unless the slot has run and found the area gone.
    bool stillListed = true;
    bool stillShown = true;
    int closes = 0;
    // The state is read inside the slot because the order matters: a look after the click would
    // show the area gone even if the signal had come first.
    connect(&bar, &TitleWidget::closeEventPro, this, [&] {
        ++closes;
        stillListed = bar.openAreas().contains(TitleWidget::EventPro);
        stillShown = bar.navigationButton(TitleWidget::EventPro)->isVisible();
    });
    QPushButton *close = bar.navigationButton(TitleWidget::EventPro)->closeButton();
    QVERIFY(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    // Waits for the signal, so the test also holds if it is sent only after the click has
    // returned.
    QTRY_COMPARE(closes, 1);
    QVERIFY(!stillListed);
    QVERIFY(!stillShown);
    QCOMPARE(bar.openAreas(), QList<Area>({TitleWidget::Home, TitleWidget::Emap, TitleWidget::Real2}));
    // Home is still visible in the row but offers no close button.
    QVERIFY(!bar.navigationButton(TitleWidget::Home)->closeButton()->isVisible());
}

void TitleWidgetTest::keptAreaReturnsToItsPlace()
{
    TitleWidget bar;
    bar.resize(1920, bar.height());
    bar.show();
    bar.openArea(TitleWidget::Real2);
    bar.openArea(TitleWidget::EventPro);
    const QList<Area> before = bar.openAreas();
    // Real2 was opened first and so is last. That makes the test tell keeping from reopening:
    // openArea would put Real2 ahead of EventPro.
    QCOMPARE(before.last(), TitleWidget::Real2);
    // The main window keeps an area whose close the operator called off.
    int closes = 0;
    // keepArea is called from within the close signal, when the bar has already taken the area
    // out, and it has to bring back the same order.
    connect(&bar, &TitleWidget::closeReal2, this, [&] {
        ++closes;
        bar.keepArea(TitleWidget::Real2);
    });
    QTest::mouseClick(bar.navigationButton(TitleWidget::Real2)->closeButton(), Qt::LeftButton);
    QTRY_COMPARE(closes, 1);
    QCOMPARE(bar.openAreas(), before);
    QVERIFY(bar.navigationButton(TitleWidget::Real2)->isVisible());
}

void TitleWidgetTest::settingsCancelClosesBoth()
{
    TitleWidget bar;
    bar.resize(1920, bar.height());
    bar.openArea(TitleWidget::BasicManage);
    bar.openArea(TitleWidget::FileManage);
    QStringList order;
    connect(&bar, &TitleWidget::closeBasicManage, this, [&] { order << "basic"; });
    connect(&bar, &TitleWidget::closeFileManage, this, [&] { order << "file"; });

    bar.onFileSettingsCancelled();
    // Cancelling either settings area closes both, and the one that was cancelled reports first.
    QCOMPARE(order, QStringList({"file", "basic"}));
    QCOMPARE(bar.openAreas(), QList<Area>({TitleWidget::Home, TitleWidget::Emap}));

    order.clear();
    // Both areas are already out of the bar, yet the two close signals are sent again, now with
    // basic first.
    bar.onBasicSettingsCancelled();
    QCOMPARE(order, QStringList({"basic", "file"}));
}

void TitleWidgetTest::maximisePictureFollowsTheStateAcrossSkins()
{
    TitleWidget bar;
    PushButton *maximise = bar.systemButton(TitleWidget::MaxButton);
    QSignalSpy full(&bar, &TitleWidget::showFullScreen);
    QSignalSpy normal(&bar, &TitleWidget::showNormal);
    QSignalSpy status(&bar, &TitleWidget::winFullStatusNow);

    QTest::mouseClick(maximise, Qt::LeftButton);
    QCOMPARE(full.count(), 1);
    // takeFirst empties the spy, so the same call after the second click reads that click's value
    // and not this one.
    QCOMPARE(status.takeFirst().first().toBool(), true);
    QCOMPARE(maximise->imageName(), QStringLiteral(":/sysButton/return"));
    QCOMPARE(maximise->toolTip(), QStringLiteral("shownormal"));

    // The skin changes while the bar is maximised. Its pictures follow without a call to the bar,
    // and the maximise button must keep the restore picture, which is called normal in this skin
    // and return in the default one.
    Theme::instance()->setSkinPath(QStringLiteral(":/skin/skin_2"));
    QCOMPARE(maximise->imageName(), QStringLiteral(":/skin_sysButton/normal"));
    QCOMPARE(bar.systemButton(TitleWidget::LockButton)->imageName(), QStringLiteral(":/skin_sysButton/lock"));
    // The close button keeps its default picture under this skin, unlike the lock button.
    QCOMPARE(bar.systemButton(TitleWidget::CloseButton)->imageName(), QStringLiteral(":/sysButton/close"));

    QTest::mouseClick(maximise, Qt::LeftButton);
    QCOMPARE(normal.count(), 1);
    QCOMPARE(status.takeFirst().first().toBool(), false);
    QCOMPARE(maximise->imageName(), QStringLiteral(":/skin_sysButton/max"));

    // Theme is one shared object, so the default skin has to be set back for the tests that
    // follow.
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    QCOMPARE(maximise->imageName(), QStringLiteral(":/sysButton/max"));
    QCOMPARE(maximise->toolTip(), QStringLiteral("maximize"));
}

void TitleWidgetTest::maximiseTooltipNamesTheNextClick()
{
    TitleWidget bar;
    PushButton *maximise = bar.systemButton(TitleWidget::MaxButton);
    QTest::mouseClick(maximise, Qt::LeftButton);
    // A language change in full screen keeps naming the restore.
    bar.translateLanguage();
    QCOMPARE(maximise->toolTip(), QStringLiteral("shownormal"));
    QCOMPARE(maximise->accessibleName(), QStringLiteral("shownormal"));
    QTest::mouseClick(maximise, Qt::LeftButton);
    bar.translateLanguage();
    QCOMPARE(maximise->toolTip(), QStringLiteral("maximize"));
}

void TitleWidgetTest::enterDoesNotLogOut()
{
    TitleWidget bar;
    bar.show();
    QSignalSpy logout(&bar, &TitleWidget::logout);
    QSignalSpy lock(&bar, &TitleWidget::lockScreen);
    bar.systemButton(TitleWidget::UserButton)->setFocus();
    // Return and the keypad's Enter are separate key codes in Qt, so both are tried on the user
    // button.
    QTest::keyClick(bar.systemButton(TitleWidget::UserButton), Qt::Key_Return);
    QTest::keyClick(bar.systemButton(TitleWidget::UserButton), Qt::Key_Enter);
    QTest::keyClick(bar.systemButton(TitleWidget::LockButton), Qt::Key_Return);
    QCOMPARE(logout.count(), 0);
    QCOMPARE(lock.count(), 0);
}

void TitleWidgetTest::systemButtonsReport()
{
    TitleWidget bar;
    bar.show();
    QSignalSpy logout(&bar, &TitleWidget::logout);
    QSignalSpy lock(&bar, &TitleWidget::lockScreen);
    QSignalSpy help(&bar, &TitleWidget::help);
    QSignalSpy minimise(&bar, &TitleWidget::showMin);
    QSignalSpy close(&bar, &TitleWidget::closeWidget);
    QSignalSpy skin(&bar, &TitleWidget::showSkinChooser);
    QTest::mouseClick(bar.systemButton(TitleWidget::UserButton), Qt::LeftButton);
    QTest::mouseClick(bar.systemButton(TitleWidget::LockButton), Qt::LeftButton);
    QTest::mouseClick(bar.systemButton(TitleWidget::HelpButton), Qt::LeftButton);
    QTest::mouseClick(bar.systemButton(TitleWidget::MinButton), Qt::LeftButton);
    QTest::mouseClick(bar.systemButton(TitleWidget::CloseButton), Qt::LeftButton);
    QTest::mouseClick(bar.systemButton(TitleWidget::SkinButton), Qt::LeftButton);
    // Compared as one list after all six clicks, so a button that sends another's signal, or sends
    // its own twice, shows up as a wrong count.
    QCOMPARE(QList<int>({logout.count(), lock.count(), help.count(), minimise.count(), close.count(), skin.count()}),
             QList<int>({1, 1, 1, 1, 1, 1}));
    // Runs over every system button, so the maximise button, which is not clicked above, is
    // checked for a tooltip too.
    for (int i = 0; i < TitleWidget::SystemButtonCount; ++i)
        QVERIFY(!bar.systemButton(TitleWidget::SystemButton(i))->toolTip().isEmpty());
}

// Creates the QApplication that widgets need, then runs the private slots. The class is declared
// in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TitleWidgetTest)
#include "tst_title_widget.moc"
