// Where the keyboard is: the frame every focused control shows under the
// client's style sheet, and the row rule of a table with controls in its cells
// finding a control's row cheaply.

#include "widgets_fixture.h"

#include "row_buttons_fixture.h"
#include "widgets/DeleteButton.h"
#include "widgets/IrRegularButton.h"
#include "widgets/KeyboardFocusRing.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/PushButton.h"
#include "widgets/RowFocus.h"
#include "widgets/SwitchButton.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Counts the cells asked for: a scan of the table asks for every one.
class CountingModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        ++asked;
        return QStandardItemModel::index(row, column, parent);
    }
    mutable int asked = 0;
};

} // namespace

class KeyboardFocusTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { qApp->setStyleSheet(QString()); }
    void everyFocusedControlShowsItsFrame_data();
    void everyFocusedControlShowsItsFrame();
    void rowRuleFindsTheRowWithoutAScan();
    void arrowsMoveRowsAndWords();
    void focusFrameChangesNoSplitter_data();
    void focusFrameChangesNoSplitter();
    void focusFrameAddsNoPage();
};

void KeyboardFocusTest::initTestCase()
{
    prepareWidgetTests();
    KeyboardFocusRing::install();
}

enum Control { PlainButton, PictureButton, Switch, RowDelete, ToolButton, ShapedButton, LineEdit };

// The control as the client builds it, in the holder; the widget that takes the focus.
QWidget *makeControl(int kind, QWidget *holder)
{
    switch (kind) {
    case PlainButton:
        return new QPushButton(QStringLiteral("Add Device"), holder);
    case PictureButton: {
        auto *button = new PushButton(holder);
        button->setImageName(QStringLiteral(":/sysButton/min"));
        return button;
    }
    case Switch:
        return (new SwitchButton(holder))->pictureButton();
    case RowDelete: {
        auto *button = new DeleteButton(holder);
        button->setImage(QStringLiteral(":/resourceManage/delete"));
        return button->pictureButton();
    }
    case ToolButton: {
        auto *button = new QToolButton(holder);
        button->setText(QStringLiteral("Home"));
        button->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;color:white;}"));
        return button;
    }
    case ShapedButton: {
        // Cut to its round picture, which leaves the corners of its rectangle out.
        auto *button = new IrRegularButton(holder);
        const QString picture = QStringLiteral(":/ptz/ptz_left");
        button->setImageNames(picture, picture + QStringLiteral("_hover"), picture + QStringLiteral("_pressed"));
        return button;
    }
    default:
        return new QLineEdit(holder);
    }
}

void KeyboardFocusTest::everyFocusedControlShowsItsFrame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("background");
    for (const char *background : {"#ffffff", "#16304f", "#228833"}) {
        QTest::addRow("push button on %s", background) << int(PlainButton) << QString::fromLatin1(background);
        QTest::addRow("picture button on %s", background) << int(PictureButton) << QString::fromLatin1(background);
        QTest::addRow("switch on %s", background) << int(Switch) << QString::fromLatin1(background);
        QTest::addRow("row delete picture on %s", background) << int(RowDelete) << QString::fromLatin1(background);
        QTest::addRow("tool button on %s", background) << int(ToolButton) << QString::fromLatin1(background);
        QTest::addRow("shaped picture button on %s", background) << int(ShapedButton) << QString::fromLatin1(background);
    }
    QTest::newRow("line edit on #ffffff") << int(LineEdit) << "#ffffff";
}

