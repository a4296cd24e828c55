#pragma once
// The dialog that adds or modifies one role: name, menu rights, channel
// rights and a remark. A role's rights are a template the user dialog copies.

#include "admin/AccountDialogFrame.h"
#include "db/NlogRecords.h"

class RoleAddWidget : public AccountDialogFrame
{
    Q_OBJECT
public:
    explicit RoleAddWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    void setRoleInfo(const RoleDBInfo &record);
    const RoleDBInfo &workingRecord() const { return m_record; }

public slots:
    void translateLanguage();
    void onClickedShowChanTree(int type);
    void onClickedSaveUser();
    void onClickedCancel();

protected:
    void changeEvent(QEvent *event) override;

private:
    QString refusal(const QString &name) const;
    bool storeRecord();

    RoleDBInfo m_record;
};
