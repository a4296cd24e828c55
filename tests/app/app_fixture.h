#pragma once
// What the client tests share: a data folder seeded like the run command
// seeds it, a hand that answers message boxes and one that types into the
// login dialog.

#include "core/CCommon.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

// Copies the shipped defaults (theme, languages, sounds) into the working folder.
void seedDataFolder();

// A key of the single-instance segment of this test alone.
QString uniqueInstanceKey(const char *name);
// The key uniqueInstanceKey(name) gives in the process of that id.
QString instanceKeyOf(const char *name, qint64 processId);
// Does with the instance segment a killed client left what the next start with its
// key would: takes it over, and removes it as it ends. A case that kills a client
// calls it, since no start with that key follows: the segment would outlive the
// case's folder (and with it the file its key is made from), and every run would
// leave more, until the system refuses new segments. A live client's is left alone.
void releaseKilledClientInstance(const QString &key);

// Stores the simulated site's recorder at that address in Source.db as device 1
// ("gate NVR", its own user and password), as device management adds it.
bool storeSiteRecorder(const QString &address);

// One online device of a simulated site, answering on port 8000 to "admin" /
// "907385". Further fields of its description (a decoder's, a type text) go in extra.
struct SimulatedDevice
{
    QByteArray address;
    QByteArray serial;
    int channels = 4;
    bool faceCapture = false;
    int style = 1;
    QJsonObject extra = {};
};

// Configures the simulator with a site of those devices, running in real time
// from that seed.
bool configureSimulatedSite(int seed, const QList<SimulatedDevice> &devices);

// The record device management stores for a device added at that address
// (port 8000, "admin" / "907385", added by address).
DEVICE addedDevice(int deviceId, const QString &name, const QString &address, int style = 1);

// Channels 1..count of a stored device: ids firstId + 1.., named by nameFormat
// with the channel's number, in that group (0: none).
QList<CHANNEL> deviceChannels(int deviceId, int count, int firstId, const QString &nameFormat, int groupId = 0);

// What a test stores in Source.db before the client starts; each channel is also
// entered in its group's binding when bindChannels.
struct StoredSite
{
    QList<DEVICE> devices;
    QList<GROUP> groups = {};
    QList<CHANNEL> channels = {};
    bool bindChannels = true;
};
bool storeSite(const StoredSite &site);

// The simulated face library: person id -> seed of the face stored for them.
QMap<int, int> simulatedFaceLibrary();

// A simulated site of one NVR ("192.168.1.10", four channels, online) running in
// real time, stored in Source.db as device 1 "NVR" with its channels
// "NVR channel 1".."4" (ids 101..104) in the group "Site".
bool configureSimulatedNvr();
bool storeSimulatedNvr();

// A site of one face camera at that address (one channel, face capture, seed 5),
// stored as device 1 "gate camera", with the smart features and their layout
// turned on in that config.ini. With a door recorder, the site also has the
// recorder "192.168.1.10", stored as device 2 "NVR": the device that opens the
// visitor door.
bool setUpFaceCameraSite(const char *address, const QString &configFile, bool withDoorRecorder = false);
// Turns the smart features (visitor desk, person library) and their layout on in
// that config.ini; the layout opens the client at 1220 x 768.
bool turnOnSmartLayout(const QString &configFile);

// The simulated site of a video wall (seed 5): the recorder "192.168.1.10" (four
// channels) and the decoder "192.168.1.50" ("NVD-0404", four outputs, split in two),
// stored as device 1 "yard NVR" with its channels "yard 1".."4" (ids 11..14) and
// device 2 "wall decoder".
bool configureWallSite();
bool storeWallSite();
// A one-screen wall "Lobby" in tvwall.db, its screen bound to output 4 of the
// decoder (device 2), as an earlier run stored it.
bool storeLobbyWall();

// Drops a channel's tree key on the target, as a drag from the device tree ends
// there (the target must accept the drag).
void dropChannelKey(QWidget *target, const QString &key, const QPoint &pos);

class ClientSession;
class MainWindow;

// The requests the simulated devices received with this code, oldest first.
QList<QJsonObject> simulatorRequests(int code);
// The types of the system log's rows in the data folder, oldest first.
QList<int> storedLogTypes();

// The first user ("admin", "secret"), made by the first login in the working
// folder, and that user's automatic login at the next start; false when
// either could not be stored.
bool storeAutomaticFirstUser();

// Starts the client's session and logs in as "admin" with the first password,
// typed into the login dialog: whether the instance was claimed and the login done.
// The main window keeps the size its screen gave it.
bool logInAsAdminOnScreen(ClientSession &session);
// As logInAsAdminOnScreen, then the main window at its layout's size.
bool logInAsAdmin(ClientSession &session);
// Sets the widget resources up and logs in as logInAsAdmin does, the instance
// claimed under `instanceKey`, then waits up to 20 s for device 1 of the stored
// site to come online: the main window, or null when a step fails.
MainWindow *openWithDeviceOnline(ClientSession &session, const QString &instanceKey);
class PlaybackWidget;
// The operator opens the playback page with its home tile: the page once its
// search panel's tree lists the channels the device's login gave, or null.
PlaybackWidget *openPlaybackPage(MainWindow *window);
class VideoDownloadWidget;
struct TaskDownInfo;
// The operator opens the playback page with its home tile, then the download
// window with the search panel's button: the window once it shows, or null.
VideoDownloadWidget *openDownloadWindow(MainWindow *window);
// A download of a channel of device 1 into the client's download folder:
// `seconds` of recording that end a minute before the simulator's now.
TaskDownInfo recentDownload(int channel, int seconds);

// Ends the session as the client does on quit, with no pause between devices,
// and releases the event plans and what the window left for deletion.
void tearDownSession(ClientSession &session);
// Releases the log and data stores that outlive a session.
void releaseStores();

class QAbstractItemView;
class QWidget;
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
