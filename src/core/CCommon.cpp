#include "core/CCommon.h"

#include "core/AlarmFolders.h"
#include "core/CoreLogging.h"
#include "core/DeviceNoticeBuilder.h"
#include "core/DeviceStatusText.h"
#include "core/DeviceTableRows.h"
#include "core/DeviceTrees.h"
#include "core/GlobalDataCenter.h"
#include "core/LogicRequest.h"
#include "core/SourceTableLoader.h"
#include "db/PlanViewDatabase.h"
#include "db/SingletonLife.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

CCommon *CCommon::s_instance = nullptr;

namespace {

int valueOf(const int *pointer)
{
    return pointer ? *pointer : 0;
}

int64_t steadyMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

CCommon *CCommon::Instance()
{
    if (!s_instance) {
        SingletonLife::admitMaking("CCommon");
        s_instance = new CCommon;
    }
    return s_instance;
}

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

CCommon::CCommon()
    : m_monotonicMs(steadyMilliseconds),
      m_wallSeconds([] { return QDateTime::currentSecsSinceEpoch(); }),
      m_teardownPause([](int ms) { QThread::msleep(ulong(ms)); })
{
    connect(&m_reloginTimer, &QTimer::timeout, this, &CCommon::reloginDevices);
    connect(&m_pumpTimer, &QTimer::timeout, this, &CCommon::onPumpTimer);
    connect(this, &CCommon::signalSynchroTime, this, &CCommon::DevVerifyTime);
    connect(&m_previewTimer, &QTimer::timeout, this, &CCommon::onPlanViewPreviewTimer);

    DeviceTrees::StateSource states;
    states.deviceState = [this](const QString &deviceId) {
        DeviceTrees::DeviceState device;
        int live = 0, playbacks = 0, recordings = 0, talking = 0;
        getDeviceState(deviceId, &device.state, &live, &playbacks, &recordings, &talking);
        device.active = live > 0 || playbacks > 0 || recordings > 0 || talking > 0;
        return device;
    };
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

    InitVellix();
    m_library = CreateVellix();
    if (!m_library)
        qCWarning(lcCore) << Q_FUNC_INFO << "the device logic library could not be created";
    else
        m_library->setNotifyCallback(&CCommon::onLogicNotice, this);

    m_smartEnabled = GlobalDataCenter::instance()->isSmartEnabled();
    setAlarmFolders();

    // Notices that came while the bridge was being built are dropped: the
    // sorting above depends on the intelligent-notice flag.
    m_accepting.store(true, std::memory_order_release);
}

CCommon::~CCommon()
{
    // From here on nothing new is taken in; the library still runs until shutdown.
    m_accepting.store(false, std::memory_order_release);
    logoutAllDevices();

    m_reloginTimer.stop();
    m_previewTimer.stop();
    m_pumpTimer.stop();

    if (m_library) {
        m_library->shutdown();
        DestroyVellix(m_library);
        m_library = nullptr;
    }
    UninitVellix();

    DisconnectSqlite(1);
    DisconnectSqlite(2);
    DisconnectSqlite(3);
    m_model.bindings().clear();
    m_noticeQueue.clear();
    m_alarmNotices.clear();
    m_recentNotices.clear();
}

void CCommon::setAlarmFolders()
{
    const AlarmFolders folders =
        AlarmFolders::choose(GlobalDataCenter::instance()->programFolder(), AlarmFolders::configuredStorePath());
    QDir().mkpath(folders.pictures);
    QDir().mkpath(folders.videos);
    if (m_library)
        m_library->setAlarmFilePaths(folders.pictures.toUtf8().constData(), folders.videos.toUtf8().constData(), 0);
}

// ---- Login user

bool CCommon::setLoginUser(const QString &name, const QString &password, int rights)
{
    if (!m_loginUser.set(name, password, rights))
        return false;
    emit signalUserLevelChanged(rights);
    return true;
}

QString CCommon::getLoginUserName() const
{
    return m_loginUser.name();
}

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
    auto *bridge = static_cast<CCommon *>(user);
    if (!block || !bridge || !bridge->m_accepting.load(std::memory_order_acquire))
        return;
    bridge->takeNotice(*block);
}

