// The version page: its line built from the theme's version text, the embedded
// and dragged-out layouts, and the title buttons.

#include "shell_fixture.h"

#include "PictureFiles.h"
#include "TestDataFolder.h"
#include "shell/VersionWidget.h"
#include "widgets/PictureLimits.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using ShellWidgets::child;

} // namespace

// Each test makes its own page on the stack, so no widget state passes from one test to the next.
// The theme is a shared singleton and does carry over, which is why cleanup() puts the skin back.
class TestVersionWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void versionLineFromTheTheme();
    void embeddedAndDraggedOut();
    void maxTogglesFullScreen();
    void closeAndReturnResetTheMaxButton_data();
    void closeAndReturnResetTheMaxButton();
    void embeddedPageDoesNotMove();
    void workingFolderPictureWithinTheLimit_data();
    void workingFolderPictureWithinTheLimit();

private:
    // Held for the whole run instead of per test, so it still exists when the picture test writes
    // ver_bg.png by a relative path.
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestVersionWidget::initTestCase()
{
    m_folder = std::make_unique<TestDataFolder>();
    prepareShellTests();
    // With an empty version text the comparison in versionLineFromTheTheme() would pass on a bare
    // "Version: ". A failure in initTestCase() keeps the other tests from running at all.
    QVERIFY(!Theme::instance()->getVersion().isEmpty());
}

void TestVersionWidget::cleanup()
{
    // Runs after each test function and each data row, failed ones too, so a skin set by a test
    // that stopped early does not reach the next one.
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
}

void TestVersionWidget::versionLineFromTheTheme()
{
    VersionWidget page;
    QCOMPARE(child<QLabel>(&page, "versionLabel")->text(),
             QStringLiteral("Version: ") + Theme::instance()->getVersion());
    QCOMPARE(child<QLabel>(&page, "titleLabel")->text(), QStringLiteral("Version Info"));
    QVERIFY(!page.isDragoutMode());
}

