// The resource management window: its pages behind the tab bar, the seam
// through which the video-wall page arrives, the embedded and dragged-out
// layouts and the title buttons; the added-devices panel's search field, its
// dialog for modifying and the configuration dialog of "Operate".

#include "Kavrin.h"
#include "resource/AddDevicePage.h"
#include "resource/DeviceManage.h"
#include "resource/Encoder.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "resource/ResourceManageCtrlBar.h"
#include "resource/ResourceManege.h"
#include "resource_fixture.h"
#include "text_fit_fixture.h"
#include "widgets/PushButton.h"
#include "widgets/TextContrast.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTranslator>
#include <QtTest>

// Each test gets its own site with three devices and a shown window. Skin, style sheet and page
// maker are shared by the whole program, so cleanup() puts them back after each test.
class TestResourceWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabsShowTheirPages();
    void tvWallPageArrivesThroughItsMaker();
    void modesPlaceTheTitleButtons();
    void closeWhileFullScreen();
    void deviceChangeReachesTheWindowQueued();
    void searchStepsThroughMatches();
    void modifyOpensTheDialog();
    void operateOpensAndDropsTheConfiguration();
    void rowWordsAreButtons_data();
    void rowWordsAreButtons();
    void rowTextsReadInEverySkin_data();
    void rowTextsReadInEverySkin();
    void headerWordsReadWhole_data();
    void headerWordsReadWhole();

private:
    // Looks the panel up through the current window on each call. headerWordsReadWhole replaces
    // the window, and a pointer kept from before would dangle.
    HasManageDeviceWidget *panel() const
    {
        return m_window->deviceManage()->encoderPage()->managedDevices();
    }

    // Declared before the window, so the window is destroyed first, the same order as in
    // cleanup().
    std::unique_ptr<ResourceSite> m_site;
    std::unique_ptr<ResourceManege> m_window;
};

void TestResourceWindow::init()
{
    m_site.reset(new ResourceSite);
    for (int id = 1; id <= 3; ++id) {
        DEVICE device = BridgeFixture::device(id, kSimDevices[0]);
        device.name = id == 2 ? QStringLiteral("Gate") : QStringLiteral("Hall %1").arg(id);
        device.ip = QStringLiteral("10.0.0.%1").arg(id);
        m_site->seedDevice(device, id * 10, 0);
    }
    m_window.reset(new ResourceManege);
    m_window->resize(1024, 768);
    m_window->show();
}

void TestResourceWindow::cleanup()
{
    // The maker is static and outlives the window. The one set in tvWallPageArrivesThroughItsMaker
    // holds a reference to a local variable of that test, so it must be dropped before another
    // window is built.
    ResourceManege::setTvWallPageMaker(nullptr);
    m_window.reset();
    qApp->setStyleSheet(QString());
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    m_site.reset();
}

void TestResourceWindow::tabsShowTheirPages()
{
    ResourceManageCtrlBar *tabs = m_window->tabBar();
    // The cast gives both sides the same type, which QCOMPARE needs.
    QCOMPARE(m_window->pages()->currentWidget(), static_cast<QWidget *>(m_window->deviceManage()));
    // Without a maker the video-wall tab is disabled, yet showTelevisionWall() still switches to
    // the page at index 2.
    QVERIFY(!tabs->button(ResourceManageCtrlBar::TvWallTab)->isEnabled());
    m_window->showTelevisionWall();
    QCOMPARE(m_window->pages()->currentIndex(), 2);
    tabs->button(ResourceManageCtrlBar::DeviceTab)->click();
    // Waited for, as the page may change only after the click has returned.
    QTRY_COMPARE(m_window->pages()->currentIndex(), 0);
    QCOMPARE(tabs->chosen(), ResourceManageCtrlBar::DeviceTab);
}

