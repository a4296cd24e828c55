// The check-box table header: presses cycle the box, the table sets it back,
// and the table's keys tick or clear every row.

#include "widgets_fixture.h"

#include "widgets/YHeaderView.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A table with a tick box in a cell, below a field of its window.
struct Table
{
    // Declared before the pointers that name it as parent, so it exists when they are initialised,
    // and destroyed after the model. Its destructor deletes the field and the view, and with the
    // view the header and the tick box it was given.
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    QStandardItemModel model{3, 4};
    QTableView *view = new QTableView(&window);
    YHeaderView *header = new YHeaderView(Qt::Horizontal);
    // Has no parent here; setIndexWidget below hands it to the view, which owns it from then on.
    QCheckBox *cellTick = new QCheckBox;

    Table()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(view);
        model.setHorizontalHeaderLabels({"", "IP", "Name", "Status"});
        view->setModel(&model);
        view->setHorizontalHeader(header);
        header->setSectionCheckable(0, true);
        view->setIndexWidget(model.index(1, 0), cellTick);
        window.resize(500, 250);
        window.show();
    }

    void press(int section)
    {
        // Aims three quarters across the section, in viewport coordinates: a section at 100 that
        // is 80 wide is pressed at 100 + 60 = 160. That keeps the press off the middle and the
        // left end, so it counts only if the whole section reacts.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) * 3 / 4,
                        header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

// Every test that needs a table builds its own, so no check state, focus or signal count carries
// over from one to the next.
class TestHeaderView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void pressCycles();
    void setCheckState_data();
    void setCheckState();
    void otherSectionsKeepStandardBehaviour();
    void keysOfTheTable_data();
    void keysOfTheTable();
    void tipNamesTheKeys();
};

void TestHeaderView::pressCycles()
{
    Table table;
    QSignalSpy spy(table.header, &YHeaderView::signalCheckBoxStateChange);
    // anywhere in the section, not only on the picture
    table.press(0);
    table.press(0);
    table.press(0);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(spy.at(1).at(0).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(spy.at(2).at(0).value<Qt::CheckState>(), Qt::Checked);
    // The second argument of the signal is the section that was pressed.
    QCOMPARE(spy.at(0).at(1).toInt(), 0);

    // From the partial state a press must lead to Checked, not on to Unchecked. Setting the
    // partial state emits nothing, so the last signal recorded is the one from the press.
    table.header->setCheckState(Qt::PartiallyChecked, 0);
    table.press(0);
    QCOMPARE(spy.last().at(0).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(table.header->checkState(0), int(Qt::Checked));
}

void TestHeaderView::setCheckState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("stored");

    // Values follow the column order: state to set, section, number of signals expected, state
    // read back. The states are the numbers of Qt::CheckState: 0 unchecked, 1 partial, 2 checked.
    QTest::newRow("checked on a fresh header") << 2 << 0 << 1 << 2;
    QTest::newRow("partial is shown without a signal") << 1 << 0 << 0 << 1;
    // Setting Unchecked is expected to signal even though no other state was set before it.
    QTest::newRow("unchecked") << 0 << 0 << 1 << 0;
    // The model has four columns, so section 3 exists, but only section 0 was made checkable: the
    // call must store nothing and emit nothing, and the state reads back as 0.
    QTest::newRow("section beyond the stored ones") << 2 << 3 << 0 << 0;
}

void TestHeaderView::setCheckState()
{
    QFETCH(int, state);
    QFETCH(int, section);
    QFETCH(int, emitted);
    QFETCH(int, stored);
    Table table;
    QSignalSpy spy(table.header, &YHeaderView::signalCheckBoxStateChange);
    table.header->setCheckState(state, section);
    QCOMPARE(spy.count(), emitted);
    QCOMPARE(table.header->checkState(section), stored);
}

void TestHeaderView::otherSectionsKeepStandardBehaviour()
{
    Table table;
    // A QHeaderView built by hand starts with sections that are not clickable, and then it never
    // emits sectionPressed.
    table.header->setSectionsClickable(true);
    QSignalSpy spy(table.header, &YHeaderView::signalCheckBoxStateChange);
    QSignalSpy pressed(table.header, &QHeaderView::sectionPressed);
    table.press(2);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 2);
}

