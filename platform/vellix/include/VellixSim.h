#pragma once
// Control and inspection API of the simulated device logic library: extra C
// exports of the same shared library, for tests, tools and the control socket.
// Every function may be called from any thread except the library's own
// callback thread (a call from inside the callback returns -1 / does nothing).
// Texts are UTF-8. Functions that return text write NUL-terminated JSON into
// the caller's buffer and return the length the whole text needs (without the
// NUL); a buffer too small gets a cut, still terminated text.

#include "Vellix.h"

#include <cstdint>

#if defined(_WIN32)
#define VELLIX_SIM_API extern "C" __declspec(dllexport)
#else
#define VELLIX_SIM_API extern "C" __attribute__((visibility("default")))
#endif

// Replaces the simulated site: a JSON text (starting with "{") or the path of a
// site file. Sessions of devices that vanish get an 801/233. 0 ok, -1 bad site
// (the old site stays).
VELLIX_SIM_API int VellixSim_configure(const char *jsonOrPath);

// Manual clock: moves simulated time forward and returns once every notice due
// by the new time has been delivered. In realtime mode it jumps the clock.
// 0 ok, -1 refused.
VELLIX_SIM_API int VellixSim_advance(int64_t milliseconds);
// Simulated time in milliseconds since 1970 (UTC).
VELLIX_SIM_API int64_t VellixSim_now(void);
// Sets simulated time (seconds since 1970, UTC): the library's and every
// device's. Set forward, what was due by then leaves at once; set back, what
// was pending keeps the wait it had left (replies are not held back by the
// time they were due before) and running downloads go on.
VELLIX_SIM_API void VellixSim_setTime(int64_t secondsSince1970);
// Returns 1 once every notice due now has been delivered, 0 on time-out.
VELLIX_SIM_API int VellixSim_waitIdle(int timeoutMilliseconds);

// 801 to every logged-in session of the device (port 0 = any port; address may
// also be the serial number). channel is 1-based (ignored for 231-233).
// Nothing reaches the client over a link dropped by VellixSim_dropLink.
// Returns the number of notices sent, -1 for an unknown device.
VELLIX_SIM_API int VellixSim_injectAlarm(const char *address, int port, int channel, int type, int raised);

// Details of an intelligent notice (804). Zero-filled means: one target, no
// person, no plate texts, no raw picture, snapshot file written.
struct VellixSimSmart
{
    int itemCount;           // records in the notice (0 = 1)
    const char *person;      // person key of the site (face types), or null
    int personSeed;          // face seed when person is null (0 = none)
    const char *plateNumber; // plate types 161, 162
    const char *plateColor;
    const char *vehicleType;
    const char *lane;
    int raw;                 // 1: a complete JPEG in data3, its length in param5
    int value;               // param4 of the notice
    int noSnapshot;          // 1: text3 stays empty and no file is written
};
// 804 to every logged-in session of the device; returns the notices sent, -1 unknown device.
VELLIX_SIM_API int VellixSim_injectSmart(const char *address, int port, int channel, int type,
                                         const VellixSimSmart *smart);
// Sends one notice exactly as given, to the callback (data pointers are passed
// on unchanged: the caller keeps them valid until VellixSim_waitIdle returns).
VELLIX_SIM_API int VellixSim_injectRaw(const LogicMessage *message);

// Switches a device's reachability. Off: state 0, its sessions end with an
// 801/233 each, logins answer -9997 until it is back. Returns -1 for an unknown device.
VELLIX_SIM_API int VellixSim_setOnline(const char *address, int port, int online);
// The device's link dies unnoticed (an online device): its sessions keep state
// 1 and their posts are taken (0) but never heard (an 802 is not "known"), a
// logout is answered -9997 after 2 s, logins answer -9997. After noticeAfterMs
// (below 0: at the next VellixSim_setOnline of the device) the library notices:
// 801/233 to each session, which ends. Returns -1 for an unknown device.
VELLIX_SIM_API int VellixSim_dropLink(const char *address, int port, int noticeAfterMs);

