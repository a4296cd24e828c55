/*
 * Prepares what the application's cases run against and drives its windows the way an operator
 * would. A case describes devices to the simulator as JSON, stores devices with matching addresses
 * and logins through SourceDatabase, then logs in through ClientSession and reaches a page with
 * synthetic clicks. The simulated and the stored half must agree, since the online state a case
 * waits for comes from the two meeting. Modal windows are answered by polling timers, which have
 * to exist before the call that opens the window. Several helpers read or write files in the
 * current directory, so that directory must be chosen first. Teardown and release drop the shared
 * instances, so that one case does not leave them to the next.
 */
#include "app_fixture.h"

#include "SystemLogRows.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/InstanceSegment.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"

#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/LoginAuthenticator.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "shell/WorkAreaRules.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include "VellixSim.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Copies the shipped tree into the current directory with its subfolders kept: db/a.db below the
// shipped folder becomes db/a.db below the current one. QFile::copy does not overwrite, so a file
// that is already there keeps its content.
void seedDataFolder()
{
    const QString shipped = qEnvironmentVariable("TALVEX_SHIPPED_DATA");
    QDirIterator files(shipped, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = QDir::current().filePath(QDir(shipped).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// The process id keeps test programs that run at the same time from sharing a key, while repeated
// calls within one process give the same key.
QString uniqueInstanceKey(const char *name)
{
    return instanceKeyOf(name, QCoreApplication::applicationPid());
}

// Takes the process id as an argument so that a case can also name the key of another process. For
// example, "login" and 4711 give talvex-test-login-4711. The name must hold no marker such as %1,
// because the second arg() also scans the text that the first one inserted.
QString instanceKeyOf(const char *name, qint64 processId)
{
    return QStringLiteral("talvex-test-%1-%2").arg(QLatin1String(name)).arg(processId);
}

void releaseKilledClientInstance(const QString &key)
{
    // The segment is a temporary, so it is destroyed as soon as claim() returns and does not
    // outlive this call.
    InstanceSegment(key).claim();
}

// Asks the view's style where it places the check mark and clicks the middle of that rectangle, as
// a click elsewhere in the row would select it instead of toggling the box.
void clickCheckBox(QAbstractItemView *view, const QModelIndex &index)
{
    // Scrolling comes first because visualRect is given in viewport coordinates, which change when
    // the view scrolls.
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    // The style lays out a check mark only when this feature is set; text and alignment are filled
    // in too, as they take part in the same layout.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    option.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

namespace {

// Walks up to the top-level item and builds the index on the way back, since a model index is made
// from a row and the index of its parent. Column 0 is used on each level.
QModelIndex indexOfItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QTreeWidgetItem *parent = item->parent();
    if (!parent)
        return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
    return tree->model()->index(parent->indexOfChild(item), 0, indexOfItem(tree, parent));
}

} // namespace

void clickCheckBox(QTreeWidget *tree, QTreeWidgetItem *item)
{
    clickCheckBox(static_cast<QAbstractItemView *>(tree), indexOfItem(tree, item));
}

// Returns the first match in the iterator's order, parents before their children, or null. An
// empty key would match an item that carries no key at all, so callers should pass a real one.
QTreeWidgetItem *treeItemOfKey(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    }
    return nullptr;
}

// A modal box runs its own event loop inside the call that opened it, so the case cannot act
// meanwhile, but this timer still fires there. Each handled box adds one entry to titles and one
// to texts, so the same position in both lists belongs to the same box.
BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        // Title and text are read before the click, because the click may close the box. The first
        // label found counts as the title, and an empty string keeps the lists in step when there
        // is none.
        titles.append(labels.isEmpty() ? QString() : labels.first()->text());
        texts.append(box->text());
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == m_button) {
                button->click();
                return;
            }
        }
        // Reached when no button bears the wanted text. Left open, the box would hold up the case
        // and be recorded again on each tick.
        box->close();
    });
    m_poll.start();
}