void TestHeaderView::keysOfTheTable_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("modifiers");
    // The states signalled, in order; an empty list means the keys must not reach the header.
    QTest::addColumn<QList<int>>("emitted");

    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+A on the rows") << "view" << ctrl << QList<int>{Qt::Checked};
    QTest::newRow("Ctrl+A on a tick box in a cell") << "cell tick" << ctrl << QList<int>{Qt::Checked};
    QTest::newRow("Ctrl+Shift+A on the rows") << "view" << ctrlShift << QList<int>{Qt::Unchecked};
    QTest::newRow("Ctrl+A in a field beside the table") << "field" << ctrl << QList<int>{};
}

// Ctrl+A ticks every row from wherever the keyboard is in the table, whatever
// the box showed; Ctrl+Shift+A clears them. Elsewhere the keys are the field's.
void TestHeaderView::keysOfTheTable()
{
    QFETCH(QString, on);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, emitted);
    Table table;
    QVERIFY(QTest::qWaitForWindowExposed(&table.window));
    QApplication::setActiveWindow(&table.window);
    // Partial differs from both outcomes, so a changed box can be told from an untouched one. It
    // is set before the spy exists, which keeps the spy to what the keys cause.
    table.header->setCheckState(Qt::PartiallyChecked, 0);
    QWidget *target = on == QLatin1String("view") ? static_cast<QWidget *>(table.view)
                      : on == QLatin1String("cell tick") ? static_cast<QWidget *>(table.cellTick)
                                                          : static_cast<QWidget *>(table.field);
    target->setFocus(Qt::TabFocusReason);
    // Activation and focus may arrive through the event loop, so the test polls; a key sent
    // earlier could find the focus elsewhere.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QSignalSpy spy(table.header, &YHeaderView::signalCheckBoxStateChange);

    QTest::keyClick(target, Qt::Key_A, Qt::KeyboardModifiers(modifiers));
    QList<int> states;
    for (const QList<QVariant> &signal : spy)
        states << signal.at(0).value<Qt::CheckState>();
    // Comparing whole lists also catches a doubled signal: two Checked signals would not equal the
    // expected single one.
    QCOMPARE(states, emitted);
    // With no signal expected the box must still be partial; otherwise it must show the last state
    // signalled.
    QCOMPARE(table.header->checkState(0), emitted.isEmpty() ? int(Qt::PartiallyChecked) : emitted.last());
    if (!emitted.isEmpty())
        QCOMPARE(spy.first().at(1).toInt(), 0);
}

// The box's tip, and the header's description, tell the keys; the other
// sections keep the model's tips.
void TestHeaderView::tipNamesTheKeys()
{
    Table table;
    QVERIFY(QTest::qWaitForWindowExposed(&table.window));
    table.model.setHeaderData(2, Qt::Horizontal, QStringLiteral("the device's name"), Qt::ToolTipRole);
    // Sends the tip event straight to the viewport instead of waiting for the mouse to rest there.
    // The event carries both the local and the global position, and an empty string is returned
    // when no tip is showing.
    const auto tipAt = [&table](int section) {
        const QPoint at(table.header->sectionViewportPosition(section) + 5, table.header->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, table.header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.header->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString keys = QStringLiteral("Ctrl+A ticks every row, Ctrl+Shift+A clears them.");
    QCOMPARE(tipAt(0), keys);
    QCOMPARE(tipAt(2), QStringLiteral("the device's name"));
    QCOMPARE(table.header->accessibleDescription(), keys);
}

QTEST_MAIN(TestHeaderView)
#include "tst_header_view.moc"
