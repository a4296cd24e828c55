// The home page as the operator meets it, in every built-in skin: each text
// that stands on the skin (panel titles, tiles, range selector, chart axes)
// and every tool tip of the title bar and the tiles must stand out from the
// pixels rendered behind it by the contrast ratio that body text needs (4.5:1).

#include "main_window_fixture.h"
#include "shell_fixture.h"
#include "text_fit_fixture.h"

#include "TestDataFolder.h"

#include "core/CCommon.h"
#include "shell/BarChart.h"
#include "shell/ContentWidget.h"
#include "shell/HistDistroPicker.h"
#include "shell/HomeWidget.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "widgets/PushButton.h"
#include "widgets/TextContrast.h"
#include "widgets/Theme.h"
#include "widgets/ToolTipLook.h"
#include "widgets/WidgetSetup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QtTest>

#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>


namespace {

// The whole text has to match. A missing label gives null, which the caller carries along and
// checks before use.
QLabel *labelWithText(QWidget *parent, const QString &text)
{
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Qt shows a tool tip in a top-level label of its own with this object name and offers no public
// access to it, so it is searched for by name. A hidden label does not count, as it may outlive
// the tip it showed.
QLabel *visibleToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    }
    return nullptr;
}

} // namespace

// Each test runs once per skin: showHome builds the main window and sets the skin, the test
// measures contrast on grabbed pixels, and cleanup takes everything down for the next row. The
// same test object serves all rows, so whatever the members hold must be released and cleared in
// between.
class SkinReadabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void homeTextsReadOnTheSkin_data();
    void homeTextsReadOnTheSkin();
    void toolTipsRead_data();
    void toolTipsRead();
    void rangeListReads_data();
    void rangeListReads();
    void chartCountReadsOverTheBars_data();
    void chartCountReadsOverTheBars();

private:
    void skinRows(bool alsoAtStart);
    MainWindow *showHome(const QString &skin, bool atStart = false);

    TestDataFolder *m_folder = nullptr;
    BoxAnswerer *m_boxes = nullptr;
    MainWindow *m_window = nullptr;
};

// The process id in the key keeps two runs of this test at the same time apart.
void SkinReadabilityTest::initTestCase()
{
    qputenv("TALVEX_INSTANCE_KEY",
            QByteArray("talvex-test-skins-") + QByteArray::number(QCoreApplication::applicationPid()));
}

void SkinReadabilityTest::init()
{
    // The data folder comes before the preparation, and the box answerer is in place before a test
    // builds its window.
    m_folder = new TestDataFolder;
    prepareShellTests();
    // As the client starts: its style sheet and its tool tips.
    qApp->setStyleSheet(loadStyleSheet());
    ToolTipLook::install();
    m_boxes = new BoxAnswerer;
}

// Takes down in the reverse order of use: the window goes while the box answerer and the data
// folder still exist, and the folder goes last.
void SkinReadabilityTest::cleanup()
{
    QToolTip::hideText();
    // Set before the window is deleted, so that a teardown calling the pause gets an empty
    // function. The bridge is asked for only if it exists.
    if (CCommon::hasInstance())
        CCommon::Instance()->setTeardownPause([](int) {});
    delete m_window;
    m_window = nullptr;
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    delete m_boxes;
    m_boxes = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

// Gives four rows, or 4 + 3 = 7 with the rows at start. Skin 1 gets no such row, because cleanup
// leaves the theme on the default skin and it is thus there before the page anyway. Both columns
// are always added; tests that pass false here fetch only the skin.
void SkinReadabilityTest::skinRows(bool alsoAtStart)
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("atStart");
    for (int skin = 1; skin <= 4; ++skin) {
        QTest::addRow("skin %d", skin) << QStringLiteral(":/skin/skin_%1").arg(skin) << false;
        // The stored skin is there before the home page is built.
        if (alsoAtStart && skin > 1)
            QTest::addRow("skin %d at start", skin) << QStringLiteral(":/skin/skin_%1").arg(skin) << true;
    }
}

// Builds the main window with all its pages and shows the home page at a fixed size. Returns null
// if the window is not exposed in time, so callers check the result first. The window stays in
// m_window either way, and cleanup deletes it.
MainWindow *SkinReadabilityTest::showHome(const QString &skin, bool atStart)
{
    // With atStart the widgets are built under this skin. Otherwise they are built under the
    // default one and have to follow the change made after the window is shown.
    if (atStart)
        Theme::instance()->setSkinPath(skin);
    CCommon *bridge = CCommon::Instance();
    bridge->setLoginUser(QStringLiteral("admin"), QString(), 0xFFFF);
    bridge->setTeardownPause([](int) {});
    m_window = new MainWindow;
    g_mainWindow = m_window;
    // Every page there, so that no tile is greyed for a missing one.
    m_window->installMonitor(1, new FakeMonitor(m_window));
    for (TitleWidget::Area area : {TitleWidget::EventCenter, TitleWidget::PlayBack, TitleWidget::EventPro,
                                   TitleWidget::ConfigSet, TitleWidget::ResManage, TitleWidget::UserManage,
                                   TitleWidget::BasicManage, TitleWidget::FileManage}) {
        auto *page = new FakeArea(m_window);
        m_window->installArea(area, page->workArea());
    }
    Theme::instance()->setSkinWindow(m_window);
    m_window->showMainWidget();
    m_window->resize(1280, 800);
    Theme::instance()->setSkinPath(skin);
    m_window->update();
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    // Handles the events still waiting, such as layout and repaint, before anything is measured.
    QCoreApplication::processEvents();
    return m_window;
}