// Works like BoxAnswerer, but fills in the login window, and does so once only.
LoginTyper::LoginTyper(const QString &user, const QString &password) : m_user(user), m_password(password)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *login = qobject_cast<LoginWindow *>(QApplication::activeModalWidget());
        if (!login || !login->isVisible() || typed)
            return;
        // Set before the click, because the click may open another event loop in which this timer
        // fires again and would type a second time.
        typed = true;
        login->findChild<QLineEdit *>(QStringLiteral("userEdit"))->setText(m_user);
        login->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(m_password);
        login->findChild<QPushButton *>(QStringLiteral("loginButton"))->click();
    });
    m_poll.start();
}

bool storeSiteRecorder(const QString &address)
{
    SourceDatabase store;
    if (!store.connectSqlite() || !store.createTable())
        return false;
    DEVICE device = addedDevice(1, QStringLiteral("gate NVR"), address);
    // The result is kept so that the store is disconnected before returning, whether or not the
    // device was added.
    const bool stored = store.addDevice(device);
    store.disconnectSqlite();
    return stored;
}

// Serves as a condition to wait for. It holds once the model knows the device with at least one
// input, the tree shows at least one channel, and each channel shown is found in the model by the
// second number of its key.
bool treeShowsModelChannels(QTreeWidget *tree, int deviceId)
{
    DEVICE device;
    if (!CCommon::Instance()->getDevice(&device, deviceId) || device.vedioInNum == 0)
        return false;
    int shown = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = (*it)->data(0, TreeItemKey::Role).toString();
        if (TreeItemKey::kind(key) != TreeItemKey::Channel)
            continue;
        CHANNEL channel;
        if (!CCommon::Instance()->getChannel(&channel, TreeItemKey::secondNumber(key)))
            return false;
        ++shown;
    }
    // A tree without channel items passes the loop untouched, so the count is needed to tell it
    // from a filled one.
    return shown > 0;
}

void doubleClickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The operator clicks a row they see: a page just switched to is laid out
    // on the next turn of the event loop, and until then its tree may have no
    // room for any row. The item is found again by its key after waiting, as a
    // device notice may refill the tree meanwhile.
    const QString key = item->data(0, Qt::UserRole).toString();
    // The item is captured by reference, so the position read after the wait belongs to the item
    // found last and not to one a refill has deleted.
    auto shownRow = [tree, key, &item]() -> bool {
        // An item without a key cannot be looked up again, so the pointer passed in is kept.
        if (!key.isEmpty())
            item = treeItemOfKey(tree, key);
        if (!item)
            return false;
        for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        tree->scrollToItem(item);
        // The clicks go to the viewport at the row's centre, so that point has to lie inside it; a
        // partly visible row is enough if its centre shows.
        return tree->viewport()->rect().contains(tree->visualItemRect(item).center());
    };
    // On a timeout nothing is clicked and nothing is reported, so the case notices it by the
    // missing effect.
    if (!QTest::qWaitFor(shownRow) || !item)
        return;
    // Press, release, the second press that the system reports as a double click, release.
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Port, user and password are the same values that addedDevice stores; change them in both places,
// or the stored devices no longer fit the simulated ones. Returns true when the simulator answers
// 0.
bool configureSimulatedSite(int seed, const QList<SimulatedDevice> &devices)
{
    QJsonArray described;
    for (const SimulatedDevice &device : devices) {
        // The extra entries come first, so a fixed key inserted below replaces an extra one of the
        // same name.
        QJsonObject entry = device.extra;
        entry.insert(QStringLiteral("address"), QString::fromLatin1(device.address));
        entry.insert(QStringLiteral("port"), 8000);
        entry.insert(QStringLiteral("user"), QStringLiteral("admin"));
        entry.insert(QStringLiteral("password"), QStringLiteral("907385"));
        entry.insert(QStringLiteral("serial"), QString::fromLatin1(device.serial));
        entry.insert(QStringLiteral("style"), device.style);
        entry.insert(QStringLiteral("channels"), device.channels);
        entry.insert(QStringLiteral("online"), true);
        if (device.faceCapture)
            entry.insert(QStringLiteral("faceCapture"), true);
        described.append(entry);
    }
    const QJsonObject site{{QStringLiteral("seed"), seed},
                           {QStringLiteral("clock"), QJsonObject{{QStringLiteral("mode"), QStringLiteral("realtime")}}},
                           {QStringLiteral("devices"), described}};
    // The byte array is a temporary that lives until the end of this statement, so the pointer is
    // valid during the call but must not be kept beyond it.
    return VellixSim_configure(QJsonDocument(site).toJson(QJsonDocument::Compact).constData()) == 0;
}

