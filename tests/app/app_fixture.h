#pragma once
// What the client tests share: a data folder seeded like the run command
// seeds it, a hand that answers message boxes and one that types into the
// login dialog.

#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Copies the shipped defaults (theme, languages, sounds) into the working folder.
void seedDataFolder();

// A key of the single-instance segment of this test alone.
QString uniqueInstanceKey(const char *name);

// Stores the simulated site's recorder at that address in Source.db as device 1
// ("gate NVR", its own user and password), as device management adds it.
bool storeSiteRecorder(const QString &address);

// A simulated site of one NVR ("192.168.1.10", four channels, online) running in
// real time, stored in Source.db as device 1 "NVR" with its channels
// "NVR channel 1".."4" (ids 101..104) in the group "Site".
bool configureSimulatedNvr();
bool storeSimulatedNvr();

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;

// Clicks the check box of an item with the mouse, as the operator does: a
// tree's parents are expanded and the item scrolled into view first.
void clickCheckBox(QAbstractItemView *view, const QModelIndex &index);
void clickCheckBox(QTreeWidget *tree, QTreeWidgetItem *item);
// A double click of the operator's mouse on the item's row, its parents expanded
// and the row scrolled into view first.
void doubleClickItem(QTreeWidget *tree, QTreeWidgetItem *item);
// The tree item whose key (Qt::UserRole of column 0) is the given one.
QTreeWidgetItem *treeItemOfKey(QTreeWidget *tree, const QString &key);
// Whether the first login has completed the device and every channel item of the
// tree names a channel the model has: the tree shows the channels that login gave
// the device, not the ones it replaced (an item taken before is gone with the refill).
bool treeShowsModelChannels(QTreeWidget *tree, int deviceId = 1);

class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    void setButton(const QString &button) { m_button = button; }
    QStringList titles;
    QStringList texts;

private:
    QString m_button;
    QTimer m_poll;
};

// Types the user and password into the login dialog once it runs, then
// presses its login button.
class LoginTyper : public QObject
{
    Q_OBJECT
public:
    LoginTyper(const QString &user, const QString &password);
    bool typed = false;

private:
    QString m_user;
    QString m_password;
    QTimer m_poll;
};
