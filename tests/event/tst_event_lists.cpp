// The card lists: the limit of 18 with reuse of the oldest card, and the card
// buttons Update, Mark and Ignore against the alarm store, with the counters
// the lists report.

#include "event_fixture.h"

#include "event/EventListWidget.h"
#include "event/EventViewWidget.h"
#include "event/PreviewEventWidget.h"
#include "widgets/EventChangeStore.h"
#include "widgets/FlowLayoutWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// List 0 takes events of any level and lists 1 to 4 take one level each, highest first: level 4
// goes to list 1, level 3 to list 2, level 2 to list 3 and level 1 to list 4. An event with a
// level of its own therefore has two cards, and the tests check both.
class EventListsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nineteenthEventReusesTheOldestCard();
    void levelZeroGoesToTotalOnly();
    void updateMovesTheCardWithCounters();
    void updateAtTopLevelChangesNothing();
    void ignoreStoresAndRemovesBothCards();
    void markShowsTheFlagInBothLists();
    void refusedWriteLeavesEverythingAsItWas_data();
    void refusedWriteLeavesEverythingAsItWas();
    void handledElsewhereRemovesBothCards();
    void handleOnIgnoredCardDoesNothing();

private:
    PreviewEventWidget *card(int list, int index) const;
    QList<int> ids(int list) const;
    EventDBInfo append(int level);
    static QList<QVariant> row(int id);
    void press(QPushButton *button);

    std::unique_ptr<EventStoreFixture> m_store;
    std::unique_ptr<EventViewWidget> m_view;
    std::unique_ptr<QSignalSpy> m_counters;
    QStringList m_failures;
};

void EventListsTest::init()
{
    m_store = std::make_unique<EventStoreFixture>();
    m_view = std::make_unique<EventViewWidget>();
    m_view->resize(800, 600);
    // Records pairs of level and change, where level 0 stands for the total: {4, -1} means one
    // level 4 event fewer.
    m_counters = std::make_unique<QSignalSpy>(m_view.get(), &EventViewWidget::signalLevelStatistic);
    m_failures.clear();
    // Failure texts are collected here instead of being shown, so a refused write does not block
    // the test.
    EventChangeStore::setFailureReporter(
        [this](QWidget *, const QString &, const QString &text) { m_failures.append(text); });
}

void EventListsTest::cleanup()
{
    // The spy goes before the view it watches, and the view before the store its cards write to.
    m_counters.reset();
    m_view.reset();
    // Widgets given to deleteLater() are destroyed here, while the store still exists, and not
    // during a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EventChangeStore::setFailureReporter(nullptr);
    m_store.reset();
}

PreviewEventWidget *EventListsTest::card(int list, int index) const
{
    // The cast is unchecked, so the index must name an existing card. Index 0 is the newest.
    return static_cast<PreviewEventWidget *>(m_view->list(list)->container()->itemWidget(index));
}

QList<int> EventListsTest::ids(int list) const
{
    QList<int> result;
    for (FlowEventCard *each : m_view->list(list)->container()->cards())
        result << each->eventId();
    return result;
}

EventDBInfo EventListsTest::append(int level)
{
    // The event gets a row in the store first, so that the card's buttons have something to update
    // and row() can read the result.
    EventDBInfo event = EventStoreFixture::storedEvent(level);
    m_view->appendEventInfo(event);
    return event;
}

QList<QVariant> EventListsTest::row(int id)
{
    QList<QVariant> values;
    // The order fixes the positions the tests use: level first, then result, state, mark and
    // favourite, so at(3) is the mark.
    for (const char *column : {"alarmlevel", "dealresult", "dealstate", "marked", "favorate"})
        values << EventStoreFixture::column(QStringLiteral("select %1 from table_alarm where id=%2").arg(column).arg(id)).value(0);
    return values;
}

