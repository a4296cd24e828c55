// The login dialog in English and in Chinese with the shipped translation and
// style sheet: the texts follow the language, the Chinese glyphs come from an
// installed font, and both looks are saved as pictures for review.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "shell/LoginWindow.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRawFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

using ShellWidgets::child;

struct DialogTexts
{
    QString user;
    QString password;
    QString keep;
    QString autoLogin;
    QString login;
};

DialogTexts textsOf(QWidget *window)
{
    return {child<QLabel>(window, "userLabel")->text(), child<QLabel>(window, "passwordLabel")->text(),
            child<QCheckBox>(window, "keepBox")->text(), child<QCheckBox>(window, "autoBox")->text(),
            child<QPushButton>(window, "loginButton")->text()};
}

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return true;
    }
    return false;
}

// Saves the picture where the build keeps its screenshots (when it names a folder).
void keepScreenshot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(image.save(folder + QLatin1Char('/') + name));
}

} // namespace

class TestLoginLanguages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void englishAndChinese();

private:
    QImage show(LoginWindow *window);
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestLoginLanguages::initTestCase()
{
    m_folder = std::make_unique<TestDataFolder>();
    prepareShellTests();
    qApp->setStyleSheet(loadStyleSheet());
    Theme::instance();
}

QImage TestLoginLanguages::show(LoginWindow *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return QImage();
    child<QLineEdit>(window, "userEdit")->setText(QStringLiteral("admin"));
    child<QLineEdit>(window, "passwordEdit")->setText(QStringLiteral("password"));
    child<QCheckBox>(window, "keepBox")->setChecked(true);
    QCoreApplication::processEvents();
    return window->grab().toImage();
}

void TestLoginLanguages::englishAndChinese()
{
    auto *english = new LoginWindow;
    const QImage englishLook = show(english);
    QVERIFY(!englishLook.isNull());
    const DialogTexts englishTexts = textsOf(english);
    QCOMPARE(englishTexts.user, QStringLiteral("UserName: "));
    QCOMPARE(englishTexts.keep, QStringLiteral("Keep Password"));
    QCOMPARE(englishTexts.login, QStringLiteral("Login"));
    QCOMPARE(LoginWindow::subTitleText(), QStringLiteral("Video Surveillance Client"));
    keepScreenshot(englishLook, QStringLiteral("login_en.png"));

    const QString language = qEnvironmentVariable("TALVEX_SHIPPED_DATA") + QStringLiteral("/language/");
    QTranslator client;
    QVERIFY(client.load(language + QStringLiteral("talvex_zh_CN.qm")));
    QCoreApplication::installTranslator(&client);

    // A window open while the language changes follows it.
    QCoreApplication::processEvents();
    QCOMPARE(textsOf(english).keep, QCoreApplication::translate("LoginWindow", "Keep Password"));
    delete english;

    auto *chinese = new LoginWindow;
    const QImage chineseLook = show(chinese);
    const DialogTexts chineseTexts = textsOf(chinese);
    for (const QString &text : {chineseTexts.user, chineseTexts.password, chineseTexts.keep, chineseTexts.autoLogin,
                                chineseTexts.login}) {
        QVERIFY2(hasChinese(text), qPrintable(text));
        // The dialog's own font family has a glyph for every Chinese character.
        const QRawFont font = QRawFont::fromFont(chinese->font());
        for (const QChar c : text) {
            if (hasChinese(QString(c)))
                QVERIFY2(font.supportsCharacter(c), qPrintable(QString(c)));
        }
    }
    QVERIFY(englishLook != chineseLook);
    // The painted header: the same main title, the sub title in Chinese.
    QCOMPARE(LoginWindow::subTitleText(), QStringLiteral("视频监控客户端"));
    const QRect header(0, 0, englishLook.width(), 80);
    QVERIFY(englishLook.copy(header) != chineseLook.copy(header));
    keepScreenshot(chineseLook, QStringLiteral("login_zh_CN.png"));
    delete chinese;
    QCoreApplication::removeTranslator(&client);
}

QTEST_MAIN(TestLoginLanguages)
#include "tst_login_languages.moc"