void CCommon::takeNotice(const LogicMessage &block)
{
    switch (block.code) {
    case NTF_ALARM:
        // Only a raised alarm counts; anything else leaves no trace.
        if (block.param2 != 1)
            return;
        if (DEVICENOTICE *alarm = DeviceNoticeBuilder::buildAlarmNotice(block))
            m_alarmNotices.append(alarm);
        if (block.param1 == 233)
            m_noticeQueue.push(QueuedNotice(block));
        return;
    case NTF_SMART_ALARM:
        if (!m_smartEnabled)
            return;
        if (DEVICENOTICE *smart = DeviceNoticeBuilder::buildAlarmNotice(block))
            m_alarmNotices.append(smart);
        return;
    case NTF_PROGRESS:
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
    if (!m_pumpTimer.isActive())
        m_pumpTimer.start(ms);
}

void CCommon::onPumpTimer()
{
    pumpNotices();
    ageNotices();
}

int CCommon::pumpNotices()
{
    const int handled = m_pump.run([this](QueuedNotice &&entry) { handlePumped(std::move(entry)); });
    emit signalNoticesPumped();
    return handled;
}

int CCommon::ageNotices()
{
    return m_recentNotices.releaseExpired(m_monotonicMs());
}

void CCommon::handlePumped(QueuedNotice &&entry)
{
    const PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(std::move(entry), m_wallSeconds());
    DEVICENOTICE *notice = pumped.notice;
    // The pump's reference outlives the emission even if a receiver over-releases.
    m_recentNotices.append(notice, m_monotonicMs());
    switch (notice->type) {
    case CMD_LOGIN:
        m_model.setDeviceStatus(notice->deviceId.toInt(), notice->result);
        break;
    case CMD_SEARCH_DEVICES:
        m_searchGate.finished();
        break;
    case NTF_ALARM:
        handleDeviceOffline(notice->deviceId.toInt());
        break;
    default:
        break;
    }
    if (pumped.shouldEmit)
        emit signalDeviceNotice(notice);
    // The screens take what they show from a window block inside the slot; kept the
    // full 10 s, a 64-screen wall load would hold 2304 blocks of 82 KB for nothing.
    if (pumped.dataReadInSlot && notice->references() == 1)
        notice->dropData();
}

void CCommon::handleDeviceOffline(int deviceId)
{
    bool known = false;
    LogicMessage logout{};
    m_model.devices().withFirst([&](const C_Device &d) { return d.deviceId == deviceId; },
                                [&](C_Device &d) {
                                    d.status = C_Device::kStatusOffline;
                                    logout = LogicRequest::logoutDevice(d.style.toInt(), d.port, d.ip,
                                                                        QString::number(d.deviceId));
                                    known = true;
                                });
    if (!known)
        return;
    post(logout, LogicRequest::waitFlag(CMD_LOGOUT));
    emit signalDeviceDown(deviceId);
}

int CCommon::takeAlarmNotices(QList<DEVICENOTICE *> &notices)
{
    m_alarmNotices.swap(notices);
    return 0;
}

void CCommon::setDownloadProgress(int window, int64_t position)
{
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

int CCommon::post(LogicMessage &block, int wait)
{
    if (m_postObserver)
        m_postObserver(block, wait);
    if (!m_library) {
        LogicRequest::discardUnposted(block);
        return -1;
    }
    return m_library->postMessage(&block, wait);
}

bool CCommon::isOnline(const QString &deviceId)
{
    int state = 0;
    getDeviceState(deviceId, &state);
    return state == 1;
}

int CCommon::postIfOnline(const QString &deviceId, LogicMessage &block, int wait)
{
    if (!isOnline(deviceId)) {
        LogicRequest::discardUnposted(block);
        return -1;
    }
    post(block, wait);
    return 0;
}

void CCommon::startReloginTimer(int ms)
{
    m_model.setAllDeviceStatus(C_Device::kStatusOffline);
    if (!m_reloginTimer.isActive())
        m_reloginTimer.start(ms);
}

void CCommon::reloginDevices()
{
    const QList<C_Device *> devices = m_model.devices().snapshot();
    const int64_t now = m_monotonicMs();
    for (C_Device *device : devices) {
        if (m_loginLoop.shouldLogin(device->deviceId, device->status, now)) {
            LogicRequest::LoginRequest request;
            request.addingMode = device->addingMode.toInt();
            request.port = device->port;
            request.manufacturer = device->manufactory;
            request.style = device->style.toInt();
            request.option = 1;
            request.address = device->ip;
            request.user = device->user;
            request.password = device->passwd;
            request.deviceId = QString::number(device->deviceId);
            LogicMessage block = LogicRequest::login(request);
            m_model.setDeviceStatus(device->deviceId, C_Device::kStatusLoginPending);
            m_loginLoop.loginPosted(device->deviceId, now);
            post(block, LogicRequest::waitFlag(CMD_LOGIN));
        }
        device->Release();
    }
}

void CCommon::loginDevice(const QString &deviceId, int *style, int *addingMode, int *port, const QString &address,
                          const QString &user, const QString &password, int *manufacturer, int option)
{
    LogicRequest::LoginRequest request;
    request.addingMode = valueOf(addingMode);
    request.port = valueOf(port);
    request.manufacturer = valueOf(manufacturer);
    request.style = valueOf(style);
    request.option = option;
    request.address = address;
    request.user = user;
    request.password = password;
    request.deviceId = deviceId;
    LogicMessage block = LogicRequest::login(request);
    post(block, LogicRequest::waitFlag(CMD_LOGIN));
}

void CCommon::getDeviceInfo(const QString &deviceId, int style, const QString &user, const QString &password,
                            const QString &address, int port, int addingMode, int option)
{
    LogicRequest::LoginRequest request;
    request.addingMode = addingMode;
    request.port = port;
    request.style = style;
    request.option = option;
    request.address = address;
    request.user = user;
    request.password = password;
    request.deviceId = deviceId;
    LogicMessage block = LogicRequest::getDeviceInfo(request);
    post(block, LogicRequest::waitFlag(CMD_GET_DEVICE_INFO));
}

void CCommon::logoutDevice(int *style, int *port, const QString &address, const QString &deviceId)
{
    LogicMessage block = LogicRequest::logoutDevice(valueOf(style), valueOf(port), address, deviceId);
    post(block, LogicRequest::waitFlag(CMD_LOGOUT));
}

void CCommon::logoutAllDevices()
{
    {
        QMutexLocker locker(&m_model.devices().lock());
        m_model.devices().forEach([this](C_Device &d) {
            LogicMessage block =
                LogicRequest::logoutDevice(d.style.toInt(), d.port, d.ip, QString::number(d.deviceId));
            post(block, LogicRequest::waitFlag(CMD_LOGOUT));
        });
        m_model.devices().clear();
    }
    // Gives the library time to deliver the logouts before it is shut down.
    if (m_teardownPause)
        m_teardownPause(kTeardownPauseMs);
    m_model.channels().clear();
    m_model.groups().clear();
}

void CCommon::DevVerifyTime()
{
    m_model.devices().forEach([this](C_Device &d) {
        LogicMessage block = LogicRequest::devVerifyTime(QString::number(d.deviceId));
        post(block, LogicRequest::waitFlag(CMD_SYNC_TIME));
    });
}

QStringList CCommon::synchronizeDeviceClocks(QList<QPair<QString, QString>> *asked)
{
    QStringList unset;
    QList<QPair<QString, QString>> posted;
    m_model.devices().forEach([&](C_Device &d) {
        if (d.status != C_Device::kStatusOnline) {
            unset << d.name;
            return;
        }
        const QString id = QString::number(d.deviceId);
        LogicMessage block = LogicRequest::devVerifyTime(id);
        if (post(block, LogicRequest::waitFlag(CMD_SYNC_TIME)) < 0)
            unset << d.name;
        else
            posted.append({id, d.name});
    });
    if (asked)
        *asked = posted;
    return unset;
}

bool CCommon::searchOnlineDevices(int *sequence)
{
    const int64_t now = m_monotonicMs();
    if (m_searchGate.isPending(now))
        return false;
    LogicMessage block = LogicRequest::searchOnlineDevices(valueOf(sequence));
    post(block, LogicRequest::waitFlag(CMD_SEARCH_DEVICES));
    m_searchGate.started(now);
    return true;
}

bool CCommon::setDeviceStatus(int *deviceId, int *status)
{
    if (!deviceId || !status)
        return false;
    return m_model.setDeviceStatus(*deviceId, *status);
}

int CCommon::getDeviceStatus(int deviceId) const
{
    return m_model.getDeviceStatus(deviceId);
}

int CCommon::getDeviceState(const QString &deviceId, int *state, int *out2, int *out3, int *out4, int *out5)
{
    int values[5] = {0, 0, 0, 0, 0};
    int result = -1;
    if (m_library)
        result = m_library->getDeviceState(deviceId.toUtf8().constData(), &values[0], &values[1], &values[2],
                                           &values[3], &values[4]);
    int *outs[5] = {state, out2, out3, out4, out5};
    for (int i = 0; i < 5; ++i) {
        if (outs[i])
            *outs[i] = values[i];
    }
    return result;
}

// ---- Model

bool CCommon::modifyDevice(int deviceId, const DEVICE &device)
{
    m_model.modifyDevice(deviceId, device);
    emit signalModifyDevice(deviceId);
    return true;
}

bool CCommon::modifyChannel(int channelId, const CHANNEL &channel)
{
    m_model.modifyChannel(channelId, channel);
    return true;
}

SharedConnection *CCommon::connectionOf(int selector)
{
    switch (selector) {
    case 1:
        return &m_sourceConnection;
    case 2:
        return &m_planViewConnection;
    case 3:
        return &m_presetConnection;
    default:
        return nullptr;
    }
}

bool CCommon::ConnectSqlite(int selector)
{
    SharedConnection *connection = connectionOf(selector);
    if (!connection)
        return false;
    connection->acquire();
    if (connection->database().isOpen())
        return true;
    connection->release();
    if (selector == 1)
        qCDebug(lcCore) << "(CCommon)S_Database failed";
    else if (selector == 3)
        qCDebug(lcCore) << "(CCommon)P_Database failed";
    return false;
}

void CCommon::DisconnectSqlite(int selector)
{
    if (SharedConnection *connection = connectionOf(selector))
        connection->release();
}

bool CCommon::loadDeviceTable()
{
    QList<C_Device *> devices;
    if (!SourceTableLoader::loadDevices(m_sourceConnection.database(), devices))
        return false;
    m_model.replaceDevices(devices);
    return true;
}

bool CCommon::loadChannelTable()
{
    QList<C_Channel *> channels;
    if (!SourceTableLoader::loadChannels(m_sourceConnection.database(), channels))
        return false;
    m_model.replaceChannels(channels);
    return true;
}

bool CCommon::loadGroupTable()
{
    QList<C_Group *> groups;
    if (!SourceTableLoader::loadGroups(m_sourceConnection.database(), groups))
        return false;
    m_model.replaceGroups(groups);
    return true;
}

bool CCommon::loadChanBindGroupTable()
{
    QList<C_Channel *> bindings;
    if (!SourceTableLoader::loadBindings(m_sourceConnection.database(), bindings))
        return false;
    m_model.replaceBindings(bindings);
    return true;
}

void CCommon::loadSourceTables()
{
    ConnectSqlite(1);
    loadDeviceTable();
    loadGroupTable();
    loadChannelTable();
    loadChanBindGroupTable();
    DisconnectSqlite(1);
    DEVICE nvr;
    if (getDeviceByNameNoCase(&nvr, QStringLiteral("NVR")))
        m_nvrDeviceId = nvr.deviceId;
}

// ---- Request operations

namespace {

const int32_t *rectangleOrZero(const int32_t *rectangle)
{
    static const int32_t zero[4] = {0, 0, 0, 0};
    return rectangle ? rectangle : zero;
}

// An unreadable time would go out as 1970: such a request is refused instead.
bool timesReadable(const QString &start, const QString &end)
{
    bool startOk = false, endOk = false;
    LogicRequest::localTimeToSeconds(start, &startOk);
    LogicRequest::localTimeToSeconds(end, &endOk);
    return startOk && endOk;
}

} // namespace

int CCommon::startRealPlay(int *window, int *stream, int *channel, const QString &deviceId)
{
    LogicMessage block =
        LogicRequest::startRealPlay(deviceId, valueOf(channel), valueOf(stream), valueOf(window));
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_REAL_PLAY));
}

