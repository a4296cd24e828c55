#include "core/InstanceSegment.h"

#include "core/CoreLogging.h"

#include <QFile>
#include <QSharedMemory>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace {

// QSharedMemory's project id for ftok().
constexpr int kProjectId = 'Q';

struct SlotState
{
    enum class Kind {
        Free,    // no segment at the slot's key
        Ours,    // a segment of this instance key (or a bare 3-byte one an earlier client made)
        Foreign, // another program's, or another instance key's: never touched
    };
    Kind kind = Kind::Free;
    int id = -1;
    int holders = 0;
    pid_t creator = 0;
    QByteArray word; // the first three bytes; empty while the creator has not written them

    // A client holds it, or is making it right now (made, not yet attached or written).
    bool inUse() const;
};

bool processAlive(pid_t pid)
{
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

bool SlotState::inUse() const
{
    return kind == Kind::Ours && (holders > 0 || (word.isEmpty() && processAlive(creator)));
}

std::optional<int> segmentId(const QString &keyFile)
{
    const key_t key = ftok(QFile::encodeName(keyFile).constData(), kProjectId);
    if (key == -1)
        return std::nullopt;
    const int id = shmget(key, 0, 0);
    if (id == -1)
        return std::nullopt;
    return id;
}

SlotState inspect(const QString &key, int slot)
{
    SlotState state;
    const std::optional<int> id = segmentId(InstanceSegment::slotKeyFile(key, slot));
    if (!id)
        return state;
    state.kind = SlotState::Kind::Foreign;
    state.id = *id;
    struct shmid_ds status;
    if (shmctl(*id, IPC_STAT, &status) == -1)
        return state; // not ours to read: ours are made by this user
    const QByteArray tag = InstanceSegment::tagOf(key);
    const qsizetype size = qsizetype(status.shm_segsz);
    // Only a segment of one of our sizes is read: attaching to another program's
    // would count as one more holder of it for a moment.
    if (size != InstanceSegment::kSize && size != InstanceSegment::kSize + tag.size())
        return state;
    const void *address = shmat(*id, nullptr, SHM_RDONLY);
    if (address == reinterpret_cast<void *>(-1))
        return state;
    const QByteArray content(static_cast<const char *>(address), int(qMin<qsizetype>(size, InstanceSegment::kSize + tag.size())));
    shmdt(address);
    state.holders = int(status.shm_nattch);
    state.creator = status.shm_cpid;
    // A segment still all zeros is one a starting client has made and not yet written.
    const bool unwritten = content.count('\0') == content.size();
    const bool ourSize = size == InstanceSegment::kSize + tag.size();
    const bool earlierClients = slot == 0 && size == InstanceSegment::kSize
                                && (content == "AAA" || content == "BBB" || unwritten);
    const bool tagged = ourSize && content.mid(InstanceSegment::kSize) == tag;
    if (earlierClients || tagged || (ourSize && unwritten)) {
        state.kind = SlotState::Kind::Ours;
        if (!unwritten)
            state.word = content.left(InstanceSegment::kSize);
    }
    return state;
}

// The slot of this key's segment: one a process holds before one left by a client that died.
std::optional<SlotState> findOurs(const QString &key)
{
    std::optional<SlotState> found;
    for (int slot = 0; slot < InstanceSegment::kSlots; ++slot) {
        const SlotState state = inspect(key, slot);
        if (state.kind != SlotState::Kind::Ours)
            continue;
        if (state.holders > 0)
            return state;
        if (!found)
            found = state;
    }
    return found;
}

// Clients of one key starting at the same moment take turns over the look through
// the slots and the making: each could otherwise find a different slot free, as
// another program's segment leaves one, and both would own a segment. The lock
// file stays beside the key files, one per key, as QSharedMemory's semaphore key
// file did; readable by all, so that another user's clients can open it too.
class ClaimTurn
{
public:
    explicit ClaimTurn(const QString &key)
    {
        const QByteArray path = QFile::encodeName(InstanceSegment::slotKeyFile(key, 0) + QStringLiteral(".lock"));
        m_fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        // Released when the descriptor closes, or the process dies.
        int locked = -1;
        while (m_fd != -1 && (locked = flock(m_fd, LOCK_EX)) == -1 && errno == EINTR) {
        }
        if (locked == -1)
            qCWarning(lcCore) << "starting without a turn over the instance segment:" << path << std::strerror(errno);
    }
    ~ClaimTurn()
    {
        if (m_fd != -1)
            ::close(m_fd);
    }
    ClaimTurn(const ClaimTurn &) = delete;
    ClaimTurn &operator=(const ClaimTurn &) = delete;

private:
    int m_fd = -1;
};

int holdersOf(int id)
{
    struct shmid_ds status;
    return shmctl(id, IPC_STAT, &status) == -1 ? -1 : int(status.shm_nattch);
}

} // namespace