// Tab onto the control: what the focus adds to the window's picture around the
// control stands out at least 3:1 from what lay there, and the control's own
// pixels stay as they were.
void KeyboardFocusTest::everyFocusedControlShowsItsFrame()
{
    QFETCH(int, kind);
    QFETCH(QString, background);
    qApp->setStyleSheet(loadStyleSheet());
    QWidget window;
    window.setObjectName(QStringLiteral("surface"));
    window.setStyleSheet(QStringLiteral("QWidget#surface{background:%1;}").arg(background));
    auto *before = new QLineEdit(&window);
    auto *holder = new QWidget(&window);
    QWidget *control = makeControl(kind, holder);
    auto *row = new QVBoxLayout(holder);
    row->addWidget(control->parentWidget() == holder ? control : control->parentWidget(), 0, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(holder);
    window.resize(240, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    const QRect around(control->mapTo(&window, QPoint(-3, -3)), control->size() + QSize(6, 6));
    const QRect own(control->mapTo(&window, QPoint(0, 0)), control->size());
    const QImage plain = window.grab(around).toImage();
    const QImage plainOwn = window.grab(own).toImage();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control);
    const QImage focused = window.grab(around).toImage();
    const double frame = RowButtons::changedContrast(focused, plain);
    QVERIFY2(frame >= 3.0, qPrintable(QStringLiteral("focus frame %1:1").arg(frame, 0, 'f', 2)));
    // The frame lies around the control: its picture and words stay as they
    // were. The style's own focus look of a plain button or text box may change them.
    if (kind == PlainButton || kind == LineEdit)
        return;
    const QImage focusedOwn = window.grab(own).toImage();
    const QRegion shape = control->mask().isEmpty() ? QRegion(control->rect()) : control->mask();
    int hidden = 0, shown = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            if (!shape.contains(QPoint(x, y)))
                continue;
            ++shown;
            if (focusedOwn.pixel(x, y) != plainOwn.pixel(x, y))
                ++hidden;
        }
    }
    QVERIFY2(hidden == 0, qPrintable(QStringLiteral("the frame covers %1 of the control's %2 pixels").arg(hidden).arg(shown)));
}

// Tab from control to control at the end of a long table: each move finds its
// row without a scan of every cell before it.
void KeyboardFocusTest::rowRuleFindsTheRowWithoutAScan()
{
    QWidget window;
    auto *view = new QTableView(&window);
    CountingModel model(300, 4);
    view->setModel(&model);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    QList<QWidget *> controls;
    for (int row = 295; row < 300; ++row) {
        auto *button = new DeleteButton;
        view->setIndexWidget(model.index(row, 3), button);
        controls << button->pictureButton();
    }
    RowFocus::keep(view);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    view->scrollToBottom();
    controls.first()->setFocus();
    QTRY_VERIFY(controls.first()->hasFocus());
    model.asked = 0;
    for (int step = 1; step < controls.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), controls.at(step));
        QCOMPARE(view->currentIndex().row(), 295 + step);
    }
    QVERIFY2(model.asked < model.rowCount(), qPrintable(QString::number(model.asked)));
}

// In a list whose rows carry words (Delete, Modify, as the users list does):
// Up and Down move the keyboard and the highlight a row and keep the word,
// Left and Right move between the row's words and stop at its ends.
void KeyboardFocusTest::arrowsMoveRowsAndWords()
{
    QWidget window;
    auto *view = new QTableView(&window);
    QStandardItemModel model(10, 2);
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setFocusPolicy(Qt::NoFocus);
    QList<OperatorGroupButton *> rows;
    for (int row = 0; row < 10; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("user%1").arg(row)));
        auto *words = new OperatorGroupButton(row);
        words->removeOperateButton();
        view->setIndexWidget(model.index(row, 1), words);
        rows << words;
    }
    view->setColumnWidth(1, 200);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QWidget *first = rows.first()->deleteButton();
    QWidget *second = rows.first()->modifyButton();
    const bool deleteLeft = first->mapTo(rows.first(), QPoint()).x() < second->mapTo(rows.first(), QPoint()).x();
    const auto leftWord = [&](int row) -> QWidget * {
        return deleteLeft ? rows.at(row)->deleteButton() : rows.at(row)->modifyButton();
    };
    const auto rightWord = [&](int row) -> QWidget * {
        return deleteLeft ? rows.at(row)->modifyButton() : rows.at(row)->deleteButton();
    };
    rightWord(0)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), rightWord(0));
    for (int row = 1; row < 10; ++row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rightWord(row));
        QCOMPARE(view->currentIndex().row(), row);
        QVERIFY(view->selectionModel()->isRowSelected(row, QModelIndex()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), rightWord(9));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), rightWord(9));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), leftWord(9));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), leftWord(9));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), leftWord(8));
    QCOMPARE(view->currentIndex().row(), 8);
}

