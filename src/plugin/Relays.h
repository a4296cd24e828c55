#pragma once
// The plug-in's own callbacks, registered with the play library in place of
// the host's: they pass the call on to the host callback of the moment, with
// the host id as last argument and frame types in the host's numbering.

#include "RVPlayPlus.h"
#include "rvplaysdk.h"

namespace Relays {

// The host's number of a play-library frame type; 0 for types it has none for.
int32_t hostFrameType(int32_t libraryType);

void RVPLAY_CALL draw(int32_t port, RVPLAY_DC dc, intptr_t libraryUser);
void RVPLAY_CALL decode(int32_t port, const char *data, int32_t size, const RVPLAY_FrameInfo *frame,
                        intptr_t reserved1, intptr_t reserved2);
int32_t RVPLAY_CALL audio(const uint8_t *samples, uint32_t length, intptr_t user);
void RVPLAY_CALL fileEnd(int32_t port, intptr_t user);

} // namespace Relays