int CCommon::stopRealPlay(int *window, int *stream, int *channel, const QString &deviceId)
{
    LogicMessage block = LogicRequest::stopRealPlay(deviceId, valueOf(channel), valueOf(stream), valueOf(window));
    post(block, LogicRequest::waitFlag(CMD_STOP_REAL_PLAY));
    return 0;
}

int CCommon::startRecord(int *channel, int *window, const QString &deviceId, const QString &filePath, int *value,
                         int wait)
{
    LogicMessage block =
        LogicRequest::startRecord(deviceId, valueOf(channel), valueOf(window), filePath, valueOf(value));
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_RECORD, wait));
}

int CCommon::stopRecord(int *channel, int *window, const QString &deviceId, int wait)
{
    LogicMessage block = LogicRequest::stopRecord(deviceId, valueOf(channel), valueOf(window));
    post(block, LogicRequest::waitFlag(CMD_STOP_RECORD, wait));
    return 0;
}

int CCommon::capturePicture(int *channel, int *stream, PLAYDATA *play, const QString &deviceId,
                            const QString &picturePath)
{
    LogicMessage block = LogicRequest::capturePicture(deviceId, valueOf(channel), valueOf(stream),
                                                      play ? play->hwnd : 0, picturePath);
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_CAPTURE));
}

