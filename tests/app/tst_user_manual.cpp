// The manuals the title bar's help opens: every work area has its chapter in
// both languages, with pictures of that language that really show something,
// and the texts a chapter quotes are the client's own, in the chapter's language.

#include "ManualDocument.h"
#include "text_fit_fixture.h"

#include "admin/PermissionTree.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>
#include <QTreeWidgetItemIterator>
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

// The plain text of the chapter whose heading ends with the title, up to the next chapter.
QString chapterText(const QTextDocument &document, const QString &title)
{
    QStringList paragraphs;
    bool inside = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 2) {
            if (inside)
                break;
            inside = block.text().endsWith(QLatin1Char(' ') + title);
        } else if (inside) {
            paragraphs.append(block.text());
        }
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// The chapter titles of both manuals.
struct Chapter
{
    const char *english;
    const char *chinese;
};
const Chapter kPlayback{"Playback", "录像回放"};
const Chapter kUsers{"Users, rights and settings", "用户、权限与设置"};
const Chapter kEmap{"Electronic map", "电子地图"};
const Chapter kDevices{"Devices and groups", "设备与分组"};
const Chapter kVisitors{"Visitors", "访客"};

QString chapterTitle(const Chapter &chapter, const QString &language)
{
    return QString::fromUtf8(language == QLatin1String("en") ? chapter.english : chapter.chinese);
}

// Loads the Chinese texts of the client for the Chinese manual; the English
// manual reads the texts the sources hold, which the translator knows too.
class ClientLanguage
{
public:
    bool load(const QString &language)
    {
        if (!TextFit::loadChinese(m_translator))
            return false;
        m_chinese = language == QLatin1String("zh_CN");
        if (m_chinese)
            QCoreApplication::installTranslator(&m_translator);
        return true;
    }
    ~ClientLanguage() { QCoreApplication::removeTranslator(&m_translator); }
    // The text the client shows for the source, empty when the client has no such text.
    QString text(const char *context, const char *source) const
    {
        const QString chinese = m_translator.translate(context, source);
        if (chinese.isEmpty())
            return QString();
        return m_chinese ? chinese : QString::fromUtf8(source);
    }

private:
    QTranslator m_translator;
    bool m_chinese = false;
};

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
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
    void quotesAreTheClientsTexts_data();
    void quotesAreTheClientsTexts();
    void rightsAreTheMenuRightsTree_data();
    void rightsAreTheMenuRightsTree();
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

void UserManualTest::quotesAreTheClientsTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    const struct {
        const Chapter &chapter;
        const char *context;
        const char *source;
    } quotes[] = {
        // Cutting a span into a download: the buttons, what the client says, the task's state.
        {kPlayback, "DeviceVideoWidget", "Cut"},
        {kPlayback, "DeviceVideoWidget", "Down"},
        {kPlayback, "OperatorToolwidget", "Mark"},
        {kPlayback, "ChannelWindowWidget", "No records here!"},
        {kPlayback, "PlaybackWidget", "Channel has no records!"},
        {kPlayback, "DownloadDetailWidget", "Waiting: press start"},
        {kPlayback, "DownOperatorWidget", "Start"},
        {kPlayback, "DownloadDetailWidget", "start all"},
        // A camera on a map turns through its menu and a slider.
        {kEmap, "rkMoveItem", "Rotate"},
        {kEmap, "RotateWidget", "Save"},
        {kEmap, "RotateWidget", "Cancel"},
        // A device saved with a wrong password: the list tells it, the form has closed.
        {kDevices, "ManageDeviceTable", "Offline/Wrong passwd"},
        {kDevices, "AddDevicePage", "Get Device Info"},
        // A refused character in a user name.
        {kUsers, "AccountDialogFrame", "Can't contains special characters!"},
        // The door that did not open, on the panel and in the log; the blacklist's own dialog.
        {kVisitors, "VisitorRegisterWidget", "Door kept shut, please release by hand!"},
        {kVisitors, "VisitorLogingQueryWidget", "Door kept shut"},
        {kVisitors, "GuestEditWindow", "Add Blacklisted Person"},
        {kVisitors, "AccessRegisterWidget", "Cancel"},
        // The release form's button as it reads, the pass of a person let in on a Yes, the guest window.
        {kVisitors, "AccessRegisterWidget", "Ok"},
        {kVisitors, "VisitorLogingQueryWidget", "ManuRecog"},
        {kVisitors, "GuestEditWindow", "Add Guest"},
    };
    for (const char *language : {"en", "zh_CN"}) {
        for (const auto &quote : quotes) {
            QTest::addRow("%s, %s: %s", language, quote.chapter.english, quote.source)
                << QString::fromLatin1(language) << chapterTitle(quote.chapter, QString::fromLatin1(language))
                << QString::fromLatin1(quote.context) << QString::fromLatin1(quote.source);
        }
    }
}

void UserManualTest::quotesAreTheClientsTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, chapter);
    QFETCH(QString, context);
    QFETCH(QString, source);
    ClientLanguage client;
    QVERIFY(client.load(language));
    const QString shown = client.text(context.toLatin1().constData(), source.toLatin1().constData());
    QVERIFY2(!shown.isEmpty(), "the client shows no such text");
    QTextDocument document;
    QVERIFY(ManualDocument::load(manualPage(language), document));
    const QString text = chapterText(document, chapter);
    QVERIFY2(text.contains(quoted(shown)), qPrintable(quoted(shown) + QStringLiteral(" is not in: ") + text));
}

void UserManualTest::rightsAreTheMenuRightsTree_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
}

// The rights a user or role form offers are the rows of its menu-rights tree:
// the chapter names the tree and every right in it as the forms show them.
void UserManualTest::rightsAreTheMenuRightsTree()
{
    QFETCH(QString, language);
    ClientLanguage client;
    QVERIFY(client.load(language));
    PermissionTree tree;
    QStringList rights;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        rights.append((*it)->text(0));
    QVERIFY(rights.size() > 1);
    QTextDocument document;
    QVERIFY(ManualDocument::load(manualPage(language), document));
    const QString text = chapterText(document, chapterTitle(kUsers, language));
    QStringList missing;
    for (const QString &right : rights) {
        if (!text.contains(quoted(right)))
            missing.append(right);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

QTEST_MAIN(UserManualTest)
#include "tst_user_manual.moc"
