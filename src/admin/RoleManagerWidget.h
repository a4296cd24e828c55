#pragma once
// The role list of the user-management window: one row per role with its
// remark, Modify and Delete per row, and Add Role.

#include "admin/AccountListPage.h"
#include "db/NlogRecords.h"

#include <QVector>

class RoleAddWidget;

class RoleManagerWidget : public AccountListPage
{
    Q_OBJECT
public:
    explicit RoleManagerWidget(QWidget *parent = nullptr);

    RoleAddWidget *roleDialog() const { return m_dialog; }
    int rowCount() const { return m_rows.size(); }
    const RoleDBInfo &rowRecord(int row) const { return m_rows.at(row); }

signals:
    // The roles may have changed (the user list shows their names).
    void signalIsChange();

public slots:
    void freshData();
    void onClickedAddRole();
    void modifySelectRow(int row) override;
    void deleteSelectRow(int row) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void initText();

    RoleAddWidget *m_dialog = nullptr;
    QVector<RoleDBInfo> m_rows;
};
