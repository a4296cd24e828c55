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
    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(10);
    outer->setContentsMargins(10, 5, 10, 5);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setContentsMargins(20, 20, 20, 20);
    outer->addLayout(grid);

    m_nameLabel = new QLabel(this);
    m_passwordLabel = new QLabel(this);
    m_roleLabel = new QLabel(this);
    m_rightLabel = new QLabel(this);
    m_markLabel = new QLabel(this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("userNameEdit"));
    m_nameEdit->setMaxLength(32);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("userPasswordEdit"));
    m_passwordEdit->setMaxLength(64);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_multiplexBox = new QCheckBox(this);
    m_multiplexBox->hide();
    m_roleCombo = new QComboBox(this);
    m_roleCombo->setObjectName(QStringLiteral("userRoleCombo"));
    m_menuTree = new PermissionTree(this);
    m_channelTree = new OrgnizationTree(this);
    m_markEdit = new QLineEdit(this);
    m_markEdit->setObjectName(QStringLiteral("userMarkEdit"));
    m_markEdit->setMaxLength(64);
    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("saveUserButton"));
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelUserButton"));

    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_passwordLabel);
    passwordRow->addWidget(m_passwordEdit);
    grid->addWidget(m_nameLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(m_nameEdit, 0, 1);
    grid->addLayout(passwordRow, 0, 2);
    grid->addWidget(m_roleLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_roleCombo, 1, 1);
    grid->addWidget(m_multiplexBox, 1, 2);
    grid->addWidget(m_rightLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(m_menuTree, 2, 1);
    grid->addWidget(m_channelTree, 2, 2);
    grid->addWidget(m_markLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(m_markEdit, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, 4, 0, 1, 3);

    translateLanguage();
    connect(m_saveButton, &QPushButton::clicked, this, &UserAddWidget::onClickedSaveUser);
    connect(m_cancelButton, &QPushButton::clicked, this, &UserAddWidget::onClickedCancel);
    connect(m_roleCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &UserAddWidget::onIndexChanged);
    connect(m_menuTree, &PermissionTree::showMoreChanTree, this, &UserAddWidget::onClickedShowChanTree);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &UserAddWidget::onSlotCheckText);
    connect(m_passwordEdit, &QLineEdit::textChanged, this, &UserAddWidget::onSlotCheckText);
    fillRoleCombo();
}

void UserAddWidget::translateLanguage()
{
    m_nameLabel->setText(tr("Username:"));
    m_passwordLabel->setText(tr("Password:"));
    m_roleLabel->setText(tr("Role:"));
    m_rightLabel->setText(tr("UserRight:"));
    m_markLabel->setText(tr("Mark:"));
    m_multiplexBox->setText(tr("Multiplex"));
    m_saveButton->setText(tr("Save"));
    m_cancelButton->setText(tr("Cancel"));
    m_passwordEdit->setPlaceholderText(m_mode == ModifyMode ? tr("Unchanged") : QString());
    setMessageTitle(tr("Notice Message"));
    m_menuTree->translateLanguage();
}

void UserAddWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    AccountDialogFrame::changeEvent(event);
}

void UserAddWidget::fillRoleCombo()
{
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
    if (roles)
        store->freeRoleBuffer(roles, count);
}

void UserAddWidget::setUserInfo(const UserDBInfo &record)
{
    m_channelTree->clearTree();
    m_menuTree->deselectAll();
    m_mode = record.id > 0 ? ModifyMode : AddMode;
    m_record = record;
    {
        const QSignalBlocker blocker(m_nameEdit);
        m_nameEdit->setText(QString::fromUtf8(record.name));
    }
    const QString loggedIn = CCommon::hasInstance() ? CCommon::Instance()->getLoginUserName() : QString();
    m_nameEdit->setEnabled(loggedIn.isEmpty() || m_nameEdit->text() != loggedIn);
    {
        // The stored form is a hash: the box never shows it.
        const QSignalBlocker blocker(m_passwordEdit);
        m_passwordEdit->clear();
    }
    m_markEdit->setText(QString::fromUtf8(record.mark));
    m_multiplexBox->setChecked(record.remix == 1);
    translateLanguage();
    fillRoleCombo();
    for (int i = 1; i < m_roleCombo->count(); ++i) {
        if (m_roleCombo->itemData(i).toInt() == record.role)
            m_roleCombo->setCurrentIndex(i);
    }
    m_menuTree->setMenuRights(unsigned(record.right));
}

