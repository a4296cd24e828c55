#include "admin/RoleAddWidget.h"

#include "admin/MenuRights.h"
#include "admin/OrgnizationTree.h"
#include "admin/PermissionTree.h"
#include "db/SqlNlogDatabase.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RoleAddWidget::RoleAddWidget(QWidget *parent, Qt::WindowFlags flags) : AccountDialogFrame(parent)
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
    m_rightLabel = new QLabel(this);
    m_markLabel = new QLabel(this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("roleNameEdit"));
    m_nameEdit->setMaxLength(32);
    m_menuTree = new PermissionTree(this);
    m_channelTree = new OrgnizationTree(this);
    m_markEdit = new QLineEdit(this);
    m_markEdit->setObjectName(QStringLiteral("roleMarkEdit"));
    m_markEdit->setMaxLength(64);
    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("saveRoleButton"));
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelRoleButton"));

    grid->addWidget(m_nameLabel, 0, 0, Qt::AlignTop);
    grid->addWidget(m_nameEdit, 0, 1, 1, 2);
    grid->addWidget(m_rightLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_menuTree, 1, 1);
    grid->addWidget(m_channelTree, 1, 2);
    grid->addWidget(m_markLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(m_markEdit, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, 3, 0, 1, 3);

    translateLanguage();
    // Queued: the special-character check and the buttons act one turn later.
    connect(m_menuTree, &PermissionTree::showMoreChanTree, this, &RoleAddWidget::onClickedShowChanTree,
            Qt::QueuedConnection);
    connect(m_saveButton, &QPushButton::clicked, this, &RoleAddWidget::onClickedSaveUser, Qt::QueuedConnection);
    connect(m_cancelButton, &QPushButton::clicked, this, &RoleAddWidget::onClickedCancel, Qt::QueuedConnection);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &RoleAddWidget::onSlotCheckText, Qt::QueuedConnection);
}

void RoleAddWidget::translateLanguage()
{
    setMessageTitle(tr("Notice Message"));
    m_nameLabel->setText(tr("RoleName:"));
    m_rightLabel->setText(tr("UserRight:"));
    m_markLabel->setText(tr("Mark:"));
    m_saveButton->setText(tr("Save"));
    m_cancelButton->setText(tr("Cancel"));
    m_menuTree->translateLanguage();
}

void RoleAddWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    AccountDialogFrame::changeEvent(event);
}

void RoleAddWidget::setRoleInfo(const RoleDBInfo &record)
{
    m_channelTree->clearTree();
    m_menuTree->deselectAll();
    m_mode = record.id > 0 ? ModifyMode : AddMode;
    m_record = record;
    {
        const QSignalBlocker blocker(m_nameEdit);
        m_nameEdit->setText(QString::fromUtf8(record.name));
    }
    m_markEdit->setText(QString::fromUtf8(record.mark));
    m_menuTree->setMenuRights(unsigned(record.right));
}

void RoleAddWidget::onClickedShowChanTree(int type)
{
    m_channelTree->initTree();
    if (m_mode == ModifyMode)
        m_channelTree->showRoleChanRightConfig(type, m_record.id, 0);
}

void RoleAddWidget::onSlotCheckText(const QString &text)
{
    if (!MenuRights::hasForbiddenCharacter(text))
        return;
    showNotice(tr("Can't contains special characters!"));
    m_nameEdit->clear();
}

QString RoleAddWidget::refusal(const QString &name) const
{
    if (name.isEmpty())
        return tr("Name can't be empty!");
    if (!MenuRights::fitsBytes(name, MenuRights::MaxNameBytes))
        return tr("Name is too long!");
    if (!MenuRights::fitsBytes(m_markEdit->text(), MenuRights::MaxMarkBytes))
        return tr("Mark is too long!");
    if (name != QString::fromUtf8(m_record.name) && SqlNlogDatabase::instance()->isExistsRoleName(name))
        return tr("role exists already!");
    return QString();
}

void RoleAddWidget::onClickedSaveUser()
{
    const QString refused = refusal(m_nameEdit->text());
    if (!refused.isEmpty()) {
        showNotice(refused);
        return;
    }
    if (storeRecord())
        accept();
}

bool RoleAddWidget::storeRecord()
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    RoleDBInfo record = m_record;
    MenuRights::copyText(record.name, m_nameEdit->text());
    MenuRights::copyText(record.mark, m_markEdit->text());
    record.right = m_menuTree->menuRights();
    if (m_mode == ModifyMode) {
        if (!store->updateRole(record)) {
            showNotice(tr("Failed to update role!"));
            return false;
        }
        m_record = record;
        m_channelTree->saveChanRightConfig(0, record.id);
        showNotice(tr("Role modied successfully!"));
        return true;
    }
    RoleDBInfo filter;
    MenuRights::copyText(filter.name, m_nameEdit->text());
    RoleDBInfo *found = nullptr;
    int count = 0;
    const bool exists = store->getRole(filter, &found, count) > 0;
    if (found)
        store->freeRoleBuffer(found, count);
    if (exists) {
        showNotice(tr("role exists already!"));
        return false;
    }
    if (!store->addRole(record)) {
        showNotice(tr("Failed to add role!"));
        return false;
    }
    m_record = record;
    m_channelTree->saveChanRightConfig(0, record.id);
    showNotice(tr("Succeed to add new role!"));
    return true;
}

void RoleAddWidget::onClickedCancel()
{
    m_channelTree->clearChecks();
    m_nameEdit->clear();
    m_markEdit->clear();
    reject();
}