DEVICE addedDevice(int deviceId, const QString &name, const QString &address, int style)
{
    DEVICE device;
    device.deviceId = deviceId;
    device.name = name;
    device.ip = address;
    device.port = 8000;
    device.user = QStringLiteral("admin");
    device.passwd = QStringLiteral("907385");
    device.addingMode = QStringLiteral("1");
    device.style = QString::number(style);
    device.manufactory = 1;
    return device;
}

// Inputs count from 1 and ids follow firstId, which is not used itself: firstId 100 and count 4
// give ids 101 to 104 for inputs 1 to 4. A count of 0 gives an empty list, and a groupId of 0
// leaves the group as CHANNEL sets it.
QList<CHANNEL> deviceChannels(int deviceId, int count, int firstId, const QString &nameFormat, int groupId)
{
    QList<CHANNEL> channels;
    for (int waynum = 1; waynum <= count; ++waynum) {
        CHANNEL channel;
        channel.channelId = firstId + waynum;
        channel.waynum = waynum;
        channel.name = nameFormat.arg(waynum);
        channel.myDevice = deviceId;
        if (groupId != 0)
            channel.myGroup = groupId;
        channels.append(channel);
    }
    return channels;
}

// Writes groups, then devices, then channels. After the first failure the && chain skips the
// remaining writes, but the loops still run out and the store is disconnected; rows added before
// the failure are not taken back here.
bool storeSite(const StoredSite &site)
{
    SourceDatabase store;
    if (!store.connectSqlite() || !store.createTable())
        return false;
    bool stored = true;
    for (const GROUP &group : site.groups)
        stored = stored && store.addGroup(group);
    for (const DEVICE &device : site.devices)
        stored = stored && store.addDevice(device);
    for (const CHANNEL &channel : site.channels)
        stored = stored && store.addChannel(channel) && (!site.bindChannels || store.addChanBindGroup(channel));
    store.disconnectSqlite();
    return stored;
}

