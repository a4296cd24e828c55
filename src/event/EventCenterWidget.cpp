/*
 * Takes an alarm from device notice to card: dispatchAlarmMessage queues a record, a timer asks
 * the writer for a batch, showStoredBatch decides which committed rows get cards, and
 * showCardsStep makes them in short slices of GUI time. It also joins the card view, the detail
 * panel, the CCommon bridge and the main window, so that an alarm changed in one reaches the
 * others. Pausing holds back cards, never storage. At teardown writePending has to run before the
 * alarm store closes.
 */
#include "event/EventCenterWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/MessageCenter.h"
#include "db/SqlEventDatabase.h"
#include "event/EventDetailWidget.h"
#include "event/EventListWidget.h"
#include "event/EventViewWidget.h"
#include "plan/EventPlanManage.h"
#include "shell/BottomWidget.h"
#include "shell/MainWindow.h"
#include "widgets/FlowLayoutWidget.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

EventCenterWidget::EventCenterWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    dispatcherType = 2;
    m_levelOf = [](int code, int device, int channel) {
        return EventPlanManage::Instance()->GetAlarmLevel(code, device, channel);
    };
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setPanel(Panel::GreyEdge);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-center"));

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setHandleWidth(4);
    m_view = new EventViewWidget(m_splitter);
    m_detail = new EventDetailWidget(m_splitter);
    m_detail->setFixedWidth(262);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_detail);
    // Disabled handles cannot be dragged, so the split stays at the detail panel's fixed width.
    for (int i = 0; i < m_splitter->count(); ++i)
        m_splitter->handle(i)->setEnabled(false);
    m_bottom = new BottomWidget(this);
    m_bottom->showPauseButton(true);
    m_mainLayout->addWidget(m_splitter);
    m_mainLayout->addWidget(m_bottom);
    setStyleSheet(QStringLiteral("QSplitter::handle {background:#e5e5e5;}"));
    translateLanguage();
    initConnections();
    setPageLayout(m_mainLayout, QMargins(0, 5, 0, 0), QMargins(0, TitleStripHeight + 5, 0, 0));

    // Registered only once the widgets and connections exist, so the first notice meets a finished
    // object.
    m_messageCenter = MessageCenter::instance();
    m_messageCenter->registerDispatcher(this);
    m_batchTimer.start(kBatchIntervalMs);
}

// Asks for no last write; that is writePending's task. m_writer is declared after m_queue and so
// is destroyed first, which ends its thread while the queue it reads still exists.
EventCenterWidget::~EventCenterWidget()
{
    m_batchTimer.stop();
    // The alarm hub may have gone first at teardown.
    if (m_messageCenter)
        m_messageCenter->unregisterDispatcher(this);
}