int CCommon::capturePlaybackPicture(const QString &deviceId, int *channel, int *window, const QString &picturePath,
                                    int stream)
{
    LogicMessage block =
        LogicRequest::capturePlaybackPicture(deviceId, valueOf(channel), valueOf(window), picturePath, stream);
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_CAPTURE_PLAYBACK));
}

int CCommon::openMagnify(int *stream, int *open, const QString &deviceId, int *videoWindow, int *magnifierWindow,
                         const int32_t *rectangle, int playback, int wait)
{
    // Checked before the rectangle block is made: an offline device gets nothing.
    if (!isOnline(deviceId))
        return -1;
    const int32_t *r = rectangleOrZero(rectangle);
    const LogicRequest::Rectangle copy = {r[0], r[1], r[2], r[3]};
    LogicMessage block = LogicRequest::openMagnify(deviceId, valueOf(stream), valueOf(open), valueOf(videoWindow),
                                                   valueOf(magnifierWindow), copy, playback == 1);
    post(block, LogicRequest::waitFlag(block.code, wait));
    return 0;
}

int CCommon::setMagnifyRect(const QString &deviceId, int *param2, int *param1, int *param3, int *param4,
                            const int32_t *rectangle, int playback, int wait)
{
    if (!isOnline(deviceId))
        return -1;
    const int32_t *r = rectangleOrZero(rectangle);
    const LogicRequest::Rectangle copy = {r[0], r[1], r[2], r[3]};
    LogicMessage block = LogicRequest::setMagnifyRect(deviceId, valueOf(param1), valueOf(param2), valueOf(param3),
                                                      valueOf(param4), copy, playback == 1);
    post(block, LogicRequest::waitFlag(block.code, wait));
    return 0;
}

int CCommon::searchRecord(int *recordClass, int *subType, int *channel, const QString &start, const QString &end,
                          const QString &deviceId, const QString &cardText, int flag)
{
    if (!timesReadable(start, end))
        return -1;
    LogicMessage block = LogicRequest::searchRecord(deviceId, valueOf(recordClass), valueOf(subType),
                                                    valueOf(channel), start, end, cardText, flag);
    post(block, LogicRequest::waitFlag(CMD_SEARCH_RECORD));
    return 0;
}

int CCommon::startPlayback(int *window, int *channel, const QString &deviceId, const RecordAttribute &descriptor,
                           int value)
{
    LogicMessage block =
        LogicRequest::startPlayback(deviceId, valueOf(channel), valueOf(window), descriptor, value);
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_PLAYBACK));
}

