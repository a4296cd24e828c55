/*
 * Stands between the device logic library and the GUI. Library notices enter through a static
 * callback on the library's thread and are sorted there into an alarm list, a pump queue, or both.
 * A timer on the GUI thread empties the queue in budgeted steps, brings the device state up to
 * date and then emits each notice as a signal. The remaining calls are largely handed to members
 * that keep the model, sessions, requests, view plans and presets. Construction opens the intake
 * last and destruction closes it first, so no notice is taken in by a half-built or half-gone
 * bridge.
 */
#include "core/CCommon.h"

#include "core/AlarmFolders.h"
#include "core/CoreLogging.h"
#include "core/DeviceNoticeBuilder.h"
#include "core/DeviceTableFiller.h"
#include "core/DeviceTrees.h"
#include "core/GlobalDataCenter.h"
#include "core/LogicRequest.h"
#include "core/LogicText.h"
#include "core/SourceTableLoader.h"
#include "db/SingletonLife.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>

CCommon *CCommon::s_instance = nullptr;

namespace {

int64_t steadyMilliseconds()
{
    // The timer starts at the first call and is shared by later ones, so the values count from
    // there, beginning near 0. They are good for differences only, and a change of the computer's
    // clock does not move them.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

// The bridge is made at the first call, after SingletonLife has been asked, and the same object is
// handed out until destroyInstance(). Code that must not bring a bridge into being asks
// hasInstance() first.
CCommon *CCommon::Instance()
{
    if (!s_instance) {
        SingletonLife::admitMaking("CCommon");
        s_instance = new CCommon;
    }
    return s_instance;
}

// The pointer is cleared before the delete, so whatever the destructor sets off already hears
// false from hasInstance(). Without a bridge the call does nothing.
void CCommon::destroyInstance()
{
    CCommon *bridge = s_instance;
    s_instance = nullptr;
    delete bridge;
}

bool CCommon::hasInstance()
{
    return s_instance != nullptr;
}

// The clocks and the teardown pause start with the real ones; the setters at the end of the file
// replace them. m_monotonicMs measures spans and due times, m_wallSeconds stamps the pumped
// notices, and m_recorderClocks works in milliseconds of wall time.
CCommon::CCommon()
    : m_monotonicMs(steadyMilliseconds),
      m_wallSeconds([] { return QDateTime::currentSecsSinceEpoch(); }),
      m_recorderClocks([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_teardownPause([](int ms) { QThread::msleep(ulong(ms)); })
{
    // The timers are only connected here. The re-login and pump timers begin with their own start
    // calls, and the preview timer with startPlanViewPreview().
    connect(&m_reloginTimer, &QTimer::timeout, this, &CCommon::reloginDevices);
    connect(&m_pumpTimer, &QTimer::timeout, this, &CCommon::onPumpTimer);
    // The step's signal and the timer's return to the event loop take 20-30 us
    // after the last block, and a block now and then runs 0.1 ms long when the
    // thread is pre-empted: kept within the budget, so the step as the event
    // loop sees it ends inside it.
    m_pump.setTailNs(200 * 1000);
    // Emitting signalSynchroTime is thus enough to have the device times verified; the emitter
    // need not know the method.
    connect(this, &CCommon::signalSynchroTime, this, &CCommon::DevVerifyTime);
    connect(&m_previewTimer, &QTimer::timeout, this, &CCommon::onPlanViewPreviewTimer);

    DeviceTrees::StateSource states;
    // The tree asks through this function whenever it needs a device's state. One count above 0
    // among live views, playbacks, recordings and talks makes the device active: 0, 0, 1, 0 is
    // active, four zeros are not.
    states.deviceState = [this](const QString &deviceId) {
        DeviceTrees::DeviceState device;
        int live = 0, playbacks = 0, recordings = 0, talking = 0;
        getDeviceState(deviceId, &device.state, &live, &playbacks, &recordings, &talking);
        device.active = live > 0 || playbacks > 0 || recordings > 0 || talking > 0;
        return device;
    };
    // Both counters begin at 0, so a call that leaves them unset reads as not playing. With live 0
    // and playbackOpen 1 the channel still shows as playing.
    states.channelState = [this](const QString &deviceId, int channel, int kind) {
        DeviceTrees::ChannelState state;
        int live = 0, playbackOpen = 0;
        getChannelPlayState(deviceId, channel, kind, &live, &playbackOpen, &state.recording, &state.talking);
        // A channel that only plays back is playing too.
        state.playing = live == 1 || playbackOpen == 1 ? 1 : 0;
        return state;
    };
    m_trees = new DeviceTrees(m_model, std::move(states), this);
    loadTreeIcons();

    // InitVellix() comes before the library object is made, and the destructor undoes the steps in
    // reverse. The bridge carries on when no object could be made, so code here that uses
    // m_library tests it first.
    InitVellix();
    m_library = CreateVellix();
    if (!m_library)
        qCWarning(lcCore) << Q_FUNC_INFO << "the device logic library could not be created";
    else
        m_library->setNotifyCallback(&CCommon::onLogicNotice, this);

    // Read before the intake opens, because takeNotice() consults this flag on the library's
    // thread. The release store at the end publishes it to that thread.
    m_smartEnabled = GlobalDataCenter::instance()->isSmartEnabled();
    setAlarmFolders();
    m_requests.setOutputsRecordChanged([this] { emit signalOutputsRecordChanged(); });
    // The function reads m_monotonicMs anew at each call, so a clock set later through
    // setMonotonicClock() reaches the requests as well.
    m_requests.setClock([this] { return qint64(m_monotonicMs()); });
    m_requests.setOthersOpeningSwitchedOff(
        [this](const QString &deviceId, int output, qint64 openedMs, const QString &openedBy) {
        emit signalOtherDesksDoorSwitchedOff(deviceId, output, openedMs, openedBy);
    });

    // Notices that came while the bridge was being built are dropped: the
    // sorting above depends on the intelligent-notice flag.
    m_accepting.store(true, std::memory_order_release);
}

CCommon::~CCommon()
{
    // From here on nothing new is taken in; the library still runs until shutdown.
    m_accepting.store(false, std::memory_order_release);
    // The offs and logouts are requests to the library, so they go out while it still exists.
    logoutAllDevices();

    m_reloginTimer.stop();
    m_previewTimer.stop();
    m_pumpTimer.stop();

    if (m_library) {
        // Shutdown comes before the object is destroyed, and UninitVellix() after it. The null
        // assignment lets later code see that the library is gone.
        m_library->shutdown();
        DestroyVellix(m_library);
        m_library = nullptr;
    }
    UninitVellix();

    DisconnectSqlite(1);
    DisconnectSqlite(2);
    DisconnectSqlite(3);
    m_model.bindings().clear();
    // Emptied after the library has gone: a callback that had passed the accepting test just
    // before it closed could still add a notice while the library ran.
    m_noticeQueue.clear();
    m_alarmNotices.clear();
    m_recentNotices.clear();
}

// Chooses the two folders, creates them if needed and only then names them to the library, so it
// is never pointed at folders nobody has tried to create. Without a library the folders are still
// made.
void CCommon::setAlarmFolders()
{
    const AlarmFolders folders =
        AlarmFolders::choose(GlobalDataCenter::instance()->programFolder(), AlarmFolders::configuredStorePath());
    QDir().mkpath(folders.pictures);
    QDir().mkpath(folders.videos);
    // The paths are passed as UTF-8. The temporary byte arrays live until this call returns, so
    // the pointers are valid only during it.
    if (m_library)
        m_library->setAlarmFilePaths(folders.pictures.toUtf8().constData(), folders.videos.toUtf8().constData(), 0);
}

// ---- Login user

bool CCommon::setLoginUser(const QString &name, const QString &password, int rights)
{
    // A refused user leaves the signal unsent. An accepted one sends it even when the rights are
    // the same as before, unlike updateUserLevel().
    if (!m_loginUser.set(name, password, rights))
        return false;
    emit signalUserLevelChanged(rights);
    return true;
}

QString CCommon::getLoginUserName() const
{
    return m_loginUser.name();
}

// Either pointer may be null when the caller wants only the other value. The result is true in
// each case and says nothing about whether a user is logged in.
bool CCommon::getLoginUser(QString *name, QString *password) const
{
    if (name)
        *name = m_loginUser.name();
    if (password)
        *password = m_loginUser.password();
    return true;
}

int CCommon::getUserLevel() const
{
    return m_loginUser.rights();
}

void CCommon::updateUserLevel(const QString &name, int rights)
{
    // m_loginUser decides whether the name applies, so the rights are compared before and after
    // instead of trusting the argument. Going from 1 to 2 emits the signal; a call that leaves
    // them at 1 emits nothing.
    const int before = m_loginUser.rights();
    m_loginUser.updateRights(name, rights);
    if (m_loginUser.rights() != before)
        emit signalUserLevelChanged(m_loginUser.rights());
}

void CCommon::emitAppReboot()
{
    emit signalAppReboot();
}

// ---- Notice intake (library thread)

void CCommon::onLogicNotice(const LogicMessage *block, void *user)
{
    // user is the bridge that the constructor passed along with the callback. The acquire load
    // pairs with the constructor's release store, so a thread that sees true also sees what was
    // set up before it. While the flag is false the block is dropped without trace.
    auto *bridge = static_cast<CCommon *>(user);
    if (!block || !bridge || !bridge->m_accepting.load(std::memory_order_acquire))
        return;
    bridge->takeNotice(*block);
}

// Runs on the library's thread and must stay short. A block ends in the alarm list for the
// delivery centre, in the pump queue for the GUI thread, in both, or nowhere; nothing is emitted
// from here.
void CCommon::takeNotice(const LogicMessage &block)
{
    switch (block.code) {
    case NTF_ALARM:
        // Only a raised alarm counts; anything else leaves no trace.
        if (block.param2 != 1)
            return;
        // The library, not the recorder, stamps its own loss of the device.
        if (block.param1 != 233)
            hearRecorderTime(block);
        // The builder may return null, and then there is nothing to append. Otherwise the list
        // owns the notice until the delivery centre takes it.
        if (DEVICENOTICE *alarm = DeviceNoticeBuilder::buildAlarmNotice(block))
            m_alarmNotices.append(alarm);
        // The loss of a device goes both ways: the alarm list reports it, and the queued copy lets
        // handlePumped() take the device offline. An alarm with another param1 goes to the list
        // only.
        if (block.param1 == 233)
            m_noticeQueue.push(QueuedNotice(block));
        return;
    case NTF_SMART_ALARM:
        // With intelligent notices switched off the block is dropped before its time stamp is
        // heard.
        if (!m_smartEnabled)
            return;
        hearRecorderTime(block);
        if (DEVICENOTICE *smart = DeviceNoticeBuilder::buildAlarmNotice(block))
            m_alarmNotices.append(smart);
        return;
    case CMD_LOGIN:
        // In arrival order, before the new connection's first alarm: what the
        // old one told of the recorder's clock no longer holds.
        m_recorderClocks.forget(LogicText::read(block.text3));
        // The login block names its device in text3, where the alarms use text1. After the break
        // it joins the queue, and handlePumped() sets the device's status from it.
        break;
    case NTF_PROGRESS:
        // The position is stored for each progress block, but only the end passes through the
        // queue: param1 of 40 updates the position and returns, 100 also queues the block. This
        // keeps a busy download from filling the pump.
        m_playPositions.set(block.param3, block.param4);
        if (block.param1 < 100)
            return;
        break;
    default:
        break;
    }
    m_noticeQueue.push(QueuedNotice(block));
}

// ---- Pump (GUI thread)

void CCommon::startNoticeTimer(int ms)
{
    // A running timer keeps its interval: after a start with 20, a call with 50 changes nothing.
    if (!m_pumpTimer.isActive())
        m_pumpTimer.start(ms);
}

void CCommon::onPumpTimer()
{
    // One budget for the whole step: the notices that have aged first, within a
    // quarter of it (what is left waits for the next tick), then the queued blocks.
    const qint64 start = m_pump.nowNs();
    const qint64 ageingShare = m_pump.budgetNs() / 4;
    // The function passed in tells the list whether it may go on. With a budget of 8 ms the ageing
    // share is 2 ms, and what has not been released by then stays in the list.
    m_recentNotices.releaseExpired(m_monotonicMs(), [&] { return m_pump.nowNs() - start < ageingShare; });
    // The same start is handed on, so time spent on ageing is taken from the queue's share: 2 ms
    // of ageing in an 8 ms budget leave 6 ms.
    pumpStep(start);
}

// A step without the ageing, so the whole budget goes to the queue. Returns how many blocks were
// handled.
int CCommon::pumpNotices()
{
    return pumpStep(m_pump.nowNs());
}

int CCommon::pumpStep(qint64 stepStartNs)
{
    const int handled = m_pump.run([this](QueuedNotice &&entry) { handlePumped(std::move(entry)); }, stepStartNs);
    // Reached once per step even when no block waited, so the pump's timer also keeps the due offs
    // moving. signalNoticesPumped follows in the same way, also after a step that handled 0
    // blocks.
    m_requests.sendDueOffs();
    emit signalNoticesPumped();
    return handled;
}

int CCommon::ageNotices()
{
    // No stop function is passed here, so this release has no time limit of its own, unlike the
    // one in onPumpTimer().
    return m_recentNotices.releaseExpired(m_monotonicMs());
}

// Turns one queued block into a notice, settles the connections, the device status and the owed
// offs, and emits last. Slots of signalDeviceNotice therefore find the model already up to date;
// moving the emission forward would show them the old state.
void CCommon::handlePumped(QueuedNotice &&entry)
{
    const PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(std::move(entry), m_wallSeconds());
    DEVICENOTICE *notice = pumped.notice;
    // The pump's reference outlives the emission even if a receiver over-releases.
    m_recentNotices.append(notice, m_monotonicMs());
    // Before the loss's own logout below begins the next connection.
    const bool loginOutlived = notice->type == CMD_LOGIN
                               && m_sessions.connections().loginsOutlived(notice->deviceId.toInt());
    // Written into the notice before the emission, so receivers can tell which connections it
    // ends. The requests are told at once, ahead of the offs that a successful login sends below.
    notice->endsConnectionsBelow = m_sessions.connections().endedBy(notice->type, notice->result, notice->subType,
                                                                    notice->deviceId.toInt());
    m_requests.connectionsEnded(notice->deviceId, notice->endsConnectionsBelow);
    const bool toldToPages = pumped.shouldEmit;
    switch (notice->type) {
    case CMD_LOGIN:
        // A success answering a login whose connection a loss already ended
        // leaves no session: the device stays offline, and is logged in again.
        if (notice->result == 1 && loginOutlived) {
            qCWarning(lcCore) << "device" << notice->deviceId << "answered a login after its link was lost";
            // The break leaves the owed offs unsent, as there is no session to carry them.
            // Receivers are still told of the notice if it is one for them.
            m_model.setDeviceStatus(notice->deviceId.toInt(), C_Device::kStatusOffline);
            break;
        }
        // The result is stored as the status whatever it is, so a failed login also replaces the
        // old status. Only result 1 goes on to the owed offs.
        m_model.setDeviceStatus(notice->deviceId.toInt(), notice->result);
        // Back: an output not proven to have heard its off (or one an earlier
        // run left on) goes off now.
        if (notice->result == 1)
            sendOwedOffs(notice->deviceId, notice->userName);
        break;
    case CMD_SEARCH_DEVICES:
        m_sessions.searchFinished();
        break;
    case NTF_ALARM:
        // takeNotice() queues an alarm only when param1 is 233, so an alarm that comes through the
        // queue means a lost device and needs no further test.
        handleDeviceOffline(notice->deviceId.toInt());
        break;
    default:
        break;
    }
    // Some notices are handled above without being told to the pages. A receiver that needs the
    // data after its slot must hold a reference: at a count of 2 the data stays, at 1 it may be
    // dropped right after the emission.
    if (toldToPages)
        emit signalDeviceNotice(notice);
    // The screens take what they show from a window block inside the slot; kept the
    // full 10 s, a 64-screen wall load would hold 2304 blocks of 82 KB for nothing.
    if (pumped.dataReadInSlot && notice->references() == 1)
        notice->dropData();
}

void CCommon::hearRecorderTime(const LogicMessage &block)
{
    // text2 holds the time stamp and text1 the device. The stamp carries no zone, so Qt reads it
    // as this computer's local time. One that does not fit the pattern is ignored, and what was
    // heard before stays.
    const QString stamp = LogicText::read(block.text2);
    const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (time.isValid())
        m_recorderClocks.heard(LogicText::read(block.text1), time.toSecsSinceEpoch());
}

void CCommon::handleDeviceOffline(int deviceId)
{
    // Back online the recorder may keep another time.
    m_recorderClocks.forget(QString::number(deviceId));
    // signalDeviceDown goes out only when takeOffline() returns true; otherwise the loss is taken
    // in without a signal.
    if (m_sessions.takeOffline(deviceId))
        emit signalDeviceDown(deviceId);
}

int CCommon::takeAlarmNotices(QList<DEVICENOTICE *> &notices)
{
    // The lists are exchanged, not copied. The caller should pass an empty list, because whatever
    // it holds goes into the waiting list and comes back with the next take. The notices received
    // belong to the caller, who deletes them.
    m_alarmNotices.swap(notices);
    return 0;
}

void CCommon::setDownloadProgress(int window, int64_t position)
{
    // Writes to the same store that takeNotice() fills from progress blocks, where param3 is the
    // window and param4 the position. The next block for the window overwrites a value set here.
    m_playPositions.set(window, position);
}

int64_t CCommon::getDownloadProgress(int window) const
{
    return m_playPositions.get(window);
}

void CCommon::removeDownloadProgress(int window)
{
    m_playPositions.remove(window);
}

void CCommon::clearDownloadProgress()
{
    m_playPositions.clear();
}

// ---- Device login loop and device state

void CCommon::startReloginTimer(int ms)
{
    // All devices are set offline at each call, even when the timer is already running and keeps
    // its interval. The first automatic login round comes after ms, not at once.
    m_model.setAllDeviceStatus(C_Device::kStatusOffline);
    if (!m_reloginTimer.isActive())
        m_reloginTimer.start(ms);
}

void CCommon::loginDevice(const QString &deviceId, int *style, int *addingMode, int *port, const QString &address,
                          const QString &user, const QString &password, int *manufacturer, int option)
{
    m_sessions.loginDevice(deviceId, style, addingMode, port, address, user, password, manufacturer, option);
}

void CCommon::getDeviceInfo(const QString &deviceId, int style, const QString &user, const QString &password,
                            const QString &address, int port, int addingMode, int option)
{
    m_sessions.getDeviceInfo(deviceId, style, user, password, address, port, addingMode, option);
}

// Switches the device's outputs off and then logs it out; the order matters because the offs need
// the connection. With Openings::RunOn the outputs whose opening has not ended yet are collected
// first and handed along as running. With another value the list stays empty.
void CCommon::logoutDevice(int *style, int *port, const QString &address, const QString &deviceId,
                           Openings openings)
{
    QList<int> running;
    if (openings == Openings::RunOn) {
        const qint64 now = m_monotonicMs();
        // Only offs still to come count. At now = 10000 an off due at 12000 puts its output on the
        // list, one due at 9000 or exactly 10000 does not.
        for (const DueOff &off : qAsConst(m_offsDue)) {
            if (off.deviceId == deviceId && off.due > now)
                running << off.output;
        }
        // These are the openings announced through openingRuns(). An ended one is not removed
        // here, only passed over by the comparison. An output found in both places is listed
        // twice.
        for (auto it = m_openingsEnd.cbegin(); it != m_openingsEnd.cend(); ++it) {
            if (it.key().first == deviceId && it.value() > now)
                running << it.key().second;
        }
    }
    m_requests.switchOffOutputsOf(deviceId, running);
    m_sessions.logoutDevice(style, port, address, deviceId);
    m_recorderClocks.forget(deviceId);
}

QList<int> CCommon::outputsLeftOn(const QString &deviceId)
{
    // The requests give up their record of these outputs, so the returned list is what the caller
    // has for telling the user. An empty list logs nothing.
    const QList<int> outputs = m_requests.letGoOfOutputs(deviceId);
    if (!outputs.isEmpty())
        qCWarning(lcCore) << "device" << deviceId << "let go: its outputs" << outputs
                          << "may still be on, nothing can switch them off any more";
    return outputs;
}

// Sends the offs a device still owes and names the device to the user. handlePumped() passes the
// notice's userName as the serial.
void CCommon::sendOwedOffs(const QString &deviceId, const QString &serial)
{
    if (m_requests.sendOwedOffs(deviceId, serial).isEmpty())
        return;
    DEVICE device;
    // The offs have gone out by now; only the signal depends on the device still being in the
    // model, since it carries the device's name.
    if (getDevice(&device, deviceId.toInt()))
        emit signalOutputsLeftOn(device.name);
}

void CCommon::logoutAllDevices()
{
    // Each person let in gets her whole opening: the logout's pause waits for
    // the latest opening to end before the offs go, and keeps the rest for the logouts.
    qint64 latest = 0;
    for (const DueOff &off : qAsConst(m_offsDue))
        latest = std::max(latest, off.due);
    // The single-shot timers of these offs may still fire, but find no entry and do nothing.
    // switchOffAllOutputs() below takes over their work.
    m_offsDue.clear();
    const qint64 left = latest - m_monotonicMs();
    int waited = 0;
    if (left > 0 && m_teardownPause) {
        // With offs due at 5000 and 6500 and now at 6000, left is 500 and the pause lasts 500 ms,
        // or TeardownPauseMs if that is shorter. The cap keeps one long opening from holding up
        // the exit. With no off still to come, or with an empty pause function, waited stays 0.
        waited = int(std::min<qint64>(left, DeviceSessions::TeardownPauseMs));
        m_teardownPause(waited);
    }
    m_requests.switchOffAllOutputs();
    // The time already waited is passed on, so the sessions can count it towards their own pause.
    m_sessions.logoutAllDevices(waited);
}

void CCommon::openingRuns(const QString &deviceId, int output, int ms)
{
    // Only notes when the opening ends, for logoutDevice() to read; no off is sent from here. A
    // later call for the same output replaces the end, and a negative ms counts as 0.
    m_openingsEnd.insert({deviceId, output}, m_monotonicMs() + std::max(0, ms));
}

// Records the off and starts a timer for it. The record lets logoutDevice() and logoutAllDevices()
// see what is pending, and lets them cancel the timer's work by removing the entry.
void CCommon::switchOffOutputIn(const QString &deviceId, int output, int ms)
{
    const qint64 due = m_monotonicMs() + std::max(0, ms);
    m_offsDue.append(DueOff{deviceId, output, due});
    // A coarse timer may be some percent off, so a precise one is asked for. With this as context
    // the function is not called once the bridge is gone.
    QTimer::singleShot(std::max(0, ms), Qt::PreciseTimer, this, [this, deviceId, output, due] {
        for (int i = 0; i < m_offsDue.size(); ++i) {
            const DueOff &off = m_offsDue.at(i);
            // The due time is part of the match, so two offs for one output stay apart: 3000 ms
            // asked at 1000 is due at 4000, the same asked at 2000 is due at 5000, and each timer
            // removes its own entry.
            if (off.deviceId == deviceId && off.output == output && off.due == due) {
                // Removed before the off is sent, so it no longer counts as pending during the
                // request. The reference off is invalid from here on, which is why the captured
                // values are used.
                m_offsDue.removeAt(i);
                setAlarmOutput(output, 0, deviceId);
                return;
            }
        }
    });
}
bool CCommon::searchOnlineDevices(int *sequence) { return m_sessions.searchOnlineDevices(sequence); }

int CCommon::getDeviceState(const QString &deviceId, int *state, int *out2, int *out3, int *out4, int *out5)
{
    return m_calls.getDeviceState(deviceId, state, out2, out3, out4, out5);
}

void CCommon::reloginDevices() { m_sessions.reloginDevices(); }

void CCommon::DevVerifyTime()
{
    // The recorders take this computer's time: what was heard of their clocks is old.
    m_recorderClocks.forgetAll();
    m_sessions.verifyDeviceTimes();
}

QStringList CCommon::synchronizeDeviceClocks(QList<QPair<QString, QString>> *asked)
{
    QList<QPair<QString, QString>> posted;
    const QStringList unset = m_sessions.synchronizeDeviceClocks(&posted);
    // Only devices that were actually asked lose what was heard of their clock; for those returned
    // as unset the old reading still holds. asked may be null when the caller does not need the
    // list.
    for (const auto &device : qAsConst(posted))
        m_recorderClocks.forget(device.first);
    if (asked)
        *asked = posted;
    return unset;
}

bool CCommon::setDeviceStatus(int *deviceId, int *status)
{
    // A null pointer is answered with false and changes nothing.
    if (!deviceId || !status)
        return false;
    return m_model.setDeviceStatus(*deviceId, *status);
}

int CCommon::getDeviceStatus(int deviceId) const
{
    return m_model.getDeviceStatus(deviceId);
}

// ---- Requests

int CCommon::startRealPlay(int *window, int *stream, int *channel, const QString &deviceId)
{
    return m_requests.startRealPlay(window, stream, channel, deviceId);
}

int CCommon::stopRealPlay(int *window, int *stream, int *channel, const QString &deviceId)
{
    return m_requests.stopRealPlay(window, stream, channel, deviceId);
}

int CCommon::startRecord(int *channel, int *window, const QString &deviceId, const QString &filePath, int *value,
                         int wait)
{
    return m_requests.startRecord(channel, window, deviceId, filePath, value, wait);
}

int CCommon::stopRecord(int *channel, int *window, const QString &deviceId, int wait)
{
    return m_requests.stopRecord(channel, window, deviceId, wait);
}

int CCommon::capturePicture(int *channel, int *stream, PLAYDATA *play, const QString &deviceId,
                            const QString &picturePath)
{
    return m_requests.capturePicture(channel, stream, play, deviceId, picturePath);
}

int CCommon::capturePlaybackPicture(const QString &deviceId, int *channel, int *window, const QString &picturePath,
                                    int stream)
{
    return m_requests.capturePlaybackPicture(deviceId, channel, window, picturePath, stream);
}

int CCommon::openMagnify(int *stream, int *open, const QString &deviceId, int *videoWindow, int *magnifierWindow,
                         const int32_t *rectangle, int playback, int wait)
{
    return m_requests.openMagnify(stream, open, deviceId, videoWindow, magnifierWindow, rectangle, playback, wait);
}

int CCommon::setMagnifyRect(const QString &deviceId, int *param2, int *param1, int *param3, int *param4,
                            const int32_t *rectangle, int playback, int wait)
{
    return m_requests.setMagnifyRect(deviceId, param2, param1, param3, param4, rectangle, playback, wait);
}

int CCommon::searchRecord(int *recordClass, int *subType, int *channel, const QString &start, const QString &end,
                          const QString &deviceId, const QString &cardText, int flag)
{
    return m_requests.searchRecord(recordClass, subType, channel, start, end, deviceId, cardText, flag);
}

int CCommon::startPlayback(int *window, int *channel, const QString &deviceId, const RecordAttribute &descriptor,
                           int value)
{
    return m_requests.startPlayback(window, channel, deviceId, descriptor, value);
}

int CCommon::startPlaybackByTime(const QString &deviceId, int channel, int window, const QString &start,
                                 const QString &end)
{
    return m_requests.startPlaybackByTime(deviceId, channel, window, start, end);
}

// Stops a playback unless a search release gate objects. A null channel skips the gates, since
// they are asked about one channel.
void CCommon::stopPlayback(const QString &deviceId, int *channel, int window)
{
    // A device that honours the release would end a search of the channel.
    if (channel) {
        // Held in a local copy, so a callback that sets or clears a gate does not disturb the
        // loops.
        const auto gates = m_searchReleaseGates.entries();
        // All gates are asked before one is told. If the second of two refuses, the first has not
        // yet been told of a release that will not happen, and the playback goes on. Each gate
        // needs an allows function.
        for (const auto &gate : gates) {
            if (!gate.second.allows(deviceId, *channel))
                return;
        }
        // Reached only when no gate refused. The owners hear of the release before the stop is
        // sent; released may be empty for an owner that does not need to know.
        for (const auto &gate : gates) {
            if (gate.second.released)
                gate.second.released(deviceId, *channel);
        }
    }
    m_requests.stopPlayback(deviceId, channel, window);
}

// The owner's address is the key under which the gate is kept. An owner whose callbacks refer to
// itself must clear its gate before it goes, or the next stopPlayback() would still call them.
void CCommon::setSearchReleaseGate(const void *owner, SearchReleaseGate gate)
{
    m_searchReleaseGates.set(owner, std::move(gate));
}

void CCommon::clearSearchReleaseGate(const void *owner)
{
    m_searchReleaseGates.clear(owner);
}

int CCommon::pausePlayback(int *channel, int *window, const QString &deviceId, int value)
{
    return m_requests.pausePlayback(channel, window, deviceId, value);
}

int CCommon::controlPlayback(const QString &deviceId, int channel, int param3, int wait, int param4)
{
    return m_requests.controlPlayback(deviceId, channel, param3, wait, param4);
}

int CCommon::synchPlayback(const QString &deviceId, int *param3, int *channel, int *param4)
{
    return m_requests.synchPlayback(deviceId, param3, channel, param4);
}

void CCommon::saveRecordAs(int param3, int param4, const QString &deviceId)
{
    m_requests.saveRecordAs(param3, param4, deviceId);
}

void CCommon::stopSaveRecordAs(int key) { m_requests.stopSaveRecordAs(key); }

void CCommon::downloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor,
                             const QString &targetPath)
{
    m_requests.downloadRecord(deviceId, channel, descriptor, targetPath);
}

void CCommon::stopDownloadRecord(const QString &deviceId, int *channel, const RecordAttribute &descriptor)
{
    m_requests.stopDownloadRecord(deviceId, channel, descriptor);
}

void CCommon::ptzControl(const QString &deviceId, int *direction, int *channel, int *speed, int start)
{
    m_requests.ptzControl(deviceId, direction, channel, speed, start);
}

void CCommon::ptzLensControl(const QString &deviceId, int *channel, int *plusOrMinus, int *lensGroup, int *speed,
                             int start)
{
    m_requests.ptzLensControl(deviceId, channel, plusOrMinus, lensGroup, speed, start);
}

void CCommon::presetControl(const QString &deviceId, int *channel, int *command, const QString &presetName,
                            int *presetNumber)
{
    m_requests.presetControl(deviceId, channel, command, presetName, presetNumber);
}

void CCommon::ptz3DPosition(const QString &deviceId, int channel, int param1, int param3, int param4)
{
    m_requests.ptz3DPosition(deviceId, channel, param1, param3, param4);
}

int CCommon::startTalk(const QString &deviceId, int *param1, int *channel)
{
    return m_requests.startTalk(deviceId, param1, channel);
}

void CCommon::stopTalk(const QString &deviceId, int *channel) { m_requests.stopTalk(deviceId, channel); }

int CCommon::setAlarmOutput(int output, int value, const QString &deviceId)
{
    // Value 0 is the off that switchOffOutputIn() sends when its time has come.
    return m_requests.setAlarmOutput(output, value, deviceId);
}

void CCommon::initFaceLibrary(const QString &configurationFile) { m_requests.initFaceLibrary(configurationFile); }
int CCommon::resetFaceLibrary() { return m_requests.resetFaceLibrary(); }
int CCommon::addFaceFeature(int personId, void *feature) { return m_requests.addFaceFeature(personId, feature); }

int CCommon::matchFaceFeature(int param1, void *feature, int param2, int param3)
{
    return m_requests.matchFaceFeature(param1, feature, param2, param3);
}

void CCommon::getDecoderInfo(int param3, int param4, int decoderId)
{
    m_requests.getDecoderInfo(param3, param4, decoderId);
}

void CCommon::getDecoderConfig(int param3, int param4, int decoderId)
{
    m_requests.getDecoderConfig(param3, param4, decoderId);
}

void CCommon::setDecoderSplit(int param3, int windowCount, int decoderId)
{
    m_requests.setDecoderSplit(param3, windowCount, decoderId);
}

void CCommon::decodeSetWindow(void *windowBlock, int decoderId, int param3, int param4)
{
    m_requests.decodeSetWindow(windowBlock, decoderId, param3, param4);
}

void CCommon::decodeStartPlay(void *decoderBlock, int decoderId)
{
    m_requests.decodeStartPlay(decoderBlock, decoderId);
}

void CCommon::decodeStopAll(int decoderId) { m_requests.decodeStopAll(decoderId); }

void CCommon::decodeStopPlay(int param3, int param4, int decoderId)
{
    qCDebug(lcCore) << Q_FUNC_INFO << param3 << param4 << decoderId << "________________________";
    m_requests.decodeStopPlay(param3, param4, decoderId);
}

// ---- Direct calls

void CCommon::getChannelPlayState(const QString &deviceId, int channel, int stream, int *playing, int *playbackOpen,
                                  int *recording, int *talking)
{
    m_calls.getChannelPlayState(deviceId, channel, stream, playing, playbackOpen, recording, talking);
}

void CCommon::getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                           int *stream)
{
    m_calls.getPlayState(kind, window, playing, paused, step, speed, sound, stream);
}

int CCommon::getStreamInfo(int window, const QString &deviceId, int channel, int *streamType, int *bytesPerSecond)
{
    return m_calls.getStreamInfo(window, deviceId, channel, streamType, bytesPerSecond);
}

void CCommon::getVideoSize(int window, int *reserved, int *width, int *height)
{
    m_calls.getVideoSize(window, reserved, width, height);
}

int CCommon::openSound(const QString &deviceId, int *channel, PLAYDATA *play)
{
    return m_calls.openSound(deviceId, channel, play);
}

void CCommon::closeSound() { m_calls.closeSound(); }

int CCommon::setVolume(const QString &deviceId, int *channel, int *window, int *volume)
{
    return m_calls.setVolume(deviceId, channel, window, volume);
}

void CCommon::getVolume(const QString &deviceId, int *channel, int *window, int *volume)
{
    m_calls.getVolume(deviceId, channel, window, volume);
}

int CCommon::getSoundState(int *kind, int *reserved, int *on, QString *deviceId, int *channel, int *window,
                           int *reserved2)
{
    return m_calls.getSoundState(kind, reserved, on, deviceId, channel, window, reserved2);
}

void CCommon::fastPlayback(int window) { m_calls.fastPlayback(window); }
void CCommon::slowPlayback(int window) { m_calls.slowPlayback(window); }
void CCommon::normalPlayback(int window) { m_calls.normalPlayback(window); }
void CCommon::stepPlayback(int window, int backward) { m_calls.stepPlayback(window, backward); }

int CCommon::openFilePlay(int type, const QString &path, int window)
{
    return m_calls.openFilePlay(type, path, window);
}

void CCommon::closeFilePlay(int window) { m_calls.closeFilePlay(window); }
void CCommon::pauseFilePlay(int window) { m_calls.pauseFilePlay(window); }
void CCommon::fastFilePlay(int window) { m_calls.fastFilePlay(window); }
void CCommon::slowFilePlay(int window) { m_calls.slowFilePlay(window); }
void CCommon::normalFilePlay(int window) { m_calls.normalFilePlay(window); }
void CCommon::stepFilePlay(int window, int backward) { m_calls.stepFilePlay(window, backward); }
unsigned CCommon::getFaceFeatureLength() { return m_calls.getFaceFeatureLength(); }

int CCommon::extractFaceFeature(const QString &path, const unsigned char *rgb888, int reserved1, int reserved2,
                                int width, int height, int byteCount, void *feature)
{
    return m_calls.extractFaceFeature(path, rgb888, reserved1, reserved2, width, height, byteCount, feature);
}

int CCommon::getPtzSpeed(int monitor) const
{
    // Monitors count from 1 and the array from 0, so monitor 4 reads index 3. A number outside 1
    // to 4 gets speed 1 without touching the array.
    if (monitor < 1 || monitor > 4)
        return 1;
    return m_ptzSpeeds[monitor - 1];
}

void CCommon::setPtzSpeed(int monitor, int speed)
{
    // A monitor outside 1 to 4 is ignored. The speed itself is stored as given, with no range
    // applied.
    if (monitor >= 1 && monitor <= 4)
        m_ptzSpeeds[monitor - 1] = speed;
}

// ---- Model

void CCommon::addDevice(const DEVICE &device) { m_model.addDevice(device); }
void CCommon::addChannel(const CHANNEL &channel) { m_model.addChannel(channel); }
void CCommon::addChanBindGroup(const CHANNEL &binding) { m_model.addChanBindGroup(binding); }
void CCommon::addGroup(const GROUP &group) { m_model.addGroup(group); }
void CCommon::removeDevice(int deviceId) { m_model.removeDevice(deviceId); }
void CCommon::removeChannelsOfDevice(int deviceId) { m_model.removeChannelsOfDevice(deviceId); }
void CCommon::removeChanBindGroup(int channelId, int groupId) { m_model.removeChanBindGroup(channelId, groupId); }
void CCommon::clearGroupOfMembers(int groupId) { m_model.clearGroupOfMembers(groupId); }
void CCommon::removeChannel(int channelId) { m_model.removeChannel(channelId); }
void CCommon::removeChanBindGroupOfDevice(int deviceId) { m_model.removeChanBindGroupOfDevice(deviceId); }
void CCommon::removeDevicesWithChannels(const QSet<int> &deviceIds) { m_model.removeDevicesWithChannels(deviceIds); }
void CCommon::removeChanBindGroupOfGroup(int groupId) { m_model.removeChanBindGroupOfGroup(groupId); }
void CCommon::removeGroup(int groupId) { m_model.removeGroup(groupId); }
void CCommon::removeGroupByName(const QString &name) { m_model.removeGroupByName(name); }
bool CCommon::getDevice(DEVICE *out, int deviceId) const { return m_model.getDevice(out, deviceId); }

bool CCommon::getDeviceByAddress(DEVICE *out, const QString &ip, int port) const
{
    return m_model.getDeviceByAddress(out, ip, port);
}

bool CCommon::getDeviceByName(DEVICE *out, const QString &name) const { return m_model.getDeviceByName(out, name); }

bool CCommon::getDeviceByNameNoCase(DEVICE *out, const QString &name) const
{
    return m_model.getDeviceByNameNoCase(out, name);
}

bool CCommon::getChannel(CHANNEL *out, int channelId) const { return m_model.getChannel(out, channelId); }

bool CCommon::getChannelByWaynum(CHANNEL *out, int deviceId, int waynum) const
{
    return m_model.getChannelByWaynum(out, deviceId, waynum);
}

bool CCommon::getGroup(GROUP *out, int groupId) const { return m_model.getGroup(out, groupId); }
bool CCommon::getGroupByName(GROUP *out, const QString &name) const { return m_model.getGroupByName(out, name); }

bool CCommon::getChannelsOfDevice(QList<CHANNEL> &channels, int deviceId) const
{
    // The result is true even when the device has no channels, so callers look at the list. The
    // same goes for getChannelsOfGroup().
    m_model.getChannelsOfDevice(channels, deviceId);
    return true;
}

bool CCommon::getChannelsOfGroup(QList<CHANNEL> &channels, int groupId) const
{
    m_model.getChannelsOfGroup(channels, groupId);
    return true;
}

void CCommon::getChannelsOfGroups(QList<CHANNEL> &channels, const QSet<int> &groupIds) const
{
    m_model.getChannelsOfGroups(channels, groupIds);
}

int CCommon::getChannelWaynum(int channelId) const { return m_model.getChannelWaynum(channelId); }
int CCommon::getChannelId(int deviceId, int waynum) const { return m_model.getChannelId(deviceId, waynum); }
int CCommon::getDeviceIdByIp(const QString &ip) const { return m_model.getDeviceIdByIp(ip); }
QString CCommon::getDeviceName(int deviceId) const { return m_model.getDeviceName(deviceId); }
int CCommon::getMaxDeviceId() const { return m_model.getMaxDeviceId(); }
int CCommon::getMaxChannelId() const { return m_model.getMaxChannelId(); }
int CCommon::getMaxGroupId() const { return m_model.getMaxGroupId(); }
int CCommon::getMaxChanBindId() const { return m_model.getMaxChanBindId(); }
bool CCommon::isGroupEmpty(int groupId) const { return m_model.isGroupEmpty(groupId); }
int CCommon::getNorekChannelCount() const { return m_model.getNorekChannelCount(); }
int CCommon::getNvrDeviceId() const
{
    // Looked up in the model at each use: a rename or a delete takes the door
    // away at once. Of several devices so named, the one set last.
    DEVICE device;
    const QString nvr = QStringLiteral("NVR");
    // The remembered id counts only while that device exists and is still named "NVR" in whatever
    // case. If device 7 is renamed to "Gate", the test fails and the search by name decides; with
    // no match the result is 0.
    if (m_nvrDeviceId != 0 && getDevice(&device, m_nvrDeviceId) && device.name.toUpper() == nvr)
        return m_nvrDeviceId;
    return getDeviceByNameNoCase(&device, nvr) ? device.deviceId : 0;
}

// Stores a preference without checking it; getNvrDeviceId() tests it at each use. 0 means that
// none is remembered.
void CCommon::setNvrDeviceId(int deviceId) { m_nvrDeviceId = deviceId; }
int CCommon::getDefaultDeviceStyle() const { return kEncoderStyle; }

bool CCommon::modifyDevice(int deviceId, const DEVICE &device)
{
    // The model changes before the signal, so a slot that looks the device up gets the new values.
    // modifyChannel() below sends no signal, so its callers refresh what they show themselves.
    m_model.modifyDevice(deviceId, device);
    emit signalModifyDevice(deviceId);
    return true;
}

bool CCommon::modifyChannel(int channelId, const CHANNEL &channel)
{
    m_model.modifyChannel(channelId, channel);
    return true;
}

void CCommon::getDecoderList(QList<DEVICE> &decoders) const { m_model.getDecoderList(decoders); }

// The view lists hold plain pointers and own nothing. A view must be removed before it is deleted,
// or later users of the list would reach a dead object. Adding does not look for duplicates;
// removing takes out every copy.
void CCommon::addMonitorView(RealTimeMonitor *monitor) { m_monitorViews.append(monitor); }
void CCommon::addScreenView(RealTimeScreen *screen) { m_screenViews.append(screen); }
void CCommon::removeMonitorView(RealTimeMonitor *monitor) { m_monitorViews.removeAll(monitor); }
void CCommon::removeScreenView(RealTimeScreen *screen) { m_screenViews.removeAll(screen); }
void CCommon::addTreeView(QTreeView *tree) { m_treeViews.append(tree); }
void CCommon::removeTreeView(QTreeView *tree) { m_treeViews.removeAll(tree); }
// This and the two below return the live list. A loop whose body may add or remove views should
// walk a copy.
const QList<RealTimeMonitor *> &CCommon::monitorViews() const { return m_monitorViews; }
const QList<RealTimeScreen *> &CCommon::screenViews() const { return m_screenViews; }
const QList<QTreeView *> &CCommon::treeViews() const { return m_treeViews; }

// ---- Database handles and the Source.db tables

bool CCommon::ConnectSqlite(int selector) { return m_connections.connect(selector); }
// The table loaders read through these handles and need them connected beforehand: selector 1 for
// devices, channels, groups and bindings, 2 for view plans and 3 for presets.
void CCommon::DisconnectSqlite(int selector) { m_connections.disconnect(selector); }
bool CCommon::loadDeviceTable() { return SourceTableLoader::loadDeviceTable(m_connections.source(), m_model); }
bool CCommon::loadChannelTable() { return SourceTableLoader::loadChannelTable(m_connections.source(), m_model); }
bool CCommon::loadGroupTable() { return SourceTableLoader::loadGroupTable(m_connections.source(), m_model); }

bool CCommon::loadChanBindGroupTable()
{
    return SourceTableLoader::loadChanBindGroupTable(m_connections.source(), m_model);
}

void CCommon::loadSourceTables()
{
    ConnectSqlite(1);
    loadDeviceTable();
    loadGroupTable();
    loadChannelTable();
    loadChanBindGroupTable();
    // The handle is needed only for the four reads. The bridge holds a selector once, not once per
    // call, so this also ends a ConnectSqlite(1) that a caller made earlier.
    DisconnectSqlite(1);
}

// ---- Device and group trees, device table

void CCommon::loadTreeIcons() { m_trees->loadIconsWhereShown(); }
void CCommon::fillDeviceTree(QTreeWidget *tree) { m_trees->fillDeviceTree(tree); }
void CCommon::fillGroupTree(QTreeWidget *tree) { m_trees->fillGroupTree(tree); }

void CCommon::fillGroupChannelTree(QTreeWidget *tree, bool showStates, bool withDeviceGroups, bool checkable)
{
    m_trees->fillGroupChannelTree(tree, showStates, withDeviceGroups, checkable);
}

void CCommon::addGroupChannelItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable)
{
    m_trees->addGroupChannelItems(groupItem, showStates, checkable);
}

void CCommon::addSubGroupItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable)
{
    m_trees->addSubGroupItems(groupItem, showStates, checkable);
}

