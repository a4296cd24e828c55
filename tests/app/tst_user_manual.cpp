// The manuals the title bar's help opens: every work area has its chapter in
// both languages, with pictures of that language that really show something.

#include "ManualDocument.h"

#include <QTest>
#include <algorithm>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QString manualPage(const QString &language)
{
    return qEnvironmentVariable("TALVEX_MANUAL_SOURCES") + QStringLiteral("/manual.") + language + QStringLiteral(".html");
}

QStringList chapterTitles(const QTextDocument &document)
{
    QStringList titles;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2)
            titles.append(block.text());
    }
    return titles;
}

} // namespace

class UserManualTest : public QObject
{
    Q_OBJECT

private slots:
    void everyWorkAreaHasItsChapter_data();
    void everyWorkAreaHasItsChapter();
    void picturesAreOfTheManualsLanguage_data();
    void picturesAreOfTheManualsLanguage();
};

void UserManualTest::everyWorkAreaHasItsChapter_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("chapter");
    const struct {
        const char *area;
        const char *english;
        const char *chinese;
    } areas[] = {
        {"login", "Logging in", "登录"},
        {"main window", "The main window", "主窗口"},
        {"monitor", "Monitor: live video", "实时监控"},
        {"ptz", "PTZ and presets", "云台与预置点"},
        {"playback", "Playback", "录像回放"},
        {"downloads", "Downloads", "下载"},
        {"alarm plans", "Alarm plans", "报警预案"},
        {"view plans", "View plans", "视图预案"},
        {"events", "Events", "事件"},
        {"e-map", "Electronic map", "电子地图"},
        {"wall", "Video wall", "电视墙"},
        {"devices", "Devices and groups", "设备与分组"},
        {"users", "Users, rights and settings", "用户、权限与设置"},
        {"visitors", "Visitors", "访客"},
        {"files", "Files", "文件"},
    };
    for (const auto &area : areas) {
        QTest::addRow("en, %s", area.area) << QStringLiteral("en") << QString::fromUtf8(area.english);
        QTest::addRow("zh_CN, %s", area.area) << QStringLiteral("zh_CN") << QString::fromUtf8(area.chinese);
    }
}

void UserManualTest::everyWorkAreaHasItsChapter()
{
    QFETCH(QString, language);
    QFETCH(QString, chapter);
    QTextDocument document;
    QVERIFY(ManualDocument::load(manualPage(language), document));
    const QStringList titles = chapterTitles(document);
    const bool found = std::any_of(titles.cbegin(), titles.cend(), [&chapter](const QString &title) {
        return title.endsWith(QLatin1Char(' ') + chapter);
    });
    QVERIFY2(found, qPrintable(titles.join(QStringLiteral(" | "))));
    // The manual speaks of the program by its own name.
    QVERIFY(document.toPlainText().contains(QStringLiteral("Talvex")));
    QVERIFY(!document.toPlainText().contains(QStringLiteral("VANTOR"), Qt::CaseInsensitive));
}

void UserManualTest::picturesAreOfTheManualsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
}

void UserManualTest::picturesAreOfTheManualsLanguage()
{
    QFETCH(QString, language);
    QTextDocument document;
    QVERIFY(ManualDocument::load(manualPage(language), document));
    const QStringList pictures = ManualDocument::pictures(document, manualPage(language));
    // One picture at least for every work area after the start.
    QVERIFY2(pictures.size() >= 14, qPrintable(pictures.join(QLatin1Char(' '))));
    for (const QString &picture : pictures)
        QVERIFY2(picture.endsWith(QLatin1Char('_') + language + QStringLiteral(".png")), qPrintable(picture));
    QCOMPARE(ManualDocument::unusablePictures(document, manualPage(language)), QStringList());
}

QTEST_MAIN(UserManualTest)
#include "tst_user_manual.moc"
