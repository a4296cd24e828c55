/*
 * Answers the decoder requests from state kept per device. handle() resolves the session once and
 * passes -1 when it is not online or its device is no decoder; the handlers then still reply, with
 * result -1. State changes while the request is handled, and only the notice waits for its
 * latency. Lookups through windowBlock() never create an entry, while decoder() does so on first
 * use.
 */
#include "SimDecoderService.h"

#include "SimCore.h"
#include "SimRecords.h"

void SimDecoderService::handle(const LogicMessage &request)
{
    const QByteArray id = simFieldBytes(request.text1, sizeof request.text1);
    const int device = core().onlineDevice(id);
    const bool isDecoder = device >= 0 && core().site().devices.at(device).decoderSplit > 0;
    if (request.code == CMD_DECODER_INFO)
        info(request, id, isDecoder ? device : -1);
    else if (request.code == CMD_DECODER_SPLIT)
        split(request, id, isDecoder ? device : -1);
    else
        play(request, id, isDecoder ? device : -1);
}

// The first use takes the split from the site; afterwards a split request changes it, until
// reset() clears the table. Use the reference at once, since a later insert may move the entries.
SimDecoderService::Decoder &SimDecoderService::decoder(int device)
{
    auto it = m_decoders.find(device);
    if (it == m_decoders.end()) {
        Decoder fresh;
        fresh.split = core().site().devices.at(device).decoderSplit;
        it = m_decoders.insert(device, fresh);
    }
    return it.value();
}

void SimDecoderService::info(const LogicMessage &request, const QByteArray &id, int device)
{
    SimNotice reply(CMD_DECODER_INFO);
    reply.block.param1 = device < 0 ? -1 : 0;
    reply.block.param2 = request.param1;
    reply.block.param3 = request.param3;
    reply.block.param4 = request.param4;
    reply.setText(1, id);
    // Type 3 asks for the split, type 4 for the one window named in param4. A window never set
    // still gets result 0, with a zero block that carries its index. Other types turn the result
    // back to -1.
    if (device >= 0 && request.param1 == 3) {
        QByteArray block(SPLIT_BLOCK_SIZE, '\0');
        SimRecords::putInt32(block, 0, decoder(device).split);
        reply.attach(1, block);
    } else if (device >= 0 && request.param1 == 4) {
        QByteArray block;
        windowBlock(id, request.param4, &block);
        reply.attach(1, block);
    } else if (device >= 0) {
        reply.block.param1 = -1;
    }
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_DECODER_INFO, device, 30));
}

void SimDecoderService::split(const LogicMessage &request, const QByteArray &id, int device)
{
    SimNotice reply(CMD_DECODER_SPLIT);
    // Without a block there is no split to read, so a null data1 is refused like an unknown
    // decoder.
    reply.block.param1 = device >= 0 && request.data1 ? 0 : -1;
    if (reply.block.param1 == 0)
        decoder(device).split = SimRecords::int32At(static_cast<const char *>(request.data1), 0);
    reply.block.param3 = request.param3;
    reply.block.data1 = request.data1;   // the client's block, handed back
    reply.setText(1, id);
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_DECODER_SPLIT, device, 20));
}

void SimDecoderService::play(const LogicMessage &request, const QByteArray &id, int device)
{
    SimNotice reply(CMD_DECODER_PLAY);
    reply.block.param1 = -1;
    reply.block.param2 = request.param1;
    reply.setText(1, id);
    const char *data = static_cast<const char *>(request.data1);
    if (device >= 0) {
        Decoder &target = decoder(device);
        // 5 sets one window, 6 replaces the whole set and 7 clears; anything else leaves the
        // result at -1.
        switch (request.param1) {
        case 5:
            if (data && request.param4 >= 0 && request.param4 < maxWindows) {
                // The bytes are copied, so the stored window does not depend on the client's
                // block. Its index is then overwritten with param4, so that block and key agree.
                QByteArray block(data, DECODER_WINDOW_BLOCK_SIZE);
                SimRecords::putInt32(block, 0, request.param4);
                target.windows.insert(request.param4, block);
                reply.block.param1 = 0;
            }
            break;
        case 6:
            if (data) {
                // The block starts with the count, and window w follows at 4 + w *
                // DECODER_WINDOW_BLOCK_SIZE. The count is held to 0..36; windows beyond it are
                // gone after the clear, so a count of 0 empties the decoder.
                const int count = qBound(0, SimRecords::int32At(data, 0), maxWindows);
                target.windows.clear();
                for (int w = 0; w < count; ++w)
                    target.windows.insert(w, QByteArray(data + 4 + qint64(DECODER_WINDOW_BLOCK_SIZE) * w, DECODER_WINDOW_BLOCK_SIZE));
                reply.block.param1 = 0;
            }
            break;
        case 7:
            // Only -1 in both fields clears everything. Removing a window that was not set is
            // answered 0 as well.
            if (request.param3 == -1 && request.param4 == -1)
                target.windows.clear();
            else
                target.windows.remove(request.param4);
            reply.block.param1 = 0;
            break;
        default:
            break;
        }
    }
    if (request.param1 == 5 || request.param1 == 6)
        reply.block.data1 = request.data1;   // the client's block, handed back
    core().send(reply, QString::fromUtf8(id), core().latency(CMD_DECODER_PLAY, device, 20));
}

int SimDecoderService::decoderDevice(const QByteArray &id) const
{
    // The id is tried as a session first, then looked up in the site. Unlike handle(), this does
    // not ask whether the device is online.
    int device = core().sessions().deviceOf(id);
    if (device < 0)
        device = core().site().findDevice(QString::fromUtf8(id), 0);
    return device >= 0 && core().site().devices.at(device).decoderSplit > 0 ? device : -1;
}

int SimDecoderService::windowBlock(const QByteArray &id, int window, QByteArray *block) const
{
    const int device = decoderDevice(id);
    // Entries are made only for valid devices, so -1 finds none and falls through to the zero
    // block, which is filled in even for an unknown decoder.
    auto it = m_decoders.constFind(device);
    if (it != m_decoders.constEnd() && it->windows.contains(window)) {
        *block = it->windows.value(window);
        return 1;
    }
    *block = QByteArray(DECODER_WINDOW_BLOCK_SIZE, '\0');
    SimRecords::putInt32(*block, 0, window);
    return device < 0 ? -1 : 0;
}