void CCommon::addGroupToTree(QTreeWidget *tree, int groupId, bool offlineLook, bool checkable)
{
    m_trees->addGroupToTree(tree, groupId, offlineLook, checkable);
}

void CCommon::removeDeviceFromTree(QTreeWidget *tree, int deviceId) { m_trees->removeDeviceFromTree(tree, deviceId); }
void CCommon::removeGroupFromTree(QTreeWidget *tree, int groupId) { m_trees->removeGroupFromTree(tree, groupId); }
void CCommon::filterTree(QTreeWidget *tree, const QString &text) { m_trees->filterTree(tree, text); }
void CCommon::showAllTreeItems(QTreeWidget *tree) { m_trees->showAllTreeItems(tree); }
void CCommon::selectChannelItem(QTreeWidget *tree, int channelId) { m_trees->selectChannelItem(tree, channelId); }
void CCommon::ModifyChannelParent(QTreeWidget *tree, int channelid) { m_trees->modifyChannelParent(tree, channelid); }

void CCommon::refreshTreeState(QTreeWidget *tree, int *deviceId, int channel, int *level)
{
    // Both pointers are needed; with either null the tree is left as it is.
    if (deviceId && level)
        m_trees->refreshTreeState(tree, *deviceId, channel, *level);
}

void CCommon::SelectTreeItem(int deviceid, int waynum)
{
    Q_UNUSED(deviceid)
    Q_UNUSED(waynum)
}

