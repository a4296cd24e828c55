/*
 * Holds the presets as a plain list and answers each question by a scan from the front. A load
 * replaces the whole list, while adding and removing change memory only and leave the table as it
 * is.
 */
#include "core/PresetModel.h"

#include "db/StoreStatements.h"

#include <QSqlQuery>

#include <algorithm>

bool PresetModel::loadPresetPointTable(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    if (!database.isOpen() || !StoreStatements::exec(query, QStringLiteral("select * from PresetPointTable")))
        return false;
    QList<PRESETPOINT> presets;
    while (query.next())
        presets.append(presetPointFromRow(query));
    m_presets.swap(presets);
    return true;
}

void PresetModel::addPresetPoint(const PRESETPOINT &presetPoint)
{
    m_presets.append(presetPoint);
}

void PresetModel::removePresetPoint(int presetPointId)
{
    for (int i = 0; i < m_presets.size(); ++i) {
        if (m_presets.at(i).presetPointId == presetPointId) {
            // Only the first entry with the number goes. Leaving at once also matters because the
            // next entry has just moved into slot i, and a loop that went on would step over it.
            m_presets.removeAt(i);
            return;
        }
    }
}

void PresetModel::getPresetPoint(PRESETPOINT *out, int presetPointId) const
{
    if (!out)
        return;
    // Without a match *out keeps what the caller put there, so a miss shows only if the caller
    // preset it.
    for (const PRESETPOINT &preset : m_presets) {
        if (preset.presetPointId == presetPointId) {
            *out = preset;
            return;
        }
    }
}

void PresetModel::getPresetPointsOfChannel(QList<PRESETPOINT> &out, int deviceId, int waynum) const
{
    // Matches are added behind whatever out already holds; it is not cleared.
    for (const PRESETPOINT &preset : m_presets) {
        if (preset.myDevice == deviceId && preset.waynum == waynum)
            out.append(preset);
    }
}

int PresetModel::getMaxPresetPointId() const
{
    // Starting at 0 makes an empty list answer 0, so the first preset is numbered 1; with 3, 7 and
    // 5 the answer is 7.
    int largest = 0;
    for (const PRESETPOINT &preset : m_presets)
        largest = std::max(largest, preset.presetPointId);
    return largest;
}

bool PresetModel::hasPresetPoint(const QString &name, int presetPointId) const
{
    return std::any_of(m_presets.cbegin(), m_presets.cend(), [&](const PRESETPOINT &p) {
        return p.presetPointId == presetPointId && p.name == name;
    });
}
