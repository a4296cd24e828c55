// The running client with the event centre: an alarm of the simulated site is
// stored in "zozarudaz.db" and shows as a card in Total and in its level's
// list; the status bar's level buttons open the centre on their tab; a card's
// Handle opens the event processing area on that event's handling dialog.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "event/DealwithTabWidget.h"
#include "event/EventCenterWidget.h"
#include "event/EventDealwithMainWidget.h"
#include "event/EventDealwithWidget.h"
#include "event/LeftEventListWidget.h"
#include "event/EventListWidget.h"
#include "event/EventViewWidget.h"
#include "event/PreviewEventWidget.h"
#include "plan/EventPlanManage.h"
#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "widgets/FlowLayoutWidget.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QtTest>

namespace {

const char *const kAddress = "192.168.1.40";

// The rows of "zozarudaz.db", read through a connection of the test's own.
QList<QList<QVariant>> storedAlarms()
{
    QList<QList<QVariant>> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e_reader"));
        db.setDatabaseName(QStringLiteral("zozarudaz.db"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select id, alarmtype, alarmlevel, dev, chan from table_alarm order by id"), db);
            while (query.next())
                rows.append({query.value(0), query.value(1), query.value(2), query.value(3), query.value(4)});
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e_reader"));
    return rows;
}

QList<int> cardIds(EventCenterWidget *centre, int list)
{
    QList<int> ids;
    for (FlowEventCard *card : centre->view()->list(list)->container()->cards())
        ids << card->eventId();
    return ids;
}

} // namespace

class EventEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void injectedAlarmBecomesStoredCard();
};

void EventEndToEndTest::injectedAlarmBecomesStoredCard()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedSite(5, {{kAddress, "SIM-NVR-0040"}}));
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("gate NVR"), QString::fromLatin1(kAddress))}}));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("event-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    auto *centre = qobject_cast<EventCenterWidget *>(window->workArea(TitleWidget::EventCenter).widget);
    QVERIFY(centre);
    QVERIFY(window->homePage()->dashboard()->businessTile(ContentWidget::EventTile)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);

    // Motion detection on channel 2 of the site's recorder.
    QVERIFY(VellixSim_injectAlarm(kAddress, 8000, 2, 2, 1) >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(cardIds(centre, 0).size(), 1, 10000);
    const QList<QList<QVariant>> rows = storedAlarms();
    QCOMPARE(rows.size(), 1);
    const int id = rows.first().first().toInt();
    // Type 3 (motion), notice level (no plan), device 1, channel counted from 0.
    QCOMPARE(rows.first().mid(1), (QList<QVariant>{3, 1, 1, 1}));
    QCOMPARE(cardIds(centre, 0), QList<int>{id});
    QCOMPARE(cardIds(centre, EventViewWidget::listIndexOfLevel(1)), QList<int>{id});
    auto *card = static_cast<PreviewEventWidget *>(centre->view()->list(0)->container()->cards().first());
    QCOMPARE(card->eventInfo().chan, 2);

    // The status bar's Notice button opens the centre on its tab.
    window->homePage()->bottomBar()->button(BottomWidget::NoticeButton)->click();
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(centre));
    QCOMPARE(centre->view()->currentIndex(), 4);
    const QString shots = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        window->grab().save(shots + QStringLiteral("/event_centre_running.png"));

    // Handle on the card shown in the Notice list: the processing area takes
    // over with the event in its handling dialog.
    auto *noticeCard =
        static_cast<PreviewEventWidget *>(centre->view()->list(4)->container()->cards().value(0));
    QVERIFY(noticeCard);
    QTRY_VERIFY(noticeCard->handleButton()->isVisible());
    QTest::mouseClick(noticeCard->handleButton(), Qt::LeftButton);
    auto *processing = qobject_cast<EventDealwithMainWidget *>(window->workArea(TitleWidget::EventPro).widget);
    QVERIFY(processing);
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(processing));
    DealwithTabWidget *handling = processing->eventTable()->handlingDialog();
    QTRY_VERIFY(handling->isVisible());
    QCOMPARE(handling->form()->eventInfo().id, id);
    QCOMPARE(handling->form()->eventInfo().alarmtype, 3);
    // The event's row in the processing table is the one selected.
    LeftEventListWidget *table = processing->eventTable();
    QVERIFY(table->rowEvent(table->selectedRow()));
    QCOMPARE(table->rowEvent(table->selectedRow())->id, id);
    handling->exitButton()->click();

    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(EventEndToEndTest)
#include "tst_event_end_to_end.moc"