void EventListsTest::press(QPushButton *button)
{
    button->click();
    // The card's buttons act from the event loop; removed cards go there too.
    QCoreApplication::processEvents();
    // processEvents() does not deliver deferred deletions, so they are sent explicitly; without
    // this, removed cards would still be found as children of the view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EventListsTest::nineteenthEventReusesTheOldestCard()
{
    QList<int> appended;
    for (int i = 0; i < 18; ++i)
        appended.prepend(append(1).id);
    PreviewEventWidget *oldest = card(4, 17);
    QCOMPARE(oldest->eventId(), appended.last());
    const int newest = append(1).id;
    QCOMPARE(ids(4).size(), 18);
    QCOMPARE(ids(4).first(), newest);
    // The new event and the 17 newest of the old ones make 18; the oldest id is gone.
    QCOMPARE(ids(4).mid(1), appended.mid(0, 17));
    // The oldest card's widget took the new event.
    QCOMPARE(card(4, 0), oldest);
    QCOMPARE(ids(0), ids(4));
    // Appending events, even past the limit, reports no change of counters.
    QVERIFY(m_counters->isEmpty());
}

void EventListsTest::levelZeroGoesToTotalOnly()
{
    EventDBInfo event = EventStoreFixture::storedEvent(0);
    m_view->appendEventInfo(event);
    QCOMPARE(ids(0), QList<int>{event.id});
    for (int list = 1; list <= 4; ++list)
        QVERIFY(ids(list).isEmpty());
}

void EventListsTest::updateMovesTheCardWithCounters()
{
    const EventDBInfo other = append(2);
    const EventDBInfo event = append(2);
    QSignalSpy shown(m_view.get(), &EventViewWidget::currentEventInfoChanged);
    // The event stored last is at index 0, so the button acts on it and the other level 2 event
    // has to stay as it was.
    press(card(3, 0)->updateButton());
    QCOMPARE(ids(3), QList<int>{other.id});
    QCOMPARE(ids(2), QList<int>{event.id});
    // Update raises the level by one, from 2 to 3, and the card in the total list has to follow.
    QCOMPARE(card(0, 0)->eventInfo().alarmlevel, 3);
    QCOMPARE(card(0, 0)->iconPath(), QStringLiteral(":/event/mdetect-orange-small"));
    QCOMPARE(row(event.id).first().toInt(), 3);
    QCOMPARE(row(other.id).first().toInt(), 2);
    QList<QList<QVariant>> counters;
    for (const QList<QVariant> &change : *m_counters)
        counters << change;
    // The new level is counted up before the old one is counted down. The total does not change,
    // so it is not reported.
    QCOMPARE(counters, (QList<QList<QVariant>>{{3, 1}, {2, -1}}));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().first().value<EventDBInfo>().id, event.id);
}

void EventListsTest::updateAtTopLevelChangesNothing()
{
    const EventDBInfo event = append(4);
    press(card(1, 0)->updateButton());
    QCOMPARE(ids(1), QList<int>{event.id});
    // Level 4 is the highest, so the press neither moves the card nor changes the row.
    QCOMPARE(row(event.id).first().toInt(), 4);
    QVERIFY(m_counters->isEmpty());
}

void EventListsTest::ignoreStoresAndRemovesBothCards()
{
    const EventDBInfo kept = append(4);
    const EventDBInfo event = append(4);
    EventDBInfo favourite = event;
    press(card(1, 0)->ignoreButton());
    QCOMPARE(ids(1), QList<int>{kept.id});
    QCOMPARE(ids(0), QList<int>{kept.id});
    // Ignoring writes result 1002 and state 100; level, mark and favourite keep their values.
    QCOMPARE(row(event.id), (QList<QVariant>{4, 1002, 100, 0, 0}));
    QList<QList<QVariant>> counters;
    for (const QList<QVariant> &change : *m_counters)
        counters << change;
    // The event's level is reported first, then the total.
    QCOMPARE(counters, (QList<QList<QVariant>>{{4, -1}, {0, -1}}));
    // The two widgets left are the kept event's cards in lists 0 and 1, so the ignored event's
    // cards are really destroyed and not just hidden.
    QCOMPARE(m_view->findChildren<PreviewEventWidget *>().size(), 2);
}

