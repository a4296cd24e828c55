#pragma once
// The tour page of a PTZ panel: one of ten paths of the panel's channel, its
// step table, the dwell-time editor and the start/stop button. The tours
// themselves run in the client's PtzTourService, so every live page shows and
// drives the same tour of a channel.

#include "db/PresetPointDatabase.h"
#include "live/ModifyCruisePoint.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QWidget>

class CruiseRouteTable;
class PtzTourService;
class QComboBox;
class QPushButton;

class PointPatroWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PointPatroWidget(QWidget *parent = nullptr);

    static constexpr int PathCount = 10;

    void setChannel(int deviceId, int waynum, int channelId);
    void setControlsEnabled(bool enabled);
    void setPresetPoints(const QList<PRESETPOINT> &presetPoints);
    void refreshRouteTable();
    bool isCruising(int *path) const;
    void delPrepoint(int presetPointId);

    int selectedPath() const;
    QComboBox *pathBox() const { return m_pathBox; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *modifyButton() const { return m_modifyButton; }
    CruiseRouteTable *routeTable() const { return m_routeTable; }
    ModifyCruisePoint *modifyDialog() { return &m_modifyDialog; }

public slots:
    void indexChangedSlot(int index);
    void startPatroClickedSlot();
    void setCurPrepointBindIdSlot(int key);
    void modifyPatroTimeSlot();
    void savemodifyPatroTimeSlot();

private:
    void refreshButton();
    void tourChangedSlot(int channelId, int path);

    QComboBox *m_pathBox = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
    CruiseRouteTable *m_routeTable = nullptr;
    PresetPointDatabase m_presetDatabase;
    int m_deviceId = 0;
    int m_waynum = 0;
    int m_channelId = 0;
    ModifyCruisePoint m_modifyDialog;
    PtzTourService *m_tours = nullptr;
};
