#include "admin/SettingsRestart.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/InstanceSegment.h"
#include "widgets/EndingQuestion.h"
#include "widgets/YMessageBox.h"

#include <QCoreApplication>

namespace SettingsRestart {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("SettingsRestart", text);
}
} // namespace

bool write(QWidget *page, const ConfigFile::Values &values)
{
    if (GlobalDataCenter::instance()->writeSettings(values))
        return true;
    YMessageBox::showMessage(page, tr("Tip"), tr("The settings could not be written to config.ini!"),
                             YMessageBox::Ok);
    return false;
}

bool askAndRestart(QWidget *page)
{
    // The restart ends the unfinished downloads as an exit does.
    if (!EndingQuestion::ask(page, tr("Tip"), tr("Click \"Yes\" to restart the program and apply the configuration.")))
        return false;
    // A failed mark still restarts: only a second client started meanwhile could slip in.
    InstanceSegment::markRestart();
    CCommon::Instance()->emitAppReboot();
    return true;
}

} // namespace SettingsRestart