void UserAddWidget::onIndexChanged(int index)
{
    m_channelTree->clearChecks();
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
    m_menuTree->setMenuRights(unsigned(mask));
}

void UserAddWidget::onClickedShowChanTree(int type)
{
    m_channelTree->initTree();
    if (m_roleCombo->currentIndex() > 0) {
        m_record.role = m_roleCombo->currentData().toInt();
        m_channelTree->showRoleChanRightConfig(type, m_record.role, 0);
    }
    m_channelTree->showUserChanRightConfig(type, m_record.role, m_record.id);
}

void UserAddWidget::onSlotCheckText(const QString &text)
{
    if (!MenuRights::hasForbiddenCharacter(text))
        return;
    auto *edit = qobject_cast<QLineEdit *>(sender());
    showNotice(tr("Can't contains special characters!"));
    if (edit)
        edit->clear();
}

QString UserAddWidget::refusal(const QString &name, const QString &password, int rights) const
{
    if (name.isEmpty())
        return tr("Username can't be empty!");
    // The table keeps 31 bytes: a longer name would be cut and never log in again.
    if (!MenuRights::fitsBytes(name, MenuRights::MaxNameBytes))
        return tr("Username is too long!");
    if (!MenuRights::fitsBytes(password, MenuRights::MaxPasswordBytes))
        return tr("Password is too long!");
    if (!MenuRights::fitsBytes(m_markEdit->text(), MenuRights::MaxMarkBytes))
        return tr("Mark is too long!");
    if (m_mode == AddMode && password.isEmpty())
        return tr("Password can't be empty!");
    if (name != QString::fromUtf8(m_record.name) && SqlNlogDatabase::instance()->isExistsUserName(name))
        return tr("user exists already!");
    if (m_record.id == MenuRights::ProtectedId && !(rights & MenuRights::UserManageBit))
        return tr("The system manager keeps the right of user management!");
    return QString();
}

void UserAddWidget::onClickedSaveUser()
{
    const QString name = m_nameEdit->text();
    const QString password = m_passwordEdit->text();
    const int rights = m_menuTree->menuRights();
    const QString refused = refusal(name, password, rights);
    if (!refused.isEmpty()) {
        showNotice(refused);
        return;
    }
    if (!storeRecord())
        return;
    accept();
    hide();
}

bool UserAddWidget::storeRecord()
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    UserDBInfo record = m_record;
    MenuRights::copyText(record.name, m_nameEdit->text());
    // Empty on modify: the stored hash stays as read.
    if (!m_passwordEdit->text().isEmpty())
        MenuRights::copyText(record.password, m_passwordEdit->text());
    record.remix = m_multiplexBox->isChecked() ? 1 : 0;
    record.role = m_roleCombo->currentData().toInt();
    MenuRights::copyText(record.mark, m_markEdit->text());
    record.right = m_menuTree->menuRights();

    if (m_mode == ModifyMode) {
        if (!store->updateUser(record)) {
            showNotice(tr("Failed to update user!"));
            return false;
        }
        m_record = record;
        if (CCommon::hasInstance())
            CCommon::Instance()->updateUserLevel(QString::fromUtf8(record.name), record.right);
        m_channelTree->saveChanRightConfig(record.id, record.role);
        showNotice(tr("user modified successfully!"));
        return true;
    }

    UserDBInfo filter;
    MenuRights::copyText(filter.name, m_nameEdit->text());
    UserDBInfo *found = nullptr;
    int count = 0;
    const bool exists = store->getUser(filter, &found, count) > 0;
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
    m_channelTree->saveChanRightConfig(record.id, record.role);
    showNotice(tr("user added successfully!"));
    return true;
}

void UserAddWidget::onClickedCancel()
{
    m_channelTree->clearChecks();
    m_nameEdit->clear();
    m_roleCombo->setCurrentIndex(0);
    m_markEdit->clear();
    m_passwordEdit->clear();
    reject();
    hide();
}