InstanceSegment::InstanceSegment(const QString &key) : m_key(key) {}

InstanceSegment::~InstanceSegment()
{
    release();
}

QString InstanceSegment::defaultKey()
{
    const QString key = qEnvironmentVariable("TALVEX_INSTANCE_KEY");
    return key.isEmpty() ? QString::fromLatin1(kKey) : key;
}

QString InstanceSegment::slotKeyFile(const QString &key, int slot)
{
    const QString slotKey = slot == 0 ? key : key + QLatin1Char('#') + QString::number(slot);
    return QSharedMemory(slotKey).nativeKey();
}

QByteArray InstanceSegment::tagOf(const QString &key)
{
    return QByteArrayLiteral("|talvex-instance|") + key.toUtf8();
}

InstanceSegment::Outcome InstanceSegment::claim()
{
    release();
    const ClaimTurn turn(m_key);
    SlotState states[kSlots];
    for (int slot = 0; slot < kSlots; ++slot)
        states[slot] = inspect(m_key, slot);
    // A running client of this key decides, whichever slot it found free; one that
    // is starting at this moment counts as running.
    for (const SlotState &state : states) {
        if (state.inUse())
            return state.word == "AAA" && state.holders > 0 ? Outcome::AlreadyRunning : Outcome::Refused;
    }
    // What is left of ours was left by clients that died. Removed by another client
    // starting at the same moment, the slot is free all the same: both try to make it,
    // and one of them can.
    for (SlotState &state : states) {
        if (state.kind == SlotState::Kind::Ours) {
            shmctl(state.id, IPC_RMID, nullptr);
            state.kind = SlotState::Kind::Free;
        }
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        if (states[slot].kind != SlotState::Kind::Free)
            continue;
        if (createAt(slot))
            return Outcome::Owner;
        // Another client starting at the same moment made it first.
        const SlotState now = inspect(m_key, slot);
        if (now.kind == SlotState::Kind::Ours)
            return now.word == "AAA" && now.holders > 0 ? Outcome::AlreadyRunning : Outcome::Refused;
    }
    qCWarning(lcCore) << "no instance segment could be made for" << m_key << "(every slot is taken by another program)";
    return Outcome::Refused;
}

bool InstanceSegment::createAt(int slot)
{
    const QString keyFile = slotKeyFile(m_key, slot);
    const QByteArray keyFileName = QFile::encodeName(keyFile);
    // The key file stays while the segment does: a new file would give a new key.
    const int fd = ::open(keyFileName.constData(), O_EXCL | O_CREAT | O_RDWR, 0640);
    if (fd != -1)
        ::close(fd);
    else if (errno != EEXIST)
        return false;
    const key_t key = ftok(keyFileName.constData(), kProjectId);
    if (key == -1)
        return false;
    const QByteArray content = QByteArrayLiteral("AAA") + tagOf(m_key);
    const int id = shmget(key, size_t(content.size()), 0600 | IPC_CREAT | IPC_EXCL);
    if (id == -1)
        return false;
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    memcpy(address, content.constData(), size_t(content.size()));
    m_id = id;
    m_address = address;
    m_keyFile = keyFile;
    return true;
}

void InstanceSegment::release()
{
    if (!m_address)
        return;
    // In turn with starting clients: one could otherwise make its segment from the
    // key file removed here, and the next start, keyed from a new file, not find it.
    const ClaimTurn turn(m_key);
    shmdt(m_address);
    m_address = nullptr;
    if (holdersOf(m_id) == 0) {
        shmctl(m_id, IPC_RMID, nullptr);
        QFile::remove(m_keyFile);
    }
    m_id = -1;
}

QByteArray InstanceSegment::read(const QString &key)
{
    const std::optional<SlotState> ours = findOurs(key);
    return ours ? ours->word : QByteArray();
}

bool InstanceSegment::markRestart(const QString &key)
{
    const std::optional<SlotState> ours = findOurs(key);
    if (!ours)
        return false;
    void *address = shmat(ours->id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1))
        return false;
    memcpy(address, "BBB", kSize);
    shmdt(address);
    return true;
}

bool InstanceSegment::held(const QString &key)
{
    const std::optional<SlotState> ours = findOurs(key);
    return ours && ours->holders > 0;
}
