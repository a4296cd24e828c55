#pragma once
// The PTZ presets in memory, in row or insertion order. New presets are numbered
// one above the largest number of the whole list, so numbers are unique over all
// devices and channels (the stored key and the preset tours rely on it).
// GUI thread only: the list has no lock.

#include "records/PresetRecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class PresetModel
{
public:
    // False (the list unchanged) when the query fails.
    bool loadPresetPointTable(const QSqlDatabase &database);
    void addPresetPoint(const PRESETPOINT &presetPoint);
    void removePresetPoint(int presetPointId);
    void getPresetPoint(PRESETPOINT *out, int presetPointId) const;
    void getPresetPointsOfChannel(QList<PRESETPOINT> &out, int deviceId, int waynum) const;
    int getMaxPresetPointId() const;
    // An entry has that number and exactly that name.
    bool hasPresetPoint(const QString &name, int presetPointId) const;
    int size() const { return m_presets.size(); }

private:
    QList<PRESETPOINT> m_presets;
};
