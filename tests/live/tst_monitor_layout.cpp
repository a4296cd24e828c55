// The live-view area's side panel as the operator reads it, in English and in
// Chinese, in the main window's default size and maximised: every label, tab
// and button of the video and PTZ pages shows its whole text and nothing sticks
// out of the panel; the selected row of both trees reads in every skin; the
// "Add view" dialog opens in the middle of the screen, not in its corner.
// Every word a window of the grid can show reads whole at every split.

#include "live_fixture.h"
#include "text_fit_fixture.h"
#include "WindowWords.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "live/MonitorWidget.h"
#include "live/PTZTabWidget.h"
#include "live/PtzOperateWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "live/RightToolWidget.h"
#include "live/Slider.h"
#include "videogrid/AddViewWidget.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/ViewWidget.h"
#include "widgets/TextContrast.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QSvgRenderer>
#include <QStyle>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// The work area inside the main window at its default 1024 x 780 and maximised
// on a 1920 x 1080 screen: the window less its title bar.
const QSize kDefaultArea(1024, 690);
// Both heights leave 90 px to the title bar: 780 - 690 and 1080 - 990.
const QSize kMaximisedArea(1920, 990);
// The work area in the main window of 1220 x 768 the client opens with, and in
// one of 1024 x 768.
const QSize kOpeningArea(1220, 670);
// Both heights are 768 less 98, so these two areas differ in width only, and the narrower one is
// the harder case for the grid's words.
const QSize kSmallArea(1024, 670);

// Walks the whole tree, nested rows included, and compares each row's stored key with the key of
// the wanted channel on device 1. Returns the first match, which the tree still owns, or null when
// no row has the key; the caller checks for null before using it.
QTreeWidgetItem *channelItemOfDevice1(QTreeWidget *tree, int channelId)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, TreeItemKey::Role).toString() == TreeItemKey::channel(1, channelId))
            return *it;
    }
    return nullptr;
}

} // namespace

// The cases share one simulated bridge and one live area, which areaIn() builds when first asked
// and keeps from row to row. A case therefore sets the tab, skin and split it needs and does not
// rely on what the row before left. cleanup() restores the skin after each row, and
// windowWordsReadWhole() restores the split itself. The slots ending in _data supply the rows for
// the slot of the same name.
class TestMonitorLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void sidePanelShowsWholeTexts_data();
    void sidePanelShowsWholeTexts();
    void selectedTreeRowsRead_data();
    void selectedTreeRowsRead();
    void addViewOpensInTheMiddleOfTheScreen();
    void addViewReadsInEverySkin_data();
    void addViewReadsInEverySkin();
    void lensPicturesShowWhole_data();
    void lensPicturesShowWhole();
    void windowWordsReadWhole_data();
    void windowWordsReadWhole();

private:
    // One area per language (the panel's tab texts are translated as it is built).
    RealMonitorWidget &areaIn(bool chinese, const QSize &size);

    // Declared before m_area, so that even without cleanupTestCase() the area is destroyed first
    // and the fixture after it.
    std::unique_ptr<LiveFixture> m_live;
    // Null until the first call of areaIn(); replaced there when the language changes.
    std::unique_ptr<RealMonitorWidget> m_area;
    // Loaded once in initTestCase(), then installed or removed by areaIn(). It has to stay alive
    // while it is installed.
    QTranslator m_chinese;
    // The language m_area was built in: 0 English, 1 Chinese, -1 while there is no area, which
    // equals neither and so forces the first build.
    int m_areaLanguage = -1;
};

// Prepares what the areas need before one is built: the style sheet, the Chinese texts, the
// simulated bridge, and a group with channels bound to it. The translator is loaded here but not
// installed; areaIn() decides that for each language.
void TestMonitorLayout::initTestCase()
{
    qApp->setStyleSheet(loadStyleSheet());
    QVERIFY(TextFit::loadChinese(m_chinese));
    m_live = std::make_unique<LiveFixture>();
    installFontSubstitutions();
    GROUP group;
    group.groupId = 1;
    group.name = QStringLiteral("Site");
    m_live->bridge()->addGroup(group);
    // Channels 101 to 104 go into group 1 with the binding numbers 1 to 4. Channel 102, which
    // later cases look up, is the second of them.
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL channel;
        // The record is fetched first and its group and binding are set afterwards, so the bridge
        // gets the channel's own data together with the new binding.
        m_live->bridge()->getChannel(&channel, 100 + waynum);
        channel.myGroup = 1;
        channel.chanBindId = waynum;
        m_live->bridge()->addChanBindGroup(channel);
    }
}

