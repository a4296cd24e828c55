#pragma once
// The 3-byte shared-memory segment "vantor" that marks a running client:
// "AAA" while it runs, "BBB" once it has asked for its own restart.

#include <QByteArray>
#include <QSharedMemory>
#include <QString>

class InstanceSegment
{
public:
    enum class Outcome {
        Owner,          // this process created the segment and wrote "AAA"
        AlreadyRunning, // a live client holds "AAA": tell the user, then end
        Refused,        // a client is restarting or the segment cannot be made: end silently
    };

    explicit InstanceSegment(const QString &key = defaultKey());

    // "vantor", unless TALVEX_INSTANCE_KEY names another key (tests and
    // side-by-side installations use it to stay apart).
    static QString defaultKey();

    // The start-up check. A segment whose every holder has gone (a client that
    // crashed) is treated as absent.
    Outcome claim();

    // Content of the segment as another process sees it; empty when it does not exist.
    static QByteArray read(const QString &key = defaultKey());

    // Writes "BBB" so that a client started before this one has ended stays away.
    // Returns false when the segment could not be attached (the restart still goes on).
    static bool markRestart(const QString &key = defaultKey());

    static constexpr const char *kKey = "vantor";
    static constexpr int kSize = 3;

private:
    static QByteArray readAttached(QSharedMemory &segment);
    static void writeAttached(QSharedMemory &segment, const QByteArray &content);
    // Number of processes attached to the segment, or -1 when it cannot be told.
    static int attachedProcessCount(const QSharedMemory &segment);

    QSharedMemory m_segment;
};
