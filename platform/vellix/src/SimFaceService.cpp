/*
 * Keeps a library of face features by person number and answers the face requests with delayed
 * notices. Features arrive as raw memory, are copied by featureAt and are ranked by
 * SimFaceFeatures::similarity. A match result set beforehand replaces the ranking for one request.
 */
#include "SimFaceService.h"

#include "SimCore.h"
#include "SimFaceFeatures.h"

#include <QJsonObject>

#include <algorithm>
#include <cstring>

namespace {

// The bytes are copied, so the result does not depend on the vector's lifetime.
QByteArray int32Array(const QVector<int> &values)
{
    return QByteArray(reinterpret_cast<const char *>(values.constData()), values.size() * int(sizeof(int)));
}

} // namespace

void SimFaceService::reset()
{
    m_persons.clear();
    m_nextMatch.reset();
}

QVector<quint32> SimFaceService::featureAt(const void *data) const
{
    if (!data)
        return {};
    // The block carries no length of its own: the caller must supply faceFeatureLength 32-bit
    // values, or the copy reads past its end.
    QVector<quint32> feature(core().site().faceFeatureLength);
    std::memcpy(feature.data(), data, size_t(feature.size()) * sizeof(quint32));
    return feature;
}

void SimFaceService::handle(const LogicMessage &request)
{
    SimNotice reply(request.code);
    switch (request.code) {
    case CMD_FACE_INIT:
        m_persons.clear();
        reply.block.param1 = 0;
        break;
    case CMD_FACE_RESET:
        m_persons.clear();
        // A reset sends no notice, unlike init, which clears the same map and answers.
        return;
    case CMD_FACE_ADD: {
        const QVector<quint32> feature = featureAt(request.data1);
        // Adding a person number again replaces its feature. A null block stores nothing and is
        // answered with -1.
        if (!feature.isEmpty())
            m_persons.insert(request.param1, feature);
        reply.block.param1 = feature.isEmpty() ? -1 : 0;
        reply.block.param2 = request.param2;
        reply.block.data1 = request.data1;   // the client's block, handed back
        break;
    }
    case CMD_FACE_MATCH:
        match(request);
        return;
    default:
        return;
    }
    core().send(reply, QStringLiteral("face"), core().latency(request.code, -1, 20));
}

void SimFaceService::match(const LogicMessage &request)
{
    QVector<int> ids;
    QVector<int> similarities;
    if (m_nextMatch) {
        ids = m_nextMatch->first;
        similarities = m_nextMatch->second;
        // The prepared result serves once; the next match ranks the library again.
        m_nextMatch.reset();
    } else {
        const QVector<quint32> probe = featureAt(request.data1);
        QVector<QPair<int, int>> ranked;   // similarity, person
        for (auto it = m_persons.constBegin(); it != m_persons.constEnd(); ++it)
            ranked.append({SimFaceFeatures::similarity(probe, it.value()), it.key()});
        // The map is walked in ascending person number and the sort is stable, so equal scores
        // keep the lower number first.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first > b.first; });
        // A requested count of 0 or less still yields the best person. With three persons and a
        // count of 2, the top two are returned.
        const int limit = qMax(1, request.param2);
        for (int i = 0; i < ranked.size() && i < limit; ++i) {
            similarities.append(ranked.at(i).first);
            ids.append(ranked.at(i).second);
        }
    }
    SimNotice reply(CMD_FACE_MATCH);
    reply.block.param1 = 0;
    // The receiver learns the length of the lists from this count, taken from ids alone, so a
    // prepared similarities list must be as long as ids.
    reply.block.param2 = ids.size();
    reply.block.param3 = request.param1;
    reply.block.data1 = request.data1;
    // The lists pass to the receiver, which frees them.
    reply.handOver(2, int32Array(ids));
    reply.handOver(3, int32Array(similarities));
    core().send(std::move(reply), QStringLiteral("face"), core().latency(CMD_FACE_MATCH, -1, 20));
}

void SimFaceService::setNextMatch(const QVector<int> &ids, const QVector<int> &similarities)
{
    m_nextMatch = qMakePair(ids, similarities);
}

QJsonArray SimFaceService::library() const
{
    QJsonArray persons;
    for (auto it = m_persons.constBegin(); it != m_persons.constEnd(); ++it) {
        // Only a seeded feature holds a seed at index 1; in a grid that value is a luminance,
        // hence -1.
        const bool seeded = it.value().size() > 1 && it.value().at(0) == SimFaceFeatures::seedTag;
        persons.append(QJsonObject{{QStringLiteral("person"), it.key()},
                                   {QStringLiteral("seed"), seeded ? int(it.value().at(1)) : -1}});
    }
    return persons;
}
