/*
 * Builds the tree from the stored organisation list, giving each item a text key from which its
 * organisation id is read back. rebuild() recreates the items, so item pointers do not survive it;
 * code that waits for the operator holds an id and looks the item up again with itemOfOrg().
 * Adding writes to the store and then inserts a single item, while deleting, or adding below a
 * parent that is gone, reloads the whole tree.
 */
#include "visitor/OrgTree.h"

#include "visitor/OrganisationKey.h"
#include "visitor/PersonRemovals.h"
#include "visitor/Popwindow.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorStyles.h"
#include "widgets/ScrollBarLook.h"
#include "widgets/YMessageBox.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Deeper trees can only come from a cycle in the stored parent ids.
constexpr int kMaxDepth = 32;

int orgIdOf(const QTreeWidgetItem *item)
{
    return OrganisationKey::orgId(item->data(0, Qt::UserRole).toString());
}

} // namespace

OrgTree::OrgTree(QWidget *parent) : QTreeWidget(parent)
{
    setFixedWidth(180);
    header()->hide();
    setColumnCount(1);
    setStyleSheet(QString::fromLatin1(VisitorStyles::kTree));
    verticalScrollBar()->setStyleSheet(ScrollBarLook::thinVertical());
    rebuild();
}

QTreeWidgetItem *OrgTree::makeItem(const ginfo &org)
{
    auto *item = new QTreeWidgetItem(QStringList(org.name));
    item->setData(0, Qt::UserRole, OrganisationKey::make(org.parentId, org.orgId));
    return item;
}

void OrgTree::rebuild()
{
    clear();
    m_orgList.clear();
    SqlVistorDatabase::instance()->getOrgList(m_orgList);
    for (const ginfo &org : qAsConst(m_orgList)) {
        // Parent id 0 marks a top-level organisation. A row whose parent id is neither 0 nor that
        // of a shown organisation gets no item.
        if (org.parentId != 0)
            continue;
        QTreeWidgetItem *item = makeItem(org);
        addTopLevelItem(item);
        addChildren(item, org.orgId, 1);
    }
}

void OrgTree::addChildren(QTreeWidgetItem *item, int orgId, int depth)
{
    // Top-level items start with depth 1 and a call at depth d adds level d + 1, so the tree ends
    // at level 32.
    if (depth >= kMaxDepth)
        return;
    for (const ginfo &org : qAsConst(m_orgList)) {
        // The second test keeps a row that names itself as its parent from being nested in itself.
        if (org.parentId != orgId || org.orgId == orgId)
            continue;
        QTreeWidgetItem *child = makeItem(org);
        item->addChild(child);
        addChildren(child, org.orgId, depth + 1);
    }
}

QTreeWidgetItem *OrgTree::itemOfOrg(int orgId) const
{
    // The iterator takes a non-const tree, hence the cast. It also visits items below collapsed
    // ones and stops at the first match.
    for (QTreeWidgetItemIterator it(const_cast<OrgTree *>(this)); *it; ++it) {
        if (orgIdOf(*it) == orgId)
            return *it;
    }
    return nullptr;
}

void OrgTree::addGroup(const QString &name)
{
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    const int id = store->getNextOrgId();
    // The item is built from the buffer handed to the store, not from the typed text, so both hold
    // the same name even where write() alters it. The extra byte is for the terminator at which
    // QByteArray(field) and fromUtf8(field) stop.
    char field[ginfo::kNameBytes + 1];
    VisitorText::write(field, name);
    store->addOrg(QByteArray(field), id, 0);
    QTreeWidgetItem *item = makeItem(ginfo{id, 0, QString::fromUtf8(field)});
    addTopLevelItem(item);
    showAdded(item);
}