void CCommon::setDeviceTreeSearchFlag(bool on) { m_deviceTreeSearchFlag = on; }
DeviceTrees &CCommon::deviceTrees() { return *m_trees; }

void CCommon::fillDeviceTable(QTableWidget *table)
{
    DeviceTableFiller::fillDeviceTable(table, m_model, [this](const QString &deviceId) {
        int state = 0;
        // The table shows the state asked for at this moment through the direct call, not the
        // status kept in the model. It stays 0 when the call does not fill it.
        getDeviceState(deviceId, &state);
        return state;
    });
}

bool CCommon::ModifyChanBindGrpByChannelIdToName(int channelId, const QString &name)
{
    return m_model.renameChannelBindings(channelId, name);
}

bool CCommon::ModifyGroupFromList(int groupId, GROUP &group)
{
    // The result is true whether or not the group was found, so it does not confirm a change.
    m_model.modifyGroupEntry(groupId, group);
    return true;
}

// ---- View plans and tours

bool CCommon::loadPlanViewTable()
{
    return m_planViews.loadPlanViewTable(m_connections.planView());
}

void CCommon::removePlanView(int *planviewId)
{
    if (planviewId)
        m_planViews.removePlanView(*planviewId);
}

void CCommon::modifyPlanView(int *planviewId, const PLANVIEW &planView)
{
    if (planviewId)
        m_planViews.modifyPlanView(*planviewId, planView);
}

