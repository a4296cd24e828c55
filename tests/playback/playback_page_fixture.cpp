/*
 * Sets up a playback page on the simulated recorder, makes the operator's gestures on it and reads
 * back what the page, its panel and the bridge's log hold. The helpers of the namespace take what
 * they work on as arguments, while the methods of PlaybackPageCase share m_fixture and m_page and
 * so need initPage() first. Pressing Search in the panel only starts a search: its answers need
 * simulated time to pass, so a caller follows searchInPanel() or searchViewPlan() with answer() or
 * runUntil(). Tests that read the log see what was sent since it was last cleared.
 */
#include "playback_page_fixture.h"

#include "db/PlanViewDatabase.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "videogrid/ViewWidget.h"
#include "widgets/PushButton.h"
#include "playback/RowGeometry.h"
#include "playback/RecordSearchCond.h"
#include "widgets/GroupPosTree.h"

#include "RecordedDay.h"
#include "VellixSim.h"

#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace PlaybackPage {

// Both ends are cut to whole seconds and held unsigned, so the span must not begin before 1970.
QVariant channelSearch(const QList<QPair<int, int>> &channels, const QDateTime &begin, const QDateTime &end,
                       int recordType)
{
    RecordSearchCond cond;
    cond.channels = channels;
    cond.beginTime = uint(begin.toSecsSinceEpoch());
    cond.endTime = uint(end.toSecsSinceEpoch());
    cond.recordType = recordType;
    cond.fileType = 1;
    cond.searchFlag = 1;
    return QVariant::fromValue(cond);
}

// The result is in local time, so the days and clock times that callers derive from it are local
// ones.
QDateTime simulatedNow()
{
    return QDateTime::fromSecsSinceEpoch(PlayersFixture::now());
}

// An item no refill from the model would make: it stands for what the tree
// showed before the devices changed.
QTreeWidgetItem *addStaleMark(QTreeWidget *tree)
{
    return new QTreeWidgetItem(tree, {QStringLiteral("stale mark")});
}

bool hasStaleMark(QTreeWidget *tree)
{
    // Without a recursive flag findItems looks at top-level items, which is where addStaleMark()
    // puts the mark.
    return !tree->findItems(QStringLiteral("stale mark"), Qt::MatchExactly).isEmpty();
}

// The whole double click a user makes: in Qt 5 mouseDClick sends only the
// double-click event, while the bars act on its press and releases too.
void operatorDoubleClick(QWidget *widget, const QPoint &at)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// The test site again, with channels 1 and 2 of the recorder holding `count`
// two-second records on the day, four seconds apart.
bool recordBusyDay(const QDate &day, int count)
{
    return recordDay(day, {{1, count}, {2, count}});
}

bool recordDay(const QDate &day, const QList<QPair<int, int>> &channelRecords, int spannedChannel,
               const QList<QPair<QTime, QTime>> &spans)
{
    // Only the first device of the site gets the new recording. The object taken out of the array
    // is a copy, so it has to be put back before the site is configured. The result is false when
    // the simulator refuses the site.
    QJsonArray devices = BridgeFixture::siteDevices();
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert("recording", recordedDay(day, channelRecords, spannedChannel, spans));
    devices.replace(0, recorder);
    return VellixSim_configure(BridgeFixture::siteJson(devices).constData()) == 0;
}

// Every record window 1 holds lies in [begin, end]: each day that holds any
// record is read, until every record of the window was seen.
bool recordsWithin(const PlaybackRecordModel &records, const QDateTime &begin, const QDateTime &end)
{
    // The set counts a record once even if several days list it. The final comparison also fails
    // when a record belongs to none of the days visited, so nothing passes unread; a window
    // without records passes.
    const QDate last(2200, 1, 1);
    QSet<const RecordAttribute *> seen;
    for (QDate day = records.firstDayWithRecords(QDate(1970, 1, 1), last); day.isValid();
         day = records.firstDayWithRecords(day.addDays(1), last)) {
        for (const RecordAttribute *record : records.recordsOfDay(1, day)) {
            if (record->startTime() < begin.toSecsSinceEpoch() || record->endTime() > end.toSecsSinceEpoch())
                return false;
            seen.insert(record);
        }
    }
    return seen.size() == records.recordCount(1);
}

// The recorder records in whole hours: the records a search of whole hours finds.
int hoursIn(const QDateTime &begin, const QDateTime &end)
{
    // Rounds up to whole hours: 10800 seconds give 3, 10801 give 4, and three days ending at
    // 23:59:59 (259199 seconds) give 72. An empty span gives 0.
    return int((end.toSecsSinceEpoch() - begin.toSecsSinceEpoch() + 3599) / 3600);
}

