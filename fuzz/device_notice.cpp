// A notice block of the logic library as the callback gets it: the block's codes,
// counts and lengths come from the input, and the records behind its pointers are
// as long as the block claims (or a tiny block when the claim is past the copy
// limit, which must then not be read). The callback's deep copy and the pump's
// notice must copy exactly what was claimed, and free every block they took over.

#include "FuzzSupport.h"

#include "core/DEVICENOTICE.h"
#include "core/DeviceNoticeBuilder.h"
#include "core/LogicBuffer.h"
#include "core/QueuedNotice.h"

#include "Vellix.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

const int32_t kCodes[] = {
    NTF_CODE_ZERO, CMD_START_REAL_PLAY, CMD_STOP_REAL_PLAY, CMD_START_RECORD, CMD_STOP_RECORD, CMD_CAPTURE,
    CMD_MAGNIFY_RECT, CMD_MAGNIFY_OPEN, CMD_LOGIN, CMD_GET_DEVICE_INFO, CMD_LOGOUT, NTF_STATUS, CMD_SYNC_TIME,
    CMD_SEARCH_DEVICES, CMD_SEARCH_RECORD, CMD_STOP_PLAYBACK, CMD_START_PLAYBACK, CMD_PAUSE_PLAYBACK,
    CMD_PLAYBACK_CONTROL, CMD_SYNCH_PLAYBACK, NTF_PROGRESS, CMD_SAVE_RECORD_AS, CMD_STOP_SAVE_RECORD_AS,
    CMD_DOWNLOAD_RECORD, CMD_STOP_DOWNLOAD, NTF_DOWNLOAD, CMD_MAGNIFY_RECT_PLAYBACK, CMD_MAGNIFY_OPEN_PLAYBACK,
    NTF_FILE_PLAY, CMD_CAPTURE_PLAYBACK, NTF_FILE_PLAY2, NTF_ALARM, CMD_ALARM_OUTPUT, NTF_SMART_ALARM,
    CMD_FACE_INIT, CMD_FACE_RESET, CMD_FACE_ADD, NTF_FACE, CMD_FACE_MATCH, CMD_DECODER_INFO, CMD_DECODER_SPLIT,
    CMD_DECODER_PLAY,
};
constexpr size_t kCodeCount = sizeof kCodes / sizeof kCodes[0];

// The bytes the library claims behind each pointer; 0 where the code carries none.
struct Claims
{
    int64_t bytes[3] = {0, 0, 0};
};

Claims claimsOf(const LogicMessage &block)
{
    Claims claims;
    switch (block.code) {
    case CMD_SEARCH_DEVICES:
        claims.bytes[0] = int64_t(block.param3) * ONLINE_DEVICE_RECORD_SIZE;
        break;
    case CMD_SEARCH_RECORD:
        claims.bytes[0] = int64_t(block.count) * RECORD_ATTRIBUTE_SIZE;
        break;
    case CMD_DECODER_INFO:
        if (block.param2 == 4)
            claims.bytes[0] = DECODER_WINDOW_BLOCK_SIZE;
        else if (block.param2 == 3)
            claims.bytes[0] = SPLIT_BLOCK_SIZE;
        break;
    case NTF_SMART_ALARM: {
        const bool plates = block.param1 == 161 || block.param1 == 162;
        claims.bytes[0] = int64_t(block.param2) * (plates ? PLATE_RECORD_SIZE : SMART_ITEM_SIZE);
        claims.bytes[1] = int64_t(block.param2) * FACE_RECORD_SIZE;
        claims.bytes[2] = block.param5;
        break;
    }
    case CMD_FACE_ADD:
    case NTF_FACE:
    case CMD_FACE_MATCH:
        // Passed on untouched; any block will do.
        claims.bytes[0] = claims.bytes[1] = claims.bytes[2] = 64;
        break;
    default:
        break;
    }
    return claims;
}

// Replies that hand back the block their request gave the library.
bool handsBackRequestBlock(const LogicMessage &block)
{
    switch (block.code) {
    case CMD_MAGNIFY_RECT:
    case CMD_MAGNIFY_OPEN:
    case CMD_MAGNIFY_RECT_PLAYBACK:
    case CMD_MAGNIFY_OPEN_PLAYBACK:
    case CMD_DECODER_SPLIT:
        return true;
    case CMD_DECODER_PLAY:
        return block.param2 == 5 || block.param2 == 6;
    default:
        return false;
    }
}