void SkinReadabilityTest::homeTextsReadOnTheSkin_data()
{
    skinRows(true);
}

void SkinReadabilityTest::homeTextsReadOnTheSkin()
{
    QFETCH(QString, skin);
    QFETCH(bool, atStart);
    MainWindow *window = showHome(skin, atStart);
    QVERIFY(window);
    // Among the built-in skins only skin_1 is the default. This confirms that the requested skin
    // is really set before its texts are judged.
    QCOMPARE(Theme::instance()->isDefaultSkin(), skin.endsWith(QLatin1Char('1')));
    ContentWidget *dashboard = window->homePage()->dashboard();

    // Every text widget with the part of it that holds the text.
    QList<QPair<QString, QWidget *>> texts;
    for (const char *title : {"Business", "Statistics", "Toolkit"})
        texts.append({QLatin1String(title), labelWithText(dashboard, QLatin1String(title))});
    for (int tile = 0; tile < ContentWidget::BusinessTileCount; ++tile) {
        SkinButtonWidget *button = dashboard->businessTile(ContentWidget::BusinessTile(tile));
        if (!button->isVisible())
            continue;
        // A disabled tile may be drawn in other colours, so its contrast would say nothing about
        // normal use.
        QVERIFY(button->isEnabled());
        for (QLabel *label : button->findChildren<QLabel *>())
            texts.append({label->text(), label});
    }
    for (int tile = 0; tile < ContentWidget::ToolkitTileCount; ++tile) {
        SkinToolButton *button = dashboard->toolkitTile(ContentWidget::ToolkitTile(tile));
        texts.append({button->text(), button->findChild<QLabel *>()});
    }
    texts.append({QStringLiteral("range selector"), dashboard->rangeSelector()});
    BarChart *chart = dashboard->chart();
    texts.append({QStringLiteral("value axis"), chart->axisWidget(chart->valueAxis())});
    texts.append({QStringLiteral("category axis"), chart->axisWidget(chart->categoryAxis())});
    // Three panel titles, three labels on each of six business tiles, four toolkit tiles, then the
    // selector and two axes: 28 in all. The fixed number keeps a search that finds too few widgets
    // from passing unnoticed.
    QCOMPARE(texts.size(), 3 + 6 * 3 + 4 + 3);

    // The window is grabbed as a whole, so each text is measured with the skin that lies behind
    // it.
    const QImage image = window->grab().toImage();
    // With this variable set to a folder, each row also saves its picture. The last six characters
    // of the path name the skin, as in home-skin_2-at-start.png.
    const QString shots = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        image.save(QStringLiteral("%1/home-%2%3.png").arg(shots, skin.right(6), atStart ? "-at-start" : ""));
    for (const auto &text : texts) {
        QWidget *widget = text.second;
        QVERIFY2(widget && widget->isVisible(), qPrintable(text.first));
        QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        // Three pixels are cut off at the top, left and bottom, and only 3/5 of the width is kept,
        // leaving out the right end of the box. A selector of 100 x 26 is measured over 60 x 20.
        if (widget == dashboard->rangeSelector())
            rect = QRect(rect.topLeft() + QPoint(3, 3), QSize(rect.width() * 3 / 5, rect.height() - 6)); // the text, not the frame
        const double contrast = TextFit::renderedContrast(image, rect);
        QVERIFY2(contrast >= TextContrast::ReadableRatio,
                 qPrintable(QStringLiteral("%1: %2:1").arg(text.first).arg(contrast, 0, 'f', 2)));
    }
}

void SkinReadabilityTest::toolTipsRead_data()
{
    skinRows(false);
}

