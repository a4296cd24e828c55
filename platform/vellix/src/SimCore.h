#pragma once
// The whole simulated state, without threads or widgets: requests and clock
// steps go in, scheduled notices and file actions come out. Callers hold the
// runtime's lock around every call.

#include "SimClock.h"
#include "SimFiles.h"
#include "SimPresenter.h"
#include "SimRecordingModel.h"
#include "SimRandom.h"
#include "SimSchedule.h"
#include "SimSessions.h"
#include "SimSite.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class SimService;
class SimSessionService;
class SimAlarmService;
class SimScenario;
class SimLiveService;
class SimRecorderService;
class SimZoomService;
class SimPlaybackService;
class SimDownloadService;
class SimFilePlayer;
class SimPtzService;
class SimTalkService;
class SimAudioService;
class SimOutputService;
class SimFaceService;
class SimDecoderService;
struct VellixSimWindowInfo;

struct SimOverride
{
    int result = 0;
    int delayMs = 0;
    int times = 0;
    // The replies leave outside their session's order: what is asked after
    // them does not wait, and the session's end does not hold them back.
    bool apart = false;
    // The replies leave no sooner than this moment of the machine's
    // monotonic clock (SimClock::machineMs; 0: no such hold, realtime only).
    qint64 notBeforeMachineMs = 0;
};

class SimCore
{
public:
    SimCore();
    ~SimCore();

    // Takes a new site. The first call starts the clock; later calls keep it and
    // end the sessions of devices that are gone (801/233 each).
    void configure(const SimSite &site);
    void startScenario();
    // Drops every session, stream, job and pending notice (shutdown).
    void reset();

    const SimSite &site() const { return m_site; }
    SimClock &clock() { return m_clock; }
    SimSchedule &schedule() { return m_schedule; }
    const SimSchedule &schedule() const { return m_schedule; }
    SimSessions &sessions() { return m_sessions; }
    SimRandom &random() { return m_random; }
    SimFiles &files() { return m_files; }
    qint64 nowMs() const { return m_clock.nowMs(); }
    // Sets simulated time. Set back, what was pending keeps the wait it had
    // left (a reply due in 20 ms still comes 20 ms later); set forward, what
    // was due by then leaves at once.
    void setTime(qint64 ms);

    // What postMessage answers: -1 when the request was refused (it changed
    // nothing), else 0, or the result a postResult asked for though the
    // request was taken and acted on.
    int handleRequest(const LogicMessage &request);
    // The result postMessage gives the request being handled (0 outside one).
    int currentPostResult() const { return m_currentPostResult; }

    // Reply latency of a code for a device (0 in manual mode).
    qint64 latency(int code, int device, qint64 fallbackMs) const;
    // Queues a notice: the time it is due, -1 when dropped. Inside a request
    // with an override, the override's delay or drop applies.
    qint64 send(SimNotice notice, const QString &key, qint64 latencyMs);
    // The request being handled is answered late and apart from its
    // session's order (lateReplies).
    bool answersApart() const { return m_activeOverride && m_activeOverride->apart && m_activeOverride->delayMs >= 0; }
    // A failure reply in the request's own reply layout.
    // False for codes that have no reply.
    bool failureReply(const LogicMessage &request, int result, SimNotice *reply) const;
    // Key that keeps a session's (or decoder's) replies in request order.
    static QString orderKey(const LogicMessage &request);

    // Draws the picture and writes it as a JPEG "<folder>/<base>.jpg" (or a
    // free name beside it) on the worker, outside the lock: a device makes
    // its picture apart from the client's calls. Then done runs under the
    // lock with the path written, empty when nothing could be written.
    // Pictures are written in the order they were asked for.
    void writePictureLater(const QString &folder, const QString &base, const SimPatternSpec &spec,
                           qint64 stampSeconds, std::function<void(const QString &)> done);

    // Sessions and devices.
    void endSession(const QByteArray &id);
    // A device whose link was dropped silently is first noticed lost.
    void setDeviceOnline(int device, bool online);
    bool deviceOnline(int device) const;
    // The device's link dies unnoticed: unreachable, while the library keeps
    // its sessions at state 1 and takes their posts, until it notices the
    // loss after noticeAfterMs (never by itself when below 0).
    void dropLinkSilently(int device, qint64 noticeAfterMs);
    bool linkDroppedSilently(int device) const { return m_silentDrops.contains(device); }
    // A link dropped silently works again before the library noticed its
    // loss: the notice still comes at its time and ends the sessions then
    // open. False when the device's link was not dropped.
    bool restoreLink(int device);
    // The device answers at another address and port, its serial kept: its
    // sessions end as its link does (801/233 each). False when another
    // device of the site answers there.
    bool moveDevice(int device, const QString &address, int port);
    // The device's account changes: logins with the old one answer -9998;
    // sessions already open stay.
    void setCredentials(int device, const QString &user, const QString &password);
    // State 1 while the session is logged in and its device reachable (or
    // its loss not yet noticed).
    int sessionState(const QByteArray &id) const;
    // Device time = simulated time plus the device's clock offset.
    qint64 deviceTimeMs(int device) const;
    void resetDeviceClock(int device);
    // Sets the device's clock to simulated time plus offsetMs (a 413 sets it right).
    void setDeviceClock(int device, qint64 offsetMs);
    QString deviceTimeText(int device) const;

