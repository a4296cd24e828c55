#include "ResourceShots.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "resource/AddDevicePage.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The reply the device sends to the dialog's query, as the bridge hands it on.
void answerQuery(int deviceId)
{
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
        page.findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Hall"));
        page.findChild<QLineEdit *>(QStringLiteral("addressEdit"))->setText(QStringLiteral("192.168.1.10"));
        page.findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("907385"));
        page.getDeviceMsgSlot();
        answerQuery(CCommon::Instance()->getMaxDeviceId() + 1);
        settle();
        ok = save(&page, QStringLiteral("resource-add-device")) && ok;
        page.cancelSlot();
    }
    return ok;
}
