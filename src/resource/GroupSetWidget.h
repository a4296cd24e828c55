#pragma once
// The channel-group dialog: the devices on the left, the group's channels on
// the right, the name on top. OK stores the group, its bindings and the
// channel renames as one piece; the model and the signals follow only then.

#include "records/SharedRecords.h"

#include <QPoint>
#include <QWidget>

class ChannelTableManageWidget;
class DeviceTreeManageWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class SearchButton;

class GroupSetWidget : public QWidget
{
    Q_OBJECT
public:
    enum Mode { AddMode = 1, ModifyMode = 2 };

    explicit GroupSetWidget(QWidget *parent = nullptr);

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    int groupId() const { return m_groupId; }
    void initDeviceTree();
    void fillDeviceTree() { initDeviceTree(); }
    void setGroupName(const QString &name);
    void loadGroupChannels(int groupId);
    void loadGroup(int groupId) { loadGroupChannels(groupId); }
    void showGroupName(int groupId);
    void resetDialog();

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    DeviceTreeManageWidget *deviceTree() const { return m_tree; }
    ChannelTableManageWidget *channelTable() const { return m_table; }

signals:
    void channelChanged();
    void addGroupSignal(GROUP group);

public slots:
    // False when the dialog refused or the store did; the dialog then stays.
    bool okSlot();
    void cancelSlot();
    void searchSlot(bool search);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool storeAdded(const QString &name);
    bool storeModified(const QString &name, bool *changed);
    void retranslateUi();

    int m_mode = AddMode;
    int m_groupId = 0;
    bool m_dragging = false;
    QPoint m_pressWindowPos;
    QPoint m_pressGlobalPos;
    QLabel *m_title = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    SearchButton *m_searchButton = nullptr;
    DeviceTreeManageWidget *m_tree = nullptr;
    ChannelTableManageWidget *m_table = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
