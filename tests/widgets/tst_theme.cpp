// The theme file's values and the skin choice.

#include "widgets_fixture.h"

#include "PictureFiles.h"
#include "TestDataFolder.h"
#include "widgets/PictureLimits.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Makes the missing parent folders first, because opening a file for writing does not create them.
// A failed QVERIFY here records the failure but leaves only this helper, so the calling test still
// runs on.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes are flushed and the file closed when `file` goes out of scope, so a reader called
    // after this helper finds the whole text.
    file.write(text);
}

// The path is relative to the current directory, so the callers set up their TestDataFolder first.
// QSettings writes its changes out when it is destroyed at the end of the helper, which puts the
// key on disk before a Theme is built.
void writeSkinPath(const QString &path)
{
    QSettings config(QStringLiteral("./config.ini"), QSettings::IniFormat);
    config.setValue(QStringLiteral("skin/skinPath"), path);
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void themeFile_data();
    void themeFile();
    void missingThemeFile();
    void shippedThemeFile();
    void skinAtStart_data();
    void skinAtStart();
    void missingSkinFallsBackToDefault();
    void scaledSkinFollowsWindowSize();
    void logoForCustomSkins();
    void picturesWithinTheLimit_data();
    void picturesWithinTheLimit();
};

void TestTheme::themeFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<int>("mainWeight");
    QTest::addColumn<int>("mainPixelSize"); // -1: the default size stays
    QTest::addColumn<QPoint>("mainPos");
    QTest::addColumn<QColor>("mainColor");
    QTest::addColumn<QColor>("themeColor");
    QTest::addColumn<QString>("version");

    const QByteArray full = "[MAIN_TITLE]\nstring=Talvex\nx=30\ny=52\nfont=Arial\nfont_bold=1\nfont_size=26\n"
                            "font_rgb_r=255\nfont_rgb_g=250\nfont_rgb_b=240\n"
                            "[SUB_TITLE]\nstring=Client\nx=30\ny=74\nfont_bold=0\nfont_size=14\n"
                            "[string]\nversion=V1.0.0\n[color]\nRGB_R=22\nRGB_G=48\nRGB_B=79\n";
    // The one row in which font_bold=1 must give bold and a positive font_size must replace the
    // default.
    QTest::newRow("complete") << full << "Talvex" << int(QFont::Bold) << 26 << QPoint(30, 52)
                              << QColor(255, 250, 240) << QColor(22, 48, 79) << "V1.0.0";
    // The baseline for the rows below: empty texts, normal weight, position (0, 0) and opaque
    // black.
    QTest::newRow("empty file") << QByteArray() << QString() << int(QFont::Normal) << -1 << QPoint(0, 0)
                                << QColor(Qt::black) << QColor(Qt::black) << QString();
    // The bold flag is not a plain "non-zero" test: 2 must read as normal weight.
    QTest::newRow("bold 2 is normal") << QByteArray("[MAIN_TITLE]\nfont_bold=2\n") << QString() << int(QFont::Normal)
                                      << -1 << QPoint(0, 0) << QColor(Qt::black) << QColor(Qt::black) << QString();
    QTest::newRow("size 0 keeps default") << QByteArray("[MAIN_TITLE]\nfont_size=0\n") << QString()
                                          << int(QFont::Normal) << -1 << QPoint(0, 0) << QColor(Qt::black)
                                          << QColor(Qt::black) << QString();
    QTest::newRow("negative size keeps default") << QByteArray("[MAIN_TITLE]\nfont_size=-12\n") << QString()
                                                 << int(QFont::Normal) << -1 << QPoint(0, 0) << QColor(Qt::black)
                                                 << QColor(Qt::black) << QString();
    // One unreadable number must not spoil its neighbours: red falls to 0 while green keeps 200,
    // which gives (0, 200, 0).
    QTest::newRow("non-numbers read 0") << QByteArray("[MAIN_TITLE]\nx=left\nfont_rgb_r=red\nfont_rgb_g=200\n")
                                        << QString() << int(QFont::Normal) << -1 << QPoint(0, 0)
                                        << QColor(0, 200, 0) << QColor(Qt::black) << QString();
    // Channels without a key count as 0, so blue alone gives (0, 0, 200) and not an invalid
    // colour.
    QTest::newRow("one colour key") << QByteArray("[color]\nRGB_B=200\n") << QString() << int(QFont::Normal) << -1
                                    << QPoint(0, 0) << QColor(Qt::black) << QColor(0, 0, 200) << QString();
    QTest::newRow("UTF-8 title") << QByteArray("[MAIN_TITLE]\nstring=视频监控平台\n") << QStringLiteral("视频监控平台")
                                 << int(QFont::Normal) << -1 << QPoint(0, 0) << QColor(Qt::black)
                                 << QColor(Qt::black) << QString();
}