int CCommon::startPlaybackByTime(const QString &deviceId, int channel, int window, const QString &start,
                                 const QString &end)
{
    if (!timesReadable(start, end))
        return -1;
    LogicMessage block = LogicRequest::startPlaybackByTime(deviceId, channel, window, start, end);
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_PLAYBACK));
}

void CCommon::stopPlayback(const QString &deviceId, int *channel, int window)
{
    LogicMessage block = LogicRequest::stopPlayback(deviceId, valueOf(channel), window);
    post(block, LogicRequest::waitFlag(CMD_STOP_PLAYBACK));
}

int CCommon::pausePlayback(int *channel, int *window, const QString &deviceId, int value)
{
    LogicMessage block = LogicRequest::pausePlayback(deviceId, valueOf(channel), valueOf(window), value);
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_PAUSE_PLAYBACK));
}

int CCommon::controlPlayback(const QString &deviceId, int channel, int param3, int wait, int param4)
{
    LogicMessage block = LogicRequest::controlPlayback(deviceId, channel, param3, param4);
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_PLAYBACK_CONTROL, wait));
}

int CCommon::synchPlayback(const QString &deviceId, int *param3, int *channel, int *param4)
{
    LogicMessage block = LogicRequest::synchPlayback(deviceId, valueOf(channel), valueOf(param3), valueOf(param4));
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_SYNCH_PLAYBACK));
}

void CCommon::saveRecordAs(int param3, int param4, const QString &deviceId)
{
    LogicMessage block = LogicRequest::saveRecordAs(deviceId, param3, param4);
    post(block, LogicRequest::waitFlag(CMD_SAVE_RECORD_AS));
}

void CCommon::stopSaveRecordAs(int key)
{
    LogicMessage block = LogicRequest::stopSaveRecordAs(key);
    post(block, LogicRequest::waitFlag(CMD_STOP_SAVE_RECORD_AS));
}

void CCommon::downloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor,
                             const QString &targetPath)
{
    LogicMessage block = LogicRequest::downloadRecord(deviceId, channel, descriptor, targetPath);
    post(block, LogicRequest::waitFlag(CMD_DOWNLOAD_RECORD));
}

void CCommon::stopDownloadRecord(const QString &deviceId, int *channel, const RecordAttribute &descriptor)
{
    LogicMessage block = LogicRequest::stopDownloadRecord(deviceId, valueOf(channel), descriptor);
    post(block, LogicRequest::waitFlag(CMD_STOP_DOWNLOAD));
}

void CCommon::ptzControl(const QString &deviceId, int *direction, int *channel, int *speed, int start)
{
    LogicMessage block =
        LogicRequest::ptzControl(deviceId, valueOf(channel), valueOf(direction), valueOf(speed), start);
    post(block, LogicRequest::waitFlag(CMD_PTZ));
}

void CCommon::ptzLensControl(const QString &deviceId, int *channel, int *plusOrMinus, int *lensGroup, int *speed,
                             int start)
{
    LogicMessage block = LogicRequest::ptzLensControl(deviceId, valueOf(channel), valueOf(plusOrMinus),
                                                      valueOf(lensGroup), valueOf(speed), start);
    post(block, LogicRequest::waitFlag(CMD_PTZ_LENS));
}

void CCommon::presetControl(const QString &deviceId, int *channel, int *command, const QString &presetName,
                            int *presetNumber)
{
    LogicMessage block = LogicRequest::presetControl(deviceId, valueOf(channel), valueOf(command), presetName,
                                                     valueOf(presetNumber));
    post(block, LogicRequest::waitFlag(CMD_PRESET));
}

void CCommon::ptz3DPosition(const QString &deviceId, int channel, int param1, int param3, int param4)
{
    LogicMessage block = LogicRequest::ptz3DPosition(deviceId, channel, param1, param3, param4);
    post(block, LogicRequest::waitFlag(CMD_PTZ_3D));
}

int CCommon::startTalk(const QString &deviceId, int *param1, int *channel)
{
    LogicMessage block = LogicRequest::startTalk(deviceId, valueOf(channel), valueOf(param1));
    return postIfOnline(deviceId, block, LogicRequest::waitFlag(CMD_START_TALK));
}

void CCommon::stopTalk(const QString &deviceId, int *channel)
{
    LogicMessage block = LogicRequest::stopTalk(deviceId, valueOf(channel));
    post(block, LogicRequest::waitFlag(CMD_STOP_TALK));
}

void CCommon::setAlarmOutput(int output, int value, const QString &deviceId)
{
    LogicMessage block = LogicRequest::setAlarmOutput(deviceId, output, value);
    post(block, LogicRequest::waitFlag(CMD_ALARM_OUTPUT));
}

void CCommon::initFaceLibrary(const QString &configurationFile)
{
    LogicMessage block = LogicRequest::initFaceLibrary(configurationFile);
    post(block, LogicRequest::waitFlag(CMD_FACE_INIT));
}

int CCommon::resetFaceLibrary()
{
    LogicMessage block = LogicRequest::resetFaceLibrary();
    return post(block, LogicRequest::waitFlag(CMD_FACE_RESET));
}

