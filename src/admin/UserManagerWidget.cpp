/*
 * Lists the stored users and runs adding, modifying and deleting on them. freshData fills the
 * table and m_rows in one loop, so a row number leads straight to its record; after an accepted
 * dialog or an attempted delete it reads everything again. One dialog, made hidden in the
 * constructor, serves both adding and modifying and is loaded through setUserInfo before each
 * exec.
 */
#include "admin/UserManagerWidget.h"

#include "admin/MenuRights.h"
#include "admin/UserAddWidget.h"
#include "core/CCommon.h"
#include "db/SqlNlogDatabase.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QPushButton>
#include <QTableWidget>

UserManagerWidget::UserManagerWidget(QWidget *parent) : AccountListPage(4, parent)
{
    m_dialog = new UserAddWidget(this);
    m_dialog->hide();
    initText();
    // Queued, so the dialog's nested event loop starts after the button has finished its click.
    connect(addButton(), &QPushButton::clicked, this, &UserManagerWidget::onClickedAddUser, Qt::QueuedConnection);
    freshData();
}

void UserManagerWidget::initText()
{
    setHeaders({tr("UserName"), tr("Role"), tr("Status"), tr("Mark"), tr("Operate"), tr("AddUser")});
    // Has to follow setHeaders: horizontalHeaderItem returns null for a column without a header
    // item.
    table()->horizontalHeaderItem(5)->setText(QString());
    addButton()->setText(tr("Add User"));
    addButton()->setAccessibleName(tr("Add User"));
}

void UserManagerWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        initText();
        // Words such as "online" and "Unknown" are translated when the rows are written, so a new
        // language needs a refill.
        freshData();
    }
    AccountListPage::changeEvent(event);
}

namespace {

QString roleName(SqlNlogDatabase *store, int roleId)
{
    // Ids below 1 mean no role. The empty result, also given when the role isn't found, becomes
    // "Unknown" in the table.
    if (roleId < 1)
        return QString();
    RoleDBInfo filter;
    filter.id = roleId;
    RoleDBInfo *roles = nullptr;
    int count = 0;
    QString name;
    if (store->getRole(filter, &roles, count) > 0)
        name = QString::fromUtf8(roles[0].name);
    // The name was copied into a QString above, so the buffer may go back to the store.
    if (roles)
        store->freeRoleBuffer(roles, count);
    return name;
}

} // namespace

void UserManagerWidget::freshData()
{
    clearTable();
    m_rows.clear();
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    UserDBInfo filter;
    UserDBInfo *users = nullptr;
    int count = 0;
    store->getUser(filter, &users, count);
    // Only this client's own login is known to be on line.
    const QString loggedIn = CCommon::hasInstance() ? CCommon::Instance()->getLoginUserName() : QString();
    table()->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const UserDBInfo &user = users[row];
        // Keeps a copy, because the store's buffer is freed after the loop.
        m_rows.append(user);
        setTextCell(row, 0, QString::fromUtf8(user.name));
        const QString role = roleName(store, user.role);
        setTextCell(row, 1, role.isEmpty() ? tr("Unknown") : role);
        // The check for an empty login keeps a user with an empty name from counting as online
        // when nobody is logged in.
        const bool online = !loggedIn.isEmpty() && QString::fromUtf8(user.name) == loggedIn;
        setTextCell(row, 2, online ? tr("online") : tr("offline"));
        setTextCell(row, 3, QString::fromUtf8(user.mark));
        addRowButtons(row);
    }
    if (users)
        store->freeUserBuffer(users, count);
}

void UserManagerWidget::onClickedAddUser()
{
    // A fresh record has id 0, which means add mode, and replaces whatever the last use left in
    // the form.
    m_dialog->setUserInfo(UserDBInfo());
    if (m_dialog->exec() == QDialog::Accepted)
        freshData();
}

void UserManagerWidget::modifySelectRow(int row)
{
    table()->selectRow(row);
    if (row < 0 || row >= m_rows.size())
        return;
    m_dialog->setUserInfo(m_rows.at(row));
    if (m_dialog->exec() == QDialog::Accepted)
        freshData();
}

void UserManagerWidget::deleteSelectRow(int row)
{
    table()->selectRow(row);
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy, not a reference: while the question is open its event loop runs, and a refresh could
    // refill m_rows.
    UserDBInfo record = m_rows.at(row);
    if (record.id == MenuRights::ProtectedId) {
        showNotice(tr("System manager can't delete!"));
        return;
    }
    // The session would go on under an account that no longer exists.
    const QString name = QString::fromUtf8(record.name, int(qstrnlen(record.name, sizeof record.name)));
    if (CCommon::hasInstance() && !name.isEmpty() && name == CCommon::Instance()->getLoginUserName()) {
        showNotice(tr("The logged-in user can't delete itself!"));
        return;
    }
    // A box closed without an answer counts as No.
    // Named, so that the operator sees which user goes.
    if (YMessageBox::showMessage(this, messageTitle(), tr("To delete this user \"%1\", really?").arg(name),
                                 YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    if (store->delUser(record)) {
        // The channel rights are stored apart from the user, so they are removed too, but only
        // once the user is gone.
        ChanRightDBInfo rights;
        rights.type = 0;
        rights.roleid = -1;
        rights.userid = record.id;
        store->delChanRight(rights);
        showNotice(tr("Succeed to delete this user!"));
    } else {
        showNotice(tr("Failed to delete this user!"));
    }
    // Runs after a failure as well, so the table shows what the store really holds.
    freshData();
}