void CCommon::getPlanView(int *planviewId, PLANVIEW *out)
{
    // With a null id nothing is written to out, so the caller's values stay. Removing and
    // modifying treat a null id in the same way.
    if (planviewId)
        m_planViews.getPlanView(*planviewId, out);
}

bool CCommon::loadPlanViewBinds(int planviewId, QMap<int, QList<CHANNELBIND>> &out)
{
    // Reads from the database through selector 2, unlike getChannelBindsOfPlanView(), which is
    // given no handle.
    return m_planViews.loadPlanViewBinds(m_connections.planView(), planviewId, out);
}

bool CCommon::loadChannelBindTable()
{
    return m_planViews.loadChannelBindTable(m_connections.planView());
}

void CCommon::runPlanView(int planviewId, int monitor) { m_planViews.runStoredPlanView(planviewId, monitor); }
void CCommon::loadPlanViewEdit(int planviewId, int load) { m_planViews.loadStoredPlanViewEdit(planviewId, load); }
void CCommon::addPlanView(const PLANVIEW &planView) { m_planViews.addPlanView(planView); }
bool CCommon::getPlanViewByName(const QString &name, PLANVIEW *out) { return m_planViews.getPlanViewByName(name, out); }
void CCommon::getPlanViewList(QList<PLANVIEW *> &out) { m_planViews.getPlanViewList(out); }
int CCommon::getMaxPlanViewId() { return m_planViews.getMaxPlanViewId(); }
bool CCommon::hasPlanViewWithWndNum(int wndNum) { return m_planViews.hasPlanViewWithWndNum(wndNum); }
int CCommon::getPlanViewWndNum(int planviewId) { return m_planViews.getPlanViewWndNum(planviewId); }