void TestResourceWindow::tvWallPageArrivesThroughItsMaker()
{
    QPointer<QWidget> made;
    // Set while a window already exists: the maker has to be called for that window at once, which
    // the check right after it relies on.
    ResourceManege::setTvWallPageMaker([&made](QWidget *parent) {
        made = new QLabel(QStringLiteral("wall"), parent);
        return made.data();
    });
    QVERIFY(made);
    QCOMPARE(m_window->tvWallPage(), made.data());
    // Index 2 with a count of 3 means the made page took the place that was there, rather than
    // being added as a fourth.
    QCOMPARE(m_window->pages()->indexOf(made), 2);
    QCOMPARE(m_window->pages()->count(), 3);
    QVERIFY(m_window->tabBar()->button(ResourceManageCtrlBar::TvWallTab)->isEnabled());
    m_window->tabBar()->button(ResourceManageCtrlBar::TvWallTab)->click();
    QTRY_COMPARE(m_window->pages()->currentWidget(), made.data());

    // A window built afterwards makes its own.
    QWidget *first = made;
    // Building a second window calls the maker again, which overwrites made. The earlier pointer
    // is kept in first, so the two pages can be told apart.
    ResourceManege later;
    QCOMPARE(later.tvWallPage(), made.data());
    QVERIFY(later.tvWallPage() != first);
    QVERIFY(later.tabBar()->button(ResourceManageCtrlBar::TvWallTab)->isEnabled());
}

// Title buttons are numbered 0 for close, 1 for max and 2 for back. They are hidden while embedded
// and line up from the right edge once dragged out.
void TestResourceWindow::modesPlaceTheTitleButtons()
{
    m_window->setEmbeddedMode();
    for (int button = 0; button < 3; ++button)
        QVERIFY(!m_window->titleButton(button)->isVisible());
    m_window->setDragoutMode();
    m_window->resize(900, 700);
    PushButton *close = m_window->titleButton(0);
    PushButton *max = m_window->titleButton(1);
    PushButton *back = m_window->titleButton(2);
    QVERIFY(close->isVisible());
    // QRect::right() is x + width - 1, so a button flush with the edge of a 900-pixel window ends
    // at 899. For the same reason 1 is added below to get the x of the neighbour.
    QCOMPARE(close->geometry().right(), 899);
    QCOMPARE(close->y(), 0);
    QCOMPARE(max->geometry().right() + 1, close->x());
    QCOMPARE(back->geometry().right() + 1, max->x());
    // The top margin grows to 45 in the dragged-out layout and must fall back to 5 when embedded,
    // or a gap would remain above the pages.
    QCOMPARE(m_window->layout()->contentsMargins().top(), 45);
    m_window->setEmbeddedMode();
    QCOMPARE(m_window->layout()->contentsMargins().top(), 5);
    QVERIFY(!close->isVisible());
}

// Closing from full screen must also undo full screen, so that the button does not go on offering
// "Normal" when the window is used again.
void TestResourceWindow::closeWhileFullScreen()
{
    m_window->setDragoutMode();
    QSignalSpy closed(m_window.get(), &ResourceManege::closeWindow);
    m_window->maxClicked();
    QVERIFY(m_window->isFullScreenMode());
    QCOMPARE(m_window->titleButton(1)->toolTip(), QStringLiteral("Normal"));
    m_window->closeClicked();
    // Compared without a wait: closeWindow is emitted before closeClicked returns.
    QCOMPARE(closed.size(), 1);
    QVERIFY(!m_window->isFullScreenMode());
    QCOMPARE(m_window->titleButton(1)->toolTip(), QStringLiteral("Max"));
    QCOMPARE(m_window->titleButton(1)->imageName(), QStringLiteral(":/sysButton/max"));
}

void TestResourceWindow::deviceChangeReachesTheWindowQueued()
{
    QSignalSpy changed(m_window.get(), &ResourceManege::deviceTableChanged);
    emit m_window->deviceManage()->decoderPage()->deviceTableChanged();
    // Still zero right after the emit, which shows that the signal is passed on through the event
    // loop and not by a direct call.
    QCOMPARE(changed.size(), 0);
    QTRY_COMPARE(changed.size(), 1);
    // The encoder page's signal is not passed on to the window: after another turn of the loop the
    // count is still 1.
    emit m_window->deviceManage()->encoderPage()->deviceTableChanged();
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), 1);
}

void TestResourceWindow::searchStepsThroughMatches()
{
    BoxAnswerer boxes;
    ManageDeviceTable *table = panel()->table();
    // An empty field shows the word "Search" as its text. Searching in that state must count as an
    // empty key and not look for that word.
    panel()->searchEdit()->setText(QString());
    QCOMPARE(panel()->searchEdit()->text(), QStringLiteral("Search"));
    panel()->search(true);
    QCOMPARE(boxes.texts, QStringList{"The key can't be NULL!"});
    panel()->searchEdit()->setText(QStringLiteral("Hall"));
    // Gives the changed text a turn of the event loop before the search uses it.
    QCoreApplication::processEvents();
    QList<int> rows;
    // "Hall" matches rows 0 and 2. The first press lands on 0, the second skips "Gate" on row 1
    // and lands on 2, and the third wraps round to 0.
    for (int press = 0; press < 3; ++press) {
        panel()->search(true);
        rows << table->currentRow();
    }
    QCOMPARE(rows, (QList<int>{0, 2, 0}));
    panel()->searchEdit()->setText(QStringLiteral("Nowhere"));
    QCoreApplication::processEvents();
    panel()->search(true);
    QCOMPARE(boxes.texts.last(), QStringLiteral("No match record!"));
}

