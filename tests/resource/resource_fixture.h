#pragma once
// A data folder with empty device and view-plan stores, the bridge over the
// simulated site (manual clock), and helpers that read the stores back and
// answer the message boxes.

#include "core/bridge_fixture.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <memory>

class AddDevicePage;
class QComboBox;
class QLineEdit;
class TestDataFolder;

// The device dialog's editors by their object names.
QLineEdit *formEdit(AddDevicePage &page, const char *name);
QComboBox *formBox(AddDevicePage &page, const char *name);
// The dialog opened for adding on the encoder page, its form filled in.
void openForAdding(AddDevicePage &page);
void fillForm(AddDevicePage &page, const QString &name, const QString &address, int port, const QString &password);
// The dialog opened for modifying the device, as the device panel does.
void openForModifying(AddDevicePage &page, int deviceId);

// Answers every standard message box with one button and keeps the texts it saw.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    void setButton(const QString &button) { m_button = button; }
    QStringList texts;

private:
    QTimer m_poll;
    QString m_button;
};

class ResourceSite
{
public:
    ResourceSite();
    ~ResourceSite();

    CCommon *bridge() const { return m_bridge.bridge(); }
    BridgeFixture &simulator() { return m_bridge; }

    // Every row of a select on one of the data folder's files, column by column.
    static QList<QVariantList> select(const QString &file, const QString &statement);
    static int count(const QString &file, const QString &statement);
    static bool exec(const QString &file, const QString &statement);

    // A device stored in Source.db and in the model, with channels 1..inputs
    // from firstChannelId, bound to group (0: none).
    void seedDevice(const DEVICE &device, int firstChannelId, int group);
    void seedGroup(int groupId, const QString &name);
    void seedBinding(int chanBindId, int channelId, int group);
    // One window binding of the device's channel in view plan 1.
    void seedViewPlanBinding(int deviceId, int waynum);
    void seedPreset(int deviceId, int presetPointId);

private:
    std::unique_ptr<TestDataFolder> m_folder;
    BridgeFixture m_bridge;
};
