#pragma once
// Builds and maintains the items of the client's device and group trees from the
// in-memory model: keys, icons, check flags and the state icons that follow the
// devices and channels. The pages own the widgets; this keeps, per tree, only the
// offline marks and an index of channel items, both dropped with the widget.

#include "core/TreeItemKey.h"

#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

class DeviceModel;
class QTreeWidget;
class QTreeWidgetItem;

class DeviceTrees : public QObject
{
    Q_OBJECT
public:
    enum Icon {
        ChannelOfflineIcon,
        ChannelIcon,
        PlayingIcon,
        TalkingIcon,
        GroupIcon,
        EmptyGroupIcon,
        RecorderIcon,
        RecordingIcon,
        CameraIcon,
        BlankIcon,
        IconCount
    };

    // Channel items of the group-and-channel trees carry this item type; every other item 0.
    static constexpr int ChannelItemType = 2;

    struct ChannelState
    {
        int playing = -1;
        int recording = -1;
        int talking = -1;
    };
    struct DeviceState
    {
        int state = 0; // 1 online
        // The device has a live stream, playback, recording or talk open; when it
        // has none, no channel of it needs to be asked.
        bool active = true;
    };
    // The library's answers: the state of a device and the state of one 1-based
    // channel for kind 0 (live) or 1 (playback).
    struct StateSource
    {
        std::function<DeviceState(const QString &deviceId)> deviceState;
        std::function<ChannelState(const QString &deviceId, int channel, int kind)> channelState;
    };

    DeviceTrees(DeviceModel &model, StateSource states, QObject *parent = nullptr);

    const QIcon &icon(Icon which);
    // Loads the pictures now where there is a GUI to show them; without one they
    // load with the first tree built.
    void loadIconsWhereShown();
    static bool isCameraType(int deviceType);

    // The encoders (cameras and recorders) with their channels; decoders are left out.
    void fillDeviceTree(QTreeWidget *tree);
    void fillGroupTree(QTreeWidget *tree);
    void fillGroupChannelTree(QTreeWidget *tree, bool showStates, bool withDeviceGroups, bool checkable);
    void addGroupChannelItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable);
    void addSubGroupItems(QTreeWidgetItem *groupItem, bool showStates, bool checkable);
    void addGroupToTree(QTreeWidget *tree, int groupId, bool offlineLook, bool checkable);
    void removeDeviceFromTree(QTreeWidget *tree, int deviceId);
    void removeGroupFromTree(QTreeWidget *tree, int groupId);
    void modifyChannelParent(QTreeWidget *tree, int channelId);
    // level 2: the device changed state; 3: one channel (1-based) changed.
    void refreshTreeState(QTreeWidget *tree, int deviceId, int channel, int level);
    // The level a notice of the library asks a state-showing tree to refresh at:
    // 2 for a login or information reply and a device-offline alarm, 3 for a
    // successful live, record or talk reply, 0 for anything else.
    static int stateLevelOf(int noticeType, int result, int subType);
    void filterTree(QTreeWidget *tree, const QString &text);
    void showAllTreeItems(QTreeWidget *tree);
    void selectChannelItem(QTreeWidget *tree, int channelId);

    bool isMarkedOffline(QTreeWidget *tree, int deviceId) const;
    int trackedTreeCount() const { return m_trees.size(); }

private:
    struct TreeState
    {
        QSet<int> offlineDevices;
        // Channel items and device items by device id; rebuilt after any change
        // this class did not make.
        QHash<int, QVector<QTreeWidgetItem *>> channelItems;
        QHash<int, QVector<QTreeWidgetItem *>> deviceItems;
        bool indexValid = false;
    };
    class GroupSnapshot;
    using StateCache = QHash<int, DeviceState>;

    TreeState &track(QTreeWidget *tree);
    void rebuildIndex(QTreeWidget *tree);
    bool refillGroupItems(QTreeWidget *tree, int count, const std::function<void(int, QTreeWidgetItem *)> &write);
    QTreeWidgetItem *makeGroupItem(const QString &name, const QString &key, bool checkable);
    void addChannelItems(QTreeWidgetItem *groupItem, const GroupSnapshot &groups, int groupId, bool showStates,
                         bool checkable, StateCache *deviceStates);
    void addSubGroups(QTreeWidgetItem *groupItem, const GroupSnapshot &groups, int groupId, bool showStates,
                      bool checkable, StateCache *deviceStates, QSet<int> &path);
    void applyChannelState(QTreeWidgetItem *item, int deviceState, const ChannelState &live,
                           const ChannelState &playback);
    DeviceState deviceStateOf(int deviceId, StateCache *cache);

    DeviceModel &m_model;
    StateSource m_states;
    QVector<QIcon> m_icons;
    bool m_iconsLoaded = false;
    QMutex m_treeLock;
    QHash<QTreeWidget *, TreeState> m_trees;
};
