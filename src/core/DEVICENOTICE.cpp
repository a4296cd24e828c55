/*
 * Moves buffers into the notice and points its public fields at them, so a field stays usable as
 * long as the notice keeps that buffer.
 */
#include "core/DEVICENOTICE.h"

#include <utility>

void DEVICENOTICE::adoptData(LogicBuffer buffer)
{
    m_data = std::move(buffer);
    // Read after the move, from the member that now owns the block.
    data = m_data.data();
}

void DEVICENOTICE::adoptRawData(LogicBuffer buffer)
{
    m_rawData = std::move(buffer);
    rawData = static_cast<unsigned char *>(m_rawData.data());
    // Derived from the pointer, so a null buffer also resets the length to 0.
    rawLength = rawData ? int32_t(m_rawData.size()) : 0;
}

void DEVICENOTICE::adoptItems(LogicBuffer buffer)
{
    m_items = std::move(buffer);
    items = m_items.data();
}

void DEVICENOTICE::adoptFaceItems(LogicBuffer buffer)
{
    m_faceItems = std::move(buffer);
    faceItems = m_faceItems.data();
}

void DEVICENOTICE::adoptSmartItems(LogicBuffer buffer)
{
    m_smartItems = std::move(buffer);
    smartItems = m_smartItems.data();
}

void DEVICENOTICE::dropData()
{
    if (!data || data != m_data.data())
        return;
    m_data.reset();
    data = nullptr;
}