void EventCenterWidget::initConnections()
{
    if (CCommon::hasInstance()) {
        CCommon *bridge = CCommon::Instance();
        connect(bridge, &CCommon::signalAddDevice, this, &EventCenterWidget::onSlotAddDevice);
        connect(bridge, &CCommon::signalDeleteDevice, this, &EventCenterWidget::onSlotModifyDevice);
        connect(bridge, &CCommon::signalChangedDevice, this, &EventCenterWidget::onSlotModifyDevice);
    }
    // Direct connections throughout for signals that pass an EventDBInfo by reference: a reference
    // cannot wait in an event queue, and the receiver works on the sender's record before emit
    // returns.
    connect(m_view, &EventViewWidget::currentEventInfoChanged, this, &EventCenterWidget::onSlotToChangeEventDealwith,
            Qt::DirectConnection);
    connect(m_detail, &EventDetailWidget::onSignalRightChangeInfo, this,
            &EventCenterWidget::onSlotToChangeEventDealwith, Qt::DirectConnection);
    if (CCommon::hasInstance()) {
        CCommon *bridge = CCommon::Instance();
        connect(this, &EventCenterWidget::signalUpdateDealEventInfo, bridge, &CCommon::signalDealUpdateEventInfo,
                Qt::DirectConnection);
        connect(bridge, &CCommon::signalCenterUpdateEventInfo, this, &EventCenterWidget::onSlotDealUpdateEventInfo,
                Qt::DirectConnection);
        connect(bridge, &CCommon::signalCenterUpgradeEventInfo, this, &EventCenterWidget::onSlotDealUpgradeEventInfo,
                Qt::DirectConnection);
    }
    // Direct slots run in the order they were connected, so the bridge hears of a changed alarm
    // before the detail panel here, and before the view for changes made in the panel.
    connect(m_view, &EventViewWidget::currentEventInfoChanged, m_detail,
            &EventDetailWidget::onSlotChangeCurrentEventInfo, Qt::DirectConnection);
    connect(m_view, &EventViewWidget::stopCurrentPlayback, m_detail, &EventDetailWidget::onSlotStopCurrentPlayback,
            Qt::DirectConnection);
    connect(m_detail, &EventDetailWidget::onSignalRightChangeInfo, m_view, &EventViewWidget::onSlotChangedEventInfo,
            Qt::DirectConnection);
    connect(m_detail, &EventDetailWidget::onSignalIgnoreAlarm, m_view, &EventViewWidget::onSlotIgnoreAlarm,
            Qt::DirectConnection);
    connect(m_detail, &EventDetailWidget::onSignalMarkAlarm, m_view, &EventViewWidget::onSlotMarkAlarm,
            Qt::DirectConnection);
    connect(m_view, &EventViewWidget::signalLevelStatistic, this, &EventCenterWidget::signalLevelStatistic);
    // The main window must exist before this widget is made; otherwise the bottom bar's level
    // buttons and the cards' way to the handling page stay unconnected.
    if (g_mainWindow) {
        connect(m_bottom, &BottomWidget::onClickedTotal, g_mainWindow, &MainWindow::onSlotClickedTotal);
        connect(m_bottom, &BottomWidget::onClickedAlarm, g_mainWindow, &MainWindow::onSlotClickedAlarm);
        connect(m_bottom, &BottomWidget::onClickedImportant, g_mainWindow, &MainWindow::onSlotClickedImportant);
        connect(m_bottom, &BottomWidget::onClickedNormal, g_mainWindow, &MainWindow::onSlotClickedNormal);
        connect(m_bottom, &BottomWidget::onClickedNotice, g_mainWindow, &MainWindow::onSlotClickedNotice);
        connect(this, &EventCenterWidget::signalLevelStatistic, g_mainWindow, &MainWindow::updateClassifyStatistic);
        for (int i = 0; i < EventViewWidget::kListCount; ++i) {
            connect(m_view->list(i)->container(), &FlowLayoutWidget::signalTurntoHandlePage, g_mainWindow,
                    &MainWindow::onSlotGotoHandleEvent);
        }
    }
    connect(m_bottom, &BottomWidget::onClickedPauseRefresh, this, &EventCenterWidget::onSlotPauseCardAlarm);
    connect(&m_batchTimer, &QTimer::timeout, this, &EventCenterWidget::onSlotTimerRunning);
    connect(&m_writer, &EventBatchWriter::batchWritten, this, &EventCenterWidget::showStoredBatch);
    // A zero-delay single shot lets the event loop handle what is waiting before the next slice of
    // cards.
    m_cardStep.setSingleShot(true);
    m_cardStep.setInterval(0);
    connect(&m_cardStep, &QTimer::timeout, this, &EventCenterWidget::showCardsStep);
}

void EventCenterWidget::translateLanguage()
{
    setTitleText(tr("Event Center"));
}

void EventCenterWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    AreaWindowFrame::changeEvent(event);
}

// ---- Intake

void EventCenterWidget::dispatchAlarmMessage(DEVICENOTICE *notice)
{
    if (!notice)
        return;
    // An unreadable time never becomes the first alarm time: the next notice may set it.
    if (m_firstAlarmTime == 0)
        m_firstAlarmTime = AlarmIntake::alarmSeconds(notice->text);
    // Both kept routes end in queueNotice. A dropped notice stores nothing, yet its time may
    // already have become the first alarm time above.
    switch (AlarmIntake::route(notice->subType)) {
    case AlarmIntake::Route::Plain:
        onDealwithAlarm(*notice);
        break;
    case AlarmIntake::Route::Intelligent:
        onDealwithIntelAlarm(*notice);
        break;
    case AlarmIntake::Route::Drop:
        break;
    }
}

void EventCenterWidget::queueNotice(const DEVICENOTICE &notice)
{
    // Built in place: the queue takes the record without copying its buffers.
    auto record = std::make_unique<EventDBInfo>();
    // When the notice yields no record, the unique_ptr frees the unfinished one and nothing is
    // queued; otherwise ownership passes to the queue.
    if (AlarmIntake::buildEventRecord(notice, m_levelOf, *record))
        m_queue.append(std::move(record));
}

void EventCenterWidget::onDealwithAlarm(const DEVICENOTICE &msg)
{
    queueNotice(msg);
}

void EventCenterWidget::onDealwithIntelAlarm(const DEVICENOTICE &msg)
{
    queueNotice(msg);
}

// Only the file name leaves this connection: Qt allows a connection to be used just on the thread
// that made it, so the writer opens its own to the same file.
QString EventCenterWidget::storeFile()
{
    return SqlEventDatabase::instance()->database().databaseName();
}