int CCommon::addFaceFeature(int personId, void *feature)
{
    LogicMessage block = LogicRequest::addFaceFeature(personId, feature);
    return post(block, LogicRequest::waitFlag(CMD_FACE_ADD));
}

int CCommon::matchFaceFeature(int param1, void *feature, int param2, int param3)
{
    LogicMessage block = LogicRequest::matchFaceFeature(param1, feature, param2, param3);
    return post(block, LogicRequest::waitFlag(CMD_FACE_MATCH));
}

void CCommon::getDecoderInfo(int param3, int param4, int decoderId)
{
    LogicMessage block = LogicRequest::getDecoderInfo(decoderId, param3, param4);
    post(block, LogicRequest::waitFlag(CMD_DECODER_INFO));
}

void CCommon::getDecoderConfig(int param3, int param4, int decoderId)
{
    LogicMessage block = LogicRequest::getDecoderConfig(decoderId, param3, param4);
    post(block, LogicRequest::waitFlag(CMD_DECODER_INFO));
}

void CCommon::setDecoderSplit(int param3, int windowCount, int decoderId)
{
    LogicMessage block = LogicRequest::setDecoderSplit(decoderId, param3, windowCount);
    post(block, LogicRequest::waitFlag(CMD_DECODER_SPLIT));
}

