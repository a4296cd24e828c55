// The flow layout wraps its widgets into rows at the right edge.

#include "widgets_fixture.h"

#include "widgets/FlowEventCard.h"
#include "widgets/FlowLayout.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Reports one fixed size as both hint and minimum, so the rows that the tests work out by hand
// depend on the layout alone.
class Card : public QWidget
{
public:
    Card(QSize hint, QWidget *parent) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

} // namespace

// Stands in for the event centre's card, recognised by its class name.
class PreviewEventWidget : public FlowEventCard
{
    Q_OBJECT
public:
    explicit PreviewEventWidget(QWidget *parent) : FlowEventCard(parent) {}
    QSize sizeHint() const override { return {100, 60}; }
    void setEventInfo(EventDBInfo &) override {}
    void getEventInfo(EventDBInfo *) const override {}
    int eventId() const override { return 0; }
    void refreshBody() override {}
    bool isSelected() const override { return selected; }
    bool selected = true;
public slots:
    void clearSelected() override { selected = false; }
signals:
    void chosen();
};

class TestFlowLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void wrapping_data();
    void wrapping();
    void placesItems();
    void emptyLayout();
    void outOfRange();
    void deselectsOtherCards();
};

void TestFlowLayout::wrapping_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QSize>>("cards");
    QTest::addColumn<int>("height");

    const QSize card(100, 60);
    // Margin 0 and gaps of 2: three cards take 3*100 + 2*2 = 304. That still needs a width of 305;
    // at 304 the third card wraps, as a row below expects.
    QTest::newRow("three a row in 305") << 305 << QList<QSize>{card, card, card} << 60;
    QTest::newRow("fourth starts a row") << 305 << QList<QSize>{card, card, card, card} << 122;
    QTest::newRow("two a row in 304") << 304 << QList<QSize>{card, card, card} << 122;
    // The first row is as high as its tallest card: 80 + 2 + 60 = 142.
    QTest::newRow("taller card sets the row") << 305 << QList<QSize>{card, QSize(100, 80), card, card} << 142;
    // A card wider than the layout is still placed, and the next goes below it: 50 + 2 + 60 = 112.
    QTest::newRow("oversized card alone") << 305 << QList<QSize>{QSize(400, 50), card} << 112;
    // No card fits, yet no empty row comes before the first: 60 + 2 + 40 + 2 + 60 = 164.
    QTest::newRow("width 0: one a row") << 0 << QList<QSize>{card, QSize(100, 40), card} << 164;
}

void TestFlowLayout::wrapping()
{
    QFETCH(int, width);
    QFETCH(QList<QSize>, cards);
    QFETCH(int, height);
    QWidget owner;
    auto *layout = new FlowLayout(&owner, 0, 2, 2);
    for (const QSize &size : cards)
        layout->addWidget(new Card(size, &owner));
    // Attached after the cards are in, so that only the signal of resizeForWidth() below is
    // counted.
    QSignalSpy spy(layout, &FlowLayout::resizeParentWidget);
    QCOMPARE(layout->resizeForWidth(width), height);
    QCOMPARE(layout->layoutHeight(), height);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), height);
}

void TestFlowLayout::placesItems()
{
    QWidget owner;
    auto *layout = new FlowLayout(&owner, 0, 2, 2);
    QList<QWidget *> cards;
    for (int i = 0; i < 4; ++i) {
        cards << new Card(QSize(100, 60), &owner);
        layout->addWidget(cards.last());
    }
    auto *wide = new Card(QSize(400, 30), &owner);
    layout->addWidget(wide);
    // Three cards fill the first row, the fourth starts the second at y = 60 + 2, and the wide one
    // cannot join it, so it lands at 62 + 60 + 2 = 124. The height in use is 124 + 30 = 154, not
    // the 400 given.
    layout->setGeometry(QRect(0, 0, 305, 400));
    QCOMPARE(cards[0]->geometry(), QRect(0, 0, 100, 60));
    QCOMPARE(cards[2]->geometry(), QRect(204, 0, 100, 60)); // ends at 303, inside 304
    QCOMPARE(cards[3]->geometry(), QRect(0, 62, 100, 60));
    QCOMPARE(wide->geometry(), QRect(0, 124, 400, 30)); // not shrunk
    QCOMPARE(layout->layoutHeight(), 154);
}

void TestFlowLayout::emptyLayout()
{
    QWidget owner;
    auto *layout = new FlowLayout(&owner, 7, 2, 2);
    // With no rows only the margins count, 7 above and 7 below; the minimum size expected next is
    // one less, 13 each way.
    QCOMPARE(layout->resizeForWidth(300), 14);
    QCOMPARE(layout->minimumSize(), QSize(13, 13));
    layout->addItem(new QSpacerItem(10, 10)); // no widget: ignored
    QCOMPARE(layout->count(), 0);
}

void TestFlowLayout::outOfRange()
{
    QWidget owner;
    auto *layout = new FlowLayout(&owner, 0, 2, 2);
    layout->addWidget(new Card(QSize(10, 10), &owner));
    // QLayout wants a null pointer for an index that has no item, as callers walk the items until
    // they get one. The failed takeAt() must leave the count as it was.
    QVERIFY(!layout->takeAt(-1));
    QVERIFY(!layout->itemAt(1));
    QCOMPARE(layout->count(), 1);
    QVERIFY(layout->itemAt(0));
}

void TestFlowLayout::deselectsOtherCards()
{
    QWidget owner;
    auto *layout = new FlowLayout(&owner, 0, 2, 2);
    QList<PreviewEventWidget *> cards;
    for (int i = 0; i < 3; ++i) {
        cards << new PreviewEventWidget(&owner);
        layout->addWidget(cards.last());
        // unselectedOtrosItems() knows the card to spare by the sender of the signal, so it has to
        // be reached through a connection; called directly it has no sender.
        connect(cards.last(), &PreviewEventWidget::chosen, layout, &FlowLayout::unselectedOtrosItems);
    }
    layout->unselectedOtrosItems(); // no sender: nothing
    QVERIFY(cards[0]->selected && cards[1]->selected && cards[2]->selected);

    emit cards[1]->chosen();
    QVERIFY(!cards[0]->selected);
    QVERIFY(cards[1]->selected);
    QVERIFY(!cards[2]->selected);
}

QTEST_MAIN(TestFlowLayout)
#include "tst_flow_layout.moc"
