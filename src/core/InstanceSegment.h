#pragma once
// The shared-memory segment "vantor" that marks a running client: its first
// three bytes read "AAA" while it runs, "BBB" once it has asked for its own
// restart.
//
// The segment is a System V segment keyed as Qt's QSharedMemory keys it (ftok()
// of a key file in the temporary folder), so that readers of the three bytes
// written against QSharedMemory still find it. ftok() keeps only 16 bits of the
// key file's inode, so another program's segment (or another installation's,
// keyed by another name) may sit at the same key. Ours therefore carries a tag
// after the three bytes (the instance key), a segment without it is left alone,
// and the client then takes the next of a few slots, each keyed from a file of
// its own. Every reader and writer looks through all the slots. A bare 3-byte
// segment in the first slot is one an earlier client made, and counts as ours.
//
// A segment of ours is in use while a process is attached to it, or while the
// process that made it lives and has not written it yet (a client starting at
// this moment). One in use decides a start; any other of ours was left by a
// client that died and is removed. Clients starting at the same moment take
// turns over the look and the making (a lock file per key, held with flock()),
// and making a segment at a key fails while one exists there: one of them owns
// a segment, the others find it in use.

#include <QByteArray>
#include <QString>

class InstanceSegment
{
public:
    enum class Outcome {
        Owner,          // this process created the segment and wrote "AAA"
        AlreadyRunning, // a live client holds "AAA": tell the user, then end
        Refused,        // a client is restarting or no segment can be made: end silently
    };

    explicit InstanceSegment(const QString &key = defaultKey());
    // The last process to let go of the segment removes it.
    ~InstanceSegment();
    InstanceSegment(const InstanceSegment &) = delete;
    InstanceSegment &operator=(const InstanceSegment &) = delete;

    // "vantor", unless TALVEX_INSTANCE_KEY names another key (tests and
    // side-by-side installations use it to stay apart).
    static QString defaultKey();

    // The start-up check. A segment whose every holder has gone (a client that
    // crashed) is removed and treated as absent.
    Outcome claim();

    // The first three bytes of the segment as another process sees them; empty
    // when no client of this key has one.
    static QByteArray read(const QString &key = defaultKey());

    // Writes "BBB" so that a client started before this one has ended stays away.
    // Returns false when there is no segment to write to (the restart still goes on).
    static bool markRestart(const QString &key = defaultKey());

    // True while a process holds a segment of this key (the restart program
    // waits for the old client's to go).
    static bool held(const QString &key = defaultKey());

    static constexpr const char *kKey = "vantor";
    static constexpr int kSize = 3;
    static constexpr int kSlots = 8;

    // The file whose ftok() key a slot's segment has (slot 0: QSharedMemory's own).
    static QString slotKeyFile(const QString &key, int slot);
    // What follows the three bytes in a segment of this key.
    static QByteArray tagOf(const QString &key);

private:
    bool createAt(int slot);
    void release();

    QString m_key;
    int m_id = -1;
    void *m_address = nullptr;
    QString m_keyFile;
};
