// The keyboard over the whole running client, as an administrator reaches it
// at the size the client opens with and under its style sheet: every page that
// the home tiles and the title bar open, and every window a button of a page
// opens, walked with Tab; at every stop the operator must see the control and
// the frame that says the keyboard is there, and the frame moves nothing of
// the page around it.

#include "app_fixture.h"
#include "keyboard_walk_fixture.h"

#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/TitleWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace KeyboardWalk;

class KeyboardWalkFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void everyPageAndWindowShowsTheFocus();
    void focusFrameMovesNoSplitter();

private:
    void goHome();
    // Walks the page the entrance opens, then each control set and window its buttons show.
    void walkPage(const Entrance &entrance, QStringList &failures);

    WalkedClient m_client;
    MainWindow *m_window = nullptr;
};

void KeyboardWalkFocusTest::initTestCase()
{
    QVERIFY(m_client.start("keyboard-walk-focus"));
    m_window = m_client.window();
}

void KeyboardWalkFocusTest::cleanup()
{
    m_client.closeOtherWindows();
}

void KeyboardWalkFocusTest::cleanupTestCase()
{
    m_client.stop();
}

void KeyboardWalkFocusTest::goHome()
{
    m_client.goHome();
    QCOMPARE(m_window->stackedPages()->currentWidget(), m_window->homePage());
}

void KeyboardWalkFocusTest::walkPage(const Entrance &entrance, QStringList &failures)
{
    goHome();
    QWidget *page = nullptr;
    WindowWalker(entrance.name, failures).run([&] {
        QTest::mouseClick(entrance.button, Qt::LeftButton);
        page = m_window->stackedPages()->currentWidget();
    });
    if (!page || page == m_window->homePage())
        return;
    const auto reopen = [&] {
        if (m_window->stackedPages()->currentWidget() == page && page->isVisible())
            return true;
        goHome();
        WindowWalker(entrance.name, failures).run([&] { QTest::mouseClick(entrance.button, Qt::LeftButton); });
        return m_window->stackedPages()->currentWidget() == page;
    };
    QSet<QObject *> clicked;
    QSet<QPair<QObject *, int>> chosenTabs;
    QSet<QList<QWidget *>> walked;
    for (int round = 0; round < 80 && reopen(); ++round) {
        QList<QWidget *> stops = tabStopsShown(m_window);
        std::sort(stops.begin(), stops.end());
        if (!walked.contains(stops)) {
            walked.insert(stops);
            failures << tabWalk(m_window, entrance.name);
        }
        // The next control not yet clicked: a button of the page or a tab of one of its tab bars.
        std::function<void()> click;
        QString clickedName;
        const QList<QAbstractButton *> buttons = page->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (clicked.contains(button) || !button->isVisible() || !button->isEnabled() || insideItemView(button))
                continue;
            clicked.insert(button);
            click = [button] { QTest::mouseClick(button, Qt::LeftButton); };
            break;
        }
        if (!click) {
            const QList<QTabBar *> bars = page->findChildren<QTabBar *>();
            for (QTabBar *bar : bars) {
                for (int tab = 0; tab < bar->count() && !click; ++tab) {
                    if (!bar->isVisible() || !bar->isTabEnabled(tab) || chosenTabs.contains({bar, tab}))
                        continue;
                    chosenTabs.insert({bar, tab});
                    click = [bar, tab] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center()); };
                }
            }
        }
        if (!click)
            break;
        WindowWalker(entrance.name, failures).run(click);
    }
}

void KeyboardWalkFocusTest::everyPageAndWindowShowsTheFocus()
{
    QStringList failures;
    goHome();
    failures << tabWalk(m_window, QStringLiteral("Home"));
    const QList<Entrance> found = entrances(m_window);
    QVERIFY(found.size() > 10);
    for (const Entrance &entrance : found)
        walkPage(entrance, failures);
    failures.removeDuplicates();
    for (const QString &failure : qAsConst(failures))
        qInfo().noquote() << failure;
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 stops fail, listed above").arg(failures.size())));
}

namespace {

// Every splitter of the window with its panes and their sizes, one line each.
QStringList splitterLayout(QWidget *window)
{
    QStringList layout;
    const QList<QSplitter *> splitters = window->findChildren<QSplitter *>();
    for (const QSplitter *splitter : splitters) {
        if (!splitter->isVisible())
            continue;
        QStringList sizes;
        for (int size : splitter->sizes())
            sizes << QString::number(size);
        layout << QStringLiteral("%1 in %2: %3 panes (%4)")
                      .arg(splitter->objectName(), describe(splitter->parentWidget()))
                      .arg(splitter->count())
                      .arg(sizes.join(QLatin1Char(' ')));
    }
    return layout;
}

} // namespace

// The focus on every control of every page, one after the other: the frame
// drawn around it takes no pane of a splitter and moves none (the playback
// page's time line and lists sit in splitters).
void KeyboardWalkFocusTest::focusFrameMovesNoSplitter()
{
    QStringList failures;
    int splitPages = 0;
    const QList<Entrance> found = entrances(m_window);
    for (const Entrance &entrance : found) {
        QWidget *page = m_client.openWith(entrance.button);
        settle();
        const QStringList before = splitterLayout(m_window);
        if (before.isEmpty())
            continue;
        ++splitPages;
        const QList<QWidget *> stops = tabStopsShown(m_window);
        for (QWidget *stop : stops) {
            if (!stop || m_window->stackedPages()->currentWidget() != page)
                break;
            stop->setFocus(Qt::TabFocusReason);
            settle();
            const QStringList now = splitterLayout(m_window);
            if (now != before) {
                failures << QStringLiteral("%1, focus on %2: %3 became %4")
                                .arg(entrance.name, describe(stop), before.join(QStringLiteral("; ")),
                                     now.join(QStringLiteral("; ")));
                break;
            }
        }
    }
    for (const QString &failure : qAsConst(failures))
        qInfo().noquote() << failure;
    QVERIFY(splitPages > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 pages changed, listed above").arg(failures.size())));
}

QTEST_MAIN(KeyboardWalkFocusTest)
#include "tst_keyboard_walk_focus.moc"
