/*
 * Declares a page that owns its two halves, joins them and hands them out to callers, and reports
 * a chosen channel to the outside by signal.
 */
#pragma once
// The "Group Manage" page of the resource management window.

#include <QWidget>

class GroupView;
class ResourceInGroup;

class GroupManage : public QWidget
{
    Q_OBJECT
public:
    explicit GroupManage(QWidget *parent = nullptr);

    GroupView *groupView() const { return m_groupView; }
    ResourceInGroup *resources() const { return m_resources; }

signals:
    void deviceId(int id);
    void deviceTableChanged();
    void groupNumChanged();
    void selectedChannelId(int channelId);

public slots:
    void deviceIdSlot(int id) { Q_UNUSED(id); }
    void leftButtonClickedSlot();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Both halves are children of the page, so Qt deletes them with it.
    GroupView *m_groupView = nullptr;
    ResourceInGroup *m_resources = nullptr;
};
