#pragma once
// The channel-rights tree of the user and role dialogs: the channel groups of
// the device store with their channels, a search line on top, and the reading
// and rewriting of the channel-right rows of one role or user.
//
// The rows are stored and edited here; no view is gated by them.

#include <QMetaType>
#include <QTreeWidget>

class QDialog;
class QLineEdit;
class SearchButton;

// What an item of the tree stands for, kept by value in its Qt::UserRole data.
struct OrgTreeNode
{
    enum Type { Unset = -1, Group = 0, Device = 1, Channel = 2 };
    int nodeType = Unset;
    int deviceId = 0;
    int id = 0; // the group id of a group, the channel number of a channel
    int reserved = 0;
};
Q_DECLARE_METATYPE(OrgTreeNode)

class OrgnizationTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit OrgnizationTree(QDialog *parent);

    static OrgTreeNode nodeOf(const QTreeWidgetItem *item);

    void initTree();
    void clearTree();
    void clearChecks();
    void showRoleChanRightConfig(int type, int roleId, int userId);
    void showUserChanRightConfig(int type, int roleId, int userId);
    void saveChanRightConfig(int userId, int roleId);
    int currentType() const { return m_type; }
    QLineEdit *searchLine() const { return m_searchLine; }

public slots:
    void onClickedItem(QTreeWidgetItem *item, int column);
    void searchSlot(bool flag);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void checkRows(int type, int roleId, int userId);
    void setChanChecked(int key, bool checked);

    QLineEdit *m_searchLine = nullptr;
    SearchButton *m_searchButton = nullptr;
    int m_type = 0;
};
