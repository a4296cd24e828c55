#pragma once
// The linked channels of a plan (at most 16) with their record choice, which
// is remembered while a channel leaves and comes back through the tree.

#include "plan/PlanRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class LinkageSetTable;
class QCheckBox;
struct CHANNEL;

class LinkageSetTableWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxLinks = 16;

    explicit LinkageSetTableWidget(QWidget *parent = nullptr);

    void loadLinks(const QList<linkchannel> &links);
    // The table's links, handed to the edit buffer.
    QList<linkchannel> saveLinks();
    LinkageSetTable *table() const { return m_table; }
    QList<int> rowChannels() const;
    // The row's "Enable Record" box: a control of its own, so that Tab and the
    // arrow keys reach it beside the row's Delete.
    QCheckBox *recordBox(int row) const;

signals:
    void signalDelete(int channelId);

public slots:
    void SetChannelList(QList<QString> lis);

private:
    void addRow(const CHANNEL &channel, bool record, bool stored);
    void deleteRow(int channelId);

    LinkageSetTable *m_table = nullptr;
    QMap<int, bool> m_recordChoices;
};