void CCommon::decodeSetWindow(void *windowBlock, int decoderId, int param3, int param4)
{
    LogicMessage block = LogicRequest::decodeSetWindow(windowBlock, decoderId, param3, param4);
    post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

void CCommon::decodeStartPlay(void *decoderBlock, int decoderId)
{
    LogicMessage block = LogicRequest::decodeStartPlay(decoderBlock, decoderId);
    post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

void CCommon::decodeStopAll(int decoderId)
{
    LogicMessage block = LogicRequest::decodeStopAll(decoderId);
    post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

void CCommon::decodeStopPlay(int param3, int param4, int decoderId)
{
    qCDebug(lcCore) << Q_FUNC_INFO << param3 << param4 << decoderId << "________________________";
    LogicMessage block = LogicRequest::decodeStopPlay(decoderId, param3, param4);
    post(block, LogicRequest::waitFlag(CMD_DECODER_PLAY));
}

// ---- Direct calls

void CCommon::getChannelPlayState(const QString &deviceId, int channel, int stream, int *playing,
                                  int *playbackOpen, int *recording, int *talking)
{
    int values[4] = {0, 0, 0, 0};
    if (m_library)
        m_library->getChannelPlayState(deviceId.toUtf8().constData(), channel - 1, stream, &values[0], &values[1],
                                       &values[2], &values[3]);
    int *outs[4] = {playing, playbackOpen, recording, talking};
    for (int i = 0; i < 4; ++i) {
        if (outs[i])
            *outs[i] = values[i];
    }
}

void CCommon::getPlayState(int kind, int window, int *playing, int *paused, int *step, int *speed, int *sound,
                           int *stream)
{
    // The library leaves stream alone when nothing plays: keep what the caller preset.
    int values[6] = {0, 0, 0, 0, 0, stream ? *stream : 0};
    if (m_library)
        m_library->getPlayState(kind, window, &values[0], &values[1], &values[2], &values[3], &values[4],
                                &values[5]);
    int *outs[6] = {playing, paused, step, speed, sound, stream};
    for (int i = 0; i < 6; ++i) {
        if (outs[i])
            *outs[i] = values[i];
    }
}

int CCommon::getStreamInfo(int window, const QString &deviceId, int channel, int *streamType, int *bytesPerSecond)
{
    int type = 0;
    int rate = 0;
    int result = -1;
    if (m_library)
        result = m_library->getStreamInfo(window, deviceId.toUtf8().constData(), channel, &type, &rate);
    if (streamType)
        *streamType = type;
    if (bytesPerSecond)
        *bytesPerSecond = rate;
    return result;
}

void CCommon::getVideoSize(int window, int *reserved, int *width, int *height)
{
    int values[3] = {0, 0, 0};
    if (m_library)
        m_library->getVideoSize(window, &values[0], &values[1], &values[2]);
    if (reserved)
        *reserved = values[0];
    if (width)
        *width = values[1];
    if (height)
        *height = values[2];
}

int CCommon::openSound(const QString &deviceId, int *channel, PLAYDATA *play)
{
    if (!isOnline(deviceId) || !m_library)
        return -1;
    m_library->openSound(deviceId.toUtf8().constData(), valueOf(channel) - 1, play ? play->hwnd : 0);
    return 0;
}

void CCommon::closeSound()
{
    if (m_library)
        m_library->closeSound();
}

int CCommon::setVolume(const QString &deviceId, int *channel, int *window, int *volume)
{
    if (!isOnline(deviceId) || !m_library)
        return -1;
    m_library->setVolume(deviceId.toUtf8().constData(), valueOf(channel) - 1, valueOf(window), valueOf(volume));
    return 0;
}

void CCommon::getVolume(const QString &deviceId, int *channel, int *window, int *volume)
{
    int value = 0;
    if (m_library)
        m_library->getVolume(deviceId.toUtf8().constData(), valueOf(channel) - 1, valueOf(window), &value);
    if (volume)
        *volume = value;
}

int CCommon::getSoundState(int *kind, int *reserved, int *on, QString *deviceId, int *channel, int *window,
                           int *reserved2)
{
    int values[6] = {0, 0, 0, 0, 0, 0};
    char id[64] = {};
    int result = -1;
    if (m_library)
        result = m_library->getSoundState(&values[0], &values[1], &values[2], id, &values[3], &values[4],
                                          &values[5]);
    id[sizeof id - 1] = '\0';
    if (kind)
        *kind = values[0];
    if (reserved)
        *reserved = values[1];
    if (on)
        *on = values[2];
    if (deviceId)
        *deviceId = QString::fromUtf8(id);
    if (channel)
        *channel = values[3] + 1;
    if (window)
        *window = values[4];
    if (reserved2)
        *reserved2 = values[5];
    return result;
}

void CCommon::fastPlayback(int window)
{
    if (m_library)
        m_library->fastPlayback(window);
}

void CCommon::slowPlayback(int window)
{
    if (m_library)
        m_library->slowPlayback(window);
}

void CCommon::normalPlayback(int window)
{
    if (m_library)
        m_library->normalPlayback(window);
}

void CCommon::stepPlayback(int window, int backward)
{
    if (m_library)
        m_library->stepPlayback(window, backward);
}

int CCommon::openFilePlay(int type, const QString &path, int window)
{
    if (!m_library)
        return 0;
    return m_library->openFilePlay(type, QDir::toNativeSeparators(path).toUtf8().constData(), window);
}

void CCommon::closeFilePlay(int window)
{
    if (m_library)
        m_library->closeFilePlay(window);
}

void CCommon::pauseFilePlay(int window)
{
    if (m_library)
        m_library->pauseFilePlay(window);
}

void CCommon::fastFilePlay(int window)
{
    if (m_library)
        m_library->fastFilePlay(window);
}

void CCommon::slowFilePlay(int window)
{
    if (m_library)
        m_library->slowFilePlay(window);
}

void CCommon::normalFilePlay(int window)
{
    if (m_library)
        m_library->normalFilePlay(window);
}

void CCommon::stepFilePlay(int window, int backward)
{
    if (m_library)
        m_library->stepFilePlay(window, backward);
}

unsigned CCommon::getFaceFeatureLength()
{
    return m_library ? m_library->getFaceFeatureLength() : 0;
}

int CCommon::extractFaceFeature(const QString &path, const unsigned char *rgb888, int reserved1, int reserved2,
                                int width, int height, int byteCount, void *feature)
{
    if (!m_library)
        return 0;
    return m_library->extractFaceFeature(QDir::toNativeSeparators(path).toUtf8().constData(), rgb888, reserved1,
                                         reserved2, width, height, byteCount, feature);
}

int CCommon::getPtzSpeed(int monitor) const
{
    if (monitor < 1 || monitor > 4)
        return 1;
    return m_ptzSpeeds[monitor - 1];
}

void CCommon::setPtzSpeed(int monitor, int speed)
{
    if (monitor >= 1 && monitor <= 4)
        m_ptzSpeeds[monitor - 1] = speed;
}

// ---- Device and group trees

void CCommon::loadTreeIcons()
{
    // Pictures need a GUI; a bridge without one loads them on the first tree built.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_trees->icon(DeviceTrees::ChannelIcon);
}

void CCommon::fillDeviceTree(QTreeWidget *tree)
{
    m_trees->fillDeviceTree(tree);
}

void CCommon::fillGroupTree(QTreeWidget *tree)
{
    m_trees->fillGroupTree(tree);
}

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

void CCommon::removeDeviceFromTree(QTreeWidget *tree, int deviceId)
{
    m_trees->removeDeviceFromTree(tree, deviceId);
}

void CCommon::removeGroupFromTree(QTreeWidget *tree, int groupId)
{
    m_trees->removeGroupFromTree(tree, groupId);
}

void CCommon::ModifyChannelParent(QTreeWidget *tree, int channelid)
{
    m_trees->modifyChannelParent(tree, channelid);
}

void CCommon::refreshTreeState(QTreeWidget *tree, int *deviceId, int channel, int *level)
{
    if (deviceId && level)
        m_trees->refreshTreeState(tree, *deviceId, channel, *level);
}

void CCommon::filterTree(QTreeWidget *tree, const QString &text)
{
    m_trees->filterTree(tree, text);
}

void CCommon::showAllTreeItems(QTreeWidget *tree)
{
    m_trees->showAllTreeItems(tree);
}

void CCommon::selectChannelItem(QTreeWidget *tree, int channelId)
{
    m_trees->selectChannelItem(tree, channelId);
}

void CCommon::SelectTreeItem(int deviceid, int waynum)
{
    Q_UNUSED(deviceid)
    Q_UNUSED(waynum)
}

void CCommon::fillDeviceTable(QTableWidget *table)
{
    if (!table)
        return;
    table->clearContents();
    table->setRowCount(0);
    auto *rows = dynamic_cast<DeviceTableRows *>(table);
    const int kind = rows ? rows->deviceKind() : 0;
    const QList<C_Device *> devices = m_model.devices().snapshot();
    for (const C_Device *device : devices) {
        if (device->style.toInt() != kind)
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        auto *first = new QTableWidgetItem;
        first->setData(Qt::UserRole, device->deviceId);
        table->setItem(row, 0, first);
        auto textItem = [&](int column, const QString &text, bool tip) {
            auto *item = new QTableWidgetItem(text);
            if (tip)
                item->setToolTip(text);
            table->setItem(row, column, item);
        };
        textItem(1, device->ip, true);
        textItem(2, device->name, true);
        if (device->style.toInt() == 1)
            textItem(3, tr("encoder"), false);
        else if (device->style.toInt() == 2)
            textItem(3, tr("decoder"), false);
        textItem(4, QString::number(device->vedioInNum), false);
        textItem(5, QString::number(device->alarmInNum), false);
        textItem(6, QString::number(device->port), false);
        int state = 0;
        getDeviceState(QString::number(device->deviceId), &state);
        textItem(7, DeviceStatusText::text(state, device->status), true);
        table->setItem(row, 8, new QTableWidgetItem);
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem *item = table->item(row, column))
                item->setTextAlignment(Qt::AlignCenter);
        }
        if (!rows)
            continue;
        if (QWidget *box = rows->createRowCheckBox(row + 1))
            table->setCellWidget(row, 0, box);
        if (QWidget *buttons = rows->createRowButtons(device->deviceId))
            table->setCellWidget(row, 8, buttons);
    }
    for (C_Device *device : devices)
        device->Release();
}

bool CCommon::ModifyChanBindGrpByChannelIdToName(int channelId, const QString &name)
{
    bool any = false;
    m_model.bindings().forEach([&](C_Channel &binding) {
        any = true;
        if (binding.channelId != channelId)
            return;
        binding.name = name;
        qCDebug(lcCore) << "CCommon::Instance() modifyname = " << name;
    });
    return any;
}

bool CCommon::ModifyGroupFromList(int groupId, GROUP &group)
{
    m_model.groups().withFirst([&](const C_Group &g) { return g.groupId == groupId; },
                               [&](C_Group &g) {
                                   g.id = group.id;
                                   g.groupId = group.groupId;
                                   g.name = group.name;
                                   g.myGroup = group.myGroup;
                                   g.demo = group.demo;
                                   qCDebug(lcCore) << "change   group  name = " << group.name << "groupId = "
                                            << group.groupId;
                               });
    return true;
}

// ---- View plans and tours

bool CCommon::loadPlanViewTable()
{
    return m_planViews.loadPlanViewTable(m_planViewConnection.database());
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
    if (planviewId)
        m_planViews.getPlanView(*planviewId, out);
}

bool CCommon::loadPlanViewBinds(int planviewId, QMap<int, QList<CHANNELBIND>> &out)
{
    return m_planViews.loadPlanViewBinds(m_planViewConnection.database(), planviewId, out);
}

bool CCommon::loadChannelBindTable()
{
    return m_planViews.loadChannelBindTable(m_planViewConnection.database());
}

namespace {

void readPlanFromStore(int planviewId, PLANVIEW *plan, QList<CHANNELBIND> *binds)
{
    PlanViewDatabase store;
    store.connectSqlite();
    if (plan)
        store.getPlanView(plan, planviewId);
    if (binds)
        store.getChannelBind(planviewId, *binds);
    store.disconnectSqlite();
}

} // namespace

void CCommon::runPlanView(int planviewId, int monitor)
{
    if (monitor < 0 || monitor >= PlanViewModel::MonitorCount)
        return;
    PLANVIEW plan;
    QList<CHANNELBIND> binds;
    readPlanFromStore(planviewId, &plan, &binds);
    m_planViews.runPlanView(planviewId, monitor, binds);
}

void CCommon::loadPlanViewEdit(int planviewId, int load)
{
    PLANVIEW plan = m_planViews.planViewEdit();
    QList<CHANNELBIND> binds;
    if (load == 1)
        readPlanFromStore(planviewId, &plan, &binds);
    m_planViews.loadPlanViewEdit(planviewId, load, plan, binds);
}

void CCommon::startPlanViewPreview()
{
    QMutexLocker locker(&m_planViews.editorLock());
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
    m_planViews.previewTick(m_monotonicMs(), tourActions());
}

TourRule::Actions CCommon::tourActions()
{
    TourRule::Actions actions;
    actions.channelPlaying = [this](const QString &deviceId, int waynum, int stream) {
        int playing = -1;
        getChannelPlayState(deviceId, waynum, stream, &playing, nullptr, nullptr, nullptr);
        return playing > 0;
    };
    actions.close = [this](const PLAYDATA &current) {
        int window = current.hwnd;
        int stream = current.stream;
        int channel = current.waynum;
        stopRealPlay(&window, &stream, &channel, current.deviceId);
    };
    actions.open = [this](const PLAYDATA &next) {
        int window = next.hwnd;
        int stream = next.stream;
        int channel = next.waynum;
        startRealPlay(&window, &stream, &channel, next.deviceId);
    };
    return actions;
}

// ---- Presets

bool CCommon::loadPresetPointTable()
{
    return m_presets.loadPresetPointTable(m_presetConnection.database());
}
