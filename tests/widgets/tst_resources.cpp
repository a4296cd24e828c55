// Every picture the widgets name exists in the embedded resources, at the size the
// widgets are laid out for, and draws something.

#include "widgets_fixture.h"

#include <QFile>
#include <QtTest>

// Loads embedded pictures by path and compares them with the sizes the layouts expect.
// pictureLoads_data builds one row per picture, partly from a fixed list and partly by joining
// names with state suffixes, and pictureLoads runs once for each row. A new picture therefore
// needs only a new row. The style sheet has a test of its own, which looks for two selectors in
// the text.
class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void pictureLoads_data();
    void pictureLoads();
    void styleSheetIsEmbedded();
};

void TestResources::pictureLoads_data()
{
    // The path doubles as the row name, so a failure names the picture at fault.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // The size most icons in the list share.
    const QSize box(16, 16);
    // The paths carry no extension, so the image loader has to tell the format from the content.
    const QList<QPair<QString, QSize>> pictures = {
        {":/common/checkbox", box},
        {":/common/checkbox_checked", box},
        {":/common/checkbox_indeterm", box},
        {":/common/up", {8, 9}},
        {":/common/up_hover", {8, 9}},
        {":/common/down", {8, 9}},
        {":/common/down_hover", {8, 9}},
        {":/deviceTree/vline", {20, 20}},
        {":/deviceTree/more", {20, 20}},
        {":/deviceTree/end", {20, 20}},
        {":/deviceTree/closed", {12, 12}},
        {":/deviceTree/open", {12, 12}},
        {":/deviceTree/search", {35, 24}},
        {":/deviceTree/search_hover", {35, 24}},
        {":/deviceTree/return", {35, 24}},
        {":/deviceTree/return_hover", {35, 24}},
        {":/deviceTree/group", box},
        {":/deviceTree/group_empty", box},
        {":/deviceTree/channel", box},
        {":/deviceTree/channel_offline", box},
        {":/deviceTree/play", box},
        {":/deviceTree/record", box},
        {":/deviceTree/istalk", box},
        {":/deviceTree/device", box},
        {":/deviceTree/device_dvr", box},
        {":/resourceManage/right", {24, 24}},
        {":/resourceManage/right_hover", {24, 24}},
        {":/resourceManage/right_press", {24, 24}},
        {":/resourceManage/left", {24, 24}},
        {":/resourceManage/left_hover", {24, 24}},
        {":/resourceManage/left_press", {24, 24}},
        {":/resourceManage/switch_up", box},
        {":/resourceManage/switch_down", box},
        {":/pointPatro/add", box},
        {":/pointPatro/add_hover", box},
        {":/planConfig/switch_off", {38, 24}},
        {":/planConfig/switch_on", {38, 24}},
        {":/icon/attention", {36, 36}},
        {":/background/shadow", {210, 143}},
        {":/sysButton/exit", box},
        {":/sysButton/exit-hover", box},
        {":/sysButton/exit-pressed", box},
        {":/sysButton/sound", box},
        {":/sysButton/close-sound", box},
    };
    for (const auto &picture : pictures)
        QTest::newRow(qPrintable(picture.first)) << picture.first << picture.second;

    // Table row buttons with "_hover", "_press" and "_selected" variants.
    for (const char *name : {"delete", "modify", "setting"}) {
        // The empty suffix stands for the plain picture: three names with four states make 12
        // rows.
        for (const char *suffix : {"", "_hover", "_press", "_selected"}) {
            // Starts from a QString because name and suffix are plain character pointers, which
            // cannot be added to each other.
            const QString path = QStringLiteral(":/resourceManage/") + name + suffix;
            QTest::newRow(qPrintable(path)) << path << box;
        }
    }
    // Frames count from 1, so the names run from dot1 to dot12 and there is no dot0.
    for (int frame = 1; frame <= 12; ++frame) {
        const QString path = QStringLiteral(":/busyWidget/dot%1").arg(frame);
        QTest::newRow(qPrintable(path)) << path << QSize(66, 66);
    }
    // Title-bar buttons: self-painted picture buttons with "_hover" and "_pressed".
    const QStringList titleButtons = {"close", "min", "max", "return", "returntowidget", "skin", "user", "lock", "help"};
    // The skin folder has its own set: it adds "normal" and "dragreturn" and has no "close",
    // "return" or "returntowidget". One shared list would ask for pictures that are not expected
    // to exist.
    const QStringList skinTitleButtons = {"max", "normal", "dragreturn", "min", "skin", "user", "lock", "help"};
    for (const char *suffix : {"", "_hover", "_pressed"}) {
        // Nine names here and eight below, with three states each, give 27 + 24 = 51 rows.
        for (const QString &name : titleButtons) {
            const QString path = ":/sysButton/" + name + suffix;
            QTest::newRow(qPrintable(path)) << path << QSize(40, 30);
        }
        for (const QString &name : skinTitleButtons) {
            const QString path = ":/skin_sysButton/" + name + suffix;
            QTest::newRow(qPrintable(path)) << path << QSize(40, 30);
        }
    }
    // Window corner buttons and the PTZ arrows framing a window in the screen grid; the
    // arrows are shaped by their pictures, so their sizes are the buttons' sizes.
    for (const char *name : {"close", "max", "returnmax"}) {
        // These have no state suffix, so each name gives a single row.
        const QString path = QStringLiteral(":/singleScreen/") + name;
        QTest::newRow(qPrintable(path)) << path << QSize(18, 18);
    }
    for (const char *name : {"u", "d", "l", "r", "lu", "ld", "ru", "rd"}) {
        // The "ld" arrow is one pixel taller than the other seven. qstrcmp returns 0 for equal
        // text, whereas == would compare the pointers.
        const QSize size = qstrcmp(name, "ld") == 0 ? QSize(22, 23) : QSize(22, 22);
        // The hover suffix is written with a hyphen here, not with the underscore of the title-bar
        // buttons.
        for (const char *suffix : {"", "-hover"}) {
            const QString path = QStringLiteral(":/singleScreen/") + name + suffix;
            QTest::newRow(qPrintable(path)) << path << size;
        }
    }
    for (int skin = 1; skin <= 4; ++skin) {
        const QString path = QStringLiteral(":/skin/skin_%1").arg(skin);
        // Skins are full backgrounds of 1920 x 1080, numbered from 1 to 4.
        QTest::newRow(qPrintable(path)) << path << QSize(1920, 1080);
    }
}

void TestResources::pictureLoads()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QPixmap picture(path);
    // A path that does not exist gives a null pixmap and no error. Checked first, it is reported
    // as a failed load and not as a wrong size of 0 x 0.
    QVERIFY2(!picture.isNull(), qPrintable(path + " does not load"));
    QCOMPARE(picture.size(), size);
    // A fully transparent picture would load at the right size and pass both checks above, so the
    // pixels are looked at as well.
    QVERIFY2(hasVisiblePixels(picture), qPrintable(path + " is blank"));
}

void TestResources::styleSheetIsEmbedded()
{
    QFile sheet(QStringLiteral(":/qss/vantor"));
    // Must succeed before readAll, since a file that is not open yields no text.
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QByteArray text = sheet.readAll();
    // Only the presence of the two names is checked, so rules can change freely as long as both
    // still occur.
    QVERIFY(text.contains("QPushButton"));
    QVERIFY(text.contains("YMessageBox"));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
