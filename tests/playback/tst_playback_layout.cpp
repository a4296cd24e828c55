// The playback page as the operator reads it, in English and in Chinese, in
// the main window's default size and maximised: both search tabs show their
// whole titles and texts, and the time line with its rows lies wholly inside
// the page, down to the last row. Every word a grid window can show reads
// whole inside the window, at every split of the grid.

#include "players_fixture.h"
#include "text_fit_fixture.h"
#include "WindowWords.h"

#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// The work area inside the main window at its default 1024 x 780 and maximised
// on a 1920 x 1080 screen: the window less its title bar.
const QSize kDefaultArea(1024, 690);
const QSize kMaximisedArea(1920, 990);
// The playback work area in the main window of 1220 x 768 it opens with, and
// in one of 1024 x 768: the window less its title bar.
const QSize kOpeningArea(1220, 670);
const QSize kSmallArea(1024, 670);

// The client's language for one case: English, or the shipped Chinese
// translation until the case ends.
class Language
{
public:
    bool use(bool chinese)
    {
        if (!chinese)
            return true;
        m_installed = TextFit::loadChinese(m_translator) && QCoreApplication::installTranslator(&m_translator);
        return m_installed;
    }
    ~Language()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace

class TestPlaybackLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageShowsWholeTexts_data();
    void pageShowsWholeTexts();
    void windowWordsReadWhole_data();
    void windowWordsReadWhole();
};

void TestPlaybackLayout::initTestCase()
{
    qApp->setStyleSheet(loadStyleSheet());
}

void TestPlaybackLayout::pageShowsWholeTexts_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tab");
    for (const bool chinese : {false, true}) {
        const char *language = chinese ? "zh_CN" : "en";
        for (int tab = 0; tab < 2; ++tab) {
            const char *tabs[] = {"device records", "local records"};
            QTest::addRow("%s, %s, default size", language, tabs[tab]) << chinese << kDefaultArea << tab;
            QTest::addRow("%s, %s, maximised", language, tabs[tab]) << chinese << kMaximisedArea << tab;
        }
    }
}

void TestPlaybackLayout::pageShowsWholeTexts()
{
    QFETCH(bool, chinese);
    QFETCH(QSize, size);
    QFETCH(int, tab);
    PlayersFixture fixture;
    installFontSubstitutions();
    Language language;
    QVERIFY(language.use(chinese));
    PlaybackWidget page;
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.tabs()->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      page.tabs()->tabBar()->tabRect(tab).center());
    QTRY_COMPARE(page.tabs()->currentIndex(), tab);
    QCoreApplication::processEvents();

    QStringList cut = TextFit::cutTexts(page.tabs());
    if (tab == 0) {
        cut << TextFit::cutTexts(page.timeLine());
        // The rows scrolled to the end show the last row whole, inside the page.
        QScrollArea *rows = page.timeLine()->findChild<WindowLogInfoWidget *>()->rightArea();
        rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QRect shown = QRect(rows->viewport()->mapTo(&page, QPoint(0, 0)), rows->viewport()->size());
        if (!page.rect().contains(shown))
            cut << QStringLiteral("the time line's rows reach below the page");
        const QWidget *content = rows->widget();
        const int contentBottom = content->mapTo(&page, QPoint(0, content->height())).y();
        if (contentBottom > shown.bottom() + 1)
            cut << QStringLiteral("the last time-line row ends %1 px below what shows")
                       .arg(contentBottom - shown.bottom() - 1);
        // The window names beside the rows follow them to the end.
        QScrollArea *names = page.timeLine()->findChild<WindowLogInfoWidget *>()->leftArea();
        const int namesBottom = names->widget()->mapTo(&page, QPoint(0, names->widget()->height())).y();
        if (namesBottom != contentBottom)
            cut << QStringLiteral("the last window name ends %1 px away from its row").arg(namesBottom - contentBottom);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestPlaybackLayout::windowWordsReadWhole_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("area");
    for (const bool chinese : {false, true}) {
        for (const QSize &area : {kOpeningArea, kSmallArea})
            QTest::addRow("%s, %d x %d", chinese ? "zh_CN" : "en", area.width(), area.height()) << chinese << area;
    }
}

// The playback grid at each split: each window shows each word whole, and
// the four windows of the grid the client opens with never need the shorter word.
void TestPlaybackLayout::windowWordsReadWhole()
{
    QFETCH(bool, chinese);
    QFETCH(QSize, area);
    PlayersFixture fixture;
    installFontSubstitutions();
    Language language;
    QVERIFY(language.use(chinese));
    QueryRecordWidget frame;
    frame.setEmbeddedMode();
    frame.resize(area);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    RealTimeMonitor *grid = frame.playbackWidget()->monitor();
    QStringList faults;
    for (const int split : {1, 4, 6, 8, 9, 16}) {
        grid->resetSplitWnd(split);
        QCoreApplication::processEvents();
        QCOMPARE(grid->wndNum(), split);
        const WindowWords words = windowWordsOf(grid);
        for (const QString &fault : words.faults)
            faults << QStringLiteral("%1 windows, %2").arg(split).arg(fault);
        if (area == kOpeningArea && split <= 4 && words.shortened > 0)
            faults << QStringLiteral("%1 windows: %2 words shortened").arg(split).arg(words.shortened);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestPlaybackLayout)
#include "tst_playback_layout.moc"