void TestVersionWidget::embeddedAndDraggedOut()
{
    VersionWidget page;
    page.resize(800, 600);
    page.show();
    // A child's isVisible() is false as long as its parent is hidden, so without a shown page the
    // check that the close button is hidden would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *close = child<PushButton>(&page, "closeButton");
    auto *max = child<PushButton>(&page, "maxButton");
    auto *back = child<PushButton>(&page, "returnButton");
    QVERIFY(!close->isVisible());
    QCOMPARE(page.layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    page.setDragoutMode();
    QVERIFY(page.isDragoutMode());
    QVERIFY(close->isVisible() && max->isVisible() && back->isVisible());
    QCOMPARE(page.layout()->contentsMargins(), QMargins(0, VersionWidget::TitleStripHeight, 0, 0));
    // QRect::right() is x + width - 1, so a button flush with the edge of an 800 wide page ends at
    // 799. From the right the order is close, max, return, each ending one pixel before the next
    // begins, with no gap.
    QCOMPARE(close->geometry().right(), page.width() - 1);
    QCOMPARE(close->y(), 0);
    QCOMPARE(max->geometry().right(), close->x() - 1);
    QCOMPARE(back->geometry().right(), max->x() - 1);

    // The version line sits at a third of the page below the title strip.
    page.layout()->activate();
    // The new top margin has to reach the labels' geometry before their positions are read below.
    QCoreApplication::processEvents();
    auto *line = child<QLabel>(&page, "versionLabel");
    auto *background = child<QLabel>(&page, "backgroundLabel");
    const int lineCentre = line->geometry().center().y();
    // One line height of play keeps the check independent of the font. For a background 540 high
    // the target is 180, and a 20 high line may have its centre from 160 to 200.
    QVERIFY(qAbs(lineCentre - background->height() / 3) <= line->height());

    page.setEmbeddedMode();
    QVERIFY(!page.isDragoutMode());
    QVERIFY(!close->isVisible());
    QCOMPARE(page.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

void TestVersionWidget::maxTogglesFullScreen()
{
    VersionWidget page;
    page.setDragoutMode();
    auto *max = child<PushButton>(&page, "maxButton");
    // The slot is called directly, without a click. The first call enters full screen, where the
    // button offers the way back; the second must restore both the picture and the tool tip.
    page.minAndMaxClicked();
    QVERIFY(page.isFullScreenMode());
    QCOMPARE(max->imageName(), QStringLiteral(":/sysButton/return"));
    QCOMPARE(max->toolTip(), QStringLiteral("Normal"));
    page.minAndMaxClicked();
    QVERIFY(!page.isFullScreenMode());
    QCOMPARE(max->imageName(), QStringLiteral(":/sysButton/max"));
    QCOMPARE(max->toolTip(), QStringLiteral("Max"));

    // The skin changes while the page exists. The third call enters full screen again, and the
    // picture now comes from the skin's own set instead of ":/sysButton/return".
    Theme::instance()->setSkinPath(QStringLiteral(":/skin/skin_2"));
    page.minAndMaxClicked();
    QCOMPARE(max->imageName(), QStringLiteral(":/skin_sysButton/normal"));
}

// The one flag picks the button to click, the signal expected from it and whether the page is
// hidden afterwards.
void TestVersionWidget::closeAndReturnResetTheMaxButton_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("close") << true;
    QTest::newRow("return") << false;
}

void TestVersionWidget::closeAndReturnResetTheMaxButton()
{
    QFETCH(bool, close);
    Theme::instance()->setSkinPath(QStringLiteral(":/skin/skin_3"));
    VersionWidget page;
    page.setDragoutMode();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.minAndMaxClicked();
    // The spies start after the switch to full screen, so they count just what the click below
    // emits.
    QSignalSpy closed(&page, &VersionWidget::closeWindow);
    QSignalSpy returned(&page, &VersionWidget::returnToWidget);
    // A real click on the button also tests its connection to the page, which a direct call of the
    // slot would miss.
    QTest::mouseClick(child<PushButton>(&page, close ? "closeButton" : "returnButton"), Qt::LeftButton);
    QCOMPARE(closed.size(), close ? 1 : 0);
    QCOMPARE(returned.size(), close ? 0 : 1);
    QVERIFY(!page.isFullScreenMode());
    // Also in a custom skin the max button shows the default skin's picture.
    QCOMPARE(child<PushButton>(&page, "maxButton")->imageName(), QStringLiteral(":/sysButton/max"));
    // Close hides the page, while return leaves it visible.
    QCOMPARE(page.isVisible(), !close);
}

void TestVersionWidget::embeddedPageDoesNotMove()
{
    VersionWidget page;
    page.resize(400, 300);
    page.move(100, 100);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Read back instead of taken as (100, 100), because a window manager may place the window
    // elsewhere.
    const QPoint start = page.pos();
    QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    // A move has no button that caused it, so that argument is NoButton; the left button held down
    // during the drag goes into the buttons argument after it.
    QMouseEvent move(QEvent::MouseMove, QPoint(260, 190), page.mapToGlobal(QPoint(260, 190)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &move);
    // Ends the first gesture, so the press further down starts a new one.
    QTest::mouseRelease(&page, Qt::LeftButton, Qt::NoModifier, QPoint(260, 190));
    QCOMPARE(page.pos(), start);

    page.setDragoutMode();
    QTest::mousePress(&page, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
    QMouseEvent drag(QEvent::MouseMove, QPoint(260, 60), page.mapToGlobal(QPoint(260, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &drag);
    // The same kind of drag now moves the window by the pointer's way: from (200, 20) to (260, 60)
    // is (60, 40).
    QCOMPARE(page.pos(), start + QPoint(60, 40));
}

void TestVersionWidget::workingFolderPictureWithinTheLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    using namespace PictureFiles;
    QTest::newRow("JPEG within") << real(withinTestLimit()) << false;
    QTest::newRow("JPEG past") << real(pastTestLimit()) << true;
    QTest::newRow("16-bit PNG past") << real16(QSize(64, 64)) << true;
}

// "./ver_bg.png" is whatever the working folder holds: shown under the built-in
// picture, whose top left is clear; one past the picture limit is refused with a
// log line before it is decoded, and the page stays white there.
void TestVersionWidget::workingFolderPictureWithinTheLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    // Declared before the page, so the test limit is in force for as long as the page lives.
    const PictureLimits::ScopedLimit limit(PictureFiles::kTestLimit);
    // Written before the page is made, so the file is there whenever the page looks for it.
    QVERIFY(PictureFiles::write(QStringLiteral("ver_bg.png"), bytes));
    if (refused)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^version background refused")));
    // Lives outside the block so that the picture outlasts the page it was taken from.
    QImage shown;
    {
        VersionWidget page;
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *background = child<QLabel>(&page, "backgroundLabel");
        // ReturnByValue picks the overload that returns a pixmap instead of a pointer. The size
        // check after it makes pixel positions in the image match those in the label.
        shown = background->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), background->size());
    }
    // Removed after the page is gone and before the colours are compared, so a wrong colour does
    // not leave the file for the next row.
    QVERIFY(QFile::remove(QStringLiteral("ver_bg.png")));
    // The rows' real pictures are one colour (PictureFiles::real); a JPEG's is near it.
    const QColor expected = refused ? QColor(Qt::white) : QColor(40, 120, 200);
    // The three points lie near the top left, where the built-in picture lets the one below show.
    // Each channel may be off by 8 for JPEG loss: for an expected red of 40, 32 to 48 passes and
    // 49 fails.
    for (const QPoint &at : {QPoint(4, 4), QPoint(60, 20), QPoint(20, 60)}) {
        const QColor pixel = shown.pixelColor(at);
        QVERIFY2(qAbs(pixel.red() - expected.red()) <= 8 && qAbs(pixel.green() - expected.green()) <= 8
                     && qAbs(pixel.blue() - expected.blue()) <= 8,
                 qPrintable(QStringLiteral("%1 at (%2, %3), expected %4")
                                .arg(pixel.name(), QString::number(at.x()), QString::number(at.y()),
                                     expected.name())));
    }
}

QTEST_MAIN(TestVersionWidget)
#include "tst_version_widget.moc"
