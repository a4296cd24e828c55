#pragma once
// A device of the in-memory model: the device record plus its login status,
// shared by reference count between the model and whoever holds it for a while
// (the login pass holds every device while it posts).

#include "core/IAddRefAble.h"
#include "records/SharedRecords.h"

#include <cstdint>

class C_Device : public IAddRefAble, public DEVICE
{
public:
    // Login status values (see the login loop).
    static constexpr int32_t kStatusOffline = 0;
    static constexpr int32_t kStatusOnline = 1;
    static constexpr int32_t kStatusLoginPending = 999999999;

    C_Device() { deviceType = -1; }
    explicit C_Device(const DEVICE &record) : DEVICE(record) {}

    const DEVICE &record() const { return *this; }
    void setRecord(const DEVICE &record) { static_cast<DEVICE &>(*this) = record; }

    int32_t status = kStatusOffline;
};