void TestTheme::themeFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, mainText);
    QFETCH(int, mainWeight);
    QFETCH(int, mainPixelSize);
    QFETCH(QPoint, mainPos);
    QFETCH(QColor, mainColor);
    QFETCH(QColor, themeColor);
    QFETCH(QString, version);

    TestDataFolder folder;
    writeFile(folder.filePath("Theme/tc.ini"), ini);
    const ThemeFile theme = ThemeFile::read(folder.filePath("Theme/tc.ini"));
    QCOMPARE(theme.mainTitle.text, mainText);
    QCOMPARE(theme.mainTitle.font.weight(), mainWeight);
    // A font sized in points reports a pixel size of -1, but the application's default font may be
    // set in pixels. The kept default is therefore compared with a fresh QFont and not with a
    // literal -1.
    QCOMPARE(theme.mainTitle.font.pixelSize(), mainPixelSize == -1 ? QFont().pixelSize() : mainPixelSize);
    QCOMPARE(theme.mainTitle.position, mainPos);
    QCOMPARE(theme.mainTitle.color, mainColor);
    QCOMPARE(theme.mainTitle.color.alpha(), 255);
    QCOMPARE(theme.color, themeColor);
    QCOMPARE(theme.version, version);
}

void TestTheme::missingThemeFile()
{
    // No tc.ini is written into this folder, so the Theme has to come up with empty texts, null
    // pictures and the default skin.
    TestDataFolder folder;
    Theme theme;
    QVERIFY(theme.getMainTitle().isEmpty());
    QCOMPARE(theme.getMainTitlePos(), QPoint(0, 0));
    QCOMPARE(theme.getColor(), QColor(Qt::black));
    QVERIFY(theme.getLogo(true).isNull());
    QVERIFY(theme.getProgressMainEn().isNull());
    QVERIFY(theme.isDefaultSkin());
}

void TestTheme::shippedThemeFile()
{
    // Gives an empty string when the file is not found, hence the check with a message of its own
    // before anything is copied.
    const QString shipped = QFINDTESTDATA("../../resources/data/Theme/tc.ini");
    QVERIFY2(!shipped.isEmpty(), "the shipped theme file is missing");
    TestDataFolder folder;
    // The theme's picture paths are relative to the data folder, as in a prepared one.
    const QDir source = QFileInfo(shipped).dir();
    // QFile::copy does not create folders, so Theme has to exist before the loop.
    QDir().mkpath(folder.filePath("Theme"));
    for (const QString &name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), folder.filePath("Theme/" + name)));

    // Built once the files are in place, the order the other tests keep too: data first, Theme
    // afterwards.
    Theme theme;
    QVERIFY(!theme.getMainTitle().isEmpty());
    QVERIFY(!theme.getVersion().isEmpty());
    QVERIFY(theme.getColor().isValid());
    QVERIFY(hasVisiblePixels(theme.getLogo(true)));
    QVERIFY(hasVisiblePixels(theme.getLogo(false)));
    QVERIFY(hasVisiblePixels(theme.getProgressMainEn()));
    QVERIFY(hasVisiblePixels(theme.getProgressMainZh()));
    // The splash bar draws parts (0, 0, 10 x 8) and (0, 0, 5 x 8) of these pieces.
    QCOMPARE(theme.getProgressBarLeft().size(), QSize(10, 8));
    QCOMPARE(theme.getProgressBarCenter().size(), QSize(5, 8));
    QCOMPARE(theme.getProgressBarRight().size(), QSize(10, 8));
    QVERIFY(theme.getProgressMainEn().width() >= 383 && theme.getProgressMainEn().height() >= 172);
}

void TestTheme::skinAtStart_data()
{
    QTest::addColumn<QString>("skinPath"); // empty: no key
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("default") << ":/skin/skin_1" << true;
    // The default skin's path must be recognised whatever its letter case.
    QTest::newRow("default in capitals") << ":/SKIN/SKIN_1" << true;
    QTest::newRow("built-in skin") << ":/skin/skin_3" << false;
    // The key is set, but its picture cannot be loaded, so the theme must start with the default
    // skin and not with an empty custom one.
    QTest::newRow("missing file") << "skin/gone.png" << true;
}

void TestTheme::skinAtStart()
{
    QFETCH(QString, skinPath);
    QFETCH(bool, isDefault);
    TestDataFolder folder;
    // The "absent" row leaves the key out altogether, which is a different case from a key with an
    // empty value.
    if (!skinPath.isEmpty())
        writeSkinPath(skinPath);
    Theme theme;
    QCOMPARE(theme.isDefaultSkin(), isDefault);
    // At the start the default skin goes with a null picture and a custom skin with a loaded one,
    // so one flag answers both checks.
    QCOMPARE(theme.getSkinPixmap(false).isNull(), isDefault);
}

