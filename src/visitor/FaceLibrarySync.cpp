#include "visitor/FaceLibrarySync.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/LogicBuffer.h"
#include "Vellix.h"
#include "visitor/SqlVistorDatabase.h"

#include <cstring>

FaceLibrarySync::FaceLibrarySync(QObject *parent) : QObject(parent)
{
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &FaceLibrarySync::onDeviceNotice);
}

void FaceLibrarySync::syncAll(SqlVistorDatabase *store)
{
    CCommon *bridge = CCommon::Instance();
    bridge->initFaceLibrary(QStringLiteral("config.txt"));
    bridge->resetFaceLibrary();
    // Row by row: ten thousand records of 17 kB each need not be held at once.
    store->forEachPerson([](const perinfo &person) { postFeature(person.personId, person.characterCode); });
}

int FaceLibrarySync::postFeature(int personId, const uint8_t *characterCode)
{
    CCommon *bridge = CCommon::Instance();
    const int count = acceptedFeatureCount(bridge->getFaceFeatureLength());
    if (count <= 0)
        return -1;
    void *block = LogicBuffer::allocate(qint64(count) * 4);
    if (block)
        std::memcpy(block, characterCode, size_t(count) * 4);
    return bridge->addFaceFeature(personId, block);
}

void FaceLibrarySync::onDeviceNotice(void *pointer)
{
    auto *notice = static_cast<DEVICENOTICE *>(pointer);
    if (!notice)
        return;
    notice->AddRef();
    if (notice->type == CMD_FACE_ADD && notice->data) {
        LogicBuffer::release(notice->data);
        // A second handler must not free it again.
        notice->data = nullptr;
    }
    notice->Release();
}
