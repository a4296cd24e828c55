#pragma once
// The simulated installation: devices, persons and the scripted scenario, read
// from a JSON site file or built in.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

struct SimRecordingEvent
{
    int segmentType = 2;      // 1 external alarm, 2 motion, 3 alarm, 5 card
    int secondOfDay = 0;      // local time of day
    int seconds = 60;
    QVector<int> channels;    // 1-based; empty = every channel
    QString card;
};

// A recording a site names: [start, end) in seconds since 1970, of a type
// (0 regular, 1 external alarm, 2 motion, 3 alarm, 5 card).
struct SimFixedSegment
{
    qint64 start = 0;
    qint64 end = 0;
    int type = 0;
    QString card;
};

struct SimRecordingPlan
{
    int days = 7;
    bool continuous = true;
    int chunkMinutes = 60;
    QVector<SimRecordingEvent> events;
    // Per channel (1-based) the recordings that replace the generated
    // segments (short fixtures for tests).
    QHash<int, QVector<SimFixedSegment>> fixed;
};

struct SimStreamSize
{
    int width = 0;
    int height = 0;
    int kilobitsPerSecond = 0;
    int framesPerSecond = 10;
    int bytesPerSecond() const { return kilobitsPerSecond * 1000 / 8; }
};

struct SimDeviceConfig
{
    QString address;
    int port = 8000;
    QString user = QStringLiteral("admin");
    QString password;
    QString serial;
    QString typeText;
    int deviceType = 0;          // option returned by a successful login; 0 = echo
    int style = 1;               // 1 encoder, 2 decoder
    int channels = 1;
    int alarmInputs = 0;
    int alarmOutputs = 0;
    bool online = true;
    // Answers each channel's record searches apart, their batches mixed.
    bool interleaveSearches = false;
    // Records per record-search batch (1 up to kMaxSearchBatch).
    int searchBatchSize = 64;
    // Over a link that died unnoticed, a logout is answered 0 by the library
    // itself, though the device hears nothing.
    bool answerLogoutLocally = false;
    // Record searches answered with each recording whole, as recorded: not
    // clipped to the asked span, not cut at midnight.
    bool wholeRecords = false;
    // Whether a 502 ends the record searches still answering: 1 honoured,
    // 0 ignored, -1 as the library's default (VellixSim_honourSearchStop).
    int honourSearchStop = -1;
    // Login outcome forced by the site: 0 = none, else the failure code.
    int loginResult = 0;
    bool locked = false;
    bool blacklisted = false;
    bool busy = false;
    bool discoverable = false;
    int discoverPass = 1;
    QString mac;
    bool reverse = false;
    SimStreamSize mainStream{1920, 1080, 4096, 25};
    SimStreamSize subStream{704, 576, 512, 10};
    QVector<int> noSignal;       // 1-based channels without a picture
    QStringList channelNames;    // shown in the picture; index 0 is channel 1
    SimRecordingPlan recording;
    bool faceCapture = false;
    int decoderSplit = 0;        // > 0: a decoder, initial split code
    int decoderWindows = 0;      // windows reported by a decoder (0 = derived)
    qint64 clockOffsetSeconds = 0; // device clock minus simulated time, until a 413
    QHash<int, int> latency;     // per request code, ms (realtime only)
};

// The largest record-search batch a site or the control API may ask for.
constexpr int kMaxSearchBatch = 4096;

struct SimPerson
{
    QString key;
    int seed = 0;
};

struct SimScenarioStep
{
    qint64 atMs = 0;             // absolute (ms since 1970) or offset from start when relative
    bool relative = true;
    qint64 everyMs = 0;          // > 0: repeats
    QString kind;                // alarm, face, smart, offline, online, dropLink, ... (SimSite.cpp)
    QJsonObject body;
};

struct SimSite
{
    quint32 seed = 7;
    QString clockMode = QStringLiteral("realtime");
    qint64 clockStartMs = -1;    // -1 = the wall clock at start
    int faceFeatureLength = 128;
    int maxTalks = 1;
    bool emptyIdOnline = true;
    int downloadRate = 300;
    QHash<int, int> latency;     // per request code, ms (realtime only)
    // A JSON-lines file every output switch is appended to, shared with the
    // simulators of other processes (empty: none).
    QString outputLog;
    QVector<SimDeviceConfig> devices;
    QVector<SimPerson> persons;
    QVector<SimScenarioStep> scenario;

    // Parses a site; returns false with a message on malformed input.
    static bool fromJson(const QByteArray &json, SimSite *site, QString *error);
    // The demo site: two recorders' worth of cameras and a decoder.
    static QByteArray builtInJson();
    // VELLIX_SIM_SITE, else vellix-site.json beside the program, else the built-in site.
    static SimSite loadDefault(QString *source);

    int findDevice(const QString &address, int port) const;
    int personSeed(const QString &key) const;
};

// Seconds since 1970 or "yyyy-MM-dd hh:mm:ss" (local), as milliseconds.
bool parseSimTime(const QJsonValue &value, qint64 *milliseconds);
// A recording type: "regular", "external", "motion", "alarm", "card" or 0-255; -1 otherwise.
int simSegmentType(const QJsonValue &value);
// "+10s", "+2m", "+500ms", "60s" and absolute "yyyy-MM-dd hh:mm:ss" (local).
bool parseSimDuration(const QString &text, qint64 *milliseconds);
