#pragma once
// The channels of the group being edited in the group dialog: a channel at
// most once (kept as a set of ids), its name editable, a delete button a row.
// The buttons are made for the rows in view only: a group of thousands of
// channels would otherwise cost thousands of styled widgets.

#include "records/SharedRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTableWidget>

class QMimeData;

class ChannelTableManageWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit ChannelTableManageWidget(QWidget *parent = nullptr);

    // Adds the channel unless it is listed; false when it was.
    bool addChannel(const CHANNEL &channel);
    // Those not listed yet, in their order, added as one block of rows; how many.
    int addChannels(const QList<CHANNEL> &channels);
    // What a drop of this data adds: a channel, or a device's missing channels.
    int dropData(const QMimeData *data);
    void clearRows();
    void channelIds(QList<int> &out) const;
    // The name typed in each row, by channel id.
    QHash<int, QString> channelNames() const;
    bool contains(int channelId) const { return m_ids.contains(channelId); }

public slots:
    void delChannelSlot(int channelId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void setHeaderLabels();
    void fillRow(int row, const CHANNEL &channel);
    void addButtonsInView();
    void addButton(int row);

    QSet<int> m_ids;
};