void SkinReadabilityTest::toolTipsRead()
{
    QFETCH(QString, skin);
    MainWindow *window = showHome(skin);
    QVERIFY(window);
    ContentWidget *dashboard = window->homePage()->dashboard();
    QList<QWidget *> described;
    for (int button = 0; button < TitleWidget::SystemButtonCount; ++button)
        described.append(window->titleBar()->systemButton(TitleWidget::SystemButton(button)));
    described.append(dashboard->businessTile(ContentWidget::MonitorTile)->pictureButton());
    described.append(dashboard->toolkitTile(ContentWidget::VersionTile)->pictureButton());

    for (QWidget *widget : described) {
        const QString expected = widget->toolTip();
        QVERIFY2(!expected.isEmpty(), qPrintable(widget->objectName()));
        const QPoint inside = widget->rect().center();
        // The event is sent directly, so the test need not wait for the delay of a real hover. It
        // carries both the local and the global position of the widget's centre.
        QHelpEvent help(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
        QCoreApplication::sendEvent(widget, &help);
        QLabel *tip = nullptr;
        // The assignment is repeated with each try, so tip holds the label as soon as one is
        // visible.
        QTRY_VERIFY((tip = visibleToolTip()) != nullptr);
        QTRY_COMPARE(tip->text(), expected);
        // Inside the tip's frame: the text, not the border.
        const double contrast = TextFit::renderedContrast(tip->grab().toImage(), tip->rect().adjusted(2, 2, -2, -2));
        QVERIFY2(contrast >= TextContrast::ReadableRatio,
                 qPrintable(QStringLiteral("%1: %2:1").arg(expected).arg(contrast, 0, 'f', 2)));
        // The next round would find this tip again if it were still visible, so the loop waits
        // until it has gone.
        QToolTip::hideText();
        QTRY_VERIFY(!visibleToolTip());
    }
}

void SkinReadabilityTest::rangeListReads_data()
{
    skinRows(false);
}

// The statistics range list, opened by a click on the range selector: every
// range reads on the list's background.
void SkinReadabilityTest::rangeListReads()
{
    QFETCH(QString, skin);
    MainWindow *window = showHome(skin);
    QVERIFY(window);
    QComboBox *selector = window->homePage()->dashboard()->rangeSelector();
    QTest::mouseClick(selector, Qt::LeftButton);
    QAbstractItemView *list = selector->view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // The viewport is grabbed and not the whole list, because visualRect gives its rectangles in
    // viewport coordinates.
    const QImage image = list->viewport()->grab().toImage();
    QCOMPARE(selector->count(), 3);
    // Failures are collected, so one run names every range that cannot be read.
    QStringList unreadable;
    for (int row = 0; row < selector->count(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        // The row as far as the list shows it.
        const QRect rect = list->visualRect(index).intersected(image.rect());
        QVERIFY(!rect.isEmpty());
        const double contrast = TextFit::renderedContrast(image, rect);
        if (contrast < TextContrast::ReadableRatio)
            unreadable << QStringLiteral("%1: %2:1").arg(index.data().toString()).arg(contrast, 0, 'f', 2);
    }
    // The list is closed before the check, since a failed QVERIFY leaves the function at once.
    selector->hidePopup();
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

void SkinReadabilityTest::chartCountReadsOverTheBars_data()
{
    skinRows(false);
}

// The count the chart shows beside the pointer, with the pointer low on each
// bar: the text lies across the bar and reads on it.
void SkinReadabilityTest::chartCountReadsOverTheBars()
{
    QFETCH(QString, skin);
    MainWindow *window = showHome(skin);
    QVERIFY(window);
    BarChart *chart = window->homePage()->dashboard()->chart();
    // All five bars get the same count, so one pointer height fits them all and each text must end
    // in 40.
    chart->onSlotUpdateHistogram({{1, 40}, {2, 40}, {3, 40}, {7, 40}, {106, 40}});
    chart->replot();
    QWidget *canvas = chart->canvas();
    // The maps turn scale values into canvas pixels. They are taken after the replot, as the
    // scales may change with the data.
    const QwtScaleMap map = chart->canvasMap(chart->categoryAxis());
    const QwtScaleMap values = chart->canvasMap(chart->valueAxis());
    HistDistroPicker *picker = chart->picker();
    QStringList unreadable;
    // The bars stand at 0 to 4 on the category axis, by their order and not by the numbers 1, 2,
    // 3, 7 and 106 passed in above.
    for (int bar = 0; bar < 5; ++bar) {
        // Low on the bar, a little left of its middle: the text goes up and right from there.
        const QPoint over(qRound(map.transform(bar)) - 4, qRound(values.transform(4)));
        QTest::mouseMove(canvas, over);
        // The picker has to have followed the mouse before its text rectangle is asked for, or the
        // rectangle would belong to an earlier position.
        QTRY_COMPARE(picker->trackerPosition(), over);
        const QString text = picker->barText(over);
        QVERIFY(text.endsWith(QStringLiteral(" 40")));
        const QRect tracker = picker->trackerRect(canvas->font());
        QVERIFY(!tracker.isEmpty());
        // Grabbed anew for each bar, because the text moves with the pointer.
        const QImage image = window->grab().toImage();
        // The tracker's rectangle is in canvas coordinates and the picture shows the window, so
        // the rectangle is shifted by the canvas's place in the window.
        const double contrast = TextFit::renderedContrast(image, tracker.translated(canvas->mapTo(window, QPoint(0, 0))));
        if (contrast < TextContrast::ReadableRatio)
            unreadable << QStringLiteral("%1: %2:1").arg(text).arg(contrast, 0, 'f', 2);
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

QTEST_MAIN(SkinReadabilityTest)
#include "tst_skin_readability.moc"
