// The running client's Event Processing window against the simulated site:
// opened from the home page, a channel search finds an injected alarm, the
// search is saved and replayed, a row is starred and handled, the page is
// exported and read back; the operation log finds the login and exports it.

#include "app_fixture.h"
#include "workbook_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "event/DealwithTabWidget.h"
#include "event/EventDealwithMainWidget.h"
#include "event/EventDealwithWidget.h"
#include "event/EventMessages.h"
#include "event/HistoryWidget.h"
#include "event/LeftEventListWidget.h"
#include "event/LeftLogListWidget.h"
#include "event/RightEventTypeWidget.h"
#include "plan/EventPlanManage.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

const char *const kGateRecorderAddress = "192.168.1.41";

QTreeWidgetItem *itemNamed(QTreeWidget *tree, const QString &name, int type)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == name && (*it)->type() == type)
            return *it;
    }
    return nullptr;
}

} // namespace

class EventTableEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void searchHandleAndExport();
};

void EventTableEndToEndTest::searchHandleAndExport()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedSite(7, {{kGateRecorderAddress, "SIM-NVR-0041"}}));
    // The recorder and its four channels, in one group.
    GROUP gate;
    gate.groupId = 5;
    gate.name = QStringLiteral("Gate");
    QList<CHANNEL> channels = deviceChannels(1, 4, 70, QStringLiteral("gate %1"), gate.groupId);
    for (CHANNEL &channel : channels)
        channel.chanBindId = channel.channelId;
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("gate NVR"), QString::fromLatin1(kGateRecorderAddress))}, {gate}, channels}));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("event-table-end-to-end").toUtf8());
    initWidgetResources();
    BoxAnswerer boxes;
    QStringList messages;
    EventMessages::setShower([&](QWidget *, const QString &, const QString &text) { messages << text; });

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);

    // Motion on channel 3, stored by the event centre.
    const QDateTime injected = QDateTime::currentDateTime();
    QVERIFY(VellixSim_injectAlarm(kGateRecorderAddress, 8000, 3, 2, 1) >= 1);

    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::HandleTile);
    QVERIFY(tile->isEnabled());
    tile->pictureButton()->click();
    auto *processing = qobject_cast<EventDealwithMainWidget *>(window->workArea(TitleWidget::EventPro).widget);
    QVERIFY(processing);
    QTRY_COMPARE(window->stackedPages()->currentWidget(), static_cast<QWidget *>(processing));
    RightEventTypeWidget *panel = processing->searchPanel();
    LeftEventListWidget *events = processing->eventTable();

    // The events of channel 3 a day either side of the alarm (the panel's default
    // span, today, would lose it past midnight, and an hour is no margin where the
    // clock turns back): its row, once the centre has written it.
    // The channel is picked again before each search: a device notice refills the tree.
    QTRY_VERIFY(itemNamed(panel->groupTree(), "gate 3", GroupPosTree::ChannelItem));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTreeWidgetItem *channel = itemNamed(panel->groupTree(), "gate 3", GroupPosTree::ChannelItem);
            if (!channel)
                return false;
            panel->groupTree()->setCurrentItem(channel);
            panel->beginEdit()->setDateTime(injected.addDays(-1));
            panel->endEdit()->setDateTime(injected.addDays(1));
            panel->searchButton()->click();
            return events->total() == 1;
        }(),
        10000);
    QCOMPARE(processing->pages()->currentIndex(), 0);
    QCOMPARE(events->searchMode(), 1);
    QCOMPARE(events->rowEvent(0)->chan, 3);
    HistoryWidget *history = panel->historyList();
    QCOMPARE(history->topLevelItemCount(), 1);
    QCOMPARE(history->topLevelItem(0)->text(0), QStringLiteral("gate 3"));

    // Replay the saved search from the history list.
    panel->tabs()->setCurrentIndex(1);
    panel->tabs()->setCurrentIndex(0);
    panel->setSource(RightEventTypeWidget::HistorySource);
    history->setCurrentItem(history->topLevelItem(0));
    history->itemPressedSlot(history->topLevelItem(0), 0);
    panel->searchButton()->click();
    QCOMPARE(events->total(), qint64(1));
    QCOMPARE(history->topLevelItemCount(), 1);

    // Star the row, then handle it with "Ignore" through the dialog.
    events->onClickedFavorateItem(0, true);
    QCOMPARE(events->rowEvent(0)->favorate, 1);
    events->onDoubleClickedTableItem(0, 1);
    DealwithTabWidget *dialog = events->handlingDialog();
    QTRY_VERIFY(dialog->isVisible());
    dialog->form()->resultBox()->setCurrentIndex(1);
    dialog->form()->personEdit()->setText(QStringLiteral("K"));
    dialog->form()->handleButton()->click();
    QVERIFY(dialog->isHidden());
    QCOMPARE(events->rowEvent(0)->dealresult, 1002);

    // Export the page and read it back.
    const QString eventBook = folder.filePath("events.xlsx");
    QVERIFY(events->exportPage(eventBook));
    const WorkbookCells eventCells = WorkbookCells::read(eventBook);
    QVERIFY(eventCells.isValid());
    QCOMPARE(eventCells.lastRow(), 2);
    QCOMPARE(eventCells.text(2, 5), QStringLiteral("gate 3"));

    // The operation log holds the login; it is found and exported.
    panel->tabs()->setCurrentIndex(1);
    QCOMPARE(processing->pages()->currentIndex(), 1);
    panel->logTypeBox()->setCurrentIndex(1);
    panel->beginEdit()->setDateTime(injected.addDays(-1));
    panel->endEdit()->setDateTime(injected.addDays(1));
    panel->searchButton()->click();
    LeftLogListWidget *logs = processing->logTable();
    QCOMPARE(logs->total(), qint64(1));
    QCOMPARE(logs->table()->item(0, 2)->text(), QStringLiteral("User Login"));
    const QString logBook = folder.filePath("log");
    LeftLogListWidget::setFileChooser([&](QWidget *, const QString &) { return logBook; });
    logs->exportAllButton()->click();
    const WorkbookCells logCells = WorkbookCells::read(logBook + ".xlsx");
    QVERIFY(logCells.isValid());
    QCOMPARE(logCells.lastRow(), 2);
    QCOMPARE(logCells.text(2, 3), QStringLiteral("User Login"));
    QCOMPARE(logCells.text(2, 5), QStringLiteral("admin"));
    const QString shots = qEnvironmentVariable("TALVEX_SCREENSHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        window->grab().save(shots + QStringLiteral("/event_processing_running.png"));

    LeftLogListWidget::setFileChooser({});
    EventMessages::setShower({});
    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(EventTableEndToEndTest)
#include "tst_event_table_end_to_end.moc"
