/*
 * Edits one role through the form of AccountDialogFrame. setRoleInfo fills the form and keeps the
 * record in m_record; saving checks the input, writes the role and then its channel rights.
 * m_record changes only after the store took the role, so after a failure it still describes what
 * is stored. The frame's mode decides between updating and adding.
 */
#include "admin/RoleAddWidget.h"

#include "admin/MenuRights.h"
#include "admin/OrgnizationTree.h"
#include "admin/PermissionTree.h"
#include "db/SqlNlogDatabase.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

RoleAddWidget::RoleAddWidget(QWidget *parent, Qt::WindowFlags flags) : AccountDialogFrame(parent)
{
    Q_UNUSED(flags)
    buildForm(QStringLiteral("role"), 0, 2);
    translateLanguage();
    // Queued: the buttons act one turn later.
    connect(menuTree(), &PermissionTree::showMoreChanTree, this, &RoleAddWidget::onClickedShowChanTree,
            Qt::QueuedConnection);
    connect(saveButton(), &QPushButton::clicked, this, &RoleAddWidget::onClickedSaveUser, Qt::QueuedConnection);
    connect(cancelButton(), &QPushButton::clicked, this, &RoleAddWidget::onClickedCancel, Qt::QueuedConnection);
}

void RoleAddWidget::translateLanguage()
{
    translateForm(tr("RoleName:"));
}

void RoleAddWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    AccountDialogFrame::changeEvent(event);
}

void RoleAddWidget::setRoleInfo(const RoleDBInfo &record)
{
    showRecord(record.id, record.name, record.mark);
    m_record = record;
    // The dialog is used again for one role after another, so this also overwrites the ticks left
    // by the previous one.
    menuTree()->setMenuRights(unsigned(record.right));
}

void RoleAddWidget::onClickedShowChanTree(int type)
{
    // Rebuilding the tree drops ticks not yet saved. Only a role being modified has stored rows to
    // show; they are read with user id 0, the same id storeRecord writes them with.
    channelTree()->initTree();
    if (mode() == ModifyMode)
        channelTree()->showRoleChanRightConfig(type, m_record.id, 0);
}

QString RoleAddWidget::refusal(const QString &name) const
{
    // An empty result means the name and the remark are accepted. The cheap checks come first, so
    // the store is asked only about a name that could be saved.
    if (name.isEmpty())
        return tr("Name can't be empty!");
    if (!MenuRights::fitsBytes(name, MenuRights::MaxNameBytes))
        return tr("Name is too long!");
    if (!MenuRights::fitsBytes(markEdit()->text(), MenuRights::MaxMarkBytes))
        return tr("Mark is too long!");
    // The role's own name is exempt, or changing just its remark would be refused because the name
    // exists.
    if (name != QString::fromUtf8(m_record.name) && SqlNlogDatabase::instance()->isExistsRoleName(name))
        return tr("role exists already!");
    return QString();
}

void RoleAddWidget::onClickedSaveUser()
{
    const QString refused = refusal(nameEdit()->text());
    if (!refused.isEmpty()) {
        showNotice(refused);
        return;
    }
    // When storing fails the dialog stays open with the input in place, so the operator can try
    // again.
    if (storeRecord())
        accept();
}

bool RoleAddWidget::storeRecord()
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    // Works on a copy, because refusal compares the next attempt with the name in m_record.
    RoleDBInfo record = m_record;
    MenuRights::copyText(record.name, nameEdit()->text());
    MenuRights::copyText(record.mark, markEdit()->text());
    // Rights without a row in the tree are not in this mask, so saving drops them from the role.
    record.right = menuTree()->menuRights();
    if (mode() == ModifyMode) {
        if (!store->updateRole(record)) {
            showNotice(tr("Failed to update role!"));
            return false;
        }
        m_record = record;
        // Comes after the update, so a refused role leaves its channel rights as they were.
        channelTree()->saveChanRightConfig(0, record.id);
        showNotice(tr("Role modied successfully!"));
        return true;
    }
    // The name is looked up once more right before adding, this time by a filter that holds only
    // the name.
    RoleDBInfo filter;
    MenuRights::copyText(filter.name, nameEdit()->text());
    RoleDBInfo *found = nullptr;
    int count = 0;
    // Reduced to a bool first, so the buffer is freed before any of the returns below.
    const bool exists = store->getRole(filter, &found, count) > 0;
    if (found)
        store->freeRoleBuffer(found, count);
    if (exists) {
        showNotice(tr("role exists already!"));
        return false;
    }
    if (!store->addRole(record)) {
        showNotice(tr("Failed to add role!"));
        return false;
    }
    m_record = record;
    // The id is read from the record as addRole left it, and it ties the channel rights to the new
    // role.
    channelTree()->saveChanRightConfig(0, record.id);
    showNotice(tr("Succeed to add new role!"));
    return true;
}

void RoleAddWidget::onClickedCancel()
{
    // Cleared before closing, since the dialog object lives on and would show the abandoned input.
    clearForm();
    reject();
}
