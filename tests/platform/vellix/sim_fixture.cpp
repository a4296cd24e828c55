/*
 * Runs the simulated library for a test and collects what it reports. The constructor empties the
 * shared list, configures the site, starts the library and installs recordNotice, which copies
 * each notice and its payload into a list guarded by a mutex. Tests send requests with post() and
 * fetch the results with take(), which waits for the library to be idle and empties the list.
 * Because that list and the flags belong to the file and not to an object, one harness must be
 * gone before the next is made. A second mutex and a condition variable let a test park the
 * library's worker in the callback.
 */
#include "sim_fixture.h"

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex receivedMutex;
QList<ReceivedNotice> received;
std::atomic<bool> shutDown{false};
std::atomic<int> late{0};

// A notice code the library never sends by itself: the worker waits in its callback.
constexpr int kHoldCode = 704;
std::mutex holdMutex;
std::condition_variable holdChanged;
// holding is what the test wants, held is what the worker has reached; both are read and written
// under holdMutex.
bool holding = false;
bool held = false;

QByteArray copyOf(const void *data, qint64 bytes)
{
    return data && bytes > 0 ? QByteArray(static_cast<const char *>(data), int(bytes)) : QByteArray();
}

void recordNotice(const LogicMessage *message, void *)
{
    // Counted ahead of everything else, so a late hold notice is included too.
    if (shutDown)
        ++late;
    // This notice returns before the list is touched, so take() does not show it. The one
    // condition variable serves both sides: the test waits for held, the worker for holding to
    // end.
    if (message->code == kHoldCode) {
        std::unique_lock<std::mutex> lock(holdMutex);
        held = true;
        holdChanged.notify_all();
        holdChanged.wait(lock, [] { return !holding; });
        held = false;
        return;
    }
    ReceivedNotice notice;
    notice.block = *message;
    notice.thread = std::this_thread::get_id();
    notice.atMs = VellixSim_now();
    // Deep copies of the payloads whose size the block tells.
    switch (message->code) {
    case CMD_SEARCH_DEVICES:
        notice.data1 = copyOf(message->data1, qint64(message->param3) * ONLINE_DEVICE_RECORD_SIZE);
        break;
    case CMD_SEARCH_RECORD:
        notice.data1 = copyOf(message->data1, qint64(message->count) * RECORD_ATTRIBUTE_SIZE);
        break;
    case NTF_SMART_ALARM: {
        const int type = message->param1;
        // The alarm type decides both the pointer and the record size: type 151 with param2 = 2
        // copies two face records from data2, type 161 two plate records from data1.
        if (type == 51 || type == 151 || type == 152)
            notice.data2 = copyOf(message->data2, qint64(message->param2) * FACE_RECORD_SIZE);
        else if (type == 161 || type == 162)
            notice.data1 = copyOf(message->data1, qint64(message->param2) * PLATE_RECORD_SIZE);
        else
            notice.data1 = copyOf(message->data1, qint64(message->param2) * SMART_ITEM_SIZE);
        notice.data3 = copyOf(message->data3, message->param5);
        break;
    }
    case CMD_DECODER_INFO:
        if (message->param2 == 4)
            notice.data1 = copyOf(message->data1, DECODER_WINDOW_BLOCK_SIZE);
        else if (message->param2 == 3)
            notice.data1 = copyOf(message->data1, SPLIT_BLOCK_SIZE);
        break;
    case CMD_FACE_MATCH:
        // The lists pass to the receiver, which frees them.
        notice.data2 = copyOf(message->data2, qint64(message->param2) * 4);
        notice.data3 = copyOf(message->data3, qint64(message->param2) * 4);
        std::free(message->data2);
        std::free(message->data3);
        break;
    default:
        break;
    }
    std::lock_guard<std::mutex> lock(receivedMutex);
    received.append(notice);
}

} // namespace

QByteArray ReceivedNotice::text1() const
{
    // The length is bounded by the field, so text that fills it without a closing zero ends at its
    // last byte.
    return QByteArray(block.text1, int(qstrnlen(block.text1, sizeof block.text1)));
}

QByteArray ReceivedNotice::text2() const
{
    return QByteArray(block.text2, int(qstrnlen(block.text2, sizeof block.text2)));
}

QByteArray ReceivedNotice::text3() const
{
    return QByteArray(block.text3, int(qstrnlen(block.text3, sizeof block.text3)));
}

SimHarness::SimHarness(const QByteArray &siteJson)
{
    {
        std::lock_guard<std::mutex> lock(receivedMutex);
        received.clear();
    }
    shutDown = false;
    late = 0;
    if (VellixSim_configure(siteJson.constData()) != 0)
        qFatal("test site refused");
    InitVellix();
    m_logic = CreateVellix();
    if (!m_logic)
        qFatal("no logic object");
    m_logic->setNotifyCallback(recordNotice, nullptr);
}

