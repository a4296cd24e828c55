#pragma once
// The device tree beside the map: groups with their channels, from which a
// channel is dragged onto the map. A drag carries the item's key, UTF-8, under
// "Drag-text" (and as plain text), as the live view's tree does. Its channels
// show the devices' state as the other device trees do.

#include <QTimer>
#include <QTreeWidget>

class EmapDeviceTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit EmapDeviceTree(QWidget *parent = nullptr);

    // Refills the tree from the bridge's channel model.
    void refill();
    // Refills it once the event loop runs again, however often it is asked before;
    // while the tree is not shown it only notes that it is out of date and
    // refills when it is next shown.
    void scheduleRefill();
    bool refillPending() const { return m_refillTimer.isActive(); }
    bool isStale() const { return m_stale; }

    QStringList mimeTypes() const override;
    // What a drag of the items carries: the first item's key.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> items) const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refillIfShown();
    void onDeviceNotice(void *notice);

    QTimer m_refillTimer;
    bool m_stale = false;
};