void CCommon::getChannelBindsOfPlanView(int planviewId, QList<CHANNELBIND> &out)
{
    m_planViews.getChannelBindsOfPlanView(planviewId, out);
}

void CCommon::setMonitorPlanViewGrid(int monitor, PlanViewGrid *grid) { m_planViews.setMonitorGrid(monitor, grid); }
void CCommon::stopPlanView(int monitor) { m_planViews.stopPlanView(monitor); }
void CCommon::applyMonitorPlanView1(bool start) { m_planViews.applyMonitorPlanView(1, start); }
void CCommon::applyMonitorPlanView2(bool start) { m_planViews.applyMonitorPlanView(2, start); }
void CCommon::applyMonitorPlanView3(bool start) { m_planViews.applyMonitorPlanView(3, start); }
void CCommon::applyMonitorPlanView4(bool start) { m_planViews.applyMonitorPlanView(4, start); }
bool CCommon::isMonitorPlanViewEmpty(int monitor) { return m_planViews.isMonitorPlanViewEmpty(monitor); }

void CCommon::setPlanViewWindowSuspended(int monitor, int wndIndex, int suspended)
{
    m_planViews.setPlanViewWindowSuspended(monitor, wndIndex, suspended);
}

void CCommon::removeDeviceFromPlanViews(int deviceId) { m_planViews.removeDeviceFromPlanViews(deviceId); }
int CCommon::getMonitorPlanViewId(int monitor) { return m_planViews.runningPlanViewId(monitor); }
int CCommon::getPlanViewEditId() { return m_planViews.getPlanViewEditId(); }
PLANVIEW CCommon::getPlanViewEdit() { return m_planViews.planViewEdit(); }
QMap<int, QList<CHANNELBIND>> CCommon::getPlanViewEditBinds() { return m_planViews.planViewEditBinds(); }
void CCommon::addPlanViewEditBind(int wndIndex, CHANNELBIND bind) { m_planViews.addPlanViewEditBind(wndIndex, bind); }

