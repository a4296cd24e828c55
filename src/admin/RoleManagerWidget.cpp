/*
 * Lists the stored roles and runs the dialog that adds or modifies them. m_rows holds a copy of
 * each record at the index of its table row, so the row number of a button leads straight to the
 * role. After an accepted dialog or a confirmed deletion the whole list is read from the store
 * again instead of being patched. signalIsChange tells listeners after a row was modified or
 * deleted.
 */
#include "admin/RoleManagerWidget.h"

#include "admin/MenuRights.h"
#include "admin/RoleAddWidget.h"
#include "db/SqlNlogDatabase.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QPushButton>
#include <QTableWidget>

RoleManagerWidget::RoleManagerWidget(QWidget *parent) : AccountListPage(2, parent)
{
    // One dialog serves both adding and modifying; it belongs to this page and is filled by
    // setRoleInfo before each use.
    m_dialog = new RoleAddWidget(this);
    m_dialog->hide();
    initText();
    connect(addButton(), &QPushButton::clicked, this, &RoleManagerWidget::onClickedAddRole, Qt::QueuedConnection);
    freshData();
}

void RoleManagerWidget::initText()
{
    setHeaders({tr("RoleName"), tr("Mark"), tr("Operate"), tr("AddRole")});
    table()->horizontalHeaderItem(3)->setText(QString());
    addButton()->setText(tr("Add Role"));
    addButton()->setAccessibleName(tr("Add Role"));
}

void RoleManagerWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        initText();
    AccountListPage::changeEvent(event);
}

void RoleManagerWidget::freshData()
{
    // Table and m_rows are emptied and filled together; if one were left behind, a row's buttons
    // would act on another role.
    clearTable();
    m_rows.clear();
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    RoleDBInfo filter;
    RoleDBInfo *roles = nullptr;
    int count = 0;
    store->getRole(filter, &roles, count);
    table()->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        // Copied by value, because the buffer is freed at the end of this method.
        m_rows.append(roles[row]);
        setTextCell(row, 0, QString::fromUtf8(roles[row].name));
        setTextCell(row, 1, QString::fromUtf8(roles[row].mark));
        addRowButtons(row);
    }
    if (roles)
        store->freeRoleBuffer(roles, count);
}

void RoleManagerWidget::onClickedAddRole()
{
    // A default record takes the place of the role shown last, so the form starts anew.
    m_dialog->setRoleInfo(RoleDBInfo());
    if (m_dialog->exec() == QDialog::Accepted)
        freshData();
}

void RoleManagerWidget::modifySelectRow(int row)
{
    table()->selectRow(row);
    // A row number outside the list would make m_rows.at fail, so it is dropped here.
    if (row < 0 || row >= m_rows.size())
        return;
    m_dialog->setRoleInfo(m_rows.at(row));
    if (m_dialog->exec() == QDialog::Accepted)
        freshData();
    emit signalIsChange();
}

void RoleManagerWidget::deleteSelectRow(int row)
{
    table()->selectRow(row);
    if (row < 0 || row >= m_rows.size())
        return;
    RoleDBInfo record = m_rows.at(row);
    // Checked before the question, so the operator is never asked about a role that stays anyway.
    if (record.id == MenuRights::ProtectedId) {
        showNotice(tr("Default role can't be deleted!"));
        return;
    }
    // Named, so that the operator sees which role goes.
    const QString name = QString::fromUtf8(record.name, int(qstrnlen(record.name, sizeof record.name)));
    // Any answer other than Yes keeps the role.
    if (YMessageBox::showMessage(this, messageTitle(), tr("Delete this role \"%1\",reallly?").arg(name),
                                 YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    // The channel rights go only after the role is gone; when the role can't be deleted it keeps
    // them. User id 0 is the one RoleAddWidget saves a role's rows with.
    if (store->delRole(record)) {
        ChanRightDBInfo rights;
        rights.type = 0;
        rights.roleid = record.id;
        rights.userid = 0;
        store->delChanRight(rights);
        showNotice(tr("Succeed to delete this role!"));
    }
    // Read again whether or not the deletion worked, so the table shows what the store holds.
    freshData();
    emit signalIsChange();
}