// Runs on every tick, even with nothing queued. The time added here is the cost of posting the
// request; the write itself is counted by the writer.
void EventCenterWidget::onSlotTimerRunning()
{
    QElapsedTimer writing;
    writing.start();
    m_writer.requestWrite(storeFile());
    m_storeNs += writing.nsecsElapsed();
}

void EventCenterWidget::showStoredBatch(const StoredEventBatch &stored)
{
    BatchCards cards;
    cards.stored = stored;
    // Only what each list would still show after the whole batch reaches it.
    if (!stored->empty() && !m_cardsPaused)
        cards.targets = survivingCards(*stored, FlowLayoutWidget::kMaxCards);
    // A batch without cards is lined up too, so that its batchWritten still goes out, and in its
    // turn. Pausing is judged once, above: a batch already in line keeps its cards.
    m_batchCards.push_back(std::move(cards));
    // A running step timer means an earlier batch is unfinished, and that step will reach this one
    // as well.
    if (!m_cardStep.isActive())
        showCardsStep();
}

void EventCenterWidget::showCardsStep()
{
    QElapsedTimer spent;
    spent.start();
    while (!m_batchCards.empty()) {
        BatchCards &cards = m_batchCards.front();
        std::vector<EventIntakeQueue::Record> &stored = *cards.stored;
        for (; cards.next < cards.targets.size(); ++cards.next) {
            // The budget is 4 ms, tested before each row, so a slice can overrun by the row in
            // hand: at 2.5 ms a card the tests see 0, 2.5 and 5 ms, and two cards are made.
            // cards.next remembers where to resume.
            if (spent.nsecsElapsed() >= kCardStepBudgetNs) {
                m_cardStep.start();
                return;
            }
            // Targets and rows share one index. A row wanted by neither list would be pushed out
            // by later rows of its own batch, so no card is made for it.
            const CardTarget target = cards.targets[cards.next];
            if (!target.levelList && !target.total)
                continue;
            EventDBInfo &record = *stored[cards.next];
            // The row is already committed, so the raised number reaches the view but not the
            // store: channel 0 goes out as 1. The budget test returns before this point, so a
            // resumed row is not raised twice.
            record.chan += 1;
            m_view->appendEventInfo(record, target.levelList, target.total);
        }
        // Counted before the pop, which may free the vector that stored refers to. The signal
        // follows the pop, so listeners run with this batch already out of the line.
        const int rows = int(stored.size());
        m_batchCards.pop_front();
        emit batchWritten(rows);
    }
}

// Blocks the GUI thread until the writer is done. These rows get no cards, as no batchWritten
// comes back from the writer for them.
void EventCenterWidget::writePending()
{
    m_writer.writeAllAndWait(storeFile());
}

// Batches that arrive while paused are stored without cards, and resuming does not make them up.
void EventCenterWidget::onSlotPauseCardAlarm()
{
    m_cardsPaused = !m_cardsPaused;
    m_bottom->setPauseButtonStatus(m_cardsPaused);
}

// ---- Changes from elsewhere

void EventCenterWidget::onSlotDealUpdateEventInfo(EventDBInfo &info)
{
    m_view->onSlotModifyEventInfo(info);
    m_detail->onSlotModifyEventInfo(info);
}

void EventCenterWidget::onSlotDealUpgradeEventInfo(EventDBInfo &info)
{
    if (info.alarmlevel == info.lastlevel)
        return;
    const qint64 time = AlarmIntake::alarmSeconds(QString::fromUtf8(info.alarmtime));
    // The view is passed only alarms from the first one received here onwards: if that came at
    // second 1000, a new level for one from second 900 goes to the detail panel alone. While no
    // alarm has set the first time it is 0, and even a time read as 0 passes.
    if (time >= m_firstAlarmTime)
        m_view->onSlotChangedEventInfo(info);
    m_detail->onSlotModifyEventInfo(info);
}

// Joins changes from the view and the detail panel into one signal, which the bridge carries to
// the rest of the program.
void EventCenterWidget::onSlotToChangeEventDealwith(EventDBInfo &info)
{
    emit signalUpdateDealEventInfo(info);
}

void EventCenterWidget::onSlotAddDevice(DEVICE)
{
    m_view->refreshChannelNames();
}

// Serves deletions and changes alike; the id is not used, as the view is asked to refresh its
// channel names as a whole.
void EventCenterWidget::onSlotModifyDevice(int)
{
    m_view->refreshChannelNames();
}

void EventCenterWidget::showLevelPage(int level)
{
    if (m_view)
        m_view->showLevel(level);
}
