#pragma once
// A channel group of the in-memory model.

#include "core/IAddRefAble.h"
#include "records/SharedRecords.h"

class C_Group : public IAddRefAble, public GROUP
{
public:
    C_Group() = default;
    explicit C_Group(const GROUP &record) : GROUP(record) {}

    const GROUP &record() const { return *this; }
};