// Asks for the size first and then fetches the text. The result maps each person to its seed; text
// that is not a JSON array gives an empty map, and a repeated person keeps the last seed.
QMap<int, int> simulatedFaceLibrary()
{
    const int size = VellixSim_faceLibrary(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_faceLibrary(text.data(), text.size());
    // Drops the extra byte of the buffer, since a zero byte after the JSON would make the parser
    // reject the whole text.
    text.truncate(size);
    QMap<int, int> persons;
    for (const QJsonValue &entry : QJsonDocument::fromJson(text).array())
        persons.insert(entry.toObject().value("person").toInt(), entry.toObject().value("seed").toInt());
    return persons;
}

bool configureSimulatedNvr()
{
    return configureSimulatedSite(7, {{"192.168.1.10", "SIM-NVR-0001"}});
}

// The stored counterpart of configureSimulatedNvr, with the same address. Its four channels get
// ids 101 to 104 and bind ids 1 to 4, all in group 1.
bool storeSimulatedNvr()
{
    DEVICE device = addedDevice(1, QStringLiteral("NVR"), QStringLiteral("192.168.1.10"));
    device.myGroup = 1;
    GROUP group;
    group.groupId = 1;
    group.name = QStringLiteral("Site");
    QList<CHANNEL> channels = deviceChannels(1, 4, 100, QStringLiteral("NVR channel %1"), 1);
    for (CHANNEL &channel : channels)
        channel.chanBindId = channel.waynum;
    return storeSite({{device}, {group}, channels});
}

// The two lists grow together, so each stored device has a simulated one at its address. The
// camera is device 1 and the recorder, if wanted, device 2. The steps stop at the first failure,
// so the layout is not switched on for a site that could not be stored.
bool setUpFaceCameraSite(const char *address, const QString &configFile, bool withDoorRecorder)
{
    QList<SimulatedDevice> simulated{{address, "SIM-IPC-0020", 1, true}};
    QList<DEVICE> stored{addedDevice(1, QStringLiteral("gate camera"), QString::fromLatin1(address))};
    if (withDoorRecorder) {
        simulated.append(SimulatedDevice{"192.168.1.10", "SIM-NVR-0001"});
        stored.append(addedDevice(2, QStringLiteral("NVR"), QStringLiteral("192.168.1.10")));
    }
    return configureSimulatedSite(5, simulated) && storeSite({stored}) && turnOnSmartLayout(configFile);
}

bool turnOnSmartLayout(const QString &configFile)
{
    QSettings config(configFile, QSettings::IniFormat);
    config.setValue("system/enablesmart", 1);
    config.setValue("system/syslayout", 1);
    // QSettings delays its writing, so without this the status below could not tell of a file that
    // failed to be written.
    config.sync();
    return config.status() == QSettings::NoError;
}

// Sends the enter event before the drop, in the order Qt delivers them to a widget. Both are
// handled within sendEvent, so the mime data may live on the stack.
void dropChannelKey(QWidget *target, const QString &key, const QPoint &pos)
{
    QMimeData mime;
    mime.setData(QStringLiteral("Drag-text"), key.toUtf8());
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // QVERIFY leaves only this function: a refused enter marks the case as failed and no drop is
    // sent, but the caller goes on.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Goes with storeWallSite: addresses and the decoder's style 2 must be the same in both.
bool configureWallSite()
{
    SimulatedDevice decoder{"192.168.1.50", "SIM-NVD-0050"};
    decoder.style = 2;
    decoder.extra = {{QStringLiteral("typeText"), QStringLiteral("NVD-0404")},
                     {QStringLiteral("decoder"), QJsonObject{{QStringLiteral("split"), 2}}}};
    return configureSimulatedSite(5, {{"192.168.1.10", "SIM-NVR-0001"}, decoder});
}

// Channels get ids 11 to 14 on device 1, with no group; the final false keeps storeSite from
// binding them to one.
bool storeWallSite()
{
    return storeSite({{addedDevice(1, QStringLiteral("yard NVR"), QStringLiteral("192.168.1.10")),
                       addedDevice(2, QStringLiteral("wall decoder"), QStringLiteral("192.168.1.50"), 2)},
                      {},
                      deviceChannels(1, 4, 10, QStringLiteral("yard %1")),
                      false});
}

// Needs a folder without these tables, as creating a table that exists fails and ends the chain
// with false.
bool storeLobbyWall()
{
    bool stored = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        db.setDatabaseName(QStringLiteral("tvwall.db"));
        QSqlQuery query(db);
        stored = db.open()
                 && query.exec(QStringLiteral("create table tvwall(ID INT PRIMARY KEY NOT NULL,Name VARCHAR(255),"
                                              "tvsize INT,active INT,note VARCHAR(255))"))
                 && query.exec(QStringLiteral("create table decoding(ID INT PRIMARY KEY NOT NULL,tvSN INT NOT NULL,"
                                              "deviceid INT,channel INT,planviewid INT,screen INT)"))
                 && query.exec(QStringLiteral("insert into tvwall values(1, 'Lobby', 1, 1, '')"))
                 && query.exec(QStringLiteral("insert into decoding values(1, 1, 2, 4, -1, 1)"));
    }
    // The inner block has ended by now, so the connection and the query are gone; Qt warns and
    // leaves queries unusable when a connection is removed while still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
    return stored;
}

bool logInAsAdminOnScreen(ClientSession &session)
{
    // Stands in for the real launcher: it reports success and starts nothing.
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    if (!session.claimInstance())
        return false;
    // Must exist before login(), which does not return while its modal window waits for input.
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    return session.login();
}

// Success means the login worked; a main window is not guaranteed, so callers that need one check
// for it themselves.
bool logInAsAdmin(ClientSession &session)
{
    if (!logInAsAdminOnScreen(session))
        return false;
    // The offscreen screen (800 x 600) is smaller than every layout, and the
    // window fits itself to it; the cases drive the window at the size a screen
    // that holds the layout gives it.
    if (MainWindow *window = session.mainWindow()) {
        int layout = 0;
        int width = 1024;
        int height = 768;
        GlobalDataCenter::instance()->getSysLayout(layout);
        // Only layout 0 asks for a configured window size; the other layouts pass 1024 x 768 on to
        // the rules.
        if (layout == 0)
            GlobalDataCenter::instance()->getWindowSize(width, height);
        window->resize(WorkAreaRules::mainWindowSize(layout, width, height).size);
    }
    return true;
}

// Device 1 must be the one the simulator serves, since its status is what is awaited, for up to 20
// seconds. A null result can come after a successful login, so the session still needs tearing
// down.
MainWindow *openWithDeviceOnline(ClientSession &session, const QString &instanceKey)
{
    // Set before the login, which claims the instance.
    qputenv("TALVEX_INSTANCE_KEY", instanceKey.toUtf8());
    initWidgetResources();
    if (!logInAsAdmin(session) || !session.mainWindow())
        return nullptr;
    if (!QTest::qWaitFor([] { return CCommon::Instance()->getDeviceStatus(1) == 1; }, 20000))
        return nullptr;
    return session.mainWindow();
}

// Returns the page only once its tree shows channels, so a case can pick a row at once. Null means
// that the page or its channels did not appear in time.
PlaybackWidget *openPlaybackPage(MainWindow *window)
{
    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile);
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    if (!frame || !QTest::qWaitFor([frame] { return frame->isVisible(); }))
        return nullptr;
    PlaybackWidget *page = frame->playbackWidget();
    return QTest::qWaitFor([page] { return treeShowsModelChannels(page->deviceSearch()->orgTree()); }) ? page
                                                                                                        : nullptr;
}

