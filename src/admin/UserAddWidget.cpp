/*
 * Loads one user record into the form and writes it back on save. setUserInfo fills the fields and
 * m_record; choosing a role then replaces the checks in the menu-rights tree with that role's
 * mask. Saving first asks refusal for an objection, then storeRecord updates or adds the user and
 * saves the channel rights under the user's id. Entry 0 of the role box is a prompt without data,
 * so real roles start at index 1 and carry their id as item data.
 */
#include "admin/UserAddWidget.h"

#include "admin/MenuRights.h"
#include "admin/OrgnizationTree.h"
#include "admin/PermissionTree.h"
#include "core/CCommon.h"
#include "db/SqlNlogDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

UserAddWidget::UserAddWidget(QWidget *parent, Qt::WindowFlags flags) : AccountDialogFrame(parent)
{
    Q_UNUSED(flags)
    buildForm(QStringLiteral("user"), 1, 1, [this] {
        // The layout code below uses these widgets, so buildForm has to run this callback before
        // it returns.
        m_passwordLabel = new QLabel(this);
        m_roleLabel = new QLabel(this);
        m_passwordEdit = new QLineEdit(this);
        m_passwordEdit->setObjectName(QStringLiteral("userPasswordEdit"));
        m_passwordEdit->setMaxLength(64);
        m_passwordEdit->setEchoMode(QLineEdit::Password);
        m_multiplexBox = new QCheckBox(this);
        m_multiplexBox->hide();
        m_roleCombo = new QComboBox(this);
        m_roleCombo->setObjectName(QStringLiteral("userRoleCombo"));
    });

    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_passwordLabel);
    passwordRow->addWidget(m_passwordEdit);
    QGridLayout *grid = formGrid();
    grid->addLayout(passwordRow, 0, 2);
    grid->addWidget(m_roleLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_roleCombo, 1, 1);
    grid->addWidget(m_multiplexBox, 1, 2);

    translateLanguage();
    connect(saveButton(), &QPushButton::clicked, this, &UserAddWidget::onClickedSaveUser);
    connect(cancelButton(), &QPushButton::clicked, this, &UserAddWidget::onClickedCancel);
    connect(m_roleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &UserAddWidget::onIndexChanged);
    connect(menuTree(), &PermissionTree::showMoreChanTree, this, &UserAddWidget::onClickedShowChanTree);
    fillRoleCombo();
}

void UserAddWidget::translateLanguage()
{
    translateForm(tr("Username:"));
    m_passwordLabel->setText(tr("Password:"));
    m_roleLabel->setText(tr("Role:"));
    m_multiplexBox->setText(tr("Multiplex"));
    // Depends on the mode as well as the language, which is why setUserInfo calls
    // translateLanguage again after showing a record.
    m_passwordEdit->setPlaceholderText(mode() == ModifyMode ? tr("Unchanged") : QString());
}

void UserAddWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    AccountDialogFrame::changeEvent(event);
}

void UserAddWidget::fillRoleCombo()
{
    // Clearing and refilling moves the current index. Without the blocker onIndexChanged would run
    // each time, clear the channel checks and reset the menu rights.
    const QSignalBlocker blocker(m_roleCombo);
    m_roleCombo->clear();
    m_roleCombo->addItem(tr("Choose Role:"));
    RoleDBInfo filter;
    RoleDBInfo *roles = nullptr;
    int count = 0;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    store->getRole(filter, &roles, count);
    for (int i = 0; i < count; ++i)
        m_roleCombo->addItem(QString::fromUtf8(roles[i].name), roles[i].id);
    // The store hands out the buffer and takes it back with the same count; names and ids have
    // been copied into the box by now.
    if (roles)
        store->freeRoleBuffer(roles, count);
}

void UserAddWidget::setUserInfo(const UserDBInfo &record)
{
    showRecord(record.id, record.name, record.mark);
    m_record = record;
    const QString loggedIn = CCommon::hasInstance() ? CCommon::Instance()->getLoginUserName() : QString();
    // The session knows its user by name, so the logged-in user's own name is locked. This reads
    // the name box and so has to follow showRecord.
    nameEdit()->setEnabled(loggedIn.isEmpty() || nameEdit()->text() != loggedIn);
    {
        // The stored form is a hash: the box never shows it.
        const QSignalBlocker blocker(m_passwordEdit);
        m_passwordEdit->clear();
    }
    m_multiplexBox->setChecked(record.remix == 1);
    translateLanguage();
    // Reads the roles afresh, as they may have changed since the last use, and leaves the box on
    // the prompt.
    fillRoleCombo();
    // Starts at 1 to skip the prompt. If the user's role is no longer listed, the box stays at
    // index 0.
    for (int i = 1; i < m_roleCombo->count(); ++i) {
        if (m_roleCombo->itemData(i).toInt() == record.role)
            m_roleCombo->setCurrentIndex(i);
    }
    // Has to come last: selecting the role above runs onIndexChanged at once, which loads the
    // role's mask. For a role with mask 3 and a user with mask 1, the tree shows 3 for a moment
    // and ends at 1.
    menuTree()->setMenuRights(unsigned(record.right));
}

