#pragma once
// Which channel of the model a decoder window's source is, and the words a
// wall window shows for it: the channel's name, or the source's address and
// channel number where the model holds no such channel (a device deleted
// since, a source another client put there).

#include "records/SharedRecords.h"
#include "tvwall/DecoderBlocks.h"

#include <QString>

class CCommon;

namespace WindowSource {

// The channel at the source's address, port and number; false when the model has none.
bool channelOf(const CCommon &bridge, const DecoderBlocks::Entry &source, CHANNEL *out);
// One window line for the source (without the line break).
QString label(const CCommon *bridge, const DecoderBlocks::Entry &source);

} // namespace WindowSource
