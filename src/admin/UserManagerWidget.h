#pragma once
// The user list of the user-management window: one row per user with its
// role, status and remark, Modify and Delete per row, and Add User.

#include "admin/AccountListPage.h"
#include "db/NlogRecords.h"

#include <QVector>

class UserAddWidget;

class UserManagerWidget : public AccountListPage
{
    Q_OBJECT
public:
    explicit UserManagerWidget(QWidget *parent = nullptr);

    UserAddWidget *userDialog() const { return m_dialog; }
    int rowCount() const { return m_rows.size(); }
    const UserDBInfo &rowRecord(int row) const { return m_rows.at(row); }

public slots:
    void freshData();
    void onClickedAddUser();
    void modifySelectRow(int row) override;
    void deleteSelectRow(int row) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void initText();

    UserAddWidget *m_dialog = nullptr;
    // Mirrors the table: row number to that row's record.
    QVector<UserDBInfo> m_rows;
};