void CCommon::setPlanViewEditStream(int wndIndex, int frameType)
{
    m_planViews.setPlanViewEditStream(wndIndex, frameType);
}

void CCommon::setPlanViewEditPlayTime(int wndIndex, int seconds)
{
    m_planViews.setPlanViewEditPlayTime(wndIndex, seconds);
}

void CCommon::setPlanViewEditBinds(const QMap<int, QList<CHANNELBIND>> &binds)
{
    m_planViews.setPlanViewEditBinds(binds);
}

void CCommon::removeDeviceFromPlanViewEdit(int deviceId) { m_planViews.removeDeviceFromPlanViewEdit(deviceId); }
void CCommon::clearPlanViewEditWindow(int wndIndex) { m_planViews.clearPlanViewEditWindow(wndIndex); }
void CCommon::clearPlanViewEdit() { m_planViews.clearPlanViewEdit(); }
void CCommon::setPlanViewPreviewGrid(PlanViewGrid *grid) { m_planViews.setPreviewGrid(grid); }
void CCommon::setPlanViewEditing(bool on) { m_planViews.setPlanViewEditing(on); }
bool CCommon::isPlanViewEditing() const { return m_planViews.isPlanViewEditing(); }
void CCommon::setPlanEditing(bool on) { m_planViews.setPlanEditing(on); }
bool CCommon::isPlanEditing() const { return m_planViews.isPlanEditing(); }
void CCommon::setPlanViewBarState(int state) { m_planViews.setPlanViewBarState(state); }
int64_t CCommon::monotonicMs() const { return m_monotonicMs(); }

