#pragma once
// The dialog that adds or modifies one role: name, menu rights, channel
// rights and a remark. A role's rights are a template the user dialog copies.

#include "admin/AccountDialogFrame.h"
#include "db/NlogRecords.h"

class OrgnizationTree;
class PermissionTree;
class QLabel;
class QLineEdit;
class QPushButton;

class RoleAddWidget : public AccountDialogFrame
{
    Q_OBJECT
public:
    explicit RoleAddWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    enum Mode { AddMode = 0, ModifyMode = 1 };

    void setRoleInfo(const RoleDBInfo &record);
    Mode mode() const { return m_mode; }
    const RoleDBInfo &workingRecord() const { return m_record; }

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *markEdit() const { return m_markEdit; }
    PermissionTree *menuTree() const { return m_menuTree; }
    OrgnizationTree *channelTree() const { return m_channelTree; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public slots:
    void translateLanguage();
    void onClickedShowChanTree(int type);
    void onClickedSaveUser();
    void onClickedCancel();
    void onSlotCheckText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    QString refusal(const QString &name) const;
    bool storeRecord();

    QLabel *m_nameLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    QLabel *m_markLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    PermissionTree *m_menuTree = nullptr;
    OrgnizationTree *m_channelTree = nullptr;
    QLineEdit *m_markEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    RoleDBInfo m_record;
    Mode m_mode = AddMode;
};
