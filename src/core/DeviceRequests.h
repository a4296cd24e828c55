#pragma once
// The requests the client posts to the logic library, one operation each: the
// block is built by LogicRequest and posted through the RequestPoster with the
// wait flag of its code. Channels are 1-based; operations marked "online" ask
// the library for the device state first and return -1, posting nothing, unless
// it is 1.

#include "core/SwitchedOnOutputs.h"
#include "core/TourRule.h"
#include "records/SharedRecords.h"

#include "Vellix.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <functional>

class LogicLibraryCalls;
class RequestPoster;

class DeviceRequests
{
public:
    // outputsFile keeps the outputs switched on that no device has heard off
    // yet; connectionOf tells the device's connection a post goes out on now.
    DeviceRequests(RequestPoster &poster, const LogicLibraryCalls &calls, const QString &outputsFile = QString(),
                   std::function<int(const QString &)> connectionOf = {});

    int startRealPlay(int *window, int *stream, int *channel, const QString &deviceId); // online
    int stopRealPlay(int *window, int *stream, int *channel, const QString &deviceId);
    int startRecord(int *channel, int *window, const QString &deviceId, const QString &filePath, int *value,
                    int wait); // online
    int stopRecord(int *channel, int *window, const QString &deviceId, int wait);
    int capturePicture(int *channel, int *stream, PLAYDATA *play, const QString &deviceId,
                       const QString &picturePath); // online
    int capturePlaybackPicture(const QString &deviceId, int *channel, int *window, const QString &picturePath,
                               int stream); // online
    // rectangle: four int32 values (16 bytes). 219, or 515 when playback is 1.
    int openMagnify(int *stream, int *open, const QString &deviceId, int *videoWindow, int *magnifierWindow,
                    const int32_t *rectangle, int playback, int wait); // online
    // 218, or 514 when playback is 1.
    int setMagnifyRect(const QString &deviceId, int *param2, int *param1, int *param3, int *param4,
                       const int32_t *rectangle, int playback, int wait); // online
    // Times as "yyyy-MM-dd hh:mm:ss" local time; -1, posting nothing, when one does not read.
    int searchRecord(int *recordClass, int *subType, int *channel, const QString &start, const QString &end,
                     const QString &deviceId, const QString &cardText, int flag);
    int startPlayback(int *window, int *channel, const QString &deviceId, const RecordAttribute &descriptor,
                      int value); // online
    // Times as for searchRecord.
    int startPlaybackByTime(const QString &deviceId, int channel, int window, const QString &start,
                            const QString &end); // online
    void stopPlayback(const QString &deviceId, int *channel, int window);
    int pausePlayback(int *channel, int *window, const QString &deviceId, int value); // online
    int controlPlayback(const QString &deviceId, int channel, int param3, int wait, int param4); // online
    int synchPlayback(const QString &deviceId, int *param3, int *channel, int *param4); // online
    void saveRecordAs(int param3, int param4, const QString &deviceId);
    void stopSaveRecordAs(int key);
    void downloadRecord(const QString &deviceId, int channel, const RecordAttribute &descriptor,
                        const QString &targetPath);
    void stopDownloadRecord(const QString &deviceId, int *channel, const RecordAttribute &descriptor);
    void ptzControl(const QString &deviceId, int *direction, int *channel, int *speed, int start);
    void ptzLensControl(const QString &deviceId, int *channel, int *plusOrMinus, int *lensGroup, int *speed, int start);
    void presetControl(const QString &deviceId, int *channel, int *command, const QString &presetName,
                       int *presetNumber);
    void ptz3DPosition(const QString &deviceId, int channel, int param1, int param3, int param4);
    int startTalk(const QString &deviceId, int *param1, int *channel); // online
    void stopTalk(const QString &deviceId, int *channel);
    // output is 1-based. Both need the device online and the library to take
    // the post: -1 when it did not. A switch-on is written down before it
    // goes out; one the library answered with anything but 0 may still have
    // opened, so its off goes at once. Nothing the device says proves it
    // heard an off: the off goes again at each login of the device after
    // the connection that carried it ended (an off repeated changes nothing);
    // one the library refused while the device stays online is tried again
    // after 1, 2, 4 ... s, up to once a minute.
    int setAlarmOutput(int output, int value, const QString &deviceId);
    // An off is repeated kOffRepeats times, every kOffRepeatMs, until past
    // the longest a link may be dead unnoticed: a link back inside it
    // carries a repeat, one told lost inside it owes the off at its next
    // login. Then the off is done. An opening of the output since (this
    // client's or another's) ends the repeats: its own offs take over.
    static constexpr int kOffRepeatMs = 2000;
    static constexpr int kOffRepeats = 6;
    static constexpr int kUnnoticedDeadLinkMs = 10000;
    // Switches off what this client switched on at the device: a session let
    // go with an output on (a door) would leave it on, as its off could no
    // longer reach the device. Those spared (openings still running) keep
    // their off for their time.
    void switchOffOutputsOf(const QString &deviceId, const QList<int> &spared = {});
    void switchOffAllOutputs();
    // The device logged in, giving this serial number: the offs owed to it
    // go to it now. Returns the outputs whose off is owed to another device
    // that had this id (deleted, or its address now answered by another):
    // forgotten, as nothing reaches that device any more.
    QList<int> sendOwedOffs(const QString &deviceId, const QString &serial);
    // Every notice of the device that ends connections (see ConnectionNumbers):
    // the offs of the ended connections are owed.
    void connectionsEnded(const QString &deviceId, int endsBelow);
    // The device is deleted: its outputs switched on, none of them proven
    // off, are forgotten and returned.
    QList<int> letGoOfOutputs(const QString &deviceId);
    // The record of the outputs switched on: whether it is on disk, and where
    // an unreadable one was set aside; changed is told of both.
    bool outputsRecordKept() const { return m_switchedOn.kept(); }
    QString outputsRecordSetAside() const { return m_switchedOn.setAside(); }
    void setOutputsRecordChanged(std::function<void()> changed) { m_switchedOn.setChanged(std::move(changed)); }
    // Told when this client sends the off of another desk's opening that
    // desk never recorded (device, output, when it opened in ms since 1970,
    // 0 when not known, and the client that opened it as the record names it).
    void setOthersOpeningSwitchedOff(std::function<void(const QString &, int, qint64, const QString &)> sent)
    {
        m_othersOpeningSwitchedOff = std::move(sent);
    }
    // A monotonic clock in ms, which the offs that wait and the repeats follow.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }
    // Called often (each pump step): the offs that waited for another
    // client's opening go at its end, and the offs sent are repeated.
    void sendDueOffs();
    // When the next off that waits or repeats is due (the clock above); -1 when none.
    qint64 nextOffDueMs() const;
    // Renews this client's lease, takes over every other client's opening
    // past its time and margin with its off not recorded (whoever opened it)
    // and what clients whose lease ran out still owe, and sends those offs
    // to every device online now (the lease timer's work, every 2 s).
    void takeOverEndedClients();
    void initFaceLibrary(const QString &configurationFile);
    int resetFaceLibrary();
    // The feature block stays the caller's; the reply hands it back.
    int addFaceFeature(int personId, void *feature);
    int matchFaceFeature(int param1, void *feature, int param2, int param3);
    void getDecoderInfo(int param3, int param4, int decoderId);
    void getDecoderConfig(int param3, int param4, int decoderId);
    void setDecoderSplit(int param3, int windowCount, int decoderId);
    // The block (from LogicBuffer::allocate) goes with the request; the reply frees it.
    void decodeSetWindow(void *windowBlock, int decoderId, int param3, int param4);
    void decodeStartPlay(void *decoderBlock, int decoderId);
    void decodeStopAll(int decoderId);
    void decodeStopPlay(int param3, int param4, int decoderId);