void TestTheme::missingSkinFallsBackToDefault()
{
    TestDataFolder folder;
    Theme theme;
    // The spy is attached after the Theme is built, so it counts just what the setSkinPath() calls
    // below emit. The signal's argument is true when the default skin is now in use.
    QSignalSpy spy(&theme, &Theme::changedToDefaultSkin);

    theme.setSkinPath(QStringLiteral(":/skin/skin_2"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(!theme.isDefaultSkin());

    theme.setSkinPath(QStringLiteral("skin/removed.jpg"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QVERIFY(theme.isDefaultSkin());
    // the last loaded picture stays for a later switch
    QCOMPARE(theme.getSkinPixmap(false).size(), QSize(1920, 1080));

    // The theme is on the default skin already and still has to signal, so listeners hear of each
    // choice and not only of changes.
    theme.setSkinPath(QString());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).toBool(), true);
}

void TestTheme::scaledSkinFollowsWindowSize()
{
    TestDataFolder folder;
    Theme theme;
    theme.setSkinPath(QStringLiteral(":/skin/skin_4"));
    QWidget window;
    // The window is never shown; resizing a hidden top-level widget is enough to change the size
    // the theme scales to.
    window.resize(640, 360);
    theme.setSkinWindow(&window);

    const QPixmap first = theme.getSkinPixmap(true);
    QCOMPARE(first.size(), QSize(640, 360));
    // the same size again: the kept picture, not a new scaling
    QCOMPARE(theme.getSkinPixmap(true).cacheKey(), first.cacheKey());

    window.resize(800, 500);
    const QPixmap resized = theme.getSkinPixmap(true);
    QCOMPARE(resized.size(), QSize(800, 500));
    // A new cache key shows that the picture was scaled anew for 800 x 500 and is not the kept 640
    // x 360 one.
    QVERIFY(resized.cacheKey() != first.cacheKey());

    // The window keeps its size here and only the skin changes. A kept picture matched by size
    // alone would still show skin_4.
    theme.setSkinPath(QStringLiteral(":/skin/skin_2"));
    const QPixmap otherSkin = theme.getSkinPixmap(true);
    QCOMPARE(otherSkin.size(), QSize(800, 500));
    QVERIFY(otherSkin.cacheKey() != resized.cacheKey());
}

void TestTheme::logoForCustomSkins()
{
    TestDataFolder folder;
    // The file names a logo but no separate one for custom skins, which is the case getLogo(false)
    // has to cover.
    writeFile(folder.filePath("Theme/tc.ini"), "[img]\nlogo=:/icon/attention\n");
    Theme theme;
    QCOMPARE(theme.getLogo(true).size(), QSize(36, 36));
    // no skin logo: the logo stands in
    QCOMPARE(theme.getLogo(false).cacheKey(), theme.getLogo(true).cacheKey());
}

void TestTheme::picturesWithinTheLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lowered"); // tried under the tests' lowered limit
    QTest::addColumn<bool>("shown");
    using namespace PictureFiles;
    QTest::newRow("just within") << real(withinTestLimit()) << true << true;
    QTest::newRow("just past") << real(pastTestLimit()) << true << false;
    // One row more than a square of 8192. It runs with `lowered` false, so it meets the limit the
    // program itself uses.
    QTest::newRow("past the real limit, 8192 x 8193") << claimingBmp(QSize(8192, 8193)) << false << false;
}

// A custom skin and the pictures tc.ini names are files anyone may put in the
// data folder: one past the limit is left out with a log line.
void TestTheme::picturesWithinTheLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lowered);
    QFETCH(bool, shown);
    TestDataFolder folder;
    QVERIFY(PictureFiles::write(folder.filePath("Theme/logo.jpg"), bytes));
    QVERIFY(PictureFiles::write(folder.filePath("skin/mine.jpg"), bytes));
    // The same picture is named under two keys, so a refused one is logged twice for the theme,
    // plus once for the skin set below.
    writeFile(folder.filePath("Theme/tc.ini"), "[img]\nlogo=Theme/logo.jpg\nprogress_bar_center=Theme/logo.jpg\n");
    writeSkinPath(QStringLiteral("skin/mine.jpg"));
    // Held by a pointer so that a lowered limit outlasts the `if` and is still in force for the
    // setSkinPath() call near the end. An object declared inside the `if` would end with it.
    std::unique_ptr<PictureLimits::ScopedLimit> limit;
    if (lowered)
        limit = std::make_unique<PictureLimits::ScopedLimit>(PictureFiles::kTestLimit);
    // The expected warnings are announced before the Theme is built, because it loads its pictures
    // while being constructed. Qt Test fails a case whose announced message does not arrive, so
    // these lines also check that each refusal is logged.
    if (!shown) {
        for (int line = 0; line < 2; ++line)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^theme picture refused, larger decoded than"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^skin refused, larger decoded than"));
    }

    Theme theme;
    QCOMPARE(theme.getLogo(true).isNull(), !shown);
    QCOMPARE(theme.getProgressBarCenter().isNull(), !shown);
    QCOMPARE(theme.isDefaultSkin(), !shown);
    QCOMPARE(theme.getSkinPixmap(false).isNull(), !shown);
    if (shown)
        QCOMPARE(theme.getSkinPixmap(false).size(), PictureFiles::withinTestLimit());

    // Chosen later, from the skin chooser, the same.
    QSignalSpy spy(&theme, &Theme::changedToDefaultSkin);
    // The three warnings above are used up by now; the later choice must log its own.
    if (!shown)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^skin refused, larger decoded than"));
    theme.setSkinPath(folder.filePath("skin/mine.jpg"));
    // A refused skin still signals once, with true for the fall back to the default.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), !shown);
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