void CCommon::startPlanViewPreview()
{
    // The editor lock is held while the timer is started or stopped, so the change does not fall
    // into work that another holder of the lock is doing.
    QMutexLocker locker(&m_planViews.editorLock());
    // Ticks once a second. Starting a running timer begins its interval anew, so the next tick
    // comes a full second after the latest call.
    m_previewTimer.start(1000);
}

void CCommon::stopPlanViewPreview()
{
    QMutexLocker locker(&m_planViews.editorLock());
    m_previewTimer.stop();
}

bool CCommon::isPlanViewPreviewRunning() const
{
    return m_previewTimer.isActive();
}

void CCommon::onPlanViewPreviewTimer()
{
    // The tick carries the monotonic time, so a late one still brings the true elapsed time, and
    // setting the computer's clock does not disturb the preview. What the preview has to start or
    // stop goes through the request actions.
    m_planViews.previewTick(m_monotonicMs(), tourActions());
}

TourRule::Actions CCommon::tourActions() { return m_requests.tourActions(); }

// ---- Presets

bool CCommon::loadPresetPointTable() { return m_presets.loadPresetPointTable(m_connections.preset()); }
void CCommon::addPresetPoint(const PRESETPOINT &presetPoint) { m_presets.addPresetPoint(presetPoint); }
void CCommon::removePresetPoint(int presetPointId) { m_presets.removePresetPoint(presetPointId); }
void CCommon::getPresetPoint(PRESETPOINT *out, int presetPointId) { m_presets.getPresetPoint(out, presetPointId); }

