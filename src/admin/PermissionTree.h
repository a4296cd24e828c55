#pragma once
// The menu-rights tree of the user and role dialogs: "MenuRight" with one
// check box per right that has an item, converting between its ticks and a
// rights mask.

#include <QList>
#include <QTreeWidget>

class PermissionTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PermissionTree(QWidget *parent = nullptr);

    void getMenuRights(int &mask) const;
    int menuRights() const
    {
        int mask = 0;
        getMenuRights(mask);
        return mask;
    }
    void setMenuRights(unsigned mask);
    void deselectAll();

    QTreeWidgetItem *rootItem() const;
    // The right items in the tree's order.
    const QList<QTreeWidgetItem *> &rightItems() const { return m_items; }

signals:
    // A channel-rights type (1, 2 or 3) asked for by a double click.
    void showMoreChanTree(int nodetype);

public slots:
    void onClickedItem(QTreeWidgetItem *item, int column);
    void onDoubleClickedItem(QTreeWidgetItem *item, int column);
    void translateLanguage();

private:
    QTreeWidgetItem *topItem() const;

    QList<QTreeWidgetItem *> m_items;
};
