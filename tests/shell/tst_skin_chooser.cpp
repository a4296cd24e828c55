// The skin chooser: built-in and custom rows, previews through the theme, the
// stored choice in config.ini, and custom pictures copied under free names.

#include "shell_fixture.h"

#include "PictureFiles.h"
#include "TestDataFolder.h"
#include "db/ConfigFile.h"
#include "shell/SkinChooseWidget.h"
#include "shell/TitleWidget.h"
#include "widgets/PictureLimits.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Writes PNG data whatever the name ends in, so skin/c.jpg holds a PNG. Being lossless, it gives
// back exactly the colour filled in, which lets a test tell two pictures apart by one pixel.
void writePicture(const QString &name, const QColor &colour)
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(name, "PNG"));
}

QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// The text of a row is only a numbered name; the path of its skin is kept in the row's user data.
QString rowPath(const QListWidget *list, int row)
{
    return list->item(row)->data(Qt::UserRole).toString();
}

} // namespace

// The tests use relative names such as skin/a.PNG, which resolve against the current directory,
// and several count on there being no skin folder at the start. That is why each test gets a new
// data folder, while the theme is shared by all of them and has to be put back after each.
class TestSkinChooser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutSkinFolderOnlyBuiltIns();
    void customRowsFromTheFolder();
    void storedSkinSelectedIgnoringCase();
    void titleBarSkinButtonShowsTheChooser();
    void cancelRestoresTheStoredSkin();
    void saveStoresTheCurrentRow();
    void customSkinCopiedUnderAFreeName();
    void unreadablePictureIsNotListed();
    void deletingKeepsTheOtherNames();
    void customSkinWithinTheLimit_data();
    void customSkinWithinTheLimit();
    void freeDestination_data();
    void freeDestination();

private:
    // Declared before m_folder, so it is destroyed after it and spans the whole suite.
    std::unique_ptr<TestDataFolder> m_suiteFolder;
    std::unique_ptr<TestDataFolder> m_folder;
};

// The suite's folder is made first, so that the preparation and the first use of the theme already
// find it in place.
void TestSkinChooser::initTestCase()
{
    m_suiteFolder = std::make_unique<TestDataFolder>();
    prepareShellTests();
    Theme::instance();
}

void TestSkinChooser::init()
{
    m_folder = std::make_unique<TestDataFolder>();
}

// A skin previewed by one test would otherwise still be set in the next. The theme goes back to
// the default before the folder is dropped, because a custom skin's path points into that folder.
void TestSkinChooser::cleanup()
{
    Theme::instance()->setSkinPath(QString::fromLatin1(Theme::DefaultSkinPath));
    m_folder.reset();
}

void TestSkinChooser::withoutSkinFolderOnlyBuiltIns()
{
    SkinChooseWidget chooser;
    QCOMPARE(rowTexts(chooser.skinList()),
             (QStringList{"default skin 1", "default skin 2", "default skin 3", "default skin 4"}));
    // Rows count from 0 and skins from 1, so row 0 holds :/skin/skin_1 and row 3 holds
    // :/skin/skin_4.
    for (int row = 0; row < 4; ++row)
        QCOMPARE(rowPath(chooser.skinList(), row), QStringLiteral(":/skin/skin_%1").arg(row + 1));
    QVERIFY(SkinChooseWidget::findSkinFiles(QStringLiteral("skin")).isEmpty());
}

// Of the four entries made in the folder only two become rows: the text file and the link are left
// out. The suffix counts in either case, and the rows follow the names, so a.PNG comes before
// c.jpg although it was written later.
void TestSkinChooser::customRowsFromTheFolder()
{
    QDir().mkpath(QStringLiteral("skin"));
    writePicture(QStringLiteral("skin/c.jpg"), Qt::green);
    writePicture(QStringLiteral("skin/a.PNG"), Qt::red);
    QFile text(QStringLiteral("skin/b.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    QVERIFY(QFile::link(QDir::current().absoluteFilePath(QStringLiteral("skin/a.PNG")),
                        QStringLiteral("skin/link.png")));

    SkinChooseWidget chooser;
    QListWidget *list = chooser.skinList();
    // Four built-in rows and two pictures; the custom rows start at index 4.
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->item(4)->text(), QStringLiteral("custom skin 1"));
    QCOMPARE(rowPath(list, 4), QDir::current().absoluteFilePath(QStringLiteral("skin/a.PNG")));
    QCOMPARE(list->item(5)->text(), QStringLiteral("custom skin 2"));
    QCOMPARE(rowPath(list, 5), QDir::current().absoluteFilePath(QStringLiteral("skin/c.jpg")));
}

