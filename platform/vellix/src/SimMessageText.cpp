/*
 * Turns message blocks into JSON objects fit for a log, with a readable name next to the numeric
 * code. request and notice both write the code, name and parameters first. request then chooses by
 * code how to read the text and data fields, since some commands keep binary values or a password
 * there. notice writes the texts as they are, apart from two codes whose text3 holds times.
 */
#include "SimMessageText.h"

#include "SimNotice.h"
#include "SimRecords.h"

#include <QJsonArray>

namespace {

// Fields have a fixed width, so the width has to be passed along to bound the read; the bytes are
// taken as UTF-8.
QString text(const char *field, int width)
{
    return QString::fromUtf8(simFieldBytes(field, width));
}

// Two 64-bit times lie inside text3, at bytes 16 to 23 and 24 to 31. JSON numbers are doubles,
// which hold whole numbers exactly up to 2^53, far beyond any time in seconds.
void putDescriptor(QJsonObject &object, const LogicMessage &block)
{
    object.insert(QStringLiteral("start"), double(SimRecords::int64At(block.text3, 16)));
    object.insert(QStringLiteral("end"), double(SimRecords::int64At(block.text3, 24)));
}

// Reads four 32-bit values, so data has to point to at least 16 bytes. With null the "rect" key is
// left out altogether.
void putRectangle(QJsonObject &object, const void *data)
{
    if (!data)
        return;
    const char *bytes = static_cast<const char *>(data);
    object.insert(QStringLiteral("rect"), QJsonArray{SimRecords::int32At(bytes, 0), SimRecords::int32At(bytes, 4),
                                                     SimRecords::int32At(bytes, 8), SimRecords::int32At(bytes, 12)});
}

} // namespace