    // How a window's tour opens, closes and checks its channel.
    TourRule::Actions tourActions();

private:
    // True when the library took the off (heard or not, the reply to come tells).
    bool switchOutputOff(const QString &deviceId, int output);
    void retryRefusedOffs();
    // The off goes again once that many ms have passed, unless sent or
    // switched on again by then (sendDeferredOffs, each pump step).
    void deferOff(const QString &deviceId, int output, qint64 waits);
    void sendDeferredOffs();
    qint64 now() const;
    // Another device logged in under another id gave the same serial.
    bool serialShared(const QString &deviceId) const;

    RequestPoster &m_poster;
    const LogicLibraryCalls &m_calls;
    SwitchedOnOutputs m_switchedOn;
    std::function<int(const QString &)> m_connectionOf;
    // Offs the library refused while their device stayed online.
    QList<QPair<QString, int>> m_refusedOffs;
    QTimer m_retryTimer;
    // Offs that wait for another client's opening -> when they go (now()).
    QHash<QPair<QString, int>, qint64> m_deferredOffs;
    QElapsedTimer m_clock;
    QTimer m_leaseTimer;
    // An off taken by the library, repeated until a link that died unnoticed
    // under it would have been told lost or be back.
    struct Repeat
    {
        qint64 sentAtMs = 0;
        int repeated = 0;
    };
    void offTaken(const QString &deviceId, int output);
    void repeatOff(const QString &deviceId, int output);
    QHash<QPair<QString, int>, Repeat> m_repeats;
    std::function<qint64()> m_now;
    std::function<void(const QString &, int, qint64, const QString &)> m_othersOpeningSwitchedOff;
    // The serial number each device gave at its last login.
    QHash<QString, QString> m_serials;
};
