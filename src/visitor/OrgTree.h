#pragma once
// The organisations of the person library as a tree; its context menus add
// top-level organisations and sub-organisations (each shown and selected, the
// organisations above it opened) and delete a subtree.

#include "visitor/VisitorRecords.h"

#include <QList>
#include <QTreeWidget>

class Popwindow;

class OrgTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit OrgTree(QWidget *parent = nullptr);

    void addGroup(const QString &name);
    // Adds under the organisation with that id; a parent deleted meanwhile is
    // refused with a message and nothing is stored.
    bool addChildGroup(int parentOrgId, const QString &name);
    // Asks first (naming how many persons go with it); only Yes deletes the
    // organisation, the ones below it and their persons.
    void deleteGroup(QTreeWidgetItem *item);

signals:
    // Persons were deleted with their organisation: the face library must forget them.
    void personsDeleted();

public:
    void rebuild();

    // The item of an organisation, null when it is not shown.
    QTreeWidgetItem *itemOfOrg(int orgId) const;
    // Opens the name window of a new top-level organisation or of a child of parentOrgId (> 0).
    Popwindow *openNameWindow(int parentOrgId, const QPoint &globalPosition);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void addChildren(QTreeWidgetItem *item, int orgId, int depth);
    // Opens the organisations above a new one and selects it.
    void showAdded(QTreeWidgetItem *item);
    static QTreeWidgetItem *makeItem(const ginfo &org);

    QList<ginfo> m_orgList;
};
