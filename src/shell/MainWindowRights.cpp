// The logged-in user's rights over the work areas: which open areas close when
// the rights shrink, and the check on opening; and which entries are live.

#include "shell/MainWindow.h"

#include "core/CCommon.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MonitorArea.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/ToolButton.h"
#include "shell/WorkAreaRules.h"
#include "widgets/YMessageBox.h"

#include <QStackedWidget>

using Area = TitleWidget::Area;

// Sets each entry to live or dead outright, so it can be run again whenever something changes, as
// applyUserRights does at its end. homeWidget must exist by then.
void MainWindow::disableMissingEntries()
{
    // An entry is live when its area exists or waits for its first opening. A
    // right the user lacks leaves it live too: asked for, the area answers
    // with its refusal.
    ContentWidget *dashboard = homeWidget->dashboard();
    // One installed monitor is enough for the single monitor tile.
    const bool anyMonitor = m_monitors[0] || m_monitors[1] || m_monitors[2] || m_monitors[3];
    dashboard->businessTile(ContentWidget::MonitorTile)->setEnabled(anyMonitor);
    const std::pair<ContentWidget::BusinessTile, Area> business[] = {
        {ContentWidget::EventTile, TitleWidget::EventCenter},   {ContentWidget::PlaybackTile, TitleWidget::PlayBack},
        {ContentWidget::HandleTile, TitleWidget::EventPro},     {ContentWidget::PlanningTile, TitleWidget::ConfigSet},
        {ContentWidget::ResourceTile, TitleWidget::ResManage},  {ContentWidget::VisitorsTile, TitleWidget::VistorSys},
        {ContentWidget::ProfileTile, TitleWidget::Profile},
    };
    for (const auto &entry : business)
        dashboard->businessTile(entry.first)->setEnabled(offersArea(entry.second));
    const std::pair<ContentWidget::ToolkitTile, Area> toolkit[] = {
        {ContentWidget::UserTile, TitleWidget::UserManage},
        {ContentWidget::BasicTile, TitleWidget::BasicManage},
        {ContentWidget::FileTile, TitleWidget::FileManage},
        {ContentWidget::VersionTile, TitleWidget::VersionManage},
    };
    for (const auto &entry : toolkit)
        dashboard->toolkitTile(entry.first)->setEnabled(offersArea(entry.second));
    // The map has no maker waiting for a first opening, so its widget alone decides.
    titleWidget->navigationButton(TitleWidget::Emap)->setEnabled(emapWidget != nullptr);
}

// Closes whatever the current user may no longer see, then refreshes the entries. Before the
// build-up is finished there is nothing to close and the call does nothing.
void MainWindow::applyUserRights()
{
    if (!m_built || !homeWidget)
        return;
    const int rights = currentRights();
    // A copy taken before the loop, because closing areas changes the title bar's own list.
    const QList<Area> open = titleWidget->openAreas();
    for (int index = 0; index < TitleWidget::AreaCount; ++index) {
        const Area area = Area(index);
        if (userMayOpen(rights, area))
            continue;
        // A detached area has left the title bar, so the list alone would miss it; m_dragout
        // catches those.
        if (!open.contains(area) && !m_dragout[area])
            continue;
        // The difference gives the index into m_monitors, which relies on the four monitor areas
        // being consecutive: Real1 gives 0, Real4 gives 3. The monitor is asked to close rather
        // than being closed from here.
        if (area >= TitleWidget::Real1 && area <= TitleWidget::Real4) {
            if (MonitorArea *monitor = m_monitors[area - TitleWidget::Real1])
                monitor->requestClose();
        } else if (area == TitleWidget::Emap) {
            showHome();
            titleWidget->setHomeSelected();
        } else if (m_areas[area].exists()) {
            closeAreaPlain(area);
        }
    }
    // Catches a map that is on screen without being listed as open. If the loop has already gone
    // home, the index is 0 and this is skipped.
    if (!WorkAreaRules::hasRight(rights, WorkAreaRules::Emap) && emapWidget && stackedWidget->currentIndex() == 1) {
        showHome();
        titleWidget->setHomeSelected();
    }
    disableMissingEntries();
}

// Read afresh at each check and not stored, so a change of user counts from the next question on.
// Without a CCommon instance the rights are 0.
int MainWindow::currentRights()
{
    return CCommon::hasInstance() ? CCommon::Instance()->getUserLevel() : 0;
}

// The silent test, which applyUserRights can put to area after area; checkRight adds the message
// for an operator who asked.
bool MainWindow::userMayOpen(int rights, Area area) const
{
    return WorkAreaRules::hasRight(rights, WorkAreaRules::requiredRight(area));
}

// Shows the refusal itself, so callers just return on false. They ask offersArea first, which
// keeps the message away from areas that do not exist.
bool MainWindow::checkRight(Area area)
{
    const int rights = currentRights();
    if (userMayOpen(rights, area))
        return true;
    YMessageBox::showMessage(nullptr, noticeTitle, noRightText, YMessageBox::Ok);
    return false;
}
