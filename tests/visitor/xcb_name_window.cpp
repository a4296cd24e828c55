// On a real X server without a window manager (run under xvfb-run with the xcb
// platform): the organisation tree's context menu, worked with the server's own
// pointer, opens the name window, and the name the operator types next lands in
// its box. The offscreen platform hands every new window the keyboard, so only
// here does a window that doesn't take it show.

#include "visitor_fixture.h"
#include "xcb_pointer_fixture.h"

#include "visitor/GuestInfoWindow.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/Popwindow.h"
#include "visitor/SqlVistorDatabase.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Chooses the entry of that text with the pointer in the next context menu.
// Runs from a timer: the menu's own loop holds the press that opened it.
class PointerMenuChooser : public QObject
{
public:
    PointerMenuChooser(XcbPointer &pointer, const QString &entry) : m_pointer(pointer), m_entry(entry)
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            m_poll.stop();
            for (QAction *action : menu->actions()) {
                if (action->text() == m_entry)
                    chosen = m_pointer.click(menu, menu->actionGeometry(action).center());
            }
            if (!chosen)
                menu->close();
        });
        m_poll.start();
    }
    bool chosen = false;

private:
    XcbPointer &m_pointer;
    QString m_entry;
    QTimer m_poll;
};

QStringList treeKeys(OrgTree *tree)
{
    QStringList keys;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        keys << (*it)->data(0, Qt::UserRole).toString() + '=' + (*it)->text(0);
    return keys;
}

} // namespace

class NameWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { SqlVistorDatabase::release(); }
    void typedNameLandsInTheBox_data();
    void typedNameLandsInTheBox();
};

void NameWindowTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void NameWindowTest::typedNameLandsInTheBox_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("onItem");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Add Group") << "Add Group" << false << QStringList{"000000010=A", "000000020=Typed"};
    QTest::newRow("Add Child Group") << "Add Child Group" << true << QStringList{"000000010=A", "000100020=Typed"};
}

void NameWindowTest::typedNameLandsInTheBox()
{
    QFETCH(QString, entry);
    QFETCH(bool, onItem);
    QFETCH(QStringList, keys);
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    VisitorFixture fixture;
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("A", 1, 0), 0);
    GuestInfoWindow page;
    page.setGeometry(20, 20, 1000, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    QTRY_VERIFY(page.isActiveWindow());
    OrgTree *tree = page.orgTree();
    QWidget *viewport = tree->viewport();
    // The operator was working in the tree.
    const QPoint item = tree->visualItemRect(tree->itemOfOrg(1)).center();
    QVERIFY(pointer.click(viewport, item));
    QTRY_VERIFY(tree->hasFocus());

    const QPoint below(item.x(), viewport->height() - 20);
    PointerMenuChooser chooser(pointer, entry);
    QVERIFY(pointer.click(viewport, onItem ? item : below, Qt::RightButton));
    QTRY_VERIFY(chooser.chosen);
    QPointer<Popwindow> window;
    QTRY_VERIFY((window = shownNameWindow()));
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Typed where the keyboard is once the window is up.
    QTRY_VERIFY(window->isActiveWindow());
    QVERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed"));
    BoxAnswerer boxes;
    QVERIFY(pointer.click(window->okButton(), window->okButton()->rect().center()));
    QTRY_VERIFY(window.isNull());
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    QCOMPARE(treeKeys(tree), keys);
    fixture.simulator().settle();
}

QTEST_MAIN(NameWindowTest)
#include "xcb_name_window.moc"