// The link of a device dropped by VellixSim_dropLink works again before the
// library noticed its loss: logins and posts reach the device, and the
// notice of the loss still comes at its time (801/233 to every session then
// open, also one logged in since), unless the link is dropped again first.
// 0 ok, -1 unknown device or a link not dropped.
VELLIX_SIM_API int VellixSim_restoreLink(const char *address, int port);
// The device answers at another address and port from now on, its serial
// number and everything it recorded kept; its sessions end as its link does
// (801/233 each). 0 ok, -1 unknown device or another device already there.
VELLIX_SIM_API int VellixSim_moveDevice(const char *address, int port, const char *newAddress, int newPort);
// The device's account changes to user and password: later logins (401, 402)
// with the old one answer -9998; sessions already open stay. -1 for an
// unknown device.
VELLIX_SIM_API int VellixSim_setCredentials(const char *address, int port, const char *user, const char *password);
// Sets the device's own clock to simulated time plus offsetSeconds (negative:
// behind), at once and without moving the library's time: its alarms carry
// that time, it has recorded up to it, and a 413 sets it right again.
// -1 for an unknown device.
VELLIX_SIM_API int VellixSim_setDeviceClock(const char *address, int port, int64_t offsetSeconds);
// The next `times` downloads (510) that start deliver only the first
// keepPercent (1-100) of the recorded seconds asked for: with stall 0 they
// report 100 with a file shorter than asked; with stall 1 their progress
// (512) stops short of 100 and they never end (a 511 still stops them).
VELLIX_SIM_API void VellixSim_shapeDownloads(int keepPercent, int stall, int times);

// The next `times` requests of `code` are answered with `result` (a failure
// result leaves the simulated state untouched), their replies delayed by
// delayMs, or dropped when delayMs < 0. VELLIX_SIM_KEEP_RESULT keeps the result.
#define VELLIX_SIM_KEEP_RESULT INT32_MIN
VELLIX_SIM_API void VellixSim_override(int code, int result, int delayMs, int times);
// The next `times` posts of `code` are refused: postMessage answers -1, the
// request changes nothing and gets no reply; the request log marks it
// "refused", and so does the output history for an 802.
VELLIX_SIM_API void VellixSim_refusePosts(int code, int times);
// The next `times` requests of `code` are answered as usual, but no sooner
// than that moment of the machine's monotonic clock (CLOCK_MONOTONIC, ms),
// which every process shares: the simulators of several processes answer at
// one moment (realtime clock only).
VELLIX_SIM_API void VellixSim_holdReplies(int code, int64_t untilMachineMs, int times);
// The next `times` requests of `code` are answered delayMs late (0 or more)
// and outside their session's order: replies to what is asked after them do
// not wait for them, and the session's end (a logout, the device's loss)
// does not hold them back: they may come after it, and after a new login.
VELLIX_SIM_API void VellixSim_lateReplies(int code, int delayMs, int times);
// The next `times` posts of `code` are taken and acted on as usual (a device
// hears an 802), but postMessage answers `result` (non-zero); the request log
// and the output history note it as "postResult". Unlike a refusal.
VELLIX_SIM_API void VellixSim_postResult(int code, int result, int times);
// 1: over a link that died unnoticed (VellixSim_dropLink) the library answers
// a logout (403) by itself with 0, as if the device had, though the device
// heard nothing. 0 (the default): it gives up with -9997 after 2 s.
// -1 for an unknown device.
VELLIX_SIM_API int VellixSim_answerLogoutLocally(const char *address, int port, int locally);
// 1: a 502 ends the record searches (501) of its session and channel that are
// still answering: their remaining batches and their count-0 answer never come.
// 0 (the default): a 502 changes nothing and every search answers to its end.
// The library's default: every device without a setting of its own (the
// site's "honourSearchStop" or VellixSim_honourSearchStopOf) follows it.
VELLIX_SIM_API void VellixSim_honourSearchStop(int honour);
// The same for one device, over the library's default and the site's key:
// devices of both kinds may then run side by side. -1 for an unknown device.
VELLIX_SIM_API int VellixSim_honourSearchStopOf(const char *address, int port, int honour);
// The next `times` record searches (501) pause pauseMs after their batch
// pauseAfterBatch (counted from 0; below 0: no pause) and, when loseEnd is
// set, never send their count-0 answer. A slow start is override(501, ...).
VELLIX_SIM_API void VellixSim_shapeSearches(int pauseAfterBatch, int pauseMs, int loseEnd, int times);
// 1: the device answers the record searches (501) of each channel apart, so
// that the batches of channels searched together mix; each channel's own
// answers stay in order, batches before their count-0 answer. 0 (the
// default): a session's answers leave in the order asked. -1 for an unknown device.
VELLIX_SIM_API int VellixSim_interleaveSearches(const char *address, int port, int interleave);
// Records per batch of the device's record-search answers (501): 1 up to
// 4096; below 1 returns to the site's "searchBatchSize" (64 by default).
// -1 for an unknown device.
VELLIX_SIM_API int VellixSim_searchBatchSize(const char *address, int port, int records);
// 1: the device answers its record searches (501) with every recording that
// meets the asked span whole, as recorded: its own start and end, not clipped
// to the span and not cut at midnight. 0 (the default): clipped and cut.
// -1 for an unknown device.
VELLIX_SIM_API int VellixSim_wholeRecords(const char *address, int port, int whole);
// A recording of the device's channel (1-based) from start to end (seconds
// since 1970, end after start) of a type (0 regular, 1 external alarm,
// 2 motion, 3 alarm, 5 card), beside what it recorded already; it may run over
// midnight. Searches, playbacks and downloads find it. 0 ok, -1 unknown
// device, channel, type or an empty span.
VELLIX_SIM_API int VellixSim_addRecording(const char *address, int port, int channel, int64_t start, int64_t end,
                                          int type);