bool OrgTree::addChildGroup(int parentOrgId, const QString &name)
{
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    if (!store->hasOrg(parentOrgId)) {
        // Stored, the child would hang below nothing and never be shown.
        YMessageBox::showMessage(this, tr("Information"), tr("The parent organization no longer exists!"),
                                 YMessageBox::Ok);
        rebuild();
        return false;
    }
    const int id = store->getNextOrgId();
    char field[ginfo::kNameBytes + 1];
    VisitorText::write(field, name);
    store->addOrg(QByteArray(field), id, parentOrgId);
    // The parent may be stored without having an item here. The child is in the store by now, so
    // the result is true either way; its item then appears with a later rebuild that shows the
    // parent.
    if (QTreeWidgetItem *parent = itemOfOrg(parentOrgId)) {
        QTreeWidgetItem *item = makeItem(ginfo{id, parentOrgId, QString::fromUtf8(field)});
        parent->addChild(item);
        showAdded(item);
    }
    return true;
}

void OrgTree::showAdded(QTreeWidgetItem *item)
{
    // Below a collapsed organisation the new one would be added out of sight.
    for (QTreeWidgetItem *above = item->parent(); above; above = above->parent())
        above->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
}

void OrgTree::deleteGroup(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The id is read before the question opens, and the item is not touched afterwards: the dialog
    // waits for an answer, and rebuild() deletes the item.
    const int orgId = orgIdOf(item);
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    const int persons = store->countPersonsOf(store->orgSubtree(orgId));
    const QString question = persons > 0
        ? tr("Delete? The %1 person(s) of this organization will be deleted too.").arg(persons)
        : tr("Delete?");
    if (YMessageBox::showMessage(this, tr("Information"), question, YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // Zero means success. The tree is reloaded after a failure too, so that it shows what the
    // store really holds.
    const bool deleted = store->delOrgWithPersons(orgId) == 0;
    if (!deleted)
        YMessageBox::showMessage(this, tr("Information"), tr("The organization could not be deleted!"),
                                 YMessageBox::Ok);
    rebuild();
    if (deleted)
        emit PersonRemovals::instance()->personsRemoved();
    if (persons > 0)
        emit personsDeleted();
}

Popwindow *OrgTree::openNameWindow(int parentOrgId, const QPoint &globalPosition)
{
    // The window keeps the parent's id, not its item: a rebuild meanwhile
    // cannot leave it pointing at a deleted item.
    auto *window = new Popwindow;
    if (parentOrgId > 0)
        connect(window, &Popwindow::signalName, this,
                [this, parentOrgId](const QString &name) { addChildGroup(parentOrgId, name); });
    else
        connect(window, &Popwindow::signalName, this, &OrgTree::addGroup);
    // The tree goes first at the end of the run; the window goes with it.
    connect(this, &QObject::destroyed, window, &QWidget::close);
    window->move(globalPosition);
    window->show();
    return window;
}

void OrgTree::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        const QPoint global = event->globalPos();
        QTreeWidgetItem *item = itemAt(event->pos());
        if (item) {
            const QString key = item->data(0, Qt::UserRole).toString();
            // A text that is no key gives kind -1, so a press on such an item opens no menu.
            if (OrganisationKey::kind(key) == 0) {
                // The menu runs its own event loop, in which the tree may be rebuilt, so only the
                // id is kept across it. itemOfOrg() then finds the current item, or null, which
                // deleteGroup() ignores.
                const int orgId = OrganisationKey::orgId(key);
                QMenu menu;
                QAction *addChild = menu.addAction(tr("Add Child Group"));
                QAction *remove = menu.addAction(tr("Del Group"));
                QAction *chosen = menu.exec(global);
                if (chosen == addChild)
                    openNameWindow(orgId, global);
                else if (chosen == remove)
                    deleteGroup(itemOfOrg(orgId));
            }
        } else {
            QMenu menu;
            QAction *add = menu.addAction(tr("Add Group"));
            if (menu.exec(global) == add)
                openNameWindow(0, global);
        }
    }
    // The base class handles the press after the menu has closed and any deletion has rebuilt the
    // tree; it looks up the item under the pointer anew.
    QTreeWidget::mousePressEvent(event);
}
