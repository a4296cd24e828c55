/*
 * Declares the service that holds the persons' features and answers matches, from the library or
 * from a result prepared in advance.
 */
#pragma once
// The face library (901 init, 902 reset, 903 add, 905 match).

#include "SimService.h"

#include <QJsonArray>
#include <QMap>
#include <QVector>

#include <optional>

class SimFaceService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {901, 902, 903, 905}; }
    void handle(const LogicMessage &request) override;
    void reset() override;

    void setNextMatch(const QVector<int> &ids, const QVector<int> &similarities);
    QJsonArray library() const;

private:
    QVector<quint32> featureAt(const void *data) const;
    void match(const LogicMessage &request);

    // Ordered by person number, which settles the order of equal scores.
    QMap<int, QVector<quint32>> m_persons;
    // Ids and similarities for the next match only; empty means the library is ranked.
    std::optional<QPair<QVector<int>, QVector<int>>> m_nextMatch;
};
