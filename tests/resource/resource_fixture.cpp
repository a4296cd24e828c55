/*
 * Prepares a device resource site for tests and drives the add-device page on it. A site creates
 * the source, plan view and preset tables first and then the bridge; its seed functions write
 * groups, devices, channels and bindings to both the database and the bridge, but plan view
 * bindings and presets to the database alone. Tests read results back by SQL over a separate
 * connection. Message boxes that would block a test are answered from a timer, and free functions
 * open and fill the page for adding or modifying.
 */
#include "resource_fixture.h"

#include "core/CCommon.h"
#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "resource/AddDevicePage.h"
#include "db/SourceDatabase.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include "TestDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    // A modal box runs its own event loop, in which timers still fire, so polling can answer it
    // while the code under test waits.
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (!m_button.isEmpty() && button->text() == m_button) {
                button->click();
                // Must leave at once: the click may close the box, and neither it nor the
                // remaining buttons should be touched afterwards.
                return;
            }
        }
        // Reached when no button name was given or none matches. Rejecting the box lets the
        // waiting code go on instead of hanging the test.
        box->reject();
    });
    m_poll.start();
}

ResourceSite::ResourceSite() : m_folder(new TestDataFolder)
{
    // A function-local static runs the resource setup once per process, however many sites are
    // created.
    static const bool resources = (initWidgetResources(), true);
    Q_UNUSED(resources);
    SourceDatabase source;
    source.connectSqlite();
    source.createTable();
    source.disconnectSqlite();
    PlanViewDatabase planView;
    planView.connectSqlite();
    planView.createTable();
    planView.disconnectSqlite();
    PresetPointDatabase presets;
    presets.connectSqlite();
    presets.createTable();
    presets.disconnectSqlite();
    m_bridge.create();
}

ResourceSite::~ResourceSite()
{
    m_bridge.destroy();
}

namespace {

template <typename Use>
void withFile(const QString &file, Use use)
{
    const QString name = QStringLiteral("resource_test_reader");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        if (database.open())
            use(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// A file that can't be opened, a failed statement and a query without rows all give an empty list.
QList<QVariantList> ResourceSite::select(const QString &file, const QString &statement)
{
    QList<QVariantList> rows;
    withFile(file, [&](QSqlDatabase &database) {
        QSqlQuery query(database);
        if (!query.exec(statement))
            return;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            rows.append(row);
        }
    });
    return rows;
}

int ResourceSite::count(const QString &file, const QString &statement)
{
    const QList<QVariantList> rows = select(file, statement);
    // Returns -1 when there is no row at all, which keeps a failed statement apart from a real
    // count of 0.
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

bool ResourceSite::exec(const QString &file, const QString &statement)
{
    bool ok = false;
    withFile(file, [&](QSqlDatabase &database) { ok = QSqlQuery(database).exec(statement); });
    return ok;
}

void ResourceSite::seedGroup(int groupId, const QString &name)
{
    GROUP group;
    group.groupId = groupId;
    group.name = name;
    SourceDatabase source;
    source.connectSqlite();
    source.addGroup(group);
    source.disconnectSqlite();
    bridge()->addGroup(group);
}

void ResourceSite::seedDevice(const DEVICE &stored, int firstChannelId, int group)
{
    DEVICE device = stored;
    device.myGroup = group;
    SourceDatabase source;
    source.connectSqlite();
    source.addDevice(device);
    bridge()->addDevice(device);
    for (int n = 1; n <= device.vedioInNum; ++n) {
        CHANNEL channel;
        // Ids run on from the first one: with firstChannelId 10 and three inputs, the channels get
        // ids 10, 11 and 12 and waynum 1, 2 and 3.
        channel.channelId = firstChannelId + n - 1;
        channel.waynum = n;
        channel.name = device.name + QLatin1Char('-') + QString::number(n);
        channel.myDevice = device.deviceId;
        channel.style = QStringLiteral("1");
        channel.myGroup = group;
        channel.chanBindId = bridge()->getMaxChanBindId() + 1;
        source.addChannel(channel);
        bridge()->addChannel(channel);
        // With group 0 the channel is stored in both places but gets no group binding.
        if (group != 0) {
            source.addChanBindGroup(channel);
            bridge()->addChanBindGroup(channel);
        }
    }
    source.disconnectSqlite();
}

void ResourceSite::seedBinding(int chanBindId, int channelId, int group)
{
    CHANNEL channel;
    // Starts from the channel the bridge already holds, so it must be seeded first. Only the group
    // and binding id change, which puts the same channel into another group.
    bridge()->getChannel(&channel, channelId);
    channel.myGroup = group;
    channel.chanBindId = chanBindId;
    SourceDatabase source;
    source.connectSqlite();
    source.addChanBindGroup(channel);
    source.disconnectSqlite();
    bridge()->addChanBindGroup(channel);
}

void ResourceSite::seedViewPlanBinding(int deviceId, int waynum)
{
    CHANNELBIND bind;
    bind.planViewId = 1;
    bind.wndIndex = 1;
    bind.deviceId = deviceId;
    bind.waynum = waynum;
    PlanViewDatabase planView;
    planView.connectSqlite();
    planView.addChannelBind(bind);
    planView.disconnectSqlite();
}

// Gives null when the page has no such child; fillForm() uses the result unchecked, so the names
// must match the page's object names.
QLineEdit *formEdit(AddDevicePage &page, const char *name)
{
    return page.findChild<QLineEdit *>(QLatin1String(name));
}

QComboBox *formBox(AddDevicePage &page, const char *name)
{
    return page.findChild<QComboBox *>(QLatin1String(name));
}

void openForAdding(AddDevicePage &page)
{
    page.setDeviceStyle(1);
    page.resetForm();
    page.setMode(AddDevicePage::Adding);
    // The new id is one above the highest known, so devices have to be seeded before the page is
    // opened.
    page.prepareAdd(CCommon::Instance()->getMaxDeviceId() + 1);
    page.setSaveAndContinueVisible(true);
    page.show();
}

void fillForm(AddDevicePage &page, const QString &name, const QString &address, int port, const QString &password)
{
    formEdit(page, "nameEdit")->setText(name);
    formEdit(page, "addressEdit")->setText(address);
    formEdit(page, "portEdit")->setText(QString::number(port));
    formEdit(page, "passwordEdit")->setText(password);
}

void openForModifying(AddDevicePage &page, int deviceId)
{
    page.setDeviceStyle(1);
    page.setMode(AddDevicePage::Modifying);
    page.setModifyDeviceId(deviceId);
    // Fills the form from the stored device, which therefore must exist already; unlike
    // openForAdding(), nothing resets the form first.
    page.loadDevice(deviceId);
    page.setSaveAndContinueVisible(false);
    page.show();
}

void ResourceSite::seedPreset(int deviceId, int presetPointId)
{
    PRESETPOINT preset;
    preset.presetPointId = presetPointId;
    preset.name = QStringLiteral("Door");
    preset.myDevice = deviceId;
    preset.waynum = 1;
    PresetPointDatabase presets;
    presets.connectSqlite();
    presets.addPresetPoint(preset);
    presets.disconnectSqlite();
}
