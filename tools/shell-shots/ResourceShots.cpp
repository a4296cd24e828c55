/*
 * Draws the add-device dialog, the device and group pages, and the group dialog. The first picture
 * plays both sides of a device query, with the reply sent as a notice through the CCommon signal.
 * The others rely on devices, channels and a group that makeDevices puts into CCommon before the
 * window is built. Both dialogs are left through cancel.
 */
#include "ResourceShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "resource/AddDevicePage.h"
#include "resource/DeviceManage.h"
#include "resource/Encoder.h"
#include "resource/ChannelTableManageWidget.h"
#include "resource/DeviceTreeManageWidget.h"
#include "resource/GroupManage.h"
#include "resource/GroupSetWidget.h"
#include "resource/GroupView.h"
#include "core/TreeItemKey.h"
#include "resource/OnlineDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource/ResourceManege.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QString>

namespace {

// The reply the device sends to the dialog's query, as the bridge hands it on.
void answerQuery(int deviceId)
{
    // The notice is counted by reference: the one taken here keeps it alive through the emit, and
    // after Release the pointer must not be used again.
    auto *notice = new DEVICENOTICE;
    notice->AddRef();
    notice->type = 401;
    notice->deviceId = QString::number(deviceId);
    notice->result = 1;
    notice->userName = QStringLiteral("SIM-NVR-0001");
    notice->channel = 4;
    notice->value2 = 4;
    emit CCommon::Instance()->signalDeviceNotice(notice);
    notice->Release();
}

// Three added encoders, one of them a recorder with its channels.
void makeDevices()
{
    CCommon *bridge = CCommon::Instance();
    DEVICE probe;
    // Device 41 answers for all the sample data, so a second call adds nothing.
    if (bridge->getDevice(&probe, 41))
        return;
    const char *names[3] = {"Hall", "Gate", "Yard"};
    for (int i = 0; i < 3; ++i) {
        DEVICE device;
        device.deviceId = 41 + i;
        device.name = QString::fromLatin1(names[i]);
        device.ip = QStringLiteral("192.168.1.%1").arg(10 + i);
        device.port = 8000;
        device.style = QStringLiteral("1");
        device.addingMode = QStringLiteral("1");
        device.vedioInNum = i == 0 ? 4 : 1;
        device.alarmInNum = i == 0 ? 4 : 0;
        bridge->addDevice(device);
        for (int n = 1; n <= device.vedioInNum; ++n) {
            CHANNEL channel;
            // Ten ids are set aside per device: the first gets 401 to 404, the second 411, the
            // third 421.
            channel.channelId = 400 + 10 * i + n;
            channel.waynum = n;
            channel.myDevice = device.deviceId;
            channel.name = device.name + QLatin1Char('-') + QString::number(n);
            bridge->addChannel(channel);
        }
    }
    GROUP group;
    group.groupId = 41;
    group.name = QStringLiteral("Entrance");
    bridge->addGroup(group);
    // Two channels of Hall and one of Gate join the group, while Yard stays outside it.
    for (int channelId : {401, 402, 411}) {
        CHANNEL channel;
        // The stored channel is read back so that its name and device are kept and only the group
        // fields change. Channel 401 gets bind id 801.
        bridge->getChannel(&channel, channelId);
        channel.myGroup = 41;
        channel.chanBindId = 400 + channelId;
        bridge->addChanBindGroup(channel);
    }
}

} // namespace

bool renderResourcePages(const std::function<bool(QWidget *, const QString &)> &save)
{
    bool ok = true;
    {
        AddDevicePage page;
        page.setDeviceStyle(1);
        page.resetForm();
        page.setMode(AddDevicePage::Adding);
        page.prepareAdd(CCommon::Instance()->getMaxDeviceId() + 1);
        page.setSaveAndContinueVisible(true);
        page.show();
        // The fields are found by object name, and findChild gives null when none matches, so
        // renaming one in the page breaks this line.
        page.findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Hall"));
        page.findChild<QLineEdit *>(QStringLiteral("addressEdit"))->setText(QStringLiteral("192.168.1.10"));
        page.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("907385"));
        page.getDeviceMsgSlot();
        // The reply must carry the id given to prepareAdd. It is worked out again in the same way,
        // which holds as long as no device is added in between. The query goes out first, so the
        // dialog is already waiting for the answer.
        answerQuery(CCommon::Instance()->getMaxDeviceId() + 1);
        settle();
        ok = save(&page, QStringLiteral("resource-add-device")) && ok;
        page.cancelSlot();
    }
    {
        // Comes after the first dialog, whose new id is taken from the highest one known at that
        // moment.
        makeDevices();
        ResourceManege window;
        window.resize(1220, 670);
        window.setDragoutMode();
        window.show();
        settle();
        ok = save(&window, QStringLiteral("resource-devices")) && ok;
        window.showGroupManage();
        settle();
        ok = save(&window, QStringLiteral("resource-groups")) && ok;
        auto *groups = qobject_cast<GroupManage *>(window.groupPage());
        GroupSetWidget *dialog = groups->groupView()->groupDialog();
        groups->groupView()->addGroup();
        // Stands in for dragging Hall from the tree: the data holds the tree key of device 41
        // under the Drag-text format and is handed straight to the table.
        QMimeData hall;
        hall.setData(QStringLiteral("Drag-text"), TreeItemKey::device(0, 41).toUtf8());
        dialog->channelTable()->dropData(&hall);
        dialog->deviceTree()->expandAll();
        settle();
        ok = save(dialog, QStringLiteral("resource-group-dialog")) && ok;
        dialog->cancelSlot();
    }
    return ok;
}
