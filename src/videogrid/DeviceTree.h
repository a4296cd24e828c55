#pragma once
// The tree of channel groups and channels from which the operator opens live
// video. The core's tree builders fill and edit the items; this widget turns
// double clicks, the context menu and drags into play requests, and keeps the
// state icons and the search filter in step with the core's notices.

#include "records/SharedRecords.h"

#include <QMenu>
#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

class DeviceTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DeviceTree(QWidget *parent = nullptr);
    ~DeviceTree() override;

    // 1..4 the live view of that monitor, 5 the view-plan editor, 0 the map.
    void setTreeType(int type) { m_treeType = type; }
    int treeType() const { return m_treeType; }
    // Trees that only pick channels (the view-plan editor's) show no state icons.
    void setStateIcons(bool on);
    void setSearchText(bool active, const QString &key);
    bool isSearchActive() const { return m_searchActive; }
    QString searchKey() const { return m_searchKey; }
    int selectedWindow() const { return m_selectedWindow; }
    QMenu *contextMenu() { return &m_menu; }
    // A change came while the tree was hidden: it rebuilds when shown.
    bool isStale() const { return m_stale; }

    // The play request for a channel key: its device as decimal text, the
    // model's channel id and number (0 and 0 for a channel the model lacks).
    static PLAYDATA playDataFor(const QString &channelKey, int stream, int wndIndex);

signals:
    void play(PLAYDATA play);
    void rightKeyPlay(PLAYDATA play);
    void selectChannel(QString key);
    // Input relays: the owner reports the grid's selected window and the
    // channel playing in it.
    void wasSelected(int wndIndex);
    void isPlayingMsg(int channelId);

public slots:
    void doubleClickedItemProc(QTreeWidgetItem *item, int column);
    void setId(QTreeWidgetItem *item, int column);
    void wasSelectedSlot(int wndIndex) { m_selectedWindow = wndIndex; }
    void ReceiveNotice(void *notice);
    void signalDeleteDeviceSlot(int deviceId);
    void signalAddDeviceSlot(DEVICE device);
    void signalAddGroupSlot(GROUP group);
    void signalDeleteGroupSlot(int groupId);
    void signalModifyChannelSlot(int channelId);
    void changeSelectStatus(int channelId);
    void deviceTableChangedSlot();
    void customContextMenuRequestedSlot(const QPoint &pos);
    void AuxiliaryStreamSlot();

protected:
    // Runs the drag of an item; tests see the start without a drag loop.
    virtual void dragItem(const QString &key, const QPixmap &image);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPixmap dragImage(const QTreeWidgetItem *item) const;
    int windowForRequest();
    // A storm of notices or model changes filters or rebuilds once per turn
    // of the event loop, not once per notice. Without a search nothing is
    // hidden, so there is nothing to filter.
    void scheduleRefilter()
    {
        if (m_searchActive)
            m_refilterTimer.start();
    }
    void rebuild();
    void rebuildIfShown();
    void applyFilter();

    int m_treeType = 0;
    bool m_stateIcons = true;
    bool m_stale = false;
    int m_selectedWindow = 0;
    QTreeWidgetItem *m_pressedItem = nullptr;
    QString m_pressedKey;
    QPoint m_pressPoint;
    int m_lastPressedChannel = 0;
    int m_menuDeviceId = 0;
    int m_menuChannelId = 0;
    int m_menuWaynum = 0;
    bool m_searchActive = false;
    QString m_searchKey;
    QMenu m_menu;
    QTimer m_refilterTimer;
    QTimer m_rebuildTimer;
};
