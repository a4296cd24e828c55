#pragma once
// The flat list of view plans in the live page's side panel: pressing one
// makes it the area's current plan, double-clicking asks for it to run, and
// dragging carries it to a decoder window. It follows the core's
// announcements of new, changed, deleted and switched-off plans.

#include "videogrid/DoubleClickLockout.h"

#include <QPoint>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

class ViewWidget : public QTreeWidget
{
    Q_OBJECT
public:
    enum { PlanViewItemType = 3 };

    explicit ViewWidget(QWidget *parent = nullptr);
    ~ViewWidget() override;

    // Tests give their own monotonic milliseconds.
    void setClock(std::function<int64_t()> clockMs);

    void setSearchText(bool active, const QString &key);
    void fillViewTree(bool filtered, const QString &key);
    void getCurrentViewKey(QString &out);
    void resetSelection();
    QTreeWidgetItem *itemOfPlanView(int planviewId) const;
    // The view plan's key: six digits of its id and the kind digit 3.
    static QString viewKey(int planviewId);
    // Where the switch failures go; a message box by default.
    void setMessageSink(std::function<void(const QString &title, const QString &text)> sink);

signals:
    void currentSelectPlanviewId(int id);
    void planviewDoubleClicked(QString key);

public slots:
    void itemDoubleClickedSlot(QTreeWidgetItem *item, int column);
    void itemPressedSlot(QTreeWidgetItem *item, int column);
    void delPlanViewSlot(int id);
    void addNewPlanViewSuccessSlot(int id);
    void modifyPlanviewSlot(int id);
    void planviewCheckStateSlot(int id, int on);

protected:
    // Runs the drag of a view plan; tests see the start without a drag loop.
    virtual void dragPlanView(int planviewId);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QTreeWidgetItem *makeItem(int planviewId, const QString &name);
    void showMessage(const QString &title, const QString &text);

    DoubleClickLockout m_lockout;
    std::function<int64_t()> m_clockMs;
    // Forgotten when the item goes, and after its drag.
    QTreeWidgetItem *m_pressedItem = nullptr;
    QPoint m_pressPoint;
    bool m_searchActive = false;
    QString m_searchKey;
    std::function<void(const QString &, const QString &)> m_messageSink;
};