// One-shot answer of the next 905: count entries of ids and similarities.
VELLIX_SIM_API void VellixSim_setNextMatch(int count, const int *personIds, const int *similarities);

// What a window (native handle) shows.
enum VellixSimWindowKind {
    VELLIX_SIM_WINDOW_NONE = 0,
    VELLIX_SIM_WINDOW_LIVE = 1,
    VELLIX_SIM_WINDOW_PLAYBACK = 2,
    VELLIX_SIM_WINDOW_FILE = 3,
    VELLIX_SIM_WINDOW_ZOOM = 4,
};
struct VellixSimWindowInfo
{
    int kind;            // VellixSimWindowKind
    char id[64];         // session id (device id text)
    int channel;         // 1-based
    int stream;          // 0 main, 1 sub
    int64_t position;    // playback/file: recording time shown, s since 1970
    int paused;
    int step;
    int speed;           // 25 normal
    int64_t frames;      // frames presented so far
    int pan, tilt, zoom; // PTZ head of the channel
    int width, height;   // natural picture size
    int recording;       // the live stream is being recorded
    char file[512];      // local file played (kind 3)
};
// 1 when the window shows something, 0 otherwise (out is zero-filled then).
VELLIX_SIM_API int VellixSim_windowInfo(int window, VellixSimWindowInfo *out);

// The picture a window shows, drawn at width x height into pixels (0xFFRRGGBB,
// row after row): for playbacks and files exactly what the window shows at the
// recorded time it stands at. 1 when the window shows something, 0 otherwise.
VELLIX_SIM_API int VellixSim_windowPicture(int window, int width, int height, uint32_t *pixels);

// The colour (0xAARRGGBB) of the 16 x 16 block at the top-left of a channel's
// picture; channel is 1-based.
VELLIX_SIM_API uint32_t VellixSim_channelColour(int channel);

// Decoded requests in arrival order, one JSON object per line.
VELLIX_SIM_API int VellixSim_requestLog(char *buffer, int size);
VELLIX_SIM_API void VellixSim_clearLog(void);
// Alarm outputs set through 802, JSON array of {time, text, id, output, value,
// known, device, serial} (and "refused", "postResult" where they apply):
// known is true when a logged-in session of a reachable device heard the
// switch; device and serial name that device (empty when none heard it).
VELLIX_SIM_API int VellixSim_outputHistory(char *buffer, int size);
// From now on every output switch is also appended to that file as one JSON
// line: the entry of the history above plus "mono" (the machine's monotonic
// clock, ms) and "pid". Simulators of several processes may share the file:
// one site's devices driven by several clients read as one history there.
// Empty or null: none. Also the site's "outputLog" and VELLIX_SIM_OUTPUT_LOG.
VELLIX_SIM_API void VellixSim_shareOutputLog(const char *path);
// The value of the device's output (0-based, as sent in 802) as the device
// last heard it: 1 on, 0 off or never switched; -1 for an unknown device.
// Kept by serial number, so a device that moved keeps it.
VELLIX_SIM_API int VellixSim_outputState(const char *address, int port, int output);
// Copies the stored 82312-byte block of a decoder window; 1 when one was set,
// 0 when never set (block zero-filled), -1 for an unknown decoder.
VELLIX_SIM_API int VellixSim_decoderWindow(const char *decoderId, int window, void *block);
// Face library, JSON array of {person, seed}.
VELLIX_SIM_API int VellixSim_faceLibrary(char *buffer, int size);
// Files the library wrote, JSON array of {path, kind, complete, start, end}.
VELLIX_SIM_API int VellixSim_files(char *buffer, int size);
// Full name of the control socket ("" when it is not running).
VELLIX_SIM_API int VellixSim_socketName(char *buffer, int size);