void TestSkinChooser::storedSkinSelectedIgnoringCase()
{
    // The stored path differs from the row's own path in case only, and still has to find row 2.
    QVERIFY(ConfigFile().write(QStringLiteral("skin/skinPath"), QStringLiteral(":/SKIN/skin_3")));
    SkinChooseWidget chooser;
    QSignalSpy skins(Theme::instance(), &Theme::changedToDefaultSkin);
    chooser.onSlotSelCurentSkinStatus();
    QCOMPARE(chooser.skinList()->currentRow(), 2);
    QCOMPARE(skins.size(), 1);
    // The signal's argument tells whether the new skin is the default one, and skin_3 is not.
    QCOMPARE(skins.first().first().toBool(), false);
    QVERIFY(!Theme::instance()->isDefaultSkin());

    // A stored path that no row holds previews the default look.
    QVERIFY(ConfigFile().write(QStringLiteral("skin/skinPath"), QStringLiteral("/nowhere/gone.png")));
    chooser.onSlotSelCurentSkinStatus();
    // The row marked by the earlier call stays current; only the theme falls back to the default.
    QCOMPARE(chooser.skinList()->currentRow(), 2);
    QVERIFY(Theme::instance()->isDefaultSkin());
}

void TestSkinChooser::titleBarSkinButtonShowsTheChooser()
{
    QVERIFY(ConfigFile().write(QStringLiteral("skin/skinPath"), QStringLiteral(":/skin/skin_2")));
    TitleWidget bar;
    bar.show();
    SkinChooseWidget *chooser = bar.skinChooser();
    QVERIFY(chooser);
    QCOMPARE(chooser->parentWidget(), &bar);
    QVERIFY(!chooser->isVisible());

    // The chooser starts hidden as a child of the bar. One click has to show it, mark the stored
    // skin and send the signal once.
    QSignalSpy shown(&bar, &TitleWidget::showSkinChooser);
    QTest::mouseClick(bar.systemButton(TitleWidget::SkinButton), Qt::LeftButton);
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->size(), QSize(640, 480));
    // The path :/skin/skin_2 is stored, which is row 1.
    QCOMPARE(chooser->skinList()->currentRow(), 1);
    QCOMPARE(shown.size(), 1);

    // Closed and opened again, it marks the skin stored meanwhile.
    chooser->onSlotCancelHandle();
    QVERIFY(!chooser->isVisible());
    QVERIFY(ConfigFile().write(QStringLiteral("skin/skinPath"), QStringLiteral(":/skin/skin_4")));
    QTest::mouseClick(bar.systemButton(TitleWidget::SkinButton), Qt::LeftButton);
    QVERIFY(chooser->isVisible());
    // Row 3 is skin_4, so the stored choice is read again at each opening and not just when the
    // chooser is built.
    QCOMPARE(chooser->skinList()->currentRow(), 3);
}

void TestSkinChooser::cancelRestoresTheStoredSkin()
{
    QVERIFY(ConfigFile().write(QStringLiteral("skin/skinPath"), QStringLiteral(":/skin/skin_2")));
    SkinChooseWidget chooser;
    chooser.onSlotSelCurentSkinStatus();
    // The spy starts after the stored skin has been applied, so it counts only what the preview
    // and the two cancels cause.
    QSignalSpy skins(Theme::instance(), &Theme::changedToDefaultSkin);

    // Cancel without a change leaves the theme alone.
    chooser.onSlotCancelHandle();
    QCOMPARE(skins.size(), 0);

    chooser.skinList()->setCurrentRow(0);
    chooser.onSlotReviewSkin(chooser.skinList()->currentIndex());
    QVERIFY(Theme::instance()->isDefaultSkin());
    chooser.onSlotCancelHandle();
    // One signal comes from previewing the default skin and one from the return to skin_2.
    QCOMPARE(skins.size(), 2);
    QVERIFY(!Theme::instance()->isDefaultSkin());
    // Neither the preview nor the cancel may touch the stored path.
    QCOMPARE(ConfigFile().readText(QStringLiteral("skin/skinPath")), QStringLiteral(":/skin/skin_2"));
}

void TestSkinChooser::saveStoresTheCurrentRow()
{
    SkinChooseWidget chooser;
    // A new chooser has no current row until one is set, so this first save must leave the key out
    // of the configuration.
    chooser.onSlotSaveSkin();
    QVERIFY2(!ConfigFile().contains(QStringLiteral("skin/skinPath")), "no current row stores nothing");
    chooser.skinList()->setCurrentRow(3);
    chooser.onSlotSaveSkin();
    QCOMPARE(ConfigFile().readText(QStringLiteral("skin/skinPath")), QStringLiteral(":/skin/skin_4"));
}

