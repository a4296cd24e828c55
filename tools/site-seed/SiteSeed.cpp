/*
 * Turns a simulated site into database rows in two separate steps. siteRows works purely in memory
 * and assigns the ids that tie channels to their device and group. writeSiteRows then stores those
 * finished rows in a single transaction, groups first, then devices, then channels with their
 * group bindings. The ids are fixed before anything is stored, so the rows can refer to each other
 * without reading keys back.
 */
#include "SiteSeed.h"

#include "SimSite.h"
#include "db/SourceDatabase.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

// Records the returned name in taken, so one set must serve the whole site. Three devices wanting
// "Cam" become "Cam", "Cam 2" and "Cam 3"; a suffix already in use is skipped.
QString uniqueName(const QString &wanted, QSet<QString> &taken)
{
    QString name = wanted;
    for (int n = 2; taken.contains(name); ++n)
        name = QStringLiteral("%1 %2").arg(wanted).arg(n);
    taken.insert(name);
    return name;
}

} // namespace

SiteRows siteRows(const SimSite &site)
{
    SiteRows rows;
    QSet<QString> names;
    bool nvrNamed = false;
    int deviceId = 0;
    for (const SimDeviceConfig &config : site.devices) {
        DEVICE device;
        device.id = 1;
        device.deviceId = ++deviceId;
        QString wanted = config.typeText.isEmpty() ? QStringLiteral("Device %1").arg(deviceId) : config.typeText;
        if (!nvrNamed && config.style == 1 && config.typeText.startsWith(QLatin1String("NVR"))) {
            wanted = QStringLiteral("NVR");
            nvrNamed = true;
        }
        device.name = uniqueName(wanted, names);
        device.ip = config.address;
        device.port = config.port;
        device.user = config.user;
        device.passwd = config.password;
        device.addingMode = QStringLiteral("1");
        device.manufactory = 1;
        device.style = QString::number(config.style);
        device.seqNum = config.serial;
        device.deviceType = config.deviceType;
        device.alarmInNum = config.alarmInputs;
        device.alarmOutNum = config.alarmOutputs;
        if (config.style == 1) {
            device.vedioInNum = config.channels;
            GROUP group;
            group.id = 1;
            // Taken before the append, so ids start at 1. Groups count encoders only: a decoder
            // followed by an encoder gives device 2 group 1.
            group.groupId = rows.groups.size() + 1;
            group.name = device.name;
            group.myGroup = 0;
            rows.groups.append(group);
            device.myGroup = group.groupId;
            for (int n = 1; n <= config.channels; ++n) {
                CHANNEL channel;
                channel.id = 1;
                // Runs on across devices while waynum restarts at 1: with encoders of 4 and 2
                // channels, the second one's channels get ids 5 and 6.
                channel.channelId = rows.channels.size() + 1;
                channel.waynum = n;
                channel.name = QStringLiteral("%1-%2").arg(device.name).arg(n);
                channel.myDevice = device.deviceId;
                channel.style = QStringLiteral("1");
                channel.myGroup = group.groupId;
                channel.chanBindId = channel.channelId;
                rows.channels.append(channel);
            }
        }
        rows.devices.append(device);
    }
    return rows;
}

bool writeSiteRows(const SiteRows &rows, QString *error)
{
    SourceDatabase store;
    store.connectSqlite();
    bool stored = store.createTable();
    {
        // Released before the store lets go of the connection.
        QSqlDatabase database = QSqlDatabase::database(QStringLiteral("connect_1"));
        // Once stored is false, the && chains skip every later insert. The tables are created
        // before the transaction starts, so it covers the rows alone.
        stored = stored && database.transaction();
        for (const GROUP &group : rows.groups)
            stored = stored && store.addGroup(group);
        for (const DEVICE &device : rows.devices)
            stored = stored && store.addDevice(device);
        for (const CHANNEL &channel : rows.channels)
            stored = stored && store.addChannel(channel) && store.addChanBindGroup(channel);
        if (stored)
            stored = database.commit();
        else
            database.rollback();
        if (!stored)
            *error = database.lastError().text();
    }
    store.disconnectSqlite();
    return stored;
}
