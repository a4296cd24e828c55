// The home page as the operator reads it, in English and in Chinese, in the
// client's own window sizes: every tile, panel title and toolkit entry shows
// its whole text.

#include "main_window_fixture.h"
#include "shell_fixture.h"
#include "text_fit_fixture.h"

#include "TestDataFolder.h"

#include "core/CCommon.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "widgets/WidgetSetup.h"

#include <QTranslator>
#include <QtTest>

class HomeLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void homePageShowsWholeTexts_data();
    void homePageShowsWholeTexts();

private:
    TestDataFolder *m_folder = nullptr;
    BoxAnswerer *m_boxes = nullptr;
    MainWindow *m_window = nullptr;
};

void HomeLayoutTest::initTestCase()
{
    qputenv("TALVEX_INSTANCE_KEY",
            QByteArray("talvex-test-home-layout-") + QByteArray::number(QCoreApplication::applicationPid()));
}

void HomeLayoutTest::init()
{
    m_folder = new TestDataFolder;
    prepareShellTests();
    qApp->setStyleSheet(loadStyleSheet());
    m_boxes = new BoxAnswerer;
}

void HomeLayoutTest::cleanup()
{
    if (CCommon::hasInstance())
        CCommon::Instance()->setTeardownPause([](int) {});
    delete m_window;
    m_window = nullptr;
    delete m_boxes;
    m_boxes = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

void HomeLayoutTest::homePageShowsWholeTexts_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QSize>("size");
    for (const bool chinese : {false, true}) {
        const char *language = chinese ? "zh_CN" : "en";
        // The wide layout's own window, and the standard layout at its default
        // size, as on a screen that holds them (the offscreen one of 800 x 600
        // gets a window fitted to it).
        QTest::addRow("%s, wide layout", language) << chinese << 1 << QSize(1220, 768);
        QTest::addRow("%s, standard layout", language) << chinese << 0 << QSize(1024, 768);
        // The wide layout on a screen of 1024 x 768: the window is fitted to it.
        QTest::addRow("%s, wide layout at 1024 x 768", language) << chinese << 1 << QSize(1024, 768);
    }
}

void HomeLayoutTest::homePageShowsWholeTexts()
{
    QFETCH(bool, chinese);
    QFETCH(int, layout);
    QFETCH(QSize, size);
    writeConfig(QStringLiteral("system/syslayout"), layout);
    QTranslator translator;
    if (chinese) {
        QVERIFY(TextFit::loadChinese(translator));
        QCoreApplication::installTranslator(&translator);
    }
    CCommon *bridge = CCommon::Instance();
    bridge->setLoginUser(QStringLiteral("admin"), QString(), 0xFFFF);
    bridge->setTeardownPause([](int) {});
    m_window = new MainWindow;
    g_mainWindow = m_window;
    // Every page there, so that every tile shows as the operator meets it.
    m_window->installMonitor(1, new FakeMonitor(m_window));
    for (TitleWidget::Area area : {TitleWidget::EventCenter, TitleWidget::PlayBack, TitleWidget::EventPro,
                                   TitleWidget::ConfigSet, TitleWidget::ResManage, TitleWidget::UserManage,
                                   TitleWidget::BasicManage, TitleWidget::FileManage, TitleWidget::VistorSys,
                                   TitleWidget::Profile}) {
        auto *page = new FakeArea(m_window);
        m_window->installArea(area, page->workArea());
    }
    m_window->showMainWidget();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    QCoreApplication::processEvents();

    const QStringList cut = TextFit::cutTexts(m_window->homePage());
    if (chinese)
        QCoreApplication::removeTranslator(&translator);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(HomeLayoutTest)
#include "tst_home_layout.moc"