// Takes things down against the order of their building: the area, then the translator, then the
// fixture, so that no widget of the area is left when the bridge goes.
void TestMonitorLayout::cleanupTestCase()
{
    m_area.reset();
    QCoreApplication::removeTranslator(&m_chinese);
    m_live.reset();
}

void TestMonitorLayout::cleanup()
{
    // The theme is one object for the whole program, so a skin set by one row would colour the
    // next. Qt Test calls this after failed rows too.
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
}

// Returns the shared area in the wanted language and size. A change of language rebuilds it; a
// change of size alone only resizes it. The reference holds until a later call asks for the other
// language.
RealMonitorWidget &TestMonitorLayout::areaIn(bool chinese, const QSize &size)
{
    if (m_areaLanguage != int(chinese)) {
        // The old area goes before the translator changes, so it never has to follow a language
        // change while it is still on screen.
        m_area.reset();
        if (chinese)
            QCoreApplication::installTranslator(&m_chinese);
        else
            QCoreApplication::removeTranslator(&m_chinese);
        // Built only after the translator is in place, since the tab texts are translated during
        // construction.
        m_area = std::make_unique<RealMonitorWidget>();
        m_area->setMonitorIndex(1);
        m_area->setRealtimeMonitorType(1);
        m_area->splitScreen(4);
        m_area->show();
        // QVERIFY leaves the function with a plain return, which one that returns a reference
        // cannot do. So a window that fails to appear is only logged here.
        if (!QTest::qWaitForWindowExposed(m_area.get()))
            qWarning("the area was not exposed");
        m_areaLanguage = int(chinese);
    }
    // Done on every call, because a kept area may still have the size of the row before. Running
    // the events afterwards lets the layouts settle before a caller measures anything.
    m_area->resize(size);
    QCoreApplication::processEvents();
    return *m_area;
}

// Two languages, three pages and two sizes make twelve rows. The language is the outer loop, so
// the area is rebuilt only when the language changes and not for every row.
void TestMonitorLayout::sidePanelShowsWholeTexts_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("page"); // 0 video, 1 PTZ presets, 2 PTZ tours
    for (const bool chinese : {false, true}) {
        const char *language = chinese ? "zh_CN" : "en";
        for (int page = 0; page < 3; ++page) {
            const char *pages[] = {"video", "PTZ presets", "PTZ tours"};
            QTest::addRow("%s, %s, default size", language, pages[page]) << chinese << kDefaultArea << page;
            QTest::addRow("%s, %s, maximised", language, pages[page]) << chinese << kMaximisedArea << page;
        }
    }
}

void TestMonitorLayout::sidePanelShowsWholeTexts()
{
    QFETCH(bool, chinese);
    QFETCH(QSize, size);
    QFETCH(int, page);
    RealMonitorWidget &area = areaIn(chinese, size);
    MonitorWidget *live = area.livePage();
    // Tab 0 is the video page and tab 1 the PTZ page; pages 1 and 2 of the test both lie on tab 1.
    live->tabs()->setCurrentIndex(page > 0 ? 1 : 0);
    if (page > 0) {
        live->tabs()->setCurrentIndex(1);
        PtzOperateWidget *ptz = live->ptzPanel();
        // The slot is called directly for channel 102, so the page is filled in before one of its
        // tabs is clicked.
        ptz->presetPointMsgSlot(QString::number(102), 0, 0);
        // The header counts its tabs from 1, so page 1 or 2 serves as the tab number unchanged.
        QTest::mouseClick(ptz->tabHeader()->tab(page), Qt::LeftButton);
        // The header changes tabs only after the click has returned, so the new tab has to be
        // waited for.
        QTRY_COMPARE(ptz->tabHeader()->currentTab(), page);
    }
    QCoreApplication::processEvents();
    // The whole side panel is searched, not just the page in front. The faults are joined into one
    // message, so one failed run names every text that was found cut.
    const QStringList cut = TextFit::cutTexts(live->rightTool());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Five skins, each with the plain name colour and with the red one, make ten rows.
void TestMonitorLayout::selectedTreeRowsRead_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("alarmColoured");
    for (const QString &skin : {QString::fromLatin1(Theme::DefaultSkinPath), QStringLiteral(":/skin/skin_1"),
                                QStringLiteral(":/skin/skin_2"), QStringLiteral(":/skin/skin_3"),
                                QStringLiteral(":/skin/skin_4")}) {
        QTest::addRow("%s", qPrintable(skin)) << skin << false;
        QTest::addRow("%s, red alarm name", qPrintable(skin)) << skin << true;
    }
}

