// The main window's pages: the stack the embedded areas are shown in, opening
// an area, closing it from the title bar or its own window, and the alarm-level
// shortcuts and event hand-over that lead into an area.

#include "shell/MainWindow.h"

#include "shell/HomeWidget.h"
#include "shell/WorkAreaRules.h"
#include "widgets/YMessageBox.h"

#include <QStackedWidget>

using Area = TitleWidget::Area;

// False for a null page and before the stack exists, so it doubles as the guard for removePage and
// for callers about to select a page.
bool MainWindow::isPage(QWidget *page) const
{
    return page && stackedWidget && stackedWidget->indexOf(page) >= 0;
}

// A widget already in the stack keeps its position, so repeated calls do no harm. New pages go to
// the end, which leaves the home page at index 0 and the map at index 1, the positions other
// methods use as fixed numbers.
void MainWindow::addPage(QWidget *page)
{
    if (page && !isPage(page))
        stackedWidget->addWidget(page);
}

// The widget is taken out but not deleted; it can be added again later or become a window of its
// own.
void MainWindow::removePage(QWidget *page)
{
    if (isPage(page))
        stackedWidget->removeWidget(page);
}

// Sets the visibility of each page by hand but does not change the stack's current index, so
// callers select the page first. A widget outside the stack would leave all pages hidden, which is
// why returnArea and returnMonitor ask isPage beforehand.
void MainWindow::showStackPage(QWidget *page)
{
    if (!page || !stackedWidget)
        return;
    for (int index = 0; index < stackedWidget->count(); ++index) {
        QWidget *other = stackedWidget->widget(index);
        if (other == page)
            other->show();
        else
            other->hide();
    }
}

// The common way into an area. The tests run from left to right and stop at the first failure: an
// area nobody offers causes no refusal message, and one built on first opening is built after the
// right is granted.
void MainWindow::openArea(Area area)
{
    // The right is asked first: a refused operator builds nothing.
    if (!offersArea(area) || !checkRight(area) || !buildArea(area))
        return;
    const WorkArea &workArea = m_areas[area];
    workArea.run(workArea.beforeOpen);
    // An area in its own window has had its preparation by now, but it must not be pulled into the
    // stack or onto the title bar.
    if (workArea.dragout())
        return;
    titleWidget->openArea(area);
    addPage(workArea.widget);
    stackedWidget->setCurrentWidget(workArea.widget);
    workArea.run(workArea.afterOpen);
}

// Closes an area after a click on its title bar button. The area may refuse through closeAllowed;
// otherwise the page goes and the home page comes forward.
void MainWindow::closeAreaFromTitle(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    if (!workArea.closeAllowed()) {
        // The bar let go of the area's button with the click; it returns to its
        // place and the area stays in front.
        titleWidget->keepArea(area);
        stackedWidget->setCurrentWidget(workArea.widget);
        return;
    }
    closeAreaPage(workArea);
}

// The part shared by closing from the title bar and from an own window. It neither removes the
// title bar button nor clears m_dragout; closeAreaOwnWindow sees to both itself.
void MainWindow::closeAreaPage(const WorkArea &workArea)
{
    removePage(workArea.widget);
    workArea.run(workArea.closeExtras);
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
}

// Closes an area from its own window by first bringing it back as a page and then closing that
// page. closeAllowed is asked before anything moves, so a refusing area stays in its window
// untouched.
void MainWindow::closeAreaOwnWindow(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists() || !workArea.closeAllowed())
        return;
    // Clears m_dragout and restores the child flags, so the next opening starts from an embedded
    // area and not from a leftover window.
    returnArea(area);
    closeAreaPage(workArea);
    // For a detached area returnArea has just put the button back on the title bar, so it has to
    // be removed again here.
    titleWidget->removeArea(area);
    titleWidget->setHomeSelected();
    workArea.widget->hide();
    stackedWidget->setCurrentIndex(0);
    // For these three areas closeExtras runs a second time, after the run inside closeAreaPage and
    // with the widget now hidden, so their hook must stand being repeated.
    if (area == TitleWidget::PlayBack || area == TitleWidget::EventPro || area == TitleWidget::ConfigSet)
        workArea.run(workArea.closeExtras);
    // Belongs to closing an own window; closing from the title bar does not run this hook.
    workArea.run(workArea.afterClose);
}

// Closes an area without asking closeAllowed and without running closeExtras or afterClose.
// applyUserRights depends on this: an area whose right is gone cannot refuse to close.
void MainWindow::closeAreaPlain(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    returnArea(area);
    titleWidget->removeArea(area);
    workArea.widget->hide();
    stackedWidget->setCurrentIndex(0);
    removePage(workArea.widget);
    titleWidget->setHomeSelected();
}

// ---- Open

void MainWindow::showHome()
{
    stackedWidget->setCurrentIndex(0);
    showStackPage(homeWidget);
}

// The map is held in emapWidget and not in m_areas, so it has its own right check and message
// instead of going through openArea. Both ways out select home on the title bar, so that the map
// does not stay marked there.
void MainWindow::showEmap()
{
    const int rights = currentRights();
    if (!WorkAreaRules::hasRight(rights, WorkAreaRules::Emap)) {
        YMessageBox::showMessage(nullptr, tr("Information"), tr("No Right Emap!"), YMessageBox::Ok);
        titleWidget->setHomeSelected();
        return;
    }
    if (!emapWidget) {
        titleWidget->setHomeSelected();
        return;
    }
    // Relies on the map being the second page of the stack; applyUserRights tests for the same
    // index.
    stackedWidget->setCurrentIndex(1);
    showStackPage(emapWidget);
}