void EventListsTest::markShowsTheFlagInBothLists()
{
    const EventDBInfo event = append(3);
    QVERIFY(!card(2, 0)->flagShown());
    // Pressed in the total list, so the card in the level list can only learn of the mark through
    // the view.
    press(card(0, 0)->markButton());
    QVERIFY(card(0, 0)->flagShown());
    QVERIFY(card(2, 0)->flagShown());
    QCOMPARE(row(event.id).at(3).toInt(), 1);
    QVERIFY(m_counters->isEmpty());
}

void EventListsTest::refusedWriteLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("update") << "update";
    QTest::newRow("mark") << "mark";
    QTest::newRow("ignore") << "ignore";
}

void EventListsTest::refusedWriteLeavesEverythingAsItWas()
{
    QFETCH(QString, button);
    const EventDBInfo event = append(2);
    // Set after the event has been stored; from here on the store rejects updates to the table.
    EventStoreFixture::refuse("table_alarm", "update");
    PreviewEventWidget *pressed = card(3, 0);
    press(button == "update" ? pressed->updateButton() : button == "mark" ? pressed->markButton()
                                                                         : pressed->ignoreButton());
    // One press gives one report, and the checks below show that cards, row and counters stayed as
    // they were: a change is shown only once it is stored.
    QCOMPARE(m_failures.size(), 1);
    QCOMPARE(ids(3), QList<int>{event.id});
    QCOMPARE(ids(0), QList<int>{event.id});
    QCOMPARE(card(3, 0)->eventInfo().alarmlevel, 2);
    QCOMPARE(card(3, 0)->eventInfo().dealresult, 0);
    QVERIFY(!card(3, 0)->flagShown());
    QCOMPARE(row(event.id), (QList<QVariant>{2, 0, 0, 0, 0}));
    QVERIFY(m_counters->isEmpty());
}

void EventListsTest::handledElsewhereRemovesBothCards()
{
    EventDBInfo event = append(3);
    event.dealresult = 1001;
    event.dealstate = 100;
    // The change arrives from outside the cards, with result and state already filled in. Here the
    // total is reported before the level, the reverse of the order after Ignore.
    m_view->onSlotModifyEventInfo(event);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(ids(0).isEmpty());
    QVERIFY(ids(2).isEmpty());
    QList<QList<QVariant>> counters;
    for (const QList<QVariant> &change : *m_counters)
        counters << change;
    QCOMPARE(counters, (QList<QList<QVariant>>{{0, -1}, {3, -1}}));
}

void EventListsTest::handleOnIgnoredCardDoesNothing()
{
    EventDBInfo event = EventStoreFixture::storedEvent(2);
    // Changed only in the copy given to the view, which is enough because the button is judged by
    // the card's own event.
    event.dealresult = 1002;
    m_view->appendEventInfo(event);
    QSignalSpy handOver(m_view->list(3)->container(), &FlowLayoutWidget::signalTurntoHandlePage);
    press(card(3, 0)->handleButton());
    QVERIFY(handOver.isEmpty());
    event.dealresult = 0;
    EventDBInfo fresh = EventStoreFixture::storedEvent(2);
    // The fresh event takes index 0 and moves the ignored card to index 1, so the next press
    // reaches a card that may be handled. This shows that the spy would have caught a signal
    // earlier.
    m_view->appendEventInfo(fresh);
    press(card(3, 0)->handleButton());
    QCOMPARE(handOver.size(), 1);
    QCOMPARE(handOver.first().at(1).toBool(), true);
}

QTEST_MAIN(EventListsTest)
#include "tst_event_lists.moc"