// Selects one row in each of the two trees, takes a picture of the tree and measures the contrast
// of the name as it was really painted. That way the style sheet, the skin and the item's own
// colour are all counted in.
void TestMonitorLayout::selectedTreeRowsRead()
{
    QFETCH(QString, skin);
    QFETCH(bool, alarmColoured);
    // Set before areaIn(), so an area built there starts in this skin, while a kept one has to
    // follow the change.
    Theme::instance()->setSkinPath(skin);
    RealMonitorWidget &area = areaIn(false, kDefaultArea);
    area.livePage()->tabs()->setCurrentIndex(0);
    RealVideoWidget *panel = area.livePage()->videoPanel();

    DeviceTree *devices = panel->deviceTree();
    QTreeWidgetItem *channel = channelItemOfDevice1(devices, 102);
    QVERIFY(channel);
    ViewWidget *views = panel->viewList();
    // An empty view list gets a row of the test's own. The constructor hands the item to the list,
    // which keeps it, so later rows find it as the first item.
    auto *view = views->topLevelItemCount() > 0 ? views->topLevelItem(0)
                                                : new QTreeWidgetItem(views, {QStringLiteral("Yard view")});
    // The two trees are of different classes; the casts give the list one common element type.
    for (QTreeWidget *tree : {static_cast<QTreeWidget *>(devices), static_cast<QTreeWidget *>(views)}) {
        QTreeWidgetItem *item = tree == devices ? channel : view;
        // The items stay from row to row. The empty brush takes back a red that an earlier row may
        // have set on the same item.
        item->setForeground(0, alarmColoured ? QBrush(QColor(0xfc, 0x2b, 0x00)) : QBrush());
        if (!tree->isVisible()) {
            // The operator's switch between the device tree and the view list.
            for (QRadioButton *button : panel->findChildren<QRadioButton *>()) {
                // Clicks the button that is not checked and stops there. Going on would be wrong:
                // if the first button was clicked, the second has just become unchecked and would
                // be clicked too, switching back to the tree that was showing.
                if (!button->isChecked()) {
                    button->click();
                    break;
                }
            }
            QTRY_VERIFY(tree->isVisible());
        }
        tree->setCurrentItem(item);
        tree->scrollToItem(item);
        item->setSelected(true);
        QCoreApplication::processEvents();
        QVERIFY(tree->isVisible());
        // The picture is of the viewport, because visualItemRect() gives its rectangles in
        // viewport coordinates.
        const QImage image = tree->viewport()->grab().toImage();
        QRect row = tree->visualItemRect(item);
        // The name's box: from the icon's end to the end of the text, the icon's own pixels left out.
        const QSize icon = tree->iconSize().isValid()
                               ? tree->iconSize()
                               : QSize(tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree), 0);
        // With an icon the box starts its width plus 6 px further right: a 16 px icon moves the
        // left edge by 22 px.
        if (!item->icon(0).isNull())
            row.setLeft(row.left() + icon.width() + 6);
        // Set after the left edge, because setLeft() keeps the right edge and so changes the
        // width. The box then covers the text alone and not the empty rest of the row.
        row.setWidth(tree->fontMetrics().horizontalAdvance(item->text(0)) - 2);
        const double contrast = TextFit::renderedContrast(image, row);
        QVERIFY2(contrast >= TextContrast::ReadableRatio,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(tree->metaObject()->className()))
                                .arg(contrast)));
    }
}

