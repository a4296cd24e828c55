// The event search panel, its history and device lists, and the event
// processing window's dispatch: box rows, time checks, the history written by
// channel searches only, replay, device removal, the history's deletions by
// keyboard, and which table answers.

#include "TestDataFolder.h"

#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "event/DeviceChanTree.h"
#include "event/EventDealwithMainWidget.h"
#include "event/EventMessages.h"
#include "event/EventSearchRules.h"
#include "event/HistoryWidget.h"
#include "event/LeftEventListWidget.h"
#include "event/LeftLogListWidget.h"
#include "event/RightEventTypeWidget.h"
#include "shell/HCalendarWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/GroupTreeBuilder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Channel 11 of device 1 is way 2.
class ChannelLookup : public GroupTreeBuilder
{
public:
    void fillGroupChannelTree(QTreeWidget *, bool, bool, bool) override {}
    void addGroupToTree(QTreeWidget *, int, bool, bool) override {}
    void removeDeviceFromTree(QTreeWidget *, int) override {}
    void removeGroupFromTree(QTreeWidget *, int) override {}
    void ModifyChannelParent(QTreeWidget *, int) override {}
    void refreshTreeState(QTreeWidget *, int, int, int) override {}
    // Fills out for channel 11 alone and leaves it untouched otherwise. The ID and the way number
    // differ on purpose: searches are expected to carry 2, so a test notices if the ID is passed
    // on instead.
    bool getChannel(CHANNEL *out, int channelId) override
    {
        if (channelId != 11)
            return false;
        out->channelId = 11;
        out->waynum = 2;
        out->myDevice = 1;
        return true;
    }
    bool getGroup(GROUP *, int) override { return false; }
};

// Counts the saved searches in the table itself, independent of what a list widget shows. A failed
// query gives -1, so it cannot pass for an empty table where a test expects 0.
int historyRows()
{
    QSqlQuery query(SqlNlogDatabase::instance()->database());
    return query.exec(QStringLiteral("select count(*) from table_searchlog")) && query.next() ? query.value(0).toInt()
                                                                                             : -1;
}

// Puts one channel item into the panel's tree and makes it current, as a click would. The tree
// owns the item. The user data ends in 11, the channel ID that ChannelLookup answers to.
void selectChannel(RightEventTypeWidget &panel)
{
    GroupPosTree *tree = panel.groupTree();
    auto *item = new QTreeWidgetItem(tree, GroupPosTree::ChannelItem);
    item->setText(0, QStringLiteral("yard"));
    item->setData(0, Qt::UserRole, QStringLiteral("000001000011"));
    tree->setCurrentItem(item);
}

// The search is recursive because the devices sit below the root item. A name that is not in the
// list gives nullptr, which the removal tests use as proof that a device is gone.
QTreeWidgetItem *deviceItem(DeviceChanTree *list, const QString &name)
{
    const auto found = list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Presses Tab where the keyboard is until it reaches target: the Tabs it
// took, or -1 when it never gets there.
int tabsTo(QWidget *target, int most = 30)
{
    // The focus widget is asked for again on each round, since every Tab may have moved it. A
    // target that already has the keyboard is not counted as reached: the check comes after the
    // key, so the smallest result is 1.
    for (int tabs = 1; tabs <= most; ++tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == target)
            return tabs;
    }
    return -1;
}

// The panel shown with the keyboard on its first tab.
bool showWithKeyboardOnTheTabs(RightEventTypeWidget &panel)
{
    panel.resize(200, 700);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return false;
    // QApplication reports a focus widget only while one of its windows is active, so the window
    // is activated before the focus is set and read back.
    QApplication::setActiveWindow(&panel);
    panel.tabs()->tabBar()->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == panel.tabs()->tabBar();
}

// Answers the next menu that pops up with the keyboard: Down onto the entry
// and Return, or Escape for entry -1. Keeps the entries it saw.
class MenuAnswerer : public QObject
{
public:
    // The polling starts at once, so the object has to exist before the key that opens the menu is
    // sent. A menu may run its own event loop inside that key press; the timer still fires there
    // and can answer it.
    explicit MenuAnswerer(int entry) : m_entry(entry)
    {
        connect(&m_poll, &QTimer::timeout, this, &MenuAnswerer::answer);
        m_poll.start(5);
    }
    QStringList entries;

private:
    void answer()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before any key is sent, so that one object answers one menu and a later tick
        // cannot add the entries a second time.
        m_poll.stop();
        for (QAction *action : menu->actions())
            entries << action->text();
        if (m_entry < 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        // Runs one time more than the entry's number, because the menu is taken to open with no
        // entry active: the first Down lands on entry 0, so entry 1 takes two.
        for (int down = 0; down <= m_entry; ++down)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    int m_entry;
    QTimer m_poll;
};

// Channel 2 of device 1 ("yard"), then channel 3, which has no name.
bool saveTwoSearches()
{
    // The order matters to the callers: channel 2 is expected in row 0 of the history list and
    // channel 3 in row 1. The fields not set here keep the defaults of the structure.
    for (int chan : {2, 3}) {
        RecordSearchDBInfo saved;
        saved.devid = 1;
        saved.chanid = chan;
        if (!SqlNlogDatabase::instance()->addSearchHistory(saved))
            return false;
    }
    return true;
}

// The panel reads the setting when it is built.
void setSmart(bool on)
{
    // The value is written out with sync() before GlobalDataCenter is released, so that the
    // instance made on the next use finds it in config.ini. Call this before building the panel
    // under test.
    QSettings config(QDir::current().filePath("config.ini"), QSettings::IniFormat);
    config.setValue("system/enablesmart", on ? 1 : 0);
    config.sync();
    GlobalDataCenter::release();
}

} // namespace

class TestEventSearchPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again for each data row, so every case
    // starts from fresh tables with the same stock: devices 1 and 2, and channel 11 as way 2 of
    // device 1. A failed check here keeps the test function from running.
    void init()
    {
        m_folder = std::make_unique<TestDataFolder>();
        QVERIFY(SqlNlogDatabase::instance()->createTable());
        QVERIFY(SqlEventDatabase::instance()->createTable());
        SourceDatabase devices;
        QVERIFY(devices.connectSqlite());
        QVERIFY(devices.createTable());
        for (int id : {1, 2}) {
            DEVICE device;
            device.deviceId = id;
            device.name = id == 1 ? QStringLiteral("gate NVR") : QStringLiteral("hall DVR");
            QVERIFY(devices.addDevice(device));
        }
        CHANNEL channel;
        channel.channelId = 11;
        channel.waynum = 2;
        channel.name = QStringLiteral("yard");
        channel.myDevice = 1;
        QVERIFY(devices.addChannel(channel));
        devices.disconnectSqlite();
        // The test object outlives the single case, so messages of the case before would otherwise
        // still be in the list.
        m_messages.clear();
        // Collects the message texts in place of showing them; a modal box would wait for somebody
        // to close it. The title is dropped, so tests compare the text alone.
        EventMessages::setShower([this](QWidget *, const QString &, const QString &text) { m_messages << text; });
    }
    // Runs after each case, also after a failed one. The hooks go first, then the shared
    // instances, and the folder last, once the database objects have been released.
    void cleanup()
    {
        EventMessages::setShower({});
        // The question hooks set by the tests capture local variables by reference. Those are gone
        // by now, so the hook must not stay installed for the next case.
        HistoryWidget::setQuestion({});
        GlobalDataCenter::release();
        SqlDeviceDatabase::release();
        SqlEventDatabase::release();
        SqlNlogDatabase::release();
        m_folder.reset();
    }

    // The order is part of the check, because a box row is not the value it stands for: value 7
    // sits in row 4 and value 1 in row 2. The intelligent types are appended, so the first eight
    // rows keep their places in both modes.
    void eventTypeRows_data()
    {
        QTest::addColumn<bool>("smart");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("plain") << false << QList<int>{0, 2, 1, 3, 7, 4, 5, 6};
        QTest::newRow("intelligent") << true << QList<int>{0, 2, 1, 3, 7, 4, 5, 6, 100, 101, 102, 103, 104};
    }
    void eventTypeRows()
    {
        QFETCH(bool, smart);
        QFETCH(QList<int>, values);
        QList<int> got;
        for (const EventSearchRules::BoxRow &row : EventSearchRules::eventTypeRows(smart))
            got << row.value;
        QCOMPARE(got, values);
    }

    // The expected result is stored as int, which a test column can hold without registering the
    // enumeration as a meta type.
    void timeChecks_data()
    {
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("result");
        const QDateTime noon(QDate(2026, 12, 14), QTime(12, 0, 0));
        QTest::newRow("invalid begin") << QDateTime() << noon << int(EventSearchRules::TimeRange::Invalid);
        QTest::newRow("invalid end") << noon << QDateTime() << int(EventSearchRules::TimeRange::Invalid);
        QTest::newRow("end one second before begin")
            << noon.addSecs(1) << noon << int(EventSearchRules::TimeRange::EndBeforeBegin);
        // A range of no length is accepted; only an end earlier than the begin is refused, here by
        // as little as one second.
        QTest::newRow("equal") << noon << noon << int(EventSearchRules::TimeRange::Valid);
        QTest::newRow("a day") << noon << noon.addDays(1) << int(EventSearchRules::TimeRange::Valid);
    }
    void timeChecks()
    {
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(int, result);
        QCOMPARE(int(EventSearchRules::checkRange(begin, end)), result);
    }

    // A channel is selected so that a missing source cannot be the cause of the refusal. The
    // single message, the silent signal and the empty table together show that the search stops
    // before it saves or sends anything.
    void endBeforeBeginIsRefused()
    {
        RightEventTypeWidget panel;
        selectChannel(panel);
        int searches = 0;
        connect(&panel, &RightEventTypeWidget::goSearchLog, this, [&](SearchEventInfo &) { ++searches; });
        // With the begin at today's 00:00:00 this sets the end to yesterday's 23:59:59, so the
        // editor has to accept a time that crosses a day.
        panel.endEdit()->setDateTime(panel.beginEdit()->dateTime().addSecs(-1));
        panel.searchButton()->click();
        QCOMPARE(m_messages, QStringList{"Begin time must less than end time!"});
        QCOMPARE(searches, 0);
        QCOMPARE(historyRows(), 0);
    }

    // Runs the same channel search twice. Both must reach the receiver, but the history gets a
    // single row for the two.
    void channelSearchSavesHistoryOnce()
    {
        RightEventTypeWidget panel;
        ChannelLookup lookup;
        panel.groupTree()->setTreeBuilder(&lookup);
        selectChannel(panel);
        panel.eventTypeBox()->setCurrentIndex(3);  // motion detect
        panel.handleStateBox()->setCurrentIndex(2);  // alarm
        QList<SearchEventInfo> seen;
        QList<int> rowsWhenSeen;
        // The signal hands over a reference, so the condition is copied for the checks further
        // down. The counts are taken inside the handler to catch the state at the moment of
        // sending.
        connect(&panel, &RightEventTypeWidget::goSearchLog, this, [&](SearchEventInfo &condition) {
            seen << condition;
            // Packs two counts into one number: table rows as tens, list items as units. 11 means
            // one of each, so the history is already saved and shown when the signal goes out; a
            // second row after the repeated click would give 22.
            rowsWhenSeen << historyRows() * 10 + panel.historyList()->topLevelItemCount();
        });
        panel.searchButton()->click();
        panel.searchButton()->click();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(seen.size(), 2);
        QCOMPARE(rowsWhenSeen, (QList<int>{11, 11}));
        const SearchEventInfo &condition = seen.first();
        QCOMPARE(condition.kind, 0);
        QCOMPARE(condition.dev, 1);
        // The way number from the lookup, not the channel ID 11.
        QCOMPARE(condition.chan, 2);
        QCOMPARE(condition.alarmtype, 3);
        // Row 2 of the handling box stands for the value 100, the same pair that replay_data uses
        // in the other direction.
        QCOMPARE(condition.dealresult, 100);
        QCOMPARE(condition.begintime, QDate::currentDate().toString("yyyy-MM-dd") + " 00:00:00");
        QCOMPARE(condition.endtime, QDate::currentDate().toString("yyyy-MM-dd") + " 23:59:59");
        QCOMPARE(panel.historyList()->topLevelItem(0)->text(0), QStringLiteral("yard"));
        // The lookup was declared after the panel and is destroyed before it, so the tree has to
        // let go of it here.
        panel.groupTree()->setTreeBuilder(nullptr);
    }

    // The last column does two jobs: it is the device expected in the condition, and 0 there means
    // that no search may be sent. The root item is selectable by code but does not count as a
    // device.
    void sourceChecks_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("device");
        QTest::newRow("channel, none selected") << 0 << "" << "Select channel,please!" << 0;
        QTest::newRow("device, none selected") << 1 << "" << "Select device,please!" << 0;
        QTest::newRow("device, root") << 1 << "root" << "Select device,please!" << 0;
        QTest::newRow("device") << 1 << "hall DVR" << "" << 2;
        QTest::newRow("history, none selected") << 2 << "" << "Select an item, please!" << 0;
    }
    void sourceChecks()
    {
        QFETCH(int, source);
        QFETCH(QString, select);
        QFETCH(QString, message);
        QFETCH(int, device);
        RightEventTypeWidget panel;
        panel.setSource(RightEventTypeWidget::Source(source));
        // An empty name leaves the list as the panel built it, which covers the cases where
        // nothing was picked.
        if (!select.isEmpty())
            panel.deviceList()->setCurrentItem(deviceItem(panel.deviceList(), select));
        QList<SearchEventInfo> seen;
        connect(&panel, &RightEventTypeWidget::goSearchLog, this,
                [&](SearchEventInfo &condition) { seen << condition; });
        panel.searchButton()->click();
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(seen.size(), device ? 1 : 0);
        if (device) {
            QCOMPARE(seen.first().dev, device);
            // A search on a whole device carries channel 0. Unlike a channel search it is not
            // written to the history, which the row count below confirms.
            QCOMPARE(seen.first().chan, 0);
        }
        QCOMPARE(historyRows(), 0);
    }

    // The last two columns are box rows, not values. Alarm type 7 is found in row 4, type 6 in row
    // 7, and type 103 in row 11, which exists only with the intelligent types on. A value the box
    // does not offer falls back to row 0, as 103 does in plain mode and handling value 7 does
    // below.
    void replay_data()
    {
        QTest::addColumn<bool>("smart");
        QTest::addColumn<int>("alarmType");
        QTest::addColumn<int>("dealType");
        QTest::addColumn<int>("typeRow");
        QTest::addColumn<int>("handleRow");
        QTest::newRow("video lost, unalarmed") << false << 1 << 0 << 2 << 1;
        QTest::newRow("video block, alarmed") << false << 2 << 100 << 1 << 2;
        QTest::newRow("out alarm, handled") << false << 7 << 1001 << 4 << 3;
        QTest::newRow("offline, ignored") << false << 6 << 1002 << 7 << 4;
        QTest::newRow("all, all") << false << 0 << -1 << 0 << 0;
        QTest::newRow("face, not offered") << false << 103 << 0 << 0 << 1;
        QTest::newRow("face, offered") << true << 103 << 0 << 11 << 1;
        QTest::newRow("unknown type") << true << 105 << 7 << 0 << 0;
    }
    // Saves one search, builds the panel afterwards so that its history list loads the row, then
    // picks that row and reads the editors and boxes back.
    void replay()
    {
        QFETCH(bool, smart);
        QFETCH(int, alarmType);
        QFETCH(int, dealType);
        QFETCH(int, typeRow);
        QFETCH(int, handleRow);
        RecordSearchDBInfo saved;
        saved.devid = 1;
        saved.chanid = 2;
        copyFixedText(saved.tmbegin, "2026-12-01 08:00:00");
        copyFixedText(saved.tmend, "2026-12-02 09:30:00");
        saved.alarmtype = alarmType;
        saved.dealtype = dealType;
        QVERIFY(SqlNlogDatabase::instance()->addSearchHistory(saved));
        // Has to come before the panel is built, since the number of rows in the event type box is
        // settled by then.
        setSmart(smart);
        RightEventTypeWidget panel;
        QCOMPARE(panel.eventTypeBox()->count(), smart ? 13 : 8);
        panel.setSource(RightEventTypeWidget::HistorySource);
        HistoryWidget *history = panel.historyList();
        QCOMPARE(history->topLevelItemCount(), 1);
        // The item is made current first and the slot called next, the state a real press on the
        // row would leave behind.
        history->setCurrentItem(history->topLevelItem(0));
        history->itemPressedSlot(history->topLevelItem(0), 0);
        QCOMPARE(panel.beginEdit()->dateTime(), QDateTime(QDate(2026, 12, 1), QTime(8, 0, 0)));
        QCOMPARE(panel.endEdit()->dateTime(), QDateTime(QDate(2026, 12, 2), QTime(9, 30, 0)));
        QCOMPARE(panel.eventTypeBox()->currentIndex(), typeRow);
        QCOMPARE(panel.handleStateBox()->currentIndex(), handleRow);
    }

    // The first column is both the number of arrow presses and the index of the source page they
    // lead to. The two Downs in the device list end on the second device, hall DVR, whose search
    // has channel 0.
    void keyboardAloneChoosesTheSource_data()
    {
        QTest::addColumn<int>("rightArrows");
        QTest::addColumn<QList<int>>("listKeys");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("channel");
        const int down = Qt::Key_Down;
        QTest::newRow("channel tree, Down") << 0 << QList<int>{down} << 1 << 2;
        QTest::newRow("device list, Down Down") << 1 << QList<int>{down, down} << 2 << 0;
        QTest::newRow("history list, Space") << 2 << QList<int>{int(Qt::Key_Space)} << 1 << 2;
    }
    // Tab from the tabs, the arrows on the source buttons, Tab into the list
    // (onto its first item), keys there, Tab on to Search and Space: the search
    // runs on the item the keys chose. The list and its magnifier are each one
    // stop on the way.
    void keyboardAloneChoosesTheSource()
    {
        QFETCH(int, rightArrows);
        QFETCH(QList<int>, listKeys);
        QFETCH(int, device);
        QFETCH(int, channel);
        RecordSearchDBInfo saved;
        saved.devid = 1;
        saved.chanid = 2;
        copyFixedText(saved.tmbegin, "2026-12-01 08:00:00");
        copyFixedText(saved.tmend, "2026-12-02 09:30:00");
        // -1 is the handling value for all, as in replay_data's row 0.
        saved.dealtype = -1;
        QVERIFY(SqlNlogDatabase::instance()->addSearchHistory(saved));
        RightEventTypeWidget panel;
        ChannelLookup lookup;
        panel.groupTree()->setTreeBuilder(&lookup);
        // A failing check returns from the function at once, so a plain call at the end could be
        // skipped. The guard is declared after the lookup and therefore runs before it is
        // destroyed, on every way out.
        const auto unhooked = qScopeGuard([&panel] { panel.groupTree()->setTreeBuilder(nullptr); });
        auto *yard = new QTreeWidgetItem(panel.groupTree(), GroupPosTree::ChannelItem);
        yard->setText(0, QStringLiteral("yard"));
        yard->setData(0, Qt::UserRole, QStringLiteral("000001000011"));
        QList<SearchEventInfo> seen;
        connect(&panel, &RightEventTypeWidget::goSearchLog, this,
                [&](SearchEventInfo &condition) { seen << condition; });
        QVERIFY(showWithKeyboardOnTheTabs(panel));

        QRadioButton *channelButton = nullptr;
        // The buttons are told apart by their label, so this depends on the English text
        // "Channel".
        for (QRadioButton *button : panel.findChildren<QRadioButton *>()) {
            if (button->text() == QLatin1String("Channel"))
                channelButton = button;
        }
        QCOMPARE(tabsTo(channelButton), 1);
        // Right moves the choice to the next button of the group, and the key goes to whichever
        // button has the focus after the previous press.
        for (int i = 0; i < rightArrows; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        // Read after the arrows, because they change which page is current; read earlier it would
        // be the channel tree in all cases.
        QWidget *list = panel.sources()->currentWidget();
        QCOMPARE(panel.sources()->currentIndex(), rightArrows);
        // The search box, its magnifier, the list.
        QCOMPARE(tabsTo(list), 3);
        for (int key : listKeys)
            QTest::keyClick(list, Qt::Key(key));
        // Begin and end time (one stop each), event type, handling result.
        QCOMPARE(tabsTo(panel.searchButton()), 5);
        QTest::keyClick(panel.searchButton(), Qt::Key_Space);

        QCOMPARE(m_messages, QStringList());
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().dev, device);
        QCOMPARE(seen.first().chan, channel);
        if (rightArrows == RightEventTypeWidget::HistorySource) // choosing the row replayed it
            QCOMPARE(seen.first().begintime, QStringLiteral("2026-12-01 08:00:00"));
    }

    // Types into the search box, tabs to its magnifier and presses it with Space, the keyboard's
    // version of a click. The device list must keep hall DVR and hide gate NVR.
    void magnifierFiltersByKeyboard()
    {
        RightEventTypeWidget panel;
        panel.setSource(RightEventTypeWidget::DeviceSource);
        QVERIFY(showWithKeyboardOnTheTabs(panel));
        QCOMPARE(tabsTo(panel.searchBox()), 2);
        QTest::keyClicks(panel.searchBox(), QStringLiteral("hall"));
        // tabsTo has just put the keyboard in the search box, so the focus widget is the box and
        // the button is looked up among its children.
        QWidget *magnifier = QApplication::focusWidget()->findChild<QPushButton *>(QStringLiteral("search"));
        QCOMPARE(tabsTo(magnifier), 1);
        QTest::keyClick(magnifier, Qt::Key_Space);
        // Waits for the row to hide, because the filter need not have been applied when the key
        // press returns. The next check can then be made without waiting.
        QTRY_VERIFY(deviceItem(panel.deviceList(), "gate NVR")->isHidden());
        QVERIFY(!deviceItem(panel.deviceList(), "hall DVR")->isHidden());
    }

    // What is not typed keeps the value the editor started with: today's date at 00:00:00. So
    // eight digits leave the time at midnight and "2025" alone leaves today's month and day.
    // Fourteen digits fill the fields one after another, while a separator ends a field early, as
    // in "2026-1-5".
    void timeIsTypedWithOneTabPerEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("begin");
        const QDate today = QDate::currentDate();
        QTest::newRow("digits only") << "20261201083015" << QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15));
        QTest::newRow("the date alone") << "20261130" << QDateTime(QDate(2026, 11, 30), QTime(0, 0));
        QTest::newRow("the year alone") << "2025" << QDateTime(QDate(2025, today.month(), today.day()), QTime(0, 0));
        QTest::newRow("as shown") << "2026-12-15 01:02:03" << QDateTime(QDate(2026, 12, 15), QTime(1, 2, 3));
        QTest::newRow("as shown, another month") << "2025-03-07 23:59:58"
                                                 << QDateTime(QDate(2025, 3, 7), QTime(23, 59, 58));
        QTest::newRow("short fields with separators") << "2026-1-5 7:8:9" << QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9));
    }
    // The keyboard enters the begin editor with one Tab, types the time across
    // its fields, and leaves with one Tab for the end editor and one more for
    // the event type.
    void timeIsTypedWithOneTabPerEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, begin);
        RightEventTypeWidget panel;
        panel.setSource(RightEventTypeWidget::HistorySource);
        QVERIFY(showWithKeyboardOnTheTabs(panel));
        // The focus is set on the list directly, so the single Tab that follows shows that the
        // begin editor comes right after it.
        panel.historyList()->setFocus(Qt::OtherFocusReason);
        QCOMPARE(tabsTo(panel.beginEdit()), 1);
        QTest::keyClicks(panel.beginEdit(), typed);
        QCOMPARE(tabsTo(panel.endEdit()), 1);
        // Compared after the keyboard has left the editor, so the typed text had its chance to be
        // taken over.
        QCOMPARE(panel.beginEdit()->dateTime(), begin);
        QCOMPARE(tabsTo(panel.eventTypeBox()), 1);
    }

    // F4 in an editor opens its calendar; the days take the keys, Escape closes
    // it without a change, and Enter takes the day.
    void calendarWorksByKeyboard()
    {
        RightEventTypeWidget panel;
        panel.setSource(RightEventTypeWidget::HistorySource);
        QVERIFY(showWithKeyboardOnTheTabs(panel));
        const QDateTime begin(QDate(2026, 12, 15), QTime(1, 2, 3));
        panel.beginEdit()->setDateTime(begin);
        panel.beginEdit()->setFocus(Qt::TabFocusReason);
        auto *calendar = panel.findChild<HCalendarWidget *>();
        QVERIFY(calendar);
        QTest::keyClick(panel.beginEdit(), Qt::Key_F4);
        QTRY_VERIFY(calendar->isVisible());
        // The next key is sent to the focus widget, so the test waits until that lies inside the
        // calendar; being visible is not enough. On failure the class that has the keyboard
        // instead is printed.
        QTRY_VERIFY2(calendar->calendar()->isAncestorOf(QApplication::focusWidget()),
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(calendar->isHidden());
        // Escape must leave the editor's date and time as they were.
        QCOMPARE(panel.beginEdit()->dateTime(), begin);

        // Alt+Down is the second way to open the calendar and must lead to the same state as F4.
        QTest::keyClick(panel.beginEdit(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(calendar->isVisible());
        QTRY_VERIFY2(calendar->calendar()->isAncestorOf(QApplication::focusWidget()),
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(calendar->isHidden());
        // Right moves one day on and Return takes it, so 15 December becomes 16 December while the
        // time stays 01:02:03.
        QCOMPARE(panel.beginEdit()->dateTime(), begin.addDays(1));
    }

    void tabSwitchResetsTimes()
    {
        RightEventTypeWidget panel;
        QSignalSpy changes(&panel, &RightEventTypeWidget::currentChanged);
        // The panel starts on tab 0, so the order 1, 0 makes both steps real changes; setting the
        // current index again would change nothing and send no signal.
        for (int tab : {1, 0}) {
            // Times of 2020 cannot be mistaken for the defaults, so finding today's range
            // afterwards proves a reset on this switch.
            panel.beginEdit()->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)));
            panel.endEdit()->setDateTime(QDateTime(QDate(2020, 1, 2), QTime(1, 2, 3)));
            panel.tabs()->setCurrentIndex(tab);
            QCOMPARE(panel.beginEdit()->dateTime(), EventSearchRules::dayBegin(QDate::currentDate()));
            QCOMPARE(panel.endEdit()->dateTime(), EventSearchRules::dayEnd(QDate::currentDate()));
            // There is one search button for both tabs, and it has to sit on the page in front
            // after each switch.
            QVERIFY(panel.tabs()->currentWidget()->isAncestorOf(panel.searchButton()));
        }
        // One signal for each switch. The spy was attached after the panel was built, so signals
        // from the construction are not counted.
        QCOMPARE(changes.count(), 2);
    }

    // The hint "Search" is placeholder text, separate from the contents. Typed text that happens
    // to end in the same word must come through whole.
    void typedTextEndingInSearchIsKept()
    {
        RightEventTypeWidget panel;
        QTest::keyClicks(panel.searchBox(), "MySearch");
        QCOMPARE(panel.searchBox()->text(), QStringLiteral("MySearch"));
        QCOMPARE(panel.searchBox()->placeholderText(), QStringLiteral("Search"));
    }

    // A search from the second tab needs no source: it sends kind 1 with the log type of the
    // chosen row, 1001 for row 1, and device 0. It leaves the history alone.
    void operateSearch()
    {
        RightEventTypeWidget panel;
        panel.tabs()->setCurrentIndex(1);
        panel.logTypeBox()->setCurrentIndex(1);
        QList<SearchEventInfo> seen;
        connect(&panel, &RightEventTypeWidget::goSearchLog, this,
                [&](SearchEventInfo &condition) { seen << condition; });
        panel.searchButton()->click();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().kind, 1);
        QCOMPARE(seen.first().logtype, 1001);
        QCOMPARE(seen.first().dev, 0);
        QCOMPARE(historyRows(), 0);
    }

    void emptyHistoryDeleteAll()
    {
        HistoryWidget history;
        bool asked = false;
        // The assignment is also the answer: the hook notes that it was asked and says yes. With
        // an empty list it must not be reached, since the message comes instead of the question.
        HistoryWidget::setQuestion([&](QWidget *, const QString &, const QString &) { return asked = true; });
        history.deleteAllItems();
        QCOMPARE(m_messages, QStringList{"no item, retry later!"});
        QVERIFY(!asked);
    }

    // Two searches are saved, so a refused question leaves 2, one deletion leaves 1 and deleting
    // all leaves 0.
    void historyDeletions_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("left");
        QTest::newRow("one, yes") << false << true << 1;
        QTest::newRow("one, no") << false << false << 2;
        QTest::newRow("all, yes") << true << true << 0;
        QTest::newRow("all, no") << true << false << 2;
    }
    void historyDeletions()
    {
        QFETCH(bool, all);
        QFETCH(bool, yes);
        QFETCH(int, left);
        for (int chan : {2, 3}) {
            RecordSearchDBInfo saved;
            saved.devid = 1;
            saved.chanid = chan;
            QVERIFY(SqlNlogDatabase::instance()->addSearchHistory(saved));
        }
        // Built after the searches are saved, so that its rows are there for topLevelItem(0)
        // below.
        HistoryWidget history;
        HistoryWidget::setQuestion([&](QWidget *, const QString &, const QString &) { return yes; });
        history.setCurrentItem(history.topLevelItem(0));
        all ? history.deleteAllItems() : history.deleteItem();
        // The table and the list are checked apart, because a row that vanished only from the list
        // would be back with the next load.
        QCOMPARE(historyRows(), left);
        QCOMPARE(history.topLevelItemCount(), left);
    }

    // An entry of -1 means Escape if a menu opens, and has no effect in the Delete cases, where
    // none does. An empty question means that nothing may be asked.
    void historyByKeyboard_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("left");
        const QString one = QStringLiteral("Delete it, really?");
        const QString all = QStringLiteral("Clear all histories, really?");
        QTest::newRow("Delete, yes") << "Delete" << -1 << true << one << 1;
        QTest::newRow("Delete, no") << "Delete" << -1 << false << one << 2;
        QTest::newRow("menu key, delete item") << "Menu" << 0 << true << one << 1;
        QTest::newRow("Shift+F10, delete all items") << "Shift+F10" << 1 << true << all << 0;
        QTest::newRow("the platform's menu event, delete item") << "menu event" << 0 << true << one << 1;
        QTest::newRow("menu key, Escape") << "Menu" << -1 << true << QString() << 2;
    }
    // On the history list, Delete asks what the menu's "delete item" asks; the
    // menu key and Shift+F10 open the right button's menu, whose entries the
    // arrows and Return choose.
    void historyByKeyboard()
    {
        QFETCH(QString, keys);
        QFETCH(int, entry);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(int, left);
        QVERIFY(saveTwoSearches());
        HistoryWidget history;
        QStringList asked;
        HistoryWidget::setQuestion([&](QWidget *, const QString &, const QString &text) {
            asked << text;
            return yes;
        });
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        QApplication::setActiveWindow(&history);
        history.setFocus(Qt::TabFocusReason);
        // Focus may arrive a little after the window is activated, hence the wait. The cast gives
        // both sides the same pointer type, which the comparison needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&history));
        // Space picks the first row, so the deletion that follows has a current and selected item
        // to work on.
        QTest::keyClick(&history, Qt::Key_Space);
        QCOMPARE(history.currentItem(), history.topLevelItem(0));
        QVERIFY(history.topLevelItem(0)->isSelected());

        const bool menu = keys != QLatin1String("Delete");
        // Created ahead of the key press for the reason given at its class: the menu may hold up
        // the call that opens it until it has been answered.
        MenuAnswerer answerer(entry);
        if (keys == QLatin1String("Delete")) {
            QTest::keyClick(&history, Qt::Key_Delete);
        } else if (keys == QLatin1String("Menu")) {
            QTest::keyClick(&history, Qt::Key_Menu);
        } else if (keys == QLatin1String("Shift+F10")) {
            QTest::keyClick(&history, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // A simulated key press does not bring the context menu event that a platform sends
            // for its menu key, so this case sends that event by hand. It has to be accepted,
            // which shows that the list handled it.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5));
            QApplication::sendEvent(&history, &event);
            QVERIFY(event.isAccepted());
        }
        // For Delete the list stays empty, which proves that the key asks directly without opening
        // the menu.
        QCOMPARE(answerer.entries,
                 menu ? QStringList({QStringLiteral("delete item"), QStringLiteral("delete all items")}) : QStringList());
        QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(historyRows(), left);
        QCOMPARE(history.topLevelItemCount(), left);
        QCOMPARE(m_messages, QStringList());
    }

    // A row the search box hid stays the current one out of sight: Delete
    // asks for a row rather than deleting one the operator cannot see.
    void deleteSparesARowTheSearchHid()
    {
        QVERIFY(saveTwoSearches());
        RightEventTypeWidget panel;
        panel.setSource(RightEventTypeWidget::HistorySource);
        HistoryWidget *history = panel.historyList();
        history->setCurrentItem(history->topLevelItem(1)); // the search of a channel without a name
        bool asked = false;
        HistoryWidget::setQuestion([&](QWidget *, const QString &, const QString &) { return asked = true; });
        QTest::keyClicks(panel.searchBox(), QStringLiteral("yard"));
        // The click stands in for the operator pressing the magnifier; typing alone is not relied
        // on to filter.
        panel.searchBox()->findChild<QPushButton *>(QStringLiteral("search"))->click();
        QTRY_VERIFY(history->topLevelItem(1)->isHidden());
        // This is the situation the test is about. If hiding the row also moved the current item,
        // the Delete below would no longer test anything.
        QCOMPARE(history->currentItem(), history->topLevelItem(1));

        QTest::keyClick(history, Qt::Key_Delete);
        QVERIFY(!asked);
        QCOMPARE(m_messages, QStringList{"Select an item, please!"});
        QCOMPARE(historyRows(), 2);
    }

    // A row the search box filtered away stays current out of sight: a search
    // must not run on it.
    void searchSparesARowTheFilterHid_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("device") << int(RightEventTypeWidget::DeviceSource) << "Select device,please!";
        QTest::newRow("history") << int(RightEventTypeWidget::HistorySource) << "Select an item, please!";
    }
    // Picks a row, filters it out of sight, then presses Search. The panel must answer with the
    // message it gives when nothing is selected and send no condition.
    void searchSparesARowTheFilterHid()
    {
        QFETCH(int, source);
        QFETCH(QString, message);
        QVERIFY(saveTwoSearches());
        RightEventTypeWidget panel;
        panel.setSource(RightEventTypeWidget::Source(source));
        // Both branches are cast to the common base class, since the two list types are different
        // and the conditional needs one type.
        QTreeWidget *list = source == RightEventTypeWidget::DeviceSource
                                ? static_cast<QTreeWidget *>(panel.deviceList())
                                : static_cast<QTreeWidget *>(panel.historyList());
        QTreeWidgetItem *hidden = source == RightEventTypeWidget::DeviceSource ? deviceItem(panel.deviceList(), "gate NVR")
                                                                                : list->topLevelItem(1);
        QVERIFY(hidden);
        list->setCurrentItem(hidden);
        // One text serves both sources. It only has to hide gate NVR in the device list and the
        // row of the unnamed channel in the history; what stays visible is not checked here.
        QTest::keyClicks(panel.searchBox(), QStringLiteral("yard hall"));
        panel.searchBox()->findChild<QPushButton *>(QStringLiteral("search"))->click();
        QTRY_VERIFY(hidden->isHidden());
        QCOMPARE(list->currentItem(), hidden);
        int searches = 0;
        connect(&panel, &RightEventTypeWidget::goSearchLog, this, [&](SearchEventInfo &) { ++searches; });
        panel.searchButton()->click();
        QCOMPARE(searches, 0);
        QCOMPARE(m_messages, QStringList{message});
    }

    // One saved search for each device, then device 2 is removed. Its history row must go from the
    // table at once, and both lists must follow.
    void deviceRemoval()
    {
        for (int device : {1, 2}) {
            RecordSearchDBInfo saved;
            saved.devid = device;
            saved.chanid = 2;
            QVERIFY(SqlNlogDatabase::instance()->addSearchHistory(saved));
        }
        RightEventTypeWidget panel;
        // The device list is the one being looked at.
        panel.setSource(RightEventTypeWidget::DeviceSource);
        // The panel is shown because a device list out of sight does not rebuild on a notice, as
        // hiddenDeviceListRebuildsWhenShown checks.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(deviceItem(panel.deviceList(), "hall DVR"));
        QSqlQuery remove(SqlDeviceDatabase::instance()->database());
        // The device leaves the table before the notices are sent, because the list is rebuilt
        // from what the table holds at that time.
        QVERIFY(remove.exec("delete from DeviceTable where deviceId=2"));
        for (int i = 0; i < 3; ++i) {  // a burst of notices
            // The panel's slot takes care of the history and the list's own slot of the device
            // tree, so both are called. Repeating them must do no further harm: the history row of
            // device 1 has to survive.
            panel.onSlotDeleteDevice(2);
            panel.deviceList()->onSlotDeleteDevice(2);
        }
        QCOMPARE(historyRows(), 1);
        // The tree may be rebuilt later from the event loop, so the test waits here, while the
        // history table above is checked without waiting.
        QTRY_VERIFY(!deviceItem(panel.deviceList(), "hall DVR"));
        QVERIFY(deviceItem(panel.deviceList(), "gate NVR"));
        QTRY_COMPARE(panel.historyList()->topLevelItemCount(), 1);
    }

    // Follows the device list through three states: out of sight it only notes that it is stale,
    // on being shown it catches up, and while visible it rebuilds after a notice.
    void hiddenDeviceListRebuildsWhenShown()
    {
        RightEventTypeWidget panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        DeviceChanTree *list = panel.deviceList();
        QVERIFY(!list->isVisible()); // the channel tree is the source shown first
        QVERIFY(deviceItem(list, "hall DVR"));

        // Devices go while the list is not looked at: the device table is not read ...
        QSqlQuery remove(SqlDeviceDatabase::instance()->database());
        QVERIFY(remove.exec("delete from DeviceTable where deviceId=2"));
        for (int i = 0; i < 3; ++i)
            list->onSlotDeleteDevice(2);
        // Several turns of the event loop give a deferred rebuild the chance to run. Without them
        // the old item would still be there either way and the next check would prove nothing.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(deviceItem(list, "hall DVR"));
        QVERIFY(list->isStale());

        // ... until the operator picks the device list, which is then up to date.
        panel.setSource(RightEventTypeWidget::DeviceSource);
        QVERIFY(list->isVisible());
        // No waiting here, unlike for a notice to a visible list: the rebuild has to be finished
        // when setSource returns, so the operator does not see the removed device.
        QVERIFY(!deviceItem(list, "hall DVR"));
        QVERIFY(deviceItem(list, "gate NVR"));
        // The rebuilt tree has a new root, which must be open for the devices below it to be seen.
        QVERIFY(list->topLevelItem(0)->isExpanded());
        QVERIFY(!list->isStale());

        // Shown, it follows the next change by itself.
        QVERIFY(remove.exec("delete from DeviceTable where deviceId=1"));
        list->onSlotDeleteDevice(1);
        QTRY_VERIFY(!deviceItem(list, "gate NVR"));
    }

    // With an empty device table the list still has its root item, but disabled. Code can make a
    // disabled item current all the same, and the node read from it must then say kind 0 and
    // device 0, meaning no device.
    void deviceListWithoutDevices()
    {
        QSqlQuery remove(SqlDeviceDatabase::instance()->database());
        QVERIFY(remove.exec("delete from DeviceTable"));
        DeviceChanTree list;
        list.initDeviceTree();
        QCOMPARE(list.topLevelItemCount(), 1);
        QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("root"));
        QVERIFY(list.topLevelItem(0)->isDisabled());
        list.setCurrentItem(list.topLevelItem(0));
        DeviceNode node;
        list.getSelectedNode(&node);
        QCOMPARE(node.kind, 0);
        QCOMPARE(node.deviceId, 0);
    }

    void windowDispatch_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("run events") << 0;
        QTest::newRow("operate events") << 1;
    }
    // Runs one search from each tab and checks that it reaches the matching table and page, and
    // that the other table is left untouched. Afterwards a refresh has to keep the search, while
    // clearing ends it and returns to the first page and tab.
    void windowDispatch()
    {
        QFETCH(int, tab);
        SysLogDBInfo entry;
        entry.type = 1001;
        // Stamped with the present time so that the entry falls within the default range, today
        // from 00:00:00 to 23:59:59.
        copyFixedText(entry.alarmtime, QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
        copyFixedText(entry.log, "login");
        QVERIFY(SqlNlogDatabase::instance()->addSystemLog(entry));
        EventDealwithMainWidget window;
        RightEventTypeWidget *panel = window.searchPanel();
        panel->tabs()->setCurrentIndex(tab);
        // Only the run events need a source. The device list is used because a device search works
        // without a tree builder.
        if (tab == 0) {
            panel->setSource(RightEventTypeWidget::DeviceSource);
            panel->deviceList()->setCurrentItem(deviceItem(panel->deviceList(), "gate NVR"));
        }
        // Puts the other page in front first, so that the page seen after the search can only come
        // from the search itself.
        window.pages()->setCurrentIndex(1 - tab);
        panel->searchButton()->click();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(window.pages()->currentIndex(), tab);
        // The event table is in search mode only after a run event search; an operate event search
        // must leave it at 0.
        QCOMPARE(window.eventTable()->searchMode(), tab == 0 ? 1 : 0);
        // The one saved log entry is counted after the operate event search. On the other tab the
        // log table must not have been queried, so its total stays 0.
        QCOMPARE(window.logTable()->total(), qint64(tab == 1 ? 1 : 0));

        window.refreshEventList();
        QCOMPARE(window.eventTable()->searchMode(), tab == 0 ? 1 : 0);
        window.clearAllLists();
        QCOMPARE(window.eventTable()->searchMode(), 0);
        QCOMPARE(window.logTable()->total(), qint64(0));
        QCOMPARE(window.pages()->currentIndex(), 0);
        QCOMPARE(panel->currentTabIndex(), 0);
    }

private:
    // Made anew in init and dropped at the end of cleanup, so no case sees the files of another.
    std::unique_ptr<TestDataFolder> m_folder;
    // Texts passed to EventMessages during the current case, in the order they came. Tests compare
    // the whole list, so an additional message fails them too.
    QStringList m_messages;
};

QTEST_MAIN(TestEventSearchPanel)
#include "tst_event_search_panel.moc"
