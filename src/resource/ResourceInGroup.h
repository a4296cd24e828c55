/*
 * Declares a thin wrapper around GroupManageTable that offers the table's queries and relays its
 * signals.
 */
#pragma once
// The right half of the group page: the selected group's channels.

#include <QWidget>

class GroupManageTable;
class Label;

class ResourceInGroup : public QWidget
{
    Q_OBJECT
public:
    explicit ResourceInGroup(QWidget *parent = nullptr);

    int currentChannelId() const;
    int selectFirstChannel();
    GroupManageTable *table() const { return m_table; }

signals:
    void dragChannel(QString key);
    // Emitted from outside to hand a channel to the table, unlike dragChannel and moveLeftSignal,
    // which report what the table did.
    void moveRightSignal(QString key);
    void moveLeftSignal(QString channelIdText);
    // Also raised from outside, with the id of the channel that was moved.
    void moveLeftChannelSuccess(int channelId);

public slots:
    void dragChannelSlot(const QString &key);
    void leftButtonClickedSlot();
    void showResourceByGroupId(int groupId);

protected:
    void changeEvent(QEvent *event) override;

private:
    Label *m_caption = nullptr;
    GroupManageTable *m_table = nullptr;
};
