#pragma once
// The steps of the shown tour path of the shown channel: one row per step (its
// delete button numbered from 1, the preset name and the dwell time) and a last
// row holding only the add button. Adding and deleting are refused while the
// shown path tours.

#include "db/PresetPointDatabase.h"
#include "live/AddCruisePointWidget.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QTableWidget>

class CruiseRouteTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit CruiseRouteTable(QWidget *parent = nullptr);

    // Item data of column 0: the step id and the preset number as integers.
    static constexpr int StepIdRole = Qt::UserRole + 1;
    static constexpr int PresetNumberRole = Qt::UserRole + 2;

    void setCurrentPath(int path) { m_currentPath = path; }
    int currentPath() const { return m_currentPath; }
    void setPathName(const QString &pathName) { m_pathName = pathName; }
    void setChannel(int deviceId, int waynum, int channelId);
    void setPresetPoints(const QList<PRESETPOINT> &presetPoints);
    void setPresetPointBinds(const QList<PRESETPOINTBIND> &steps);
    void loadPresetPointBinds(const QString &name, int deviceId, int waynum, int channelId);
    void modifyPatroTime(int bindId, const QString &name, int time);
    void renumberRows();
    int currentBindId() const { return m_curBindId; }
    // Writes the shown path's number and tells whether it tours on the shown channel.
    bool isCruising(int *path) const;
    // The step id of a row; 0 for the add row.
    int stepIdOfRow(int row) const;
    AddCruisePointWidget *addDialog() { return &m_addDialog; }

signals:
    void presetPointBind(int key);

public slots:
    void add_buttonSlot();
    void addPresetPointBindSLlot(PRESETPOINTBIND bind);
    void cellClickedSlot(int row, int column);
    void delBindPrepointSlot(int bindId);
    void delPrepointSlot(int presetPointId);
    void itemPressedSlot(QTableWidgetItem *item);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillStepRow(int row, const PRESETPOINTBIND &step);
    void fillAddRow(int row, bool queued);
    void showCruisingRefusal(const QString &title);

    AddCruisePointWidget m_addDialog;
    PresetPointDatabase m_presetDatabase;
    int m_deviceId = 0;
    int m_waynum = 0;
    int m_channelId = 0;
    int m_curBindId = 0;
    int m_currentPath = 1;
    QString m_pathName;
};