namespace SimMessageText {

// The names are string literals, so the pointer stays valid and must not be freed. A code that is
// not listed gives "UNKNOWN", and its number can still be read from the "code" entry. A new
// command needs a line here to show up by name.
const char *codeName(int code)
{
    switch (code) {
    case 0: return "NTF_CODE_ZERO";
    case 201: return "CMD_START_REAL_PLAY";
    case 203: return "CMD_STOP_REAL_PLAY";
    case 206: return "CMD_START_RECORD";
    case 207: return "CMD_STOP_RECORD";
    case 208: return "CMD_CAPTURE";
    case 218: return "CMD_MAGNIFY_RECT";
    case 219: return "CMD_MAGNIFY_OPEN";
    case 401: return "CMD_LOGIN";
    case 402: return "CMD_GET_DEVICE_INFO";
    case 403: return "CMD_LOGOUT";
    case 413: return "CMD_SYNC_TIME";
    case 414: return "CMD_SEARCH_DEVICES";
    case 501: return "CMD_SEARCH_RECORD";
    case 502: return "CMD_STOP_PLAYBACK";
    case 503: return "CMD_START_PLAYBACK";
    case 504: return "CMD_PAUSE_PLAYBACK";
    case 505: return "CMD_PLAYBACK_CONTROL";
    case 506: return "CMD_SYNCH_PLAYBACK";
    case 507: return "NTF_PROGRESS";
    case 508: return "CMD_SAVE_RECORD_AS";
    case 509: return "CMD_STOP_SAVE_RECORD_AS";
    case 510: return "CMD_DOWNLOAD_RECORD";
    case 511: return "CMD_STOP_DOWNLOAD";
    case 512: return "NTF_DOWNLOAD";
    case 514: return "CMD_MAGNIFY_RECT_PLAYBACK";
    case 515: return "CMD_MAGNIFY_OPEN_PLAYBACK";
    case 516: return "NTF_FILE_PLAY";
    case 517: return "CMD_CAPTURE_PLAYBACK";
    case 518: return "NTF_FILE_PLAY2";
    case 601: return "CMD_PTZ";
    case 602: return "CMD_PTZ_LENS";
    case 603: return "CMD_PRESET";
    case 604: return "NTF_PTZ";
    case 607: return "CMD_PTZ_3D";
    case 701: return "CMD_START_TALK";
    case 702: return "CMD_STOP_TALK";
    case 703: return "NTF_TALK";
    case 704: return "NTF_TALK2";
    case 801: return "NTF_ALARM";
    case 802: return "CMD_ALARM_OUTPUT";
    case 804: return "NTF_SMART_ALARM";
    case 901: return "CMD_FACE_INIT";
    case 902: return "CMD_FACE_RESET";
    case 903: return "CMD_FACE_ADD";
    case 904: return "NTF_FACE";
    case 905: return "CMD_FACE_MATCH";
    case 1001: return "CMD_DECODER_INFO";
    case 1002: return "CMD_DECODER_SPLIT";
    case 1003: return "CMD_DECODER_PLAY";
    default: return "UNKNOWN";
    }
}

// Fields that are not plain text need a case of their own in the switch below; the rest is handled
// by the default.
QJsonObject request(const LogicMessage &block)
{
    QJsonObject object{{QStringLiteral("code"), block.code},
                       {QStringLiteral("name"), QLatin1String(codeName(block.code))},
                       {QStringLiteral("p1"), block.param1},
                       {QStringLiteral("p2"), block.param2},
                       {QStringLiteral("p3"), block.param3},
                       {QStringLiteral("p4"), block.param4},
                       {QStringLiteral("p5"), double(block.param5)}};
    switch (block.code) {
    case CMD_LOGIN:
    case CMD_GET_DEVICE_INFO: {
        // text2 holds user NUL password: only the user goes into a log.
        object.insert(QStringLiteral("t1"), text(block.text1, sizeof block.text1));
        // text() ends at the first NUL. Logging the full width of the field instead would carry on
        // into the password.
        object.insert(QStringLiteral("user"), text(block.text2, sizeof block.text2));
        object.insert(QStringLiteral("t3"), text(block.text3, sizeof block.text3));
        break;
    }
    case CMD_START_PLAYBACK:
    case CMD_DOWNLOAD_RECORD:
    case CMD_STOP_DOWNLOAD:
        object.insert(QStringLiteral("t1"), text(block.text1, sizeof block.text1));
        object.insert(QStringLiteral("t2"), text(block.text2, sizeof block.text2));
        // text3 is read as times here and not as text, because its bytes are binary.
        putDescriptor(object, block);
        break;
    // These commands pass their rectangle through data1, so text2 and text3 are not logged.
    case CMD_MAGNIFY_RECT:
    case CMD_MAGNIFY_OPEN:
    case CMD_MAGNIFY_RECT_PLAYBACK:
    case CMD_MAGNIFY_OPEN_PLAYBACK:
        object.insert(QStringLiteral("t1"), text(block.text1, sizeof block.text1));
        putRectangle(object, block.data1);
        break;
    case CMD_DECODER_SPLIT:
        object.insert(QStringLiteral("t1"), text(block.text1, sizeof block.text1));
        // Without data the key is missing, which keeps "no split given" apart from a split of 0.
        if (block.data1)
            object.insert(QStringLiteral("split"), SimRecords::int32At(static_cast<const char *>(block.data1), 0));
        break;
    // All three texts are logged as they stand, so a command that puts a secret or binary data in
    // one of them must not end up here.
    default:
        object.insert(QStringLiteral("t1"), text(block.text1, sizeof block.text1));
        object.insert(QStringLiteral("t2"), text(block.text2, sizeof block.text2));
        object.insert(QStringLiteral("t3"), text(block.text3, sizeof block.text3));
        break;
    }
    return object;
}

// Adds the count and the sequence number from param6 to what a request shows. The data pointers
// are not followed, so a notice can be logged without knowing what its data looks like.
QJsonObject notice(const LogicMessage &block)
{
    QJsonObject object{{QStringLiteral("code"), block.code},
                       {QStringLiteral("name"), QLatin1String(codeName(block.code))},
                       {QStringLiteral("p1"), block.param1},
                       {QStringLiteral("p2"), block.param2},
                       {QStringLiteral("p3"), block.param3},
                       {QStringLiteral("p4"), block.param4},
                       {QStringLiteral("p5"), double(block.param5)},
                       {QStringLiteral("count"), block.count},
                       {QStringLiteral("seq"), block.param6},
                       {QStringLiteral("t1"), text(block.text1, sizeof block.text1)},
                       {QStringLiteral("t2"), text(block.text2, sizeof block.text2)}};
    // For these two codes "start" and "end" take the place of "t3", so a reader of the log must
    // not expect "t3" in every notice.
    if (block.code == CMD_DOWNLOAD_RECORD || block.code == CMD_STOP_DOWNLOAD)
        putDescriptor(object, block);
    else
        object.insert(QStringLiteral("t3"), text(block.text3, sizeof block.text3));
    return object;
}

} // namespace SimMessageText
