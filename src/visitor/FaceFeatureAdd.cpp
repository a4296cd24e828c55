#include "visitor/FaceFeatureAdd.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/LogicBuffer.h"
#include "Vellix.h"
#include "visitor/VisitorLogging.h"
#include "visitor/VisitorRecords.h"

#include <QEventLoop>
#include <QSet>
#include <QTimer>

#include <cstring>

namespace {

int replyTimeoutMs = FaceFeatureAdd::kReplyTimeoutMs;

// GUI thread only, like every 903 reply.
QSet<const void *> &awaitedBlocks()
{
    static QSet<const void *> blocks;
    return blocks;
}

} // namespace

void FaceFeatureAdd::setReplyTimeoutMs(int ms)
{
    replyTimeoutMs = ms;
}

FaceFeatureAdd::FaceFeatureAdd(QObject *parent) : QObject(parent) {}

FaceFeatureAdd::~FaceFeatureAdd()
{
    stopAwaiting();
}

bool FaceFeatureAdd::isAwaited(const void *block)
{
    return block && awaitedBlocks().contains(block);
}

FaceFeatureAdd::Outcome FaceFeatureAdd::addAndWait(int personId, const uint8_t *characterCode)
{
    CCommon *bridge = CCommon::Instance();
    const int count = acceptedFeatureCount(bridge->getFaceFeatureLength());
    if (count <= 0)
        return NotPosted;
    void *block = LogicBuffer::allocate(qint64(count) * 4);
    if (!block)
        return NotPosted;
    std::memcpy(block, characterCode, size_t(count) * 4);

    m_block = block;
    m_outcome = NoAnswer;
    awaitedBlocks().insert(block);
    QMetaObject::Connection replies =
        connect(bridge, &CCommon::signalDeviceNotice, this, &FaceFeatureAdd::onDeviceNotice);
    // The post's result proves nothing: a library that answered non-zero may
    // still have taken the block, and its reply hands it back. So the reply is
    // awaited as for any post, and the block is never freed here.
    if (bridge->addFaceFeature(personId, block) != 0)
        qCWarning(lcVisitor) << "face feature of person" << personId << "posted with a non-zero result";

    QEventLoop wait;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(this, &FaceFeatureAdd::answered, &wait, &QEventLoop::quit);
    giveUp.start(replyTimeoutMs);
    // A reply pumped before the loop starts has already set the outcome.
    if (m_block)
        wait.exec();
    disconnect(replies);
    if (m_block) {
        // A late reply is freed by the face library's reply handler.
        qCWarning(lcVisitor) << "face feature of person" << personId << "got no answer";
        stopAwaiting();
    }
    return m_outcome;
}

void FaceFeatureAdd::onDeviceNotice(void *pointer)
{
    auto *notice = static_cast<DEVICENOTICE *>(pointer);
    if (!notice || !m_block || notice->type != CMD_FACE_ADD || notice->data != m_block)
        return;
    notice->AddRef();
    m_outcome = notice->result == 1 ? Accepted : Refused;
    stopAwaiting();
    LogicBuffer::release(notice->data);
    notice->data = nullptr;
    notice->Release();
    emit answered();
}

void FaceFeatureAdd::stopAwaiting()
{
    if (m_block)
        awaitedBlocks().remove(m_block);
    m_block = nullptr;
}