void UserAddWidget::onIndexChanged(int index)
{
    channelTree()->clearChecks();
    // The record's own mask is the fallback: it is shown for the prompt at index 0 and when the
    // role can't be read.
    int mask = m_record.right;
    if (index > 0) {
        m_record.role = m_roleCombo->itemData(index).toInt();
        RoleDBInfo filter;
        filter.id = m_record.role;
        RoleDBInfo *roles = nullptr;
        int count = 0;
        SqlNlogDatabase *store = SqlNlogDatabase::instance();
        if (m_record.role > 0 && store->getRole(filter, &roles, count) > 0)
            mask = roles[0].right;
        if (roles)
            store->freeRoleBuffer(roles, count);
    }
    menuTree()->setMenuRights(unsigned(mask));
}

void UserAddWidget::onClickedShowChanTree(int type)
{
    channelTree()->initTree();
    if (m_roleCombo->currentIndex() > 0) {
        m_record.role = m_roleCombo->currentData().toInt();
        // The role's channel rights are asked for first, with user id 0; the call for the user's
        // own follows.
        channelTree()->showRoleChanRightConfig(type, m_record.role, 0);
    }
    channelTree()->showUserChanRightConfig(type, m_record.role, m_record.id);
}

// The first objection found is returned, and the lookup in the store comes after the checks on
// length. Lengths count in bytes, not characters: 11 Chinese characters take 33 bytes in UTF-8,
// which is over the 31 allowed for a name.
QString UserAddWidget::refusal(const QString &name, const QString &password, int rights) const
{
    if (name.isEmpty())
        return tr("Username can't be empty!");
    // The table keeps 31 bytes: a longer name would be cut and never log in again.
    if (!MenuRights::fitsBytes(name, MenuRights::MaxNameBytes))
        return tr("Username is too long!");
    if (!MenuRights::fitsBytes(password, MenuRights::MaxPasswordBytes))
        return tr("Password is too long!");
    if (!MenuRights::fitsBytes(markEdit()->text(), MenuRights::MaxMarkBytes))
        return tr("Mark is too long!");
    if (mode() == AddMode && password.isEmpty())
        return tr("Password can't be empty!");
    // An unchanged name is not looked up, since it would find the user's own row and block every
    // other change.
    if (name != QString::fromUtf8(m_record.name) && SqlNlogDatabase::instance()->isExistsUserName(name))
        return tr("user exists already!");
    // Without this bit the protected account could no longer manage users, and perhaps nobody
    // could give the right back.
    if (m_record.id == MenuRights::ProtectedId && !(rights & MenuRights::UserManageBit))
        return tr("The system manager keeps the right of user management!");
    return QString();
}

void UserAddWidget::onClickedSaveUser()
{
    const QString name = nameEdit()->text();
    const QString password = m_passwordEdit->text();
    const int rights = menuTree()->menuRights();
    const QString refused = refusal(name, password, rights);
    if (!refused.isEmpty()) {
        showNotice(refused);
        return;
    }
    // storeRecord has shown its own notice on failure; the dialog stays open with the typed
    // values.
    if (!storeRecord())
        return;
    accept();
    hide();
}

bool UserAddWidget::storeRecord()
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    // Works on a copy, so that after a failed write m_record still holds the loaded values, and
    // refusal goes on comparing with the old name.
    UserDBInfo record = m_record;
    MenuRights::copyText(record.name, nameEdit()->text());
    const QString typedPassword = m_passwordEdit->text();
    // Only a new user gets the typed text in the record. On modify it goes to updateUser as a
    // separate argument.
    if (mode() == AddMode)
        MenuRights::copyText(record.password, typedPassword);
    record.remix = m_multiplexBox->isChecked() ? 1 : 0;
    // The prompt has no item data, so toInt gives 0, meaning no role.
    record.role = m_roleCombo->currentData().toInt();
    MenuRights::copyText(record.mark, markEdit()->text());
    record.right = menuTree()->menuRights();

    if (mode() == ModifyMode) {
        // Empty on modify: the stored password stays.
        const bool updated =
            typedPassword.isEmpty() ? store->updateUser(record) : store->updateUser(record, typedPassword);
        if (!updated) {
            showNotice(tr("Failed to update user!"));
            return false;
        }
        m_record = record;
        if (CCommon::hasInstance())
            CCommon::Instance()->updateUserLevel(QString::fromUtf8(record.name), record.right);
        // Saved only after the user's own row was written, so a failed update leaves the channel
        // rights alone.
        channelTree()->saveChanRightConfig(record.id, record.role);
        showNotice(tr("user modified successfully!"));
        return true;
    }

    // Looks the name up once more right before the insert, as the table may have changed since
    // refusal asked.
    UserDBInfo filter;
    MenuRights::copyText(filter.name, nameEdit()->text());
    UserDBInfo *found = nullptr;
    int count = 0;
    const bool exists = store->getUser(filter, &found, count) > 0;
    // Freed before the result is judged, so that the early return below does not leak the buffer.
    if (found)
        store->freeUserBuffer(found, count);
    if (exists) {
        showNotice(tr("user exists already!"));
        return false;
    }
    if (!store->addUser(record)) {
        showNotice(tr("Failed to add user, perhaps repeat!"));
        return false;
    }
    m_record = record;
    channelTree()->saveChanRightConfig(record.id, record.role);
    showNotice(tr("user added successfully!"));
    return true;
}

void UserAddWidget::onClickedCancel()
{
    clearForm();
    // Moving back to the prompt runs onIndexChanged, which also clears the channel checks.
    m_roleCombo->setCurrentIndex(0);
    // The dialog object is only hidden and used again, so a typed password must not stay in it.
    m_passwordEdit->clear();
    reject();
    hide();
}
