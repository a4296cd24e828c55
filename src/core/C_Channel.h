#pragma once
// A channel of the in-memory model, or one placement of a channel into a group
// (then chanBindId is the placement's own number).

#include "core/IAddRefAble.h"
#include "records/SharedRecords.h"

class C_Channel : public IAddRefAble, public CHANNEL
{
public:
    C_Channel() = default;
    explicit C_Channel(const CHANNEL &record) : CHANNEL(record) {}

    const CHANNEL &record() const { return *this; }
    void setRecord(const CHANNEL &record) { static_cast<CHANNEL &>(*this) = record; }
};
