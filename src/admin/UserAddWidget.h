#pragma once
// The dialog that adds or modifies one user: name, password, role, menu
// rights, channel rights and a remark. A record with id 0 opens it in add mode.
//
// The stored password is never shown: the box starts empty, and an empty box
// on modify keeps the stored one.

#include "admin/AccountDialogFrame.h"
#include "db/NlogRecords.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class UserAddWidget : public AccountDialogFrame
{
    Q_OBJECT
public:
    explicit UserAddWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    void setUserInfo(const UserDBInfo &record);
    const UserDBInfo &workingRecord() const { return m_record; }

    QLineEdit *passwordEdit() const { return m_passwordEdit; }
    QComboBox *roleCombo() const { return m_roleCombo; }

public slots:
    void translateLanguage();
    void onClickedSaveUser();
    void onClickedCancel();
    void onIndexChanged(int index);
    void onClickedShowChanTree(int type);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fillRoleCombo();
    // The refusal of the typed values, or an empty text when they may be saved.
    QString refusal(const QString &name, const QString &password, int rights) const;
    bool storeRecord();

    QLabel *m_passwordLabel = nullptr;
    QLabel *m_roleLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_multiplexBox = nullptr;
    QComboBox *m_roleCombo = nullptr;

    UserDBInfo m_record;
};