void TestResourceWindow::modifyOpensTheDialog()
{
    // The slot takes the device id, and device 2 is the one named "Gate".
    panel()->modifyTableSlot(2);
    AddDevicePage *dialog = panel()->devicePage();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->mode(), int(AddDevicePage::Modifying));
    QCOMPARE(dialog->findChild<QLineEdit *>("nameEdit")->text(), QStringLiteral("Gate"));
    QVERIFY(!dialog->findChild<QPushButton *>("saveAndContinueButton")->isVisible());
    dialog->cancelSlot();
    // The same dialog object serves for adding, so the name left from modifying must be gone;
    // otherwise a new device would start out as "Gate".
    panel()->addDeviceSlot();
    QCOMPARE(dialog->mode(), int(AddDevicePage::Adding));
    QCOMPARE(dialog->findChild<QLineEdit *>("nameEdit")->text(), QString());
    dialog->cancelSlot();
}

void TestResourceWindow::operateOpensAndDropsTheConfiguration()
{
    panel()->operateDeviceSlot(2);
    Kavrin *configuration = panel()->findChild<Kavrin *>();
    QVERIFY(configuration);
    // A QPointer turns null when its object is deleted, so it can be tested after the close, when
    // the plain pointer may no longer be used. The wait allows for a deletion that happens in a
    // later turn of the event loop.
    QPointer<Kavrin> watched = configuration;
    QVERIFY(configuration->dialog()->isVisible());
    configuration->dialog()->close();
    QTRY_VERIFY(!watched);
}

// A click on a row button's caption, away from its picture, is a click on the button.
void TestResourceWindow::rowWordsAreButtons_data()
{
    // The button travels as an int and is turned back into the enum in the test, which spares
    // registering the enum as a meta type.
    QTest::addColumn<int>("button");
    QTest::newRow("Delete") << int(ManageDeviceRowDelegate::DeleteButton);
    QTest::newRow("Modify") << int(ManageDeviceRowDelegate::ModifyButton);
}