// Unlike openPlaybackPage, this does not wait for the device tree, so a case that needs channels
// there has to wait itself.
VideoDownloadWidget *openDownloadWindow(MainWindow *window)
{
    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile);
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    if (!frame)
        return nullptr;
    DeviceVideoWidget *panel = frame->playbackWidget()->deviceSearch();
    VideoDownloadWidget *downloads = panel->downloadWidget();
    QTest::mouseClick(panel->downButton(), Qt::LeftButton);
    return QTest::qWaitFor([downloads] { return downloads->isVisible(); }) ? downloads : nullptr;
}

TaskDownInfo recentDownload(int channel, int seconds)
{
    TaskDownInfo task;
    task.deviceId = QStringLiteral("1");
    task.channel = channel;
    // The simulator's clock counts milliseconds. Ending a minute before its present keeps the
    // whole span in the past: at 1,000,000,000 ms with 300 seconds, the end is second 999,940 and
    // the start 999,640.
    task.end = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000 - 60);
    task.start = task.end.addSecs(-seconds);
    task.filePath = DownloadFolder::current();
    return task;
}

// The pause is replaced first, so that the teardown does not wait in it.
void tearDownSession(ClientSession &session)
{
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    EventPlanManage::Release();
    // Objects handed to deleteLater are normally deleted by a running event loop; this deletes
    // them now, before the next case starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void releaseStores()
{
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}


// The types are copied out before the log database is released. As that instance is shared, call
// this when nothing else is still using it.
QList<int> storedLogTypes()
{
    QList<int> types;
    for (const SysLogDBInfo &row : systemLogRows())
        types.append(row.type);
    SqlNlogDatabase::release();
    return types;
}

// The log holds one JSON object per line. A blank or unreadable line gives an empty object whose
// code reads as 0, so it is passed over unless 0 itself is asked for.
QList<QJsonObject> simulatorRequests(int code)
{
    const int size = VellixSim_requestLog(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_requestLog(text.data(), text.size());
    text.truncate(size);
    QList<QJsonObject> found;
    for (const QByteArray &line : text.split('\n')) {
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        if (request.value(QStringLiteral("code")).toInt() == code)
            found.append(request);
    }
    return found;
}

// Lets the authenticator create the user, so no user may exist beforehand: any outcome other than
// FirstUserCreated gives false, and the login file is then not written.
bool storeAutomaticFirstUser()
{
    const LoginAuthenticator::Result first =
        LoginAuthenticator::login(QStringLiteral("admin"), QStringLiteral("secret"), false);
    // Comes before the check so that the shared instances are released on both paths.
    releaseStores();
    if (first.outcome != LoginAuthenticator::Outcome::FirstUserCreated)
        return false;
    QFile loginConfig(QDir::current().filePath(QStringLiteral("loginconfig.txt")));
    // Opening for writing empties an earlier file. The 7 is the length of the text, so the two
    // must change together, and the name in it must stay the one logged in above.
    return loginConfig.open(QIODevice::WriteOnly) && loginConfig.write("11admin") == 7;
}