    // Control.
    void addOverride(int code, int result, int delayMs, int times, bool apart = false);
    void holdReplies(int code, qint64 untilMachineMs, int times);
    // The next `times` posts of `code` are taken and acted on as usual, but
    // postMessage answers `result`.
    void setPostResult(int code, int result, int times);
    // Whether a logout over a link that died unnoticed is answered 0 by the
    // library itself (else it gives up with -9997 after 2 s).
    void setLogoutAnsweredLocally(int device, bool locally);
    bool logoutAnsweredLocally(int device) const;
    // The next `times` posts of `code` are refused: not taken, nothing changes.
    void refusePosts(int code, int times);
    void logRequest(const LogicMessage &request, bool refused = false, int postResult = 0);
    QStringList requestLog() const { return m_requestLog; }
    void clearRequestLog() { m_requestLog.clear(); }
    void setAlarmFolders(const QString &pictures, const QString &videos);
    QString pictureFolder() const;
    QString videoFolder() const { return m_videoFolder; }

    SimAlarmService &alarms() { return *m_alarms; }
    SimLiveService &live() { return *m_live; }
    SimRecorderService &recorder() { return *m_recorder; }
    SimZoomService &zoom() { return *m_zoom; }
    SimPlaybackService &playback() { return *m_playback; }
    SimDownloadService &downloads() { return *m_downloads; }
    SimFilePlayer &filePlayer() { return *m_filePlayer; }
    SimPtzService &ptz() { return *m_ptz; }
    SimTalkService &talk() { return *m_talk; }
    SimAudioService &audio() { return *m_audio; }
    SimOutputService &outputs() { return *m_outputs; }
    SimFaceService &faces() { return *m_faces; }
    SimDecoderService &decoders() { return *m_decoders; }
    SimPresenter &presenter() { return *m_presenter; }

    // What a device's channels have recorded, as of now (device time).
    SimRecordingModel recordingModel(int device) const;
    // A recording made on a channel (1-based) beside what the site generates.
    void addRecording(int device, int channel, const SimSegment &segment);
    // Session checks shared by the services: the device of a logged-in,
    // reachable session and a valid 0-based channel, else -1.
    int onlineDevice(const QByteArray &id) const;
    bool validChannel(int device, int channel0) const;
    // The window is about to show something else: every service lets go of it.
    void releaseWindow(int window);
    bool windowInfo(int window, VellixSimWindowInfo *info) const;
    // The picture a window shows now; false when it shows nothing.
    bool windowPattern(int window, SimPatternSpec *spec) const;
    // The drawing presenter takes over from the counting one (null: back to counting).
    void setPresenter(std::unique_ptr<SimPresenter> presenter);

private:
    template <typename Service> Service *addService()
    {
        auto service = std::make_unique<Service>(*this);
        Service *raw = service.get();
        for (int code : raw->codes())
            m_routes.insert(code, raw);
        m_services.push_back(std::move(service));
        return raw;
    }

    SimSite m_site;
    bool m_configured = false;
    SimClock m_clock;
    SimSchedule m_schedule;
    SimSessions m_sessions;
    SimRandom m_random;
    SimFiles m_files;
    void noticeLoss(int device);

    QVector<bool> m_online;
    // Devices dropped silently -> the drop's number, so that a late notice
    // of an older drop changes nothing.
    QHash<int, quint64> m_silentDrops;
    quint64 m_dropCount = 0;
    QVector<qint64> m_clockOffsetMs;
    QVector<SimAddedRecording> m_addedRecordings;
    QHash<int, QList<SimOverride>> m_overrides;
    const SimOverride *m_activeOverride = nullptr;
    QHash<int, int> m_refusals;
    QHash<int, QList<QPair<int, int>>> m_postResults;   // code -> (result, times)
    int m_currentPostResult = 0;
    QHash<int, bool> m_localLogouts;
    quint64 m_apartRequests = 0;
    QString m_apartKey;
    QStringList m_requestLog;
    QString m_pictureFolder;
    QString m_videoFolder;
    quint32 m_noticeSequence = 0;
    std::vector<std::unique_ptr<SimService>> m_services;
    QHash<int, SimService *> m_routes;
    SimAlarmService *m_alarms = nullptr;
    SimLiveService *m_live = nullptr;
    SimRecorderService *m_recorder = nullptr;
    SimZoomService *m_zoom = nullptr;
    SimPlaybackService *m_playback = nullptr;
    SimDownloadService *m_downloads = nullptr;
    SimFilePlayer *m_filePlayer = nullptr;
    SimPtzService *m_ptz = nullptr;
    SimTalkService *m_talk = nullptr;
    SimAudioService *m_audio = nullptr;
    SimOutputService *m_outputs = nullptr;
    SimFaceService *m_faces = nullptr;
    SimDecoderService *m_decoders = nullptr;
    std::unique_ptr<SimPresenter> m_presenter;
    std::unique_ptr<SimScenario> m_scenario;
};
