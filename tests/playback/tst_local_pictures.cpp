// A picture picked in the playback page's local-file list shows in the selected
// window only when its header declares a size within the client's picture limit.

#include "PictureFiles.h"
#include "players_fixture.h"

#include "playback/LocalFilesModel.h"
#include "playback/LocalInfoWidget.h"
#include "playback/LocalTableWidget.h"
#include "playback/PlaybackWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "widgets/PictureLimits.h"

#include <QTableView>
#include <QTabWidget>
#include <QtTest>

#include <memory>

class TestLocalPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pickedPictureIsReadWithinTheLimit_data();
    void pickedPictureIsReadWithinTheLimit();

private:
    std::unique_ptr<PlayersFixture> m_fixture;
    // Declared after m_fixture, so even without cleanup() the page would be destroyed before the
    // fixture it was built on.
    std::unique_ptr<PlaybackWidget> m_page;
};

void TestLocalPictures::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    m_page = std::make_unique<PlaybackWidget>();
    m_page->resize(1000, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestLocalPictures::cleanup()
{
    // The page goes first, in reverse of init(), so that it never outlives the fixture.
    m_page.reset();
    m_fixture.reset();
}

void TestLocalPictures::pickedPictureIsReadWithinTheLimit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown"); // else the window stays grey
    QTest::newRow("within the limit") << PictureFiles::withinTestLimit() << true;
    QTest::newRow("past the limit") << PictureFiles::pastTestLimit() << false;
}

void TestLocalPictures::pickedPictureIsReadWithinTheLimit()
{
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    // A named local, so the lowered limit holds until the test function returns, including the
    // wait for the picture below.
    PictureLimits::ScopedLimit limit(PictureFiles::kTestLimit);
    const QString path = m_fixture->dataFolder() + QStringLiteral("/1_0_20240301120000.jpg");
    QVERIFY(PictureFiles::write(path, PictureFiles::real(size)));

    m_page->tabs()->setCurrentIndex(1);
    m_page->monitor()->setSelectedWnd(1);
    LocalInfoWidget *list = m_page->localInfo();
    list->updateLocalRecord({path});
    QTableView *table = list->table();
    const QModelIndex row = list->model()->index(0, 0);
    QVERIFY(row.isValid());
    // The operator double-clicks the picture's row.
    const QPoint at = table->visualRect(row).center();
    // This click supplies the press and release that come before the double-click event when a
    // user double-clicks.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);

    PlayVideoWidget *surface = m_page->monitor()->singleScreen(1)->videoWidget();
    // Both cases wait for a picture, because a refused file also leaves a still in the window,
    // only a grey one.
    QTRY_VERIFY(!surface->stillPicture().isNull());
    const QImage still = surface->stillPicture().toImage();
    if (shown) {
        QCOMPARE(still.size(), size);
        // The three channel differences from (40, 120, 200) are added up: (45, 110, 205) gives 5 +
        // 10 + 5 = 20 and passes. The slack allows for small colour shifts, such as those of lossy
        // compression.
        const QColor colour = still.pixelColor(8, 8);
        QVERIFY2(qAbs(colour.red() - 40) + qAbs(colour.green() - 120) + qAbs(colour.blue() - 200) < 30,
                 qPrintable(colour.name()));
    } else {
        // A still narrower than the size the file declares cannot be the picture itself at full
        // size.
        QVERIFY(still.width() < size.width());
        QCOMPARE(still.pixel(0, 0), qRgb(0x60, 0x60, 0x60));
    }
}

QTEST_MAIN(TestLocalPictures)
#include "tst_local_pictures.moc"