// The rows of a search that follows another of its channel: the device
// ignores or honours the release of a query object, and the later search asks
// for another day or for the earlier one's span again.
void addReleaseAndSpanRows(const char *ignores, const char *honours)
{
    QTest::addColumn<bool>("honoursStop");
    QTest::addColumn<bool>("sameSpan");
    // Makes four rows, two for each kind of device; the texts passed in become the start of the
    // row names, which must differ to tell the rows apart.
    for (const bool honoursStop : {false, true}) {
        const char *device = honoursStop ? honours : ignores;
        QTest::addRow("%s, another day", device) << honoursStop << false;
        QTest::addRow("%s, the same span", device) << honoursStop << true;
    }
}

bool downloadAll(PlaybackWidget *page, PlayersFixture &fixture)
{
    VideoDownloadWidget *downloads = page->deviceSearch()->downloadWidget();
    if (!downloads->isVisible())
        QTest::mouseClick(page->deviceSearch()->downButton(), Qt::LeftButton);
    // The spy starts before the click, so a download that ends at once is still seen and earlier
    // ones don't count. The loop then gives up after 120 steps of 500 ms, one minute of simulated
    // time.
    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    for (int step = 0; step < 120 && finished.isEmpty(); ++step)
        fixture.advance(500);
    return !finished.isEmpty();
}

} // namespace PlaybackPage

using namespace PlaybackPage;

void PlaybackPageCase::initPage()
{
    m_fixture = std::make_unique<PlayersFixture>();
    m_page = std::make_unique<PlaybackWidget>();
    // The searches' order sees the simulated time pass: the recorder's quiet
    // is measured on the clock its answers keep.
    m_page->setSearchClock([] { return qint64(VellixSim_now()); });
    // runUntil waits for the watch's look after each step of the clock.
    m_page->setSearchWatchIntervalMs(5);
    m_page->resize(1000, 700);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Drops what was logged during the setup, so that searchRequests() starts from the test's own
    // requests.
    BridgeFixture::clearLog();
}

void PlaybackPageCase::cleanupPage()
{
    // The switch belongs to the simulator, not to the page, so it is put back for the next test.
    // The page then goes before the fixture it runs on, the reverse of initPage().
    VellixSim_honourSearchStop(0);
    m_page.reset();
    m_fixture.reset();
}

void PlaybackPageCase::search(const QVariant &cond)
{
    m_page->onSlotSearchRecord(cond);
    answer();
}

void PlaybackPageCase::cutAt(const QPoint &onBar)
{
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, onBar);
    QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
    QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
}

void PlaybackPageCase::searchViewPlan(int planviewId, const QList<QPair<int, int>> &windowChannels)
{
    PlanViewDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    PLANVIEW plan;
    // Preset so that a plan the store doesn't know can be told by a window count that stayed at
    // zero.
    plan.wndNum = 0;
    store.getPlanView(&plan, planviewId);
    if (plan.wndNum <= 0) {
        plan.planviewId = planviewId;
        plan.name = QStringLiteral("Plan %1").arg(planviewId);
        // Only the last pair decides the layout, so the list must not be empty and its highest
        // window comes last: window 40 gives 64 windows, window 4 gives 4.
        plan.wndNum = windowChannels.last().first > 36 ? 64 : 4;
        plan.switch_ = 0;
        QList<CHANNELBIND> binds;
        for (const QPair<int, int> &windowChannel : windowChannels) {
            CHANNELBIND bind;
            bind.wndIndex = windowChannel.first;
            bind.deviceId = 1;
            bind.planViewId = planviewId;
            // The same numbering as in groupChannels(): waynum 3 is channel 103.
            bind.channelId = 100 + windowChannel.second;
            bind.waynum = windowChannel.second;
            binds.append(bind);
        }
        QVERIFY(store.addPlanViewWithBinds(plan, binds));
        // The plan was written straight to the store, so the tree is told of it before its item is
        // looked up below.
        m_page->deviceSearch()->viewTree()->addNewPlanViewSuccessSlot(planviewId);
    }
    store.disconnectSqlite();

    DeviceVideoWidget *panel = m_page->deviceSearch();
    panel->ExpandViewList();
    QTreeWidgetItem *item = panel->viewTree()->itemOfPlanView(planviewId);
    QVERIFY(item);
    panel->viewTree()->setCurrentItem(item);
    const QDateTime now = simulatedNow();
    panel->beginEdit()->setDateTime(now.addSecs(-3 * 3600));
    panel->endEdit()->setDateTime(now);
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
}