void CCommon::getPresetPointsOfChannel(QList<PRESETPOINT> &out, int deviceId, int waynum)
{
    m_presets.getPresetPointsOfChannel(out, deviceId, waynum);
}

int CCommon::getMaxPresetPointId() { return m_presets.getMaxPresetPointId(); }

bool CCommon::hasPresetPoint(const QString &name, int presetPointId)
{
    return m_presets.hasPresetPoint(name, presetPointId);
}

// ---- Seams for tests and benchmarks

void CCommon::setMonotonicClock(Clock clock) { m_monotonicMs = std::move(clock); }
// Replaces both uses of wall time together, so notice stamps and recorder clocks follow the same
// source. The given clock counts seconds and the recorder clocks want milliseconds: 7 becomes
// 7000.
void CCommon::setWallClock(Clock clock)
{
    m_wallSeconds = clock;
    m_recorderClocks.setClock([clock] { return clock() * 1000; });
}
void CCommon::setWallClockMs(Clock clockMs)
{
    // The finer variant: 7999 ms gives notices the second 7, while the recorder clocks keep the
    // full 7999.
    m_wallSeconds = [clockMs] { return clockMs() / 1000; };
    m_recorderClocks.setClock(clockMs);
}
// An empty function is allowed here and means no pause, because logoutAllDevices() tests it. The
// clocks above are called without such a test and must be callable.
void CCommon::setTeardownPause(std::function<void(int ms)> pause) { m_teardownPause = std::move(pause); }

void CCommon::setPostObserver(std::function<void(const LogicMessage &, int wait)> observer)
{
    m_poster.setObserver(std::move(observer));
}

// The ageing share in onPumpTimer() is a quarter of this budget, so it changes along with it.
void CCommon::setPumpBudgetNs(qint64 budget) { m_pump.setBudgetNs(budget); }
void CCommon::setPumpClock(std::function<qint64()> nowNs) { m_pump.setClock(std::move(nowNs)); }
int CCommon::queuedNoticeCount() const { return m_noticeQueue.size(); }
int CCommon::recentNoticeCount() const { return m_recentNotices.size(); }
bool CCommon::isSmartEnabled() const { return m_smartEnabled; }
Vellix *CCommon::logicLibrary() const { return m_library; }
void CCommon::ReveiveNotice() {}
