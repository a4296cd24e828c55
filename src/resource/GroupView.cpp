/*
 * Shows the group tree with its add and delete buttons and connects it with the rest of the page.
 * Adding and double-clicking a group both open the same GroupSetWidget, prepared differently
 * before it is shown; the dialog does its own saving. Deleting asks first and then leaves the work
 * to the tree. Channel moves pass through as signals: those from the tree are sent on under this
 * class's name, and moveLeftSignal is handed down to the tree.
 */
#include "resource/GroupView.h"

#include "core/CCommon.h"
#include "resource/AddGroupWidget.h"
#include "resource/GroupManageTree.h"
#include "resource/GroupNameRules.h"
#include "resource/GroupSetWidget.h"
#include "widgets/Label.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Both dialogs are made without a parent, so they are windows of their own and the unique pointers
// alone delete them.
GroupView::GroupView(QWidget *parent)
    : QWidget(parent), m_dialog(new GroupSetWidget), m_addGroup(new AddGroupWidget)
{
    resize(100, 500);
    // Overrides the width of 100 just set; of that size only the height of 500 remains as a
    // starting value.
    setFixedWidth(170);
    setStyleSheet(QStringLiteral("border-style:hidden;border-right-style:solid;border-right-width:1px;"));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_caption = new Label(tr("Group"), this);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_caption->setFont(font);
    m_caption->setFixedSize(50, 20);
    m_caption->setStyleSheet(QStringLiteral("background-color:#c0e7ff;border-style:solid;border-left-width:2px;"
                                            "border-left-color:#0682ec;border-right-style:none;"));
    m_tree = new GroupManageTree(this);
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addGroupButton"));
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("deleteGroupButton"));
    m_addButton->setIcon(QIcon(QStringLiteral(":/resourceManage/add_group")));
    m_deleteButton->setIcon(QIcon(QStringLiteral(":/resourceManage/del_group")));
    for (QPushButton *button : {m_addButton, m_deleteButton}) {
        button->setFixedHeight(20);
        button->setStyleSheet(
            QStringLiteral("QPushButton{background-color:transparent;}QPushButton:pressed{background-color:#cfcfff;}"));
    }
    m_addButton->setToolTip(tr("Add group"));
    m_addButton->setAccessibleName(tr("Add group"));
    m_deleteButton->setToolTip(tr("Delete group"));
    m_deleteButton->setAccessibleName(tr("Delete group"));
    m_dialog->hide();
    m_addGroup->hide();

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 10, 0);
    header->addWidget(m_caption);
    // The three stretches share the free width equally, one before the buttons and two after them,
    // so the buttons sit nearer to the caption than to the right edge.
    header->addStretch(1);
    header->addWidget(m_addButton);
    header->addWidget(m_deleteButton);
    header->addSpacing(10);
    header->addStretch(1);
    header->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(15);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_tree);

    connect(m_addButton, &QPushButton::clicked, this, &GroupView::addGroup);
    // Queued, because delGroup opens a modal box: the button finishes its click before the
    // question blocks.
    connect(m_deleteButton, &QPushButton::clicked, this, &GroupView::delGroup, Qt::QueuedConnection);
    connect(m_tree, &GroupManageTree::moveRightSignal, this, &GroupView::moveRightSignal, Qt::QueuedConnection);
    connect(this, &GroupView::moveLeftSignal, m_tree, &GroupManageTree::moveLeftSignalSlot, Qt::QueuedConnection);
    connect(m_tree, &GroupManageTree::moveLeftChannelSuccess, this, &GroupView::moveLeftChannelSuccess,
            Qt::QueuedConnection);
    connect(m_tree, &GroupManageTree::selectGroupItem, this, &GroupView::selectGroupItem);
    // The tree passes the id of the group, which modifyGroupSlot needs for loading.
    connect(m_tree, &GroupManageTree::doubleClickedGroupItem, this, &GroupView::modifyGroupSlot);
}

// Defined here, where both dialog classes are complete; the header only declares them, and
// unique_ptr can't delete an incomplete type.
GroupView::~GroupView() = default;

void GroupView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_caption->setText(tr("Group"));
        m_addButton->setToolTip(tr("Add group"));
        m_deleteButton->setToolTip(tr("Delete group"));
    }
    QWidget::changeEvent(event);
}

// Opens the dialog for a new group with a proposed name the operator may change. The table isn't
// touched here: leaving the dialog by OK or Cancel has already emptied it.
void GroupView::addGroup()
{
    m_dialog->initDeviceTree();
    m_dialog->setMode(GroupSetWidget::AddMode);
    // With 7 as the largest group id the untranslated proposal is "Group_008". The dialog takes
    // the group's id from the same maximum, but only when OK is pressed.
    m_dialog->setGroupName(proposedGroupName(tr("Group_"), CCommon::Instance()->getMaxGroupId()));
    m_dialog->show();
}

// Opens the same dialog on an existing group. ModifyMode and the id set by loadGroupChannels go
// together: okSlot needs both to let the group keep its own name and to save it as a change. Shown
// last, so it appears already filled.
void GroupView::modifyGroupSlot(int groupId)
{
    m_dialog->setMode(GroupSetWidget::ModifyMode);
    m_dialog->initDeviceTree();
    m_dialog->loadGroupChannels(groupId);
    m_dialog->showGroupName(groupId);
    m_dialog->show();
}

void GroupView::delGroup()
{
    // The question names the group it deletes; that group goes, whatever the
    // tree does while the box is open.
    const QTreeWidgetItem *target = m_tree->groupToDelete();
    // The id and the text are read out before the box opens. The item pointer isn't used
    // afterwards, as the tree may have rebuilt its items by then.
    const int groupId = GroupManageTree::groupIdOf(target);
    const QString question = target ? tr("Delete group \"%1\", really?").arg(target->text(0))
                                    : tr("Delete group, really?");
    // Closing the box without an answer is No.
    if (YMessageBox::showMessage(this, tr("Notice Message"), question, YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // A negative id stands for no group and skips the deletion. A message appears only when the
    // tree tried and failed.
    if (groupId >= 0 && !m_tree->deleteGroup(groupId))
        YMessageBox::showMessage(this, tr("Notice Message"), tr("The group could not be deleted!"), YMessageBox::Ok);
}

void GroupView::dragChannelSlot(const QString &key)
{
    emit dragChannel(key);
}

// Takes the tree's current channel out of its group; the tree decides which one that is.
void GroupView::rightButtonClickedSlot()
{
    m_tree->removeCurrentChannel();
}

// The opposite of rightButtonClickedSlot: puts the given channel into the tree's current group.
void GroupView::leftButtonClickedSlot(int channelId)
{
    m_tree->addChannelToCurrentGroup(channelId);
}

void GroupView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QRect tree = m_tree->geometry();
    painter.fillRect(QRect(m_caption->x(), tree.y(), tree.x() + tree.width(), tree.y() + tree.height()),
                     QColor(237, 240, 247));
    // Drawn after the fill, which would otherwise cover the line at the tree's right edge.
    painter.setPen(QPen(QColor(199, 211, 223), 1));
    painter.drawLine(tree.x() + tree.width() - 1, 35, tree.x() + tree.width() - 1, tree.height());
}