bool copyAllowed(int64_t bytes)
{
    return bytes > 0 && bytes <= LogicBuffer::kCopyLimit;
}

// Compares a copy with its source over the claimed length (ASan reports a short copy).
void requireCopy(const void *copy, const std::vector<unsigned char> &source, int64_t bytes, const char *what)
{
    FuzzSupport::require(copy != nullptr, what);
    FuzzSupport::require(memcmp(copy, source.data(), size_t(bytes)) == 0, what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    LogicMessage block;
    memset(&block, 0, sizeof block);
    memcpy(&block, data + 1, std::min(size - 1, sizeof block));
    // Mostly the codes the client knows; now and then whatever the input says.
    if (data[0] < 0xF0)
        block.code = kCodes[data[0] % kCodeCount];
    const uint8_t *payload = data + 1 + std::min(size - 1, sizeof block);
    const size_t payloadSize = size - size_t(payload - data);

    // The reserved field says which pointers the library filled in.
    const Claims claims = claimsOf(block);
    std::vector<unsigned char> sources[3];
    void *pointers[3] = {nullptr, nullptr, nullptr};
    for (int slot = 0; slot < 3; ++slot) {
        if (claims.bytes[slot] == 0 || !(block.reserved & (1 << slot)))
            continue;
        sources[slot].resize(copyAllowed(claims.bytes[slot]) ? size_t(claims.bytes[slot]) : 1);
        for (size_t i = 0; payloadSize > 0 && i < sources[slot].size(); ++i)
            sources[slot][i] = payload[i % payloadSize];
        pointers[slot] = sources[slot].data();
    }
    block.data1 = pointers[0];
    block.data2 = pointers[1];
    block.data3 = pointers[2];
    if (handsBackRequestBlock(block) && (block.reserved & 8))
        block.data1 = LogicBuffer::allocate(RECT_BLOCK_SIZE);

    const int liveBefore = LogicBuffer::liveBlocks() - (handsBackRequestBlock(block) && block.data1 ? 1 : 0);

    // The callback: the alarm list's own notice, and the queued copy.
    std::unique_ptr<DEVICENOTICE> alarm(DeviceNoticeBuilder::buildAlarmNotice(block));
    if (alarm && block.code == NTF_SMART_ALARM) {
        if (block.data3 && copyAllowed(claims.bytes[2])) {
            requireCopy(alarm->rawData, sources[2], claims.bytes[2], "804 raw bytes not copied whole");
            FuzzSupport::require(alarm->rawLength == block.param5, "804 raw length differs from the block");
        } else {
            FuzzSupport::require(!alarm->rawData && alarm->rawLength == 0, "804 raw bytes past the limit kept");
        }
        const bool faces = block.param1 == 51 || block.param1 == 151 || block.param1 == 152;
        const bool plates = block.param1 == 161 || block.param1 == 162;
        const int slot = faces ? 1 : 0;
        void *copied = faces ? alarm->faceItems : plates ? alarm->smartItems : alarm->items;
        if (block.param2 > 0 && pointers[slot] && copyAllowed(claims.bytes[slot]))
            requireCopy(copied, sources[slot], claims.bytes[slot], "804 items not copied whole");
        else
            FuzzSupport::require(!copied, "804 items past the limit kept");
    }
    alarm.reset();

    PumpedNotice pumped = DeviceNoticeBuilder::buildForPump(QueuedNotice(block), 1);
    DEVICENOTICE *notice = pumped.notice;
    FuzzSupport::require(notice != nullptr, "no notice built");
    bool recordsExpected = false;
    switch (block.code) {
    case CMD_SEARCH_DEVICES:
        recordsExpected = block.param1 == 0 && block.param3 > 0;
        break;
    case CMD_SEARCH_RECORD:
        recordsExpected = block.count > 0;
        break;
    case CMD_DECODER_INFO:
        recordsExpected = block.param2 == 4;
        break;
    default:
        break;
    }
    if (recordsExpected && block.data1 && copyAllowed(claims.bytes[0]))
        requireCopy(notice->data, sources[0], claims.bytes[0], "reply records not copied whole");
    else if (recordsExpected)
        FuzzSupport::require(!notice->data, "reply records past the limit kept");
    notice->Release();

    FuzzSupport::require(LogicBuffer::liveBlocks() == liveBefore, "a block taken over was not freed");
    return 0;
}
