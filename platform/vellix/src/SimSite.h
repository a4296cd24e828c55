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

struct SimRecordingPlan
{
    int days = 7;
    bool continuous = true;
    int chunkMinutes = 60;
    QVector<SimRecordingEvent> events;
    // Per channel (1-based) a list of [start, end) seconds since 1970 that
    // replaces the generated segments (short fixtures for tests).
    QHash<int, QVector<QPair<qint64, qint64>>> fixed;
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
    QString kind;                // alarm, face, smart, offline, online, refusePosts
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

// "+10s", "+2m", "+500ms", "60s" and absolute "yyyy-MM-dd hh:mm:ss" (local).
bool parseSimDuration(const QString &text, qint64 *milliseconds);