// Compares the centre of the dialog, its window frame included, with the centre of the part of the
// screen that windows may use.
void TestMonitorLayout::addViewOpensInTheMiddleOfTheScreen()
{
    RealMonitorWidget &area = areaIn(false, kDefaultArea);
    auto *dialog = new AddViewWidget(&area);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QRect screen = area.screen()->availableGeometry();
    // One pixel is allowed because QRect::center() works in whole pixels: a span from 0 to 99 has
    // its middle at 49.5 but reports 49.
    QVERIFY(qAbs(dialog->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(dialog->frameGeometry().center().y() - screen.center().y()) <= 1);
    dialog->close();
}

void TestMonitorLayout::addViewReadsInEverySkin_data()
{
    QTest::addColumn<QString>("skin");
    for (const QString &skin : {QString::fromLatin1(Theme::DefaultSkinPath), QStringLiteral(":/skin/skin_1"),
                                QStringLiteral(":/skin/skin_2"), QStringLiteral(":/skin/skin_3"),
                                QStringLiteral(":/skin/skin_4")})
        QTest::addRow("%s", qPrintable(skin)) << skin;
}

// Opens the dialog as the operator does, from the tool bar of the grid, and measures each
// control's text in a picture of the dialog.
void TestMonitorLayout::addViewReadsInEverySkin()
{
    QFETCH(QString, skin);
    Theme::instance()->setSkinPath(skin);
    RealMonitorWidget &area = areaIn(false, kDefaultArea);
    QTest::mouseClick(area.grid()->ctrlBar()->saveViewButton(), Qt::LeftButton);
    // The guarded pointer becomes null when the dialog is deleted, which the end of this test
    // waits for.
    QPointer<AddViewWidget> dialog = area.grid()->findChild<AddViewWidget *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QImage image = dialog->grab().toImage();
    QList<QWidget *> texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label;
    texts << dialog->nameEdit() << dialog->saveButton() << dialog->cancelButton();
    // One label, the name box and two buttons. If the dialog gains or loses a label, the test
    // stops here and does not quietly measure a different set.
    QCOMPARE(texts.size(), 4);
    // geometry() is relative to the parent widget, so the boxes fit the picture only for controls
    // that are direct children of the dialog.
    for (QWidget *text : qAsConst(texts)) {
        // Inside the control's border.
        const double contrast = TextFit::renderedContrast(image, text->geometry().adjusted(2, 2, -2, -2));
        QVERIFY2(contrast >= TextContrast::ReadableRatio,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(text->metaObject()->className()))
                                .arg(contrast)));
    }
    dialog->cancelButton()->click();
    // Waiting for the deletion also makes sure that findChild() in the next row finds a new dialog
    // and not this one.
    QTRY_VERIFY(!dialog);
}

// The row number serves as the index both into the sliders found on the page and into the list of
// pictures, so the names here must keep the same order.
void TestMonitorLayout::lensPicturesShowWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("row");
    const char *rows[] = {"iris", "focus", "zoom"};
    for (int row = 0; row < 3; ++row) {
        QTest::addRow("%s, default size", rows[row]) << kDefaultArea << row;
        QTest::addRow("%s, maximised", rows[row]) << kMaximisedArea << row;
    }
}

