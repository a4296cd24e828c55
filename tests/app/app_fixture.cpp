#include "app_fixture.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"

#include "shell/LoginWindow.h"
#include "widgets/YMessageBox.h"

#include "VellixSim.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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

QString uniqueInstanceKey(const char *name)
{
    return QStringLiteral("talvex-test-%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

void clickCheckBox(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    option.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

namespace {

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

QTreeWidgetItem *treeItemOfKey(QTreeWidget *tree, const QString &key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    }
    return nullptr;
}

BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        titles.append(labels.isEmpty() ? QString() : labels.first()->text());
        texts.append(box->text());
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == m_button) {
                button->click();
                return;
            }
        }
        box->close();
    });
    m_poll.start();
}

LoginTyper::LoginTyper(const QString &user, const QString &password) : m_user(user), m_password(password)
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *login = qobject_cast<LoginWindow *>(QApplication::activeModalWidget());
        if (!login || !login->isVisible() || typed)
            return;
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
    DEVICE device;
    device.deviceId = 1;
    device.name = QStringLiteral("gate NVR");
    device.ip = address;
    device.port = 8000;
    device.user = QStringLiteral("admin");
    device.passwd = QStringLiteral("907385");
    device.addingMode = QStringLiteral("1");
    device.style = QStringLiteral("1");
    device.manufactory = 1;
    const bool stored = store.addDevice(device);
    store.disconnectSqlite();
    return stored;
}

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
    return shown > 0;
}

void doubleClickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The operator clicks a row they see: a page just switched to is laid out
    // on the next turn of the event loop, and until then its tree may have no
    // room for any row. The item is found again by its key after waiting, as a
    // device notice may refill the tree meanwhile.
    const QString key = item->data(0, Qt::UserRole).toString();
    auto shownRow = [tree, key, &item]() -> bool {
        if (!key.isEmpty())
            item = treeItemOfKey(tree, key);
        if (!item)
            return false;
        for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        tree->scrollToItem(item);
        return tree->viewport()->rect().contains(tree->visualItemRect(item).center());
    };
    if (!QTest::qWaitFor(shownRow) || !item)
        return;
    // Press, release, the second press that the system reports as a double click, release.
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

bool configureSimulatedNvr()
{
    const QByteArray site =
        "{\"seed\":7,\"clock\":{\"mode\":\"realtime\"},\"devices\":[{\"address\":\"192.168.1.10\",\"port\":8000,"
        "\"user\":\"admin\",\"password\":\"907385\",\"serial\":\"SIM-NVR-0001\",\"style\":1,\"channels\":4,"
        "\"online\":true}]}";
    return VellixSim_configure(site.constData()) == 0;
}

bool storeSimulatedNvr()
{
    SourceDatabase store;
    if (!store.connectSqlite() || !store.createTable())
        return false;
    DEVICE device;
    device.deviceId = 1;
    device.name = QStringLiteral("NVR");
    device.ip = QStringLiteral("192.168.1.10");
    device.port = 8000;
    device.user = QStringLiteral("admin");
    device.passwd = QStringLiteral("907385");
    device.addingMode = QStringLiteral("1");
    device.style = QStringLiteral("1");
    device.manufactory = 1;
    device.myGroup = 1;
    GROUP group;
    group.groupId = 1;
    group.name = QStringLiteral("Site");
    bool stored = store.addDevice(device) && store.addGroup(group);
    for (int waynum = 1; stored && waynum <= 4; ++waynum) {
        CHANNEL channel;
        channel.channelId = 100 + waynum;
        channel.waynum = waynum;
        channel.name = QStringLiteral("NVR channel %1").arg(waynum);
        channel.myDevice = 1;
        channel.myGroup = 1;
        channel.chanBindId = waynum;
        stored = store.addChannel(channel) && store.addChanBindGroup(channel);
    }
    store.disconnectSqlite();
    return stored;
}
