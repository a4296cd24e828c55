// The e-map page's states: which buttons show with no map, a first map, edit
// mode and view mode, the fixed splitter, and drops only in edit mode.

#include "emap_fixture.h"

#include "emap/EMapGraphicsScene.h"
#include "emap/EMapGraphicsView.h"
#include "emap/EMapMainWidget.h"
#include "emap/EmapDeviceTree.h"
#include "emap/rkMoveItem.h"

#include "core/TreeItemKey.h"

#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QSignalSpy>
#include <QtTest>

namespace {

QList<EMapMainWidget::Button> shownButtons(const EMapMainWidget &page)
{
    QList<EMapMainWidget::Button> shown;
    for (int i = 0; i < EMapMainWidget::ButtonCount; ++i) {
        const auto which = EMapMainWidget::Button(i);
        if (page.button(which)->isVisibleTo(&page))
            shown.append(which);
    }
    return shown;
}

} // namespace

class EmapPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void states_data();
    void states();
    void firstMapShowsModeButtons();
    void splitterIsFixed();
    void dropsOnlyInEditMode();
    void treeDragsChannelKeys();
    void videoAfterEditing();

private:
    std::unique_ptr<MapFixture> m_fixture;
};

void EmapPageTest::init()
{
    m_fixture = std::make_unique<MapFixture>();
}

void EmapPageTest::cleanup()
{
    m_fixture.reset();
}

void EmapPageTest::states_data()
{
    QTest::addColumn<bool>("withMap");
    QTest::addColumn<QString>("mode"); // "", "edit", "edit then view"
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("scrollBars");
    QTest::newRow("no map") << false << "" << 0 << false;
    QTest::newRow("a map") << true << "" << 2 << false;
    QTest::newRow("edit mode") << true << "edit" << 8 << true;
    QTest::newRow("back to view mode") << true << "edit then view" << 2 << false;
}

void EmapPageTest::states()
{
    QFETCH(bool, withMap);
    QFETCH(QString, mode);
    QFETCH(int, buttons);
    QFETCH(bool, scrollBars);
    if (withMap) {
        const int site =
            m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
        m_fixture->addCamera(site, MapFixture::kChannels[0], 10, 10);
    }
    EMapMainWidget page;
    page.show();
    if (mode.startsWith(QLatin1String("edit"))) {
        page.button(EMapMainWidget::EditMode)->click();
        page.view()->mapScene()->cameras().first()->setSelected(true);
    }
    if (mode.endsWith(QLatin1String("view")))
        page.button(EMapMainWidget::ViewMode)->click();

    QCOMPARE(shownButtons(page).size(), buttons);
    const bool edit = mode == QLatin1String("edit");
    QCOMPARE(page.view()->mapScene()->editMode(), edit);
    QCOMPARE(page.view()->horizontalScrollBarPolicy(),
             scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QCOMPARE(page.view()->verticalScrollBarPolicy(), scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (withMap)
        QCOMPARE(page.view()->mapScene()->selectedItems().isEmpty(), !edit);
}

void EmapPageTest::firstMapShowsModeButtons()
{
    EMapMainWidget page;
    page.show();
    QVERIFY(shownButtons(page).isEmpty());
    MapDialogAnswerer dialog(QStringLiteral("Site"), m_fixture->writePicture("s.png", QSize(800, 600)));

    page.view()->addMapButton()->click();

    QCOMPARE(shownButtons(page), (QList<EMapMainWidget::Button>{EMapMainWidget::ViewMode, EMapMainWidget::EditMode}));

    // Deleting the last map hides them all again, from edit mode too.
    page.button(EMapMainWidget::EditMode)->click();
    BoxAnswerer boxes(QStringLiteral("Yes"));
    page.button(EMapMainWidget::DeleteMap)->click();
    QVERIFY(shownButtons(page).isEmpty());
    QVERIFY(!page.view()->mapScene()->editMode());
}

void EmapPageTest::splitterIsFixed()
{
    EMapMainWidget page;
    page.resize(1024, 670);
    page.show();
    QSplitter *splitter = page.splitter();
    const QList<int> sizes = splitter->sizes();
    QSplitterHandle *handle = splitter->handle(1);
    QVERIFY(!handle->isEnabled());

    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(-300, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(-300, 100));

    QCOMPARE(splitter->sizes(), sizes);
    QCOMPARE(page.deviceTree()->width(), 200);
}

void EmapPageTest::dropsOnlyInEditMode()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
    EMapMainWidget page;
    page.show();

    QVERIFY(!ViewInput::drop(*page.view(), TreeItemKey::channel(1, 101), QPointF(100, 100)));
    QVERIFY(MapFixture::camerasOf(site).isEmpty());

    page.button(EMapMainWidget::EditMode)->click();
    QVERIFY(ViewInput::drop(*page.view(), TreeItemKey::channel(1, 101), QPointF(100, 100)));
    QCOMPARE(MapFixture::camerasOf(site).size(), 1);
}

void EmapPageTest::treeDragsChannelKeys()
{
    EmapDeviceTree tree;
    auto *item = new QTreeWidgetItem(&tree);
    item->setData(0, TreeItemKey::Role, TreeItemKey::channel(1, 101));

    std::unique_ptr<QMimeData> mime(tree.mimeData({item})); // what a drag from the tree carries
    QCOMPARE(mime->data(QStringLiteral("Drag-text")), TreeItemKey::channel(1, 101).toUtf8());
    QCOMPARE(tree.dragDropMode(), QAbstractItemView::DragOnly);
}

void EmapPageTest::videoAfterEditing()
{
    const int site = m_fixture->addMap(QStringLiteral("Site"), 0, m_fixture->writePicture("s.png", QSize(800, 600))).id;
    m_fixture->addMap(QStringLiteral("Store"), site, QString(), 400, 300);
    EMapMainWidget page;
    page.show();
    page.button(EMapMainWidget::EditMode)->click();
    QVERIFY(ViewInput::drop(*page.view(), TreeItemKey::channel(1, 102), QPointF(100, 100)));
    ViewInput::press(*page.view(), QPointF(405, 305));
    ViewInput::move(*page.view(), QPointF(505, 305));
    ViewInput::release(*page.view(), QPointF(505, 305));
    page.button(EMapMainWidget::ViewMode)->click();
    QSignalSpy video(page.view()->mapScene(), &EMapGraphicsScene::previewChanVideo);

    ViewInput::doubleClick(*page.view(), QPointF(105, 105));

    QCOMPARE(video.count(), 1);
}

QTEST_MAIN(EmapPageTest)
#include "tst_emap_page.moc"