// Both source and existing skin are called sea.png but differ in colour. The copy has to become
// sea_1.png, and the pixel checks below prove that neither picture replaced the other.
void TestSkinChooser::customSkinCopiedUnderAFreeName()
{
    QDir().mkpath(QStringLiteral("skin"));
    QDir().mkpath(QStringLiteral("pictures"));
    writePicture(QStringLiteral("skin/sea.png"), Qt::blue);
    writePicture(QStringLiteral("pictures/sea.png"), Qt::yellow);

    SkinChooseWidget chooser;
    QListWidget *list = chooser.skinList();
    // Four built-in rows and the sea.png already in the folder.
    QCOMPARE(list->count(), 5);
    QVERIFY(chooser.addCustomSkin(QStringLiteral("pictures/sea.png")));
    QCOMPARE(list->count(), 6);
    // The added picture becomes the current row, at the end of the list.
    QCOMPARE(list->currentRow(), 5);
    QCOMPARE(list->item(5)->text(), QStringLiteral("custom skin 2"));
    const QString copied = QDir::current().absoluteFilePath(QStringLiteral("skin/sea_1.png"));
    QCOMPARE(rowPath(list, 5), copied);

    // Both pictures stay, each under its own name, and the new one is previewed.
    QCOMPARE(QImage(QStringLiteral("skin/sea.png")).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(QImage(copied).pixelColor(0, 0), QColor(Qt::yellow));
    QVERIFY(!Theme::instance()->isDefaultSkin());
    QCOMPARE(Theme::instance()->getSkinPixmap(false).toImage().pixelColor(0, 0), QColor(Qt::yellow));
    QVERIFY2(!ConfigFile().contains(QStringLiteral("skin/skinPath")), "only save stores the choice");
}

// A source that does not exist makes addCustomSkin return false after one message titled Tip, and
// the list keeps just its four built-in rows.
void TestSkinChooser::unreadablePictureIsNotListed()
{
    MessageBoxCatcher boxes;
    SkinChooseWidget chooser;
    QVERIFY(!chooser.addCustomSkin(QStringLiteral("missing/picture.png")));
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("Tip")});
    QCOMPARE(chooser.skinList()->count(), 4);
}

void TestSkinChooser::deletingKeepsTheOtherNames()
{
    QDir().mkpath(QStringLiteral("skin"));
    writePicture(QStringLiteral("skin/one.png"), Qt::red);
    writePicture(QStringLiteral("skin/two.png"), Qt::green);
    writePicture(QStringLiteral("three.png"), Qt::blue);
    QVERIFY(ConfigFile().write(QStringLiteral("skin/skinPath"), QStringLiteral(":/skin/skin_1")));

    SkinChooseWidget chooser;
    QListWidget *list = chooser.skinList();
    // Row 1 is a built-in skin. Deleting it must do nothing, so all 4 + 2 = 6 rows remain.
    list->setCurrentRow(1);
    chooser.onSlotItemDeleteAction();
    QCOMPARE(list->count(), 6);

    // Row 4 is one.png, the first custom skin. Deleting it removes the file as well as the row.
    list->setCurrentRow(4);
    chooser.onSlotItemDeleteAction();
    QVERIFY(!QFile::exists(QStringLiteral("skin/one.png")));
    QCOMPARE(list->count(), 5);
    // The row of two.png moves up to index 4 but keeps the name it was given when the list was
    // filled.
    QCOMPARE(list->item(4)->text(), QStringLiteral("custom skin 2"));
    QVERIFY(Theme::instance()->isDefaultSkin());

    // The count of rows names the next one, so a name may repeat.
    QVERIFY(chooser.addCustomSkin(QStringLiteral("three.png")));
    // There are five rows before this one, four of them built in, so the new number is 5 - 4 + 1 =
    // 2, the same as that of the row kept above.
    QCOMPARE(list->item(5)->text(), QStringLiteral("custom skin 2"));
}

// The first two rows lie on either side of the lowered limit, which needs no huge picture. The
// others test the real limit of 256 MB, or 268435456 bytes: at four bytes a pixel, 8192 x 8192
// fills it exactly and one more line goes past it. The 16000 x 4100 picture would take 65600000 *
// 8 = 524800000 bytes.
void TestSkinChooser::customSkinWithinTheLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lowered"); // tried under the tests' lowered limit
    QTest::addColumn<bool>("taken");
    using namespace PictureFiles;
    QTest::newRow("just within") << real(withinTestLimit()) << true << true;
    QTest::newRow("just past") << real(pastTestLimit()) << true << false;
    QTest::newRow("past the real limit, 8192 x 8193") << claimingBmp(QSize(8192, 8193)) << false << false;
    // Fewer pixels than 8192 x 8192, but eight bytes a pixel decoded.
    QTest::newRow("past the real limit, 16000 x 4100 of 16 bits") << claimingPng(QSize(16000, 4100), 16) << false
                                                                  << false;
}