void KeyboardFocusTest::focusFrameChangesNoSplitter_data()
{
    QTest::addColumn<bool>("splitterIsTheWindow");
    QTest::newRow("splitter inside a window") << false;
    QTest::newRow("splitter as the window") << true;
}

// The panes of a splitter, some of them controls themselves and some holding
// controls at their edges (as the playback page's time line holds its tool
// buttons): the focus on each shows its frame, and the splitter keeps its
// panes and their sizes.
void KeyboardFocusTest::focusFrameChangesNoSplitter()
{
    QFETCH(bool, splitterIsTheWindow);
    QWidget window;
    auto *splitter = new QSplitter(Qt::Horizontal, splitterIsTheWindow ? nullptr : &window);
    std::unique_ptr<QSplitter> ownSplitter(splitterIsTheWindow ? splitter : nullptr);
    QList<QWidget *> controls;
    controls << new QPushButton(QStringLiteral("pane"), splitter);
    auto *pane = new QWidget(splitter);
    auto *tools = new QVBoxLayout(pane);
    tools->setContentsMargins(0, 0, 0, 0);
    for (const char *name : {"zoom in", "zoom out"}) {
        auto *tool = new QToolButton(pane);
        tool->setText(QString::fromLatin1(name));
        tool->setFocusPolicy(Qt::StrongFocus);
        tools->addWidget(tool);
        controls << tool;
    }
    controls << new QLineEdit(splitter);
    QWidget *shown = splitter;
    if (!splitterIsTheWindow) {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(splitter);
        shown = &window;
    }
    shown->resize(600, 200);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QApplication::setActiveWindow(shown);
    QCoreApplication::processEvents();
    const int panes = splitter->count();
    const QList<int> sizes = splitter->sizes();
    QCOMPARE(panes, 3);
    for (QWidget *control : qAsConst(controls)) {
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        // The splitter lays out again on a posted request.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        KeyboardFocusRing *ring = KeyboardFocusRing::current();
        QVERIFY(ring);
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->target(), control);
        QCOMPARE(splitter->count(), panes);
        QCOMPARE(splitter->sizes(), sizes);
    }
}

// Stacks of pages (a tab widget's, a stacked widget's) whose controls fill
// their pages to the edge: the frame, a child of the stack or of the tab
// widget, becomes no page of theirs.
void KeyboardFocusTest::focusFrameAddsNoPage()
{
    QWidget window;
    auto *tabs = new QTabWidget(&window);
    auto *stack = new QStackedWidget(&window);
    QList<QWidget *> controls;
    for (int page = 0; page < 2; ++page) {
        auto *edit = new QLineEdit;
        tabs->addTab(edit, QStringLiteral("page %1").arg(page));
        controls << edit;
        auto *button = new QPushButton(QStringLiteral("page %1").arg(page));
        stack->addWidget(button);
        controls << button;
    }
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
    layout->addWidget(stack);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    for (QWidget *control : qAsConst(controls)) {
        if (auto *page = qobject_cast<QTabWidget *>(control->parentWidget()->parentWidget()))
            page->setCurrentWidget(control);
        else if (auto *pages = qobject_cast<QStackedWidget *>(control->parentWidget()))
            pages->setCurrentWidget(control);
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QCoreApplication::processEvents();
        QVERIFY(KeyboardFocusRing::current() && KeyboardFocusRing::current()->isVisible());
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(stack->count(), 2);
        QCOMPARE(tabs->currentWidget(), control->parentWidget() == stack ? tabs->currentWidget() : control);
    }
}

QTEST_MAIN(KeyboardFocusTest)
#include "tst_keyboard_focus.moc"