QPoint PlaybackPageCase::pointOnFirstBar() const
{
    const ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime aimed = simulatedNow().addSecs(-2 * 3600);
    // The cast cuts the fraction off, and the added pixel keeps the point from falling left of the
    // time: 120.7 becomes 121. The height is the middle of the first row.
    return QPoint(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
}

void PlaybackPageCase::groupChannels(int groupId, const QString &groupName, const QList<int> &waynums,
                                     int firstBindId)
{
    GROUP group;
    group.groupId = groupId;
    group.name = groupName;
    CCommon::Instance()->addGroup(group);
    // Bind ids count up from the first one: four channels from 1 take 1 to 4, so a further group
    // starting at 5 keeps its ids apart.
    int bindId = firstBindId;
    for (int waynum : waynums) {
        CHANNEL bound;
        bound.channelId = 100 + waynum;
        bound.waynum = waynum;
        bound.myDevice = 1;
        // searchInPanel() reads the channel number back from the end of this name.
        bound.name = QStringLiteral("channel %1").arg(waynum);
        bound.myGroup = groupId;
        bound.chanBindId = bindId++;
        CCommon::Instance()->addChanBindGroup(bound);
    }
}

void PlaybackPageCase::listChannelsInPanel()
{
    groupChannels(1, QStringLiteral("Lobby"), {1, 2, 3, 4}, 1);
    emit CCommon::Instance()->deviceTableChanged();
    QTreeWidget *tree = m_page->deviceSearch()->orgTree();
    // Counts the channel items alone, not the groups above them, and retries until the refilled
    // tree shows exactly four.
    QTRY_COMPARE([tree] {
        int channels = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            channels += (*it)->type() == GroupPosTree::ChannelItem ? 1 : 0;
        return channels;
    }(), 4);
}

void PlaybackPageCase::searchInPanel(const QList<int> &channels, const QDateTime &begin, const QDateTime &end)
{
    DeviceVideoWidget *panel = m_page->deviceSearch();
    for (QTreeWidgetItemIterator it(panel->orgTree()); *it; ++it) {
        if ((*it)->type() != GroupPosTree::ChannelItem)
            continue;
        // Takes the number after the last space, so "channel 3" gives 3. Channels not asked for
        // are unticked, which clears the choice of an earlier search.
        const bool ticked = channels.contains((*it)->text(0).section(QLatin1Char(' '), -1).toInt());
        (*it)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    panel->beginEdit()->setDateTime(begin);
    panel->endEdit()->setDateTime(end);
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
}

void PlaybackPageCase::showChannelOrder()
{
    // The tree must list the four channels already, so listChannelsInPanel() comes first. Three
    // days of hourly records come to about 72 a window, above the count checked here.
    const QDateTime now = simulatedNow();
    searchInPanel({1, 2, 3, 4}, now.addDays(-3), now);
    answer();
    for (int window = 1; window <= 4; ++window)
        QVERIFY(m_page->wndRecordCount(window) > 64);
    BridgeFixture::clearLog();
}

QList<int> PlaybackPageCase::searchRequests()
{
    QList<int> codes;
    // Keeps the order of the log, so a test can tell whether a release went out before the next
    // search.
    for (const QJsonObject &request : BridgeFixture::requestLog()) {
        const int code = request.value("code").toInt();
        if (code == 501 || code == 502)
            codes.append(code);
    }
    return codes;
}

bool PlaybackPageCase::downloadAll()
{
    return PlaybackPage::downloadAll(m_page.get(), *m_fixture);
}

bool PlaybackPageCase::runUntil(const std::function<bool()> &done, int maxMs, int stepMs)
{
    // The condition is tested before each step and once more after the last, so it may hold at
    // once without time passing. Steps are not shortened: 250 ms in steps of 100 advance 300. The
    // step must be above zero or the loop won't end.
    for (int ms = 0; ms < maxMs; ms += stepMs) {
        if (done())
            return true;
        m_fixture->advance(stepMs);
        QCoreApplication::processEvents();
        // The page's watch over the searches looks at the time once per step.
        if (m_page && m_page->searchWatch()->isActive())
            QSignalSpy(m_page->searchWatch(), &QTimer::timeout).wait(1000);
    }
    return done();
}

void PlaybackPageCase::answer()
{
    // Simulated time moves once, by 500 ms; the wait after it runs in real time and doesn't
    // advance the simulator. A search that needs longer is better driven by runUntil().
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    QCoreApplication::processEvents();
}
