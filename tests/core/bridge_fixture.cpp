/*
 * Sets up a bridge against a simulated site of three devices and lets tests drive time and message
 * delivery by hand. create() configures the simulator before it makes the bridge, and the bridge
 * then reads its clocks from the fixture's own fields. Tests add model devices, log them in, move
 * time with advance() and deliver what is waiting with settle(). The simulator's request log,
 * parsed into JSON objects, shows what was asked of it.
 */
#include "bridge_fixture.h"

#include "core/GlobalDataCenter.h"
#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QtTest>

// The order matters: siteDevices() pairs these entries by index with its serials and types,
// addSiteDevices() gives entry i the id i + 1, and the first entry serves as the recorder and as
// device 1.
const SimDevice kSimDevices[3] = {
    {"192.168.1.10", 8000, "admin", "907385", 1},
    {"192.168.1.20", 8000, "admin", "zelka", 1},
    {"192.168.1.50", 8000, "admin", "907385", 2},
};

QJsonArray BridgeFixture::siteDevices()
{
    QJsonArray devices;
    const char *serials[3] = {"SIM-NVR-0001", "SIM-IPC-0020", "SIM-NVD-0050"};
    const char *types[3] = {"NVR-4", "IPC", "NVD-0404"};
    for (int i = 0; i < 3; ++i) {
        const SimDevice &d = kSimDevices[i];
        QJsonObject device{{"address", d.address}, {"port", d.port},      {"user", d.user},
                           {"password", d.password}, {"serial", serials[i]}, {"typeText", types[i]},
                           {"style", d.style},       {"channels", 4},        {"online", true}};
        if (d.style == 2)
            device.insert("decoder", QJsonObject{{"split", 4}});
        devices.append(device);
    }
    return devices;
}

// The simulator's manual clock starts at the same second as the fixture's wallSeconds, so the two
// agree until a test moves them.
QByteArray BridgeFixture::siteJson(const QJsonArray &devices)
{
    QJsonObject site{{"seed", 7},
                     {"clock", QJsonObject{{"mode", "manual"}, {"start", 1700000000}}},
                     {"devices", devices}};
    return QJsonDocument(site).toJson(QJsonDocument::Compact);
}

bool BridgeFixture::configureRecorderClock(int offsetSeconds)
{
    QJsonArray devices = siteDevices();
    // toObject() gives a copy, so the changed recorder has to be put back into the array with
    // replace().
    QJsonObject recorder = devices.at(0).toObject();
    recorder.insert(QStringLiteral("clockOffset"), offsetSeconds);
    devices.replace(0, recorder);
    return VellixSim_configure(siteJson(devices).constData()) == 0;
}

CCommon *BridgeFixture::create(bool smartEnabled)
{
    // Written before the bridge is created below. With false the setting is left as it stands, not
    // turned off.
    if (smartEnabled) {
        QSettings config(QDir::current().filePath("config.ini"), QSettings::IniFormat);
        config.setValue("system/enablesmart", 1);
    }
    if (VellixSim_configure(siteJson().constData()) != 0)
        qWarning("the simulated site was refused");
    m_bridge = CCommon::Instance();
    // The hooks capture this fixture and read its fields at each call, so a changed field takes
    // effect at once. The fixture must outlive the bridge, which its destructor ensures by calling
    // destroy().
    m_bridge->setMonotonicClock([this] { return monotonicMs; });
    m_bridge->setWallClock([this] { return wallSeconds; });
    m_bridge->setTeardownPause([this](int ms) { teardownPauses.append(ms); });
    // Cleared last, so the log a test reads holds nothing from the setup.
    VellixSim_clearLog();
    return m_bridge;
}

void BridgeFixture::destroy()
{
    // Makes a second call harmless, as when a test destroys the bridge itself and the destructor
    // follows.
    if (!m_bridge)
        return;
    CCommon::destroyInstance();
    m_bridge = nullptr;
    // The settings service keeps the data folder it started in; the next test has its own.
    GlobalDataCenter::release();
}

