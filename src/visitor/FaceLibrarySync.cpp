/*
 * Fills the logic library's face library from the stored persons and frees the feature blocks its
 * replies hand back. syncAll() resets the library and fixes the range of rows, then step() posts
 * them in short slices, re-arming a zero timer until the range is done. Replies arrive separately
 * through the bridge's notice signal.
 */
#include "visitor/FaceLibrarySync.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/LogicBuffer.h"
#include "Vellix.h"
#include "visitor/FaceFeatureAdd.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorLogging.h"

#include <algorithm>
#include <cstring>

FaceLibrarySync::FaceLibrarySync(QObject *parent) : QObject(parent)
{
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &FaceLibrarySync::onDeviceNotice);
    m_nextStep.setSingleShot(true);
    m_nextStep.setInterval(0);
    connect(&m_nextStep, &QTimer::timeout, this, &FaceLibrarySync::step);
}

void FaceLibrarySync::syncAll(SqlVistorDatabase *store)
{
    // A step still pending from an earlier refill must not run, and isSyncing() must read false if
    // this start fails below.
    m_nextStep.stop();
    m_store = nullptr;
    CCommon *bridge = CCommon::Instance();
    bridge->initFaceLibrary(QStringLiteral("config.txt"));
    bridge->resetFaceLibrary();
    // A missing store shares the failure path of an unreadable one; both still report synced(0).
    const int lastRow = store ? store->lastPersonRow() : -1;
    if (lastRow < 0) {
        qCWarning(lcVisitor) << "face library refill: the persons cannot be read";
        emit synced(0);
        return;
    }
    m_store = store;
    m_afterRow = 0;
    m_lastRow = lastRow;
    m_posted = 0;
    // A short refill can finish in this call, so synced() may be emitted before syncAll() returns.
    step();
}

void FaceLibrarySync::step()
{
    if (!m_store)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    int rowsThisStep = 0;
    bool done = false;
    // Time is checked only between reads, so a step can overrun kStepMs by one batch.
    while (!done && elapsed.elapsed() < kStepMs && (m_stepRows <= 0 || rowsThisStep < m_stepRows)) {
        // With m_stepRows at 40, full reads take 32 rows, then 8, and the step ends.
        const int limit = m_stepRows > 0 ? std::min(kRowsPerRead, m_stepRows - rowsThisStep) : kRowsPerRead;
        // Row by row: ten thousand records of 17 kB each need not be held at once.
        const int read = m_store->forPersonsAfter(m_afterRow, m_lastRow, limit, [this](int row, const perinfo &person) {
            postFeature(person.personId, person.characterCode);
            m_afterRow = row;
            ++m_posted;
        });
        if (read < 0)
            qCWarning(lcVisitor) << "face library refill: reading the persons failed after row" << m_afterRow;
        rowsThisStep += std::max(read, 0);
        // A short read means no rows are left; a failed one, being negative, also ends the refill.
        done = read < limit || m_afterRow >= m_lastRow;
    }
    if (!done) {
        m_nextStep.start();
        return;
    }
    // Cleared before the signal, so a slot sees the refill as over and may start another.
    m_store = nullptr;
    emit synced(m_posted);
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
    // Whatever the result, the block is not freed here: it comes back with the reply.
    return bridge->addFaceFeature(personId, block);
}

void FaceLibrarySync::onDeviceNotice(void *pointer)
{
    auto *notice = static_cast<DEVICENOTICE *>(pointer);
    if (!notice)
        return;
    notice->AddRef();
    // A feature whose poster waits for the answer is freed by that poster.
    if (notice->type == CMD_FACE_ADD && notice->data && !FaceFeatureAdd::isAwaited(notice->data)) {
        LogicBuffer::release(notice->data);
        // A second handler must not free it again.
        notice->data = nullptr;
    }
    notice->Release();
}
