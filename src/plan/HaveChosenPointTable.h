#pragma once
// "Selected": the channels chosen for the plan's alarm type; builds the plan's
// source channel records.

#include "plan/PlanRecords.h"

#include <QList>
#include <QString>
#include <QWidget>

class PointTable;
struct CHANNEL;

using EventPlanChannelData = EPCHANNEL;

class HaveChosenPointTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxChannels = 12;

    explicit HaveChosenPointTable(QWidget *parent = nullptr);

    void SetEventType(int type, const QString &text);
    void InitEventType(int type);
    int eventType() const { return m_type; }
    // 0 when the type and channels went into the edit buffer, -1 when refused.
    int SaveChannelList();
    void RemoveChannelRow(int channelId);
    PointTable *table() const { return m_table; }
    // The channel ids of the rows, in row order.
    QList<int> rowChannels() const;

signals:
    void signalDelete(int channelId);
    void signalCancelAllSelect();

public slots:
    void SetChannelList(QList<QString> list);
    void SetChannelList(QList<EventPlanChannelData> list);
    void onDeleteClicked(int channelId);

private:
    void addRow(const CHANNEL &channel);

    int m_type = 0;
    QString m_typeText;
    PointTable *m_table = nullptr;
};
