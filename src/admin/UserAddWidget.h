#pragma once
// The dialog that adds or modifies one user: name, password, role, menu
// rights, channel rights and a remark. A record with id 0 opens it in add mode.
//
// The stored password is never shown: the box starts empty, and an empty box
// on modify keeps the stored one.

#include "admin/AccountDialogFrame.h"
#include "db/NlogRecords.h"

class OrgnizationTree;
class PermissionTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class UserAddWidget : public AccountDialogFrame
{
    Q_OBJECT
public:
    explicit UserAddWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    enum Mode { AddMode = 0, ModifyMode = 1 };

    void setUserInfo(const UserDBInfo &record);
    Mode mode() const { return m_mode; }
    const UserDBInfo &workingRecord() const { return m_record; }

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *passwordEdit() const { return m_passwordEdit; }
    QLineEdit *markEdit() const { return m_markEdit; }
    QComboBox *roleCombo() const { return m_roleCombo; }
    PermissionTree *menuTree() const { return m_menuTree; }
    OrgnizationTree *channelTree() const { return m_channelTree; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public slots:
    void translateLanguage();
    void onClickedSaveUser();
    void onClickedCancel();
    void onIndexChanged(int index);
    void onClickedShowChanTree(int type);
    void onSlotCheckText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fillRoleCombo();
    // The refusal of the typed values, or an empty text when they may be saved.
    QString refusal(const QString &name, const QString &password, int rights) const;
    bool storeRecord();

    QLabel *m_nameLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_roleLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    QLabel *m_markLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_multiplexBox = nullptr;
    QComboBox *m_roleCombo = nullptr;
    PermissionTree *m_menuTree = nullptr;
    OrgnizationTree *m_channelTree = nullptr;
    QLineEdit *m_markEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    UserDBInfo m_record;
    Mode m_mode = AddMode;
};