void TestResourceWindow::rowWordsAreButtons()
{
    QFETCH(int, button);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ManageDeviceTable *table = panel()->table();
    // Looked up by id rather than assumed, and checked, since rowOfDevice gives -1 for a device
    // that is not listed.
    const int gate = table->rowOfDevice(2);
    QVERIFY(gate >= 0);
    const QRect word = table->captionRect(gate, ManageDeviceRowDelegate::Button(button));
    QVERIFY(word.width() > 16);
    // Has to be there before the click: deleting asks a question first, and this answers it with
    // "Yes" and keeps its text.
    BoxAnswerer yes(QStringLiteral("Yes"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, word.center());
    if (button == ManageDeviceRowDelegate::ModifyButton) {
        QTRY_VERIFY(panel()->devicePage()->isVisible());
        QCOMPARE(panel()->devicePage()->findChild<QLineEdit *>("nameEdit")->text(), QStringLiteral("Gate"));
        panel()->devicePage()->cancelSlot();
    } else {
        // The question names the row's device.
        QTRY_COMPARE(yes.texts, QStringList{"Delete the device \"Gate\"?"});
        QTRY_COMPARE(table->rowOfDevice(2), -1);
        // The row must be gone from the database as well as from the table.
        QCOMPARE(ResourceSite::count("Source.db", "select count(*) from DeviceTable where deviceId=2"), 0);
    }
}

void TestResourceWindow::rowTextsReadInEverySkin_data()
{
    QTest::addColumn<QString>("skin");
    for (int skin = 1; skin <= 4; ++skin)
        QTest::addRow("skin %d", skin) << QStringLiteral(":/skin/skin_%1").arg(skin);
}

// With the client's style sheet, in every skin: the row number and the
// button captions and pictures of a selected row, of a plain row and of an
// alternate row stand out from their row by the contrast body text needs.
void TestResourceWindow::rowTextsReadInEverySkin()
{
    QFETCH(QString, skin);
    // Style sheet and skin are set on the window that init() has already shown, so this also
    // checks that a running window takes on a change of skin.
    qApp->setStyleSheet(loadStyleSheet());
    Theme::instance()->setSkinPath(skin);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ManageDeviceTable *table = panel()->table();
    QCOMPARE(table->rowCount(), 3);
    // The operator picks the first row by its address.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
    // Row 0 is now the selected row, which leaves rows 1 and 2 as the plain and the alternate one.
    QTRY_VERIFY(table->selectionModel()->isRowSelected(0, QModelIndex()));
    // Takes the pointer away from the clicked cell before the picture is taken.
    QTest::mouseMove(table->viewport(), QPoint(1, 1));
    const QImage shown = table->viewport()->grab().toImage();
    // One picture serves all rows, because the rectangles are in the coordinates of the viewport
    // it shows. For the number, only the left edge of the tick rectangle moves, 20 pixels to the
    // right, so the box itself is not measured.
    for (int row = 0; row < 3; ++row) {
        // The number stands right of the 16-pixel box.
        QMap<QString, QRect> texts{{QStringLiteral("number"), table->tickRect(row).adjusted(20, 0, 0, 0)}};
        // Caption and picture are measured apart, so a readable word cannot hide a faint picture.
        // With the number, that makes seven areas in each row.
        for (int button = 0; button < 3; ++button) {
            texts.insert(QStringLiteral("button %1").arg(button),
                         table->captionRect(row, ManageDeviceRowDelegate::Button(button)));
            texts.insert(QStringLiteral("picture %1").arg(button),
                         table->pictureRect(row, ManageDeviceRowDelegate::Button(button)));
        }
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            const double contrast = TextFit::renderedContrast(shown, text.value());
            QVERIFY2(contrast >= TextContrast::ReadableRatio,
                     qPrintable(QStringLiteral("row %1, %2: %3").arg(row).arg(text.key()).arg(contrast)));
        }
    }
}

void TestResourceWindow::headerWordsReadWhole_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("width");
    for (const bool chinese : {false, true}) {
        // Two languages at two widths give four data rows.
        for (const int width : {1024, 1220})
            QTest::addRow("%s, %d x 768", chinese ? "zh_CN" : "en", width) << chinese << width;
    }
}

// At the client's window sizes, under its style sheet, every header of the
// device list shows its whole word.
void TestResourceWindow::headerWordsReadWhole()
{
    QFETCH(bool, chinese);
    QFETCH(int, width);
    qApp->setStyleSheet(loadStyleSheet());
    QTranslator translator;
    if (chinese) {
        QVERIFY(TextFit::loadChinese(translator));
        // Must be installed before the window is built, because the headers take their words at
        // that moment.
        QCoreApplication::installTranslator(&translator);
    }
    // Built in the language it is read in: the headers are named once.
    m_window.reset(new ResourceManege);
    // The translator is a local object, so it is taken out as soon as the headers have their words
    // and before any check can leave the test.
    if (chinese)
        QCoreApplication::removeTranslator(&translator);
    m_window->resize(width, 768);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ManageDeviceTable *table = panel()->table();
    QHeaderView *header = table->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList cut;
    // Starts at 1 because column 0 is left out of the check.
    for (int column = 1; column < table->columnCount(); ++column) {
        const QString word = table->model()->headerData(column, Qt::Horizontal).toString();
        // The room a word needs is its own width plus the header margin on both sides: a word of
        // 40 pixels with a margin of 4 needs 48.
        const int needed = header->fontMetrics().horizontalAdvance(word) + 2 * margin;
        // As far as the operator can see: within the viewport.
        const int shown = qMin(header->sectionViewportPosition(column) + header->sectionSize(column),
                               header->width())
                          - header->sectionViewportPosition(column);
        // A section that starts at 980 and is 100 wide ends at 1080; in a header 1024 wide only 44
        // pixels of it can be seen. That is too little for a word needing 48, although the section
        // itself is wide enough. A section that starts beyond the edge gives a negative number and
        // counts as cut too.
        if (shown < needed)
            cut << QStringLiteral("\"%1\": %2 px of %3").arg(word).arg(shown).arg(needed);
    }
    // Checked after the loop, so one failure names all cut headers with their widths.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(", "))));
}

QTEST_MAIN(TestResourceWindow)
#include "tst_resource_window.moc"