void MainWindow::showEventCenter() { openArea(TitleWidget::EventCenter); }
void MainWindow::showPlayback() { openArea(TitleWidget::PlayBack); }
void MainWindow::showEventDeal() { openArea(TitleWidget::EventPro); }
void MainWindow::showPlanConfig() { openArea(TitleWidget::ConfigSet); }
void MainWindow::showResourceManage() { openArea(TitleWidget::ResManage); }
void MainWindow::showUserManageDlg() { openArea(TitleWidget::UserManage); }
void MainWindow::showVistorDlgSlot() { openArea(TitleWidget::VistorSys); }
void MainWindow::showProfileDlgSlot() { openArea(TitleWidget::Profile); }
void MainWindow::showBasicSetupDlg() { openArea(TitleWidget::BasicManage); }
void MainWindow::showFileSetupDlg() { openArea(TitleWidget::FileManage); }
void MainWindow::showVersionSetupDlg() { openArea(TitleWidget::VersionManage); }

// ---- Close

void MainWindow::closeEventCenter() { closeAreaFromTitle(TitleWidget::EventCenter); }
void MainWindow::closePlayBack() { closeAreaFromTitle(TitleWidget::PlayBack); }
void MainWindow::closeEventDeal() { closeAreaFromTitle(TitleWidget::EventPro); }
void MainWindow::closePlanConfig() { closeAreaFromTitle(TitleWidget::ConfigSet); }
void MainWindow::closeResourceManage() { closeAreaFromTitle(TitleWidget::ResManage); }
void MainWindow::closeVistorSlot() { closeAreaFromTitle(TitleWidget::VistorSys); }
void MainWindow::closeProfileSlot() { closeAreaFromTitle(TitleWidget::Profile); }
void MainWindow::closeEventCenter_widget() { closeAreaOwnWindow(TitleWidget::EventCenter); }
void MainWindow::closePlayBack_widget() { closeAreaOwnWindow(TitleWidget::PlayBack); }
void MainWindow::closeEventPro_widget() { closeAreaOwnWindow(TitleWidget::EventPro); }
void MainWindow::closePlanConfig_widget() { closeAreaOwnWindow(TitleWidget::ConfigSet); }
void MainWindow::closeResManage_widget() { closeAreaOwnWindow(TitleWidget::ResManage); }
void MainWindow::closeUserManager() { closeAreaPlain(TitleWidget::UserManage); }
void MainWindow::closeVersionInfo() { closeAreaPlain(TitleWidget::VersionManage); }
void MainWindow::closeVisitorSys_widget() { closeAreaPlain(TitleWidget::VistorSys); }
void MainWindow::closeProfile_widget() { closeAreaPlain(TitleWidget::Profile); }

void MainWindow::closeSystemConfig()
{
    closeSystemConfig(0);
}

void MainWindow::closeFileConfig()
{
    closeSystemConfig(1);
}

// Page 1 means the file settings; any other number means the basic settings. As in closeAreaPlain,
// neither closeAllowed nor the closing hooks are consulted.
void MainWindow::closeSystemConfig(int page)
{
    const Area area = page == 1 ? TitleWidget::FileManage : TitleWidget::BasicManage;
    QWidget *settings = m_areas[area].widget;
    if (!settings)
        return;
    // Turns an own window back into a page first; the title bar entry and the page this creates
    // are taken away again below.
    returnArea(area);
    titleWidget->removeArea(area);
    settings->hide();
    removePage(settings);
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
}

// ---- Alarm-level shortcuts and event hand-over

void MainWindow::showEventCenterLevel(int level)
{
    // The counters lead into the event centre, so they ask for its right.
    if (!offersArea(TitleWidget::EventCenter) || !checkRight(TitleWidget::EventCenter)
        || !buildArea(TitleWidget::EventCenter))
        return;
    const WorkArea &eventCentre = m_areas[TitleWidget::EventCenter];
    // An embedded event centre joins the title bar and the stack here without the beforeOpen and
    // afterOpen hooks of openArea. A detached one stays in its window.
    if (!eventCentre.dragout() && !isPage(eventCentre.widget)) {
        titleWidget->openArea(TitleWidget::EventCenter);
        addPage(eventCentre.widget);
    }
    // The level is chosen before the page comes to the front. The callback is optional; without it
    // the event centre opens just as it was.
    if (m_showLevelPage)
        m_showLevelPage(level);
    // A detached event centre is not a page, so the main window keeps showing what it showed.
    if (isPage(eventCentre.widget))
        stackedWidget->setCurrentWidget(eventCentre.widget);
}

void MainWindow::onSlotClickedTotal() { showEventCenterLevel(0); }
void MainWindow::onSlotClickedAlarm() { showEventCenterLevel(1); }
void MainWindow::onSlotClickedImportant() { showEventCenterLevel(2); }
void MainWindow::onSlotClickedNormal() { showEventCenterLevel(3); }
void MainWindow::onSlotClickedNotice() { showEventCenterLevel(4); }

// Hands an event over to event processing. The area is built even when showPop is false, because
// the handler below runs in both cases and may need it.
void MainWindow::onSlotGotoHandleEvent(EventDBInfo &info, bool showPop)
{
    if (!offersArea(TitleWidget::EventPro) || !checkRight(TitleWidget::EventPro) || !buildArea(TitleWidget::EventPro))
        return;
    // openArea goes through the same tests again, and it runs first so that the area is open when
    // the event arrives.
    if (showPop)
        openArea(TitleWidget::EventPro);
    if (m_showAndHandleEvent)
        m_showAndHandleEvent(info, showPop);
}