DEVICE BridgeFixture::device(int deviceId, const SimDevice &site, const QString &password)
{
    DEVICE d;
    d.deviceId = deviceId;
    d.name = QStringLiteral("device %1").arg(deviceId);
    d.ip = QString::fromLatin1(site.address);
    d.port = site.port;
    d.user = QString::fromLatin1(site.user);
    // Only a null password falls back to the site's own; an empty but non-null string is used as
    // given, so a test can supply a blank one.
    d.passwd = password.isNull() ? QString::fromLatin1(site.password) : password;
    d.addingMode = QStringLiteral("1");
    d.style = QString::number(site.style);
    d.manufactory = 1;
    return d;
}

void BridgeFixture::addSiteDevices()
{
    for (int i = 0; i < 3; ++i)
        m_bridge->addDevice(device(i + 1, kSimDevices[i]));
}

void BridgeFixture::addFirstEncoder(int count, const QString &name)
{
    m_bridge->addDevice(device(1, kSimDevices[0]));
    // With count 2 this adds ids 101 and 102 with waynum 1 and 2; with 0 the device is added
    // without channels.
    for (int waynum = 1; waynum <= count; ++waynum) {
        CHANNEL channel;
        channel.channelId = 100 + waynum;
        channel.waynum = waynum;
        channel.myDevice = 1;
        channel.name = QStringLiteral("%1 %2").arg(name).arg(waynum);
        m_bridge->addChannel(channel);
    }
}

bool BridgeFixture::logIn()
{
    m_bridge->reloginDevices();
    // The status is read only after the waiting notices are pumped, since the login answers reach
    // the bridge that way.
    settle();
    return m_bridge->getDeviceStatus(1) == 1;
}

int BridgeFixture::settle()
{
    VellixSim_waitIdle(5000);
    int pumped = 0;
    // Handling a notice may bring further ones, so pumping goes on until a round delivers none:
    // rounds of 3, 2 and 0 return 5. The cap keeps a steady stream from holding the test forever.
    for (int round = 0; round < 1000; ++round) {
        const int step = m_bridge->pumpNotices();
        if (step == 0)
            break;
        pumped += step;
    }
    return pumped;
}

void BridgeFixture::advance(int64_t ms)
{
    // The bridge's clocks move before the simulator's, so whatever the simulator sends while
    // advancing meets the new time. The wall clock takes whole seconds: 1500 ms adds 1.
    monotonicMs += ms;
    wallSeconds += ms / 1000;
    VellixSim_advance(ms);
}

QList<QJsonObject> BridgeFixture::requestLog()
{
    // The first call only asks for the length. The buffer gets one byte more for the terminator,
    // which truncate() then cuts off before the text is split into one JSON object per line.
    const int size = VellixSim_requestLog(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_requestLog(text.data(), text.size());
    text.truncate(size);
    QList<QJsonObject> requests;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            requests.append(QJsonDocument::fromJson(line).object());
    }
    return requests;
}

QList<QJsonObject> BridgeFixture::requests(int code)
{
    QList<QJsonObject> matching;
    for (const QJsonObject &request : requestLog()) {
        // A request without a numeric code reads as 0 here, so asking for code 0 would match it as
        // well.
        if (request.value("code").toInt() == code)
            matching.append(request);
    }
    return matching;
}

bool BridgeFixture::storeDevice(const DEVICE &device)
{
    // Each store is connected, given its tables and closed before the next is opened. The first
    // failure returns false and leaves the later stores untouched, though the device may already
    // be stored.
    SourceDatabase source;
    if (!source.connectSqlite() || !source.createTable() || !source.addDevice(device))
        return false;
    source.disconnectSqlite();
    PlanViewDatabase plans;
    if (!plans.connectSqlite() || !plans.createTable())
        return false;
    plans.disconnectSqlite();
    PresetPointDatabase presets;
    if (!presets.connectSqlite() || !presets.createTable())
        return false;
    presets.disconnectSqlite();
    return true;
}