// The operator picks the file: one past the picture limit is refused with a
// message that says why, and nothing is copied. One already in the skin folder
// is listed without its picture, which the list would decode whole.
void TestSkinChooser::customSkinWithinTheLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lowered);
    QFETCH(bool, taken);
    // Held by pointer so that the limit can be lowered for some rows only and then stays lowered
    // to the end of the test, through both choosers.
    std::unique_ptr<PictureLimits::ScopedLimit> limit;
    if (lowered)
        limit = std::make_unique<PictureLimits::ScopedLimit>(PictureFiles::kTestLimit);
    QVERIFY(PictureFiles::write(QStringLiteral("pictures/picked.jpg"), bytes));

    {
        MessageBoxCatcher boxes;
        SkinChooseWidget chooser;
        QListWidget *list = chooser.skinList();
        QCOMPARE(chooser.addCustomSkin(QStringLiteral("pictures/picked.jpg")), taken);
        QCOMPARE(list->count(), taken ? 5 : 4);
        QCOMPARE(QFile::exists(QStringLiteral("skin/picked.jpg")), taken);
        // A picture that is taken is previewed at once, so the theme leaves the default skin; a
        // refused one leaves the theme as it was.
        QCOMPARE(Theme::instance()->isDefaultSkin(), !taken);
        if (taken) {
            QVERIFY(boxes.texts.isEmpty());
        } else {
            QCOMPARE(boxes.texts.size(), 1);
            QCOMPARE(boxes.texts.first(), PictureLimits::tooLargeText());
            QVERIFY2(boxes.texts.first().contains(QStringLiteral("at most 256 MB in memory")),
                     qPrintable(boxes.texts.first()));
        }
    }

    // Written straight into the skin folder, past addCustomSkin, so that the listing has to check
    // the size on its own.
    QVERIFY(PictureFiles::write(QStringLiteral("skin/placed.jpg"), bytes));
    // The expectation has to be set before the chooser is built. It also makes the test fail if
    // the warning never comes.
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^custom skin past the picture limit"));
    SkinChooseWidget chooser;
    QListWidget *list = chooser.skinList();
    const QList<QListWidgetItem *> placed = list->findItems(QStringLiteral("custom skin"), Qt::MatchStartsWith);
    // If the picture was taken, skin/picked.jpg from the first part is listed too. It sorts before
    // placed.jpg, so the last match is the placed one in both cases.
    QCOMPARE(placed.size(), taken ? 2 : 1);
    QListWidgetItem *row = placed.last();
    QVERIFY(rowPath(list, list->row(row)).endsWith(QStringLiteral("skin/placed.jpg")));
    QCOMPARE(row->icon().isNull(), !taken);
}

// The number goes in front of the last suffix only, so a.b.jpg becomes a.b_1.jpg, and at the end
// of a name without suffix. Counting starts at 1 and goes on until a name is free: with a.png and
// a_1.png there, the result is a_2.png.
void TestSkinChooser::freeDestination_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "/elsewhere/a.png" << "a.png";
    QTest::newRow("taken") << QStringList{"a.png"} << "/elsewhere/a.png" << "a_1.png";
    QTest::newRow("taken twice") << QStringList{"a.png", "a_1.png"} << "a.png" << "a_2.png";
    QTest::newRow("double suffix") << QStringList{"a.b.jpg"} << "a.b.jpg" << "a.b_1.jpg";
    QTest::newRow("no suffix") << QStringList{"picture"} << "picture" << "picture_1";
}

void TestSkinChooser::freeDestination()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, picked);
    QFETCH(QString, expected);
    QDir().mkpath(QStringLiteral("skin"));
    for (const QString &name : existing) {
        QFile file(QStringLiteral("skin/") + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Only the file name of the picked path counts; its folder is replaced by the skin folder, and
    // the result is an absolute path.
    QCOMPARE(SkinChooseWidget::freeDestination(QStringLiteral("skin"), picked),
             QDir::current().absoluteFilePath(QStringLiteral("skin/") + expected));
}

QTEST_MAIN(TestSkinChooser)
#include "tst_skin_chooser.moc"