SimHarness::~SimHarness()
{
    if (m_logic) {
        shutdown();
        DestroyVellix(m_logic);
    }
    UninitVellix();
}

int SimHarness::post(const LogicMessage &request, int wait)
{
    return m_logic->postMessage(&request, wait);
}

QList<ReceivedNotice> SimHarness::take()
{
    VellixSim_waitIdle(5000);
    std::lock_guard<std::mutex> lock(receivedMutex);
    QList<ReceivedNotice> all;
    all.swap(received);
    return all;
}

QList<ReceivedNotice> SimHarness::takeCode(int code)
{
    QList<ReceivedNotice> matching;
    // take() has emptied the list, so notices with other codes are dropped here. A test that needs
    // several codes calls take() once and sorts them itself.
    for (const ReceivedNotice &notice : take()) {
        if (notice.block.code == code)
            matching.append(notice);
    }
    return matching;
}

int SimHarness::state(const QByteArray &id)
{
    int state = -1, live = -1, playbacks = -1, recordings = -1, talking = -1;
    m_logic->getDeviceState(id.constData(), &state, &live, &playbacks, &recordings, &talking);
    return state;
}

void SimHarness::shutdown()
{
    m_logic->shutdown();
    // Set after the library's shutdown has returned: notices sent while it winds down are not
    // late, those that start afterwards are.
    shutDown = true;
}

void SimHarness::holdWorker()
{
    {
        // holding must be set before the notice goes out, or the worker would find nothing to wait
        // for and pass straight through. On return the worker is inside the callback.
        std::lock_guard<std::mutex> lock(holdMutex);
        holding = true;
    }
    LogicMessage hold = block(kHoldCode);
    VellixSim_injectRaw(&hold);
    std::unique_lock<std::mutex> lock(holdMutex);
    holdChanged.wait(lock, [] { return held; });
}

void SimHarness::releaseWorker()
{
    std::lock_guard<std::mutex> lock(holdMutex);
    holding = false;
    holdChanged.notify_all();
}

int SimHarness::lateCallbacks()
{
    return late;
}

LogicMessage SimHarness::block(int code)
{
    LogicMessage message;
    std::memset(&message, 0, sizeof message);
    message.code = code;
    return message;
}

LogicMessage SimHarness::login(const QByteArray &id, const QByteArray &address, int port, const QByteArray &user,
                               const QByteArray &password, int mode, int code)
{
    LogicMessage message = block(code);
    message.param1 = mode;
    message.param2 = port;
    message.param3 = code == CMD_LOGIN ? 1 : 0;
    message.param4 = 1;
    message.param5 = 1;
    qstrncpy(message.text1, address.constData(), sizeof message.text1);
    // Both strings share text2, each with its closing zero: "admin" and "p" take 8 bytes. Together
    // they must fit the field, as memcpy does not cut them.
    const QByteArray credentials = user + '\0' + password + '\0';
    std::memcpy(message.text2, credentials.constData(), size_t(credentials.size()));
    qstrncpy(message.text3, id.constData(), sizeof message.text3);
    return message;
}

LogicMessage SimHarness::logout(const QByteArray &id)
{
    LogicMessage message = block(CMD_LOGOUT);
    message.param1 = 1;
    qstrncpy(message.text2, id.constData(), sizeof message.text2);
    return message;
}

LogicMessage SimHarness::withText1(int code, const QByteArray &id)
{
    LogicMessage message = block(code);
    qstrncpy(message.text1, id.constData(), sizeof message.text1);
    return message;
}

QByteArray SimHarness::site(const QByteArray &devices, const QByteArray &extra)
{
    return "{\"seed\": 11, \"clock\": {\"mode\": \"manual\", \"start\": \"2024-05-01 08:00:00\"}, \"devices\": "
        + devices + (extra.isEmpty() ? QByteArray() : ", " + extra) + "}";
}

bool SimHarness::logIn(const QByteArray &id, const QByteArray &address, int port, const QByteArray &user,
                       const QByteArray &password)
{
    post(login(id, address, port, user, password));
    // Takes everything that has arrived, so notices from before the login are gone afterwards. Two
    // replies count as a failure just as none does.
    const QList<ReceivedNotice> replies = takeCode(CMD_LOGIN);
    return replies.size() == 1 && replies.first().block.param1 == 0 && replies.first().text3() == id;
}

namespace SimSites {

const QByteArray persons = R"("persons": [{"key": "alice", "seed": 101}, {"key": "bob", "seed": 102}])";

} // namespace SimSites
