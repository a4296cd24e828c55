/*
 * Gives the page one object to connect to: button clicks and group double-clicks turn into dialogs
 * here, while channel moves and selection pass between the tree and the outside as signals.
 */
#pragma once
// The left half of the group page: the caption, add and delete, and the tree.
// It owns the group dialog and the add-group dialog for its whole life.

#include <QWidget>

#include <memory>

class AddGroupWidget;
class GroupManageTree;
class GroupSetWidget;
class Label;
class QPushButton;

class GroupView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupView(QWidget *parent = nullptr);
    // Can't be defaulted in the header: the unique pointers below need the complete dialog classes
    // to delete them, and here they are only declared.
    ~GroupView() override;

    GroupManageTree *tree() const { return m_tree; }
    GroupSetWidget *groupDialog() const { return m_dialog.get(); }
    AddGroupWidget *addGroupDialog() const { return m_addGroup.get(); }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }

signals:
    void deviceTableChanged();
    void delGroupSignal();
    void dragChannel(QString key);
    void moveRightSignal(QString key);
    // Runs towards the tree, unlike moveRightSignal: emit it to hand over a channel, and
    // moveLeftChannelSuccess reports back.
    void moveLeftSignal(QString channelIdText);
    void moveLeftChannelSuccess(int channelId);
    void selectGroupItem(int groupId);
    void doubleClickedGroupItem(int groupId);

public slots:
    void addGroup();
    void delGroup();
    void dragChannelSlot(const QString &key);
    void rightButtonClickedSlot();
    void leftButtonClickedSlot(int channelId);
    void modifyGroupSlot(int groupId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Label *m_caption = nullptr;
    GroupManageTree *m_tree = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    // The dialogs have no Qt parent, so these pointers are their only owners. The raw pointers
    // above belong to this widget as their parent.
    std::unique_ptr<GroupSetWidget> m_dialog;
    std::unique_ptr<AddGroupWidget> m_addGroup;
};