// The PTZ page's lens rows (iris, focus, zoom) as the operator sees them: each
// picture whole, its round edge from top to bottom inside its row.
void TestMonitorLayout::lensPicturesShowWhole()
{
    QFETCH(QSize, size);
    QFETCH(int, row);
    RealMonitorWidget &area = areaIn(false, size);
    MonitorWidget *live = area.livePage();
    live->tabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // findChildren() is used by position: the page must hold its lens rows in the order iris,
    // focus, zoom.
    const QList<Slider *> lenses = live->ptzPanel()->findChildren<Slider *>();
    QCOMPARE(lenses.size(), 3);
    QSlider *lens = lenses.at(row)->lensSlider();
    QVERIFY(lens->isVisible());
    const char *pictures[] = {":/ptz/ptz_aperture", ":/ptz/ptz_focus", ":/ptz/ptz_zoom"};
    QSvgRenderer svg(QString::fromLatin1(pictures[row]));
    QVERIFY(svg.isValid());
    // The picture is drawn alone, in its own size and on a transparent ground, to have its exact
    // pixels for comparison.
    QImage alone(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    QPainter painter(&alone);
    svg.render(&painter);
    // The painter must be finished before the image it paints on is read.
    painter.end();
    // The picture's opaque pixels stand somewhere in the row as they are in
    // the picture itself: not cut, not shifted against a repeat of itself.
    const QImage picture = alone.convertToFormat(QImage::Format_ARGB32);
    // Both images get the same format, so that their pixel values can be compared directly.
    const QImage shown = lens->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Allows each colour channel a difference below 16: 200 and 215 count as equal, 200 and 216 do
    // not.
    const auto close = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) < 16 && qAbs(qGreen(a) - qGreen(b)) < 16 && qAbs(qBlue(a) - qBlue(b)) < 16;
    };
    int opaque = 0;
    int best = 0;
    // Tries every place where the picture fits whole inside the row. If the row is lower or
    // narrower than the picture, there is no such place, opaque stays 0 and the check after the
    // loops fails.
    for (int dy = 0; dy + picture.height() <= shown.height(); ++dy) {
        for (int dx = 0; dx + picture.width() <= shown.width(); ++dx) {
            int same = 0;
            // Counted afresh at each place, with the same result each time, so after the loops it
            // holds the count for one picture.
            opaque = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    // Pixels at the smoothed edge are partly transparent and mix with the
                    // background, so their shown colour cannot be compared.
                    if (qAlpha(picture.pixel(x, y)) < 255)
                        continue;
                    ++opaque;
                    if (close(picture.pixel(x, y), shown.pixel(dx + x, dy + y)))
                        ++same;
                }
            }
            best = qMax(best, same);
        }
    }
    QVERIFY(opaque > 0);
    // The best place must match 98 of 100 opaque pixels, reckoned in whole numbers: of 400 pixels
    // at least 392 must show.
    QVERIFY2(best * 100 >= opaque * 98, qPrintable(QStringLiteral("at best %1 of the picture's %2 pixels show, in a row %3 px high")
                                                        .arg(best)
                                                        .arg(opaque)
                                                        .arg(shown.height())));
}

void TestMonitorLayout::windowWordsReadWhole_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("size");
    for (const bool chinese : {false, true}) {
        for (const QSize &size : {kOpeningArea, kSmallArea})
            QTest::addRow("%s, %d x %d", chinese ? "zh_CN" : "en", size.width(), size.height()) << chinese << size;
    }
}

// The live grid at each split: each window shows each word whole.
void TestMonitorLayout::windowWordsReadWhole()
{
    QFETCH(bool, chinese);
    QFETCH(QSize, size);
    RealMonitorWidget &area = areaIn(chinese, size);
    // areaIn() sets the split only when it builds an area, so the shared one has to be put back.
    // The guard does this even when a failed check leaves the function early.
    auto fourAgain = qScopeGuard([&area] { area.splitScreen(4); });
    QStringList faults;
    // Faults are collected over all the splits before the test fails, so one run reports them all,
    // each with its number of windows.
    for (const int split : {1, 4, 6, 8, 9, 16}) {
        area.splitScreen(split);
        QCoreApplication::processEvents();
        // Makes sure the grid really took the split; otherwise the words would be read at the
        // wrong window size.
        QCOMPARE(area.grid()->wndNum(), split);
        for (const QString &fault : windowWordsOf(area.grid()).faults)
            faults << QStringLiteral("%1 windows, %2").arg(split).arg(fault);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Supplies main() with an application object. The moc file has to be included below it because the
// test class is declared in this source file.
QTEST_MAIN(TestMonitorLayout)
#include "tst_monitor_layout.moc"
