// The work areas' own windows: dragging an area out of the main window, taking
// it back, and drawing its video again once it has settled.

#include "shell/MainWindow.h"

#include "shell/WorkAreaRules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

using Area = TitleWidget::Area;

// Work areas detached from this window are placed on the screen the window is on, with the primary
// screen as fallback. With no screen at all the result is an empty rectangle, so callers must not
// count on a usable size.
QRect MainWindow::ownScreenArea() const
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        shownOn = QGuiApplication::primaryScreen();
    return shownOn ? shownOn->availableGeometry() : QRect();
}

// Both callers set the window flags first and leave the widget hidden; this method places it and
// makes it visible again. The place is worked out for the wanted size, and a second time for the
// size the widget really took if the two differ.
void MainWindow::showDetached(QWidget *widget, const QSize &wanted)
{
    const QRect area = ownScreenArea();
    const QRect place = WorkAreaRules::detachedPlace(area, wanted);
    // Placed before it shows: a window moved right after its first show keeps
    // the place it had as a page (below the title bar) on an X server without
    // a window manager.
    widget->setGeometry(place);
    widget->showNormal();
    // A frame may keep a size of its own; it is placed by the size it took.
    if (widget->size() != place.size())
        widget->move(WorkAreaRules::detachedPlace(area, widget->size()).topLeft());
}

// Second half of the pause that detachArea and returnArea begin with updatesEnabled(false):
// drawing comes back after kRedrawDelayMs. The timer is bound to this window, so it does not fire
// once the window is destroyed, and the lambda looks the area up again by its key.
void MainWindow::afterMove(Area area)
{
    if (!m_areas[area].setScreenUpdatesEnabled)
        return;
    QTimer::singleShot(kRedrawDelayMs, this, [this, area] { m_areas[area].updatesEnabled(true); });
}

// Turns an embedded page into a frameless window of its own. The area leaves the title bar and the
// stack before its flags change, and the main window falls back to its home page. For the event
// centre winFullStatusNow(false) and winFullStatusNow(true) bracket the whole move.
void MainWindow::detachArea(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    QWidget *widget = workArea.widget;
    workArea.updatesEnabled(false);
    if (area == TitleWidget::EventCenter)
        emit winFullStatusNow(false);
    titleWidget->removeArea(area);
    // Leaving the stack does not delete the widget or change its parent; the Qt::Window flag below
    // is what makes it a separate window.
    removePage(widget);
    workArea.run(workArea.setDragoutMode);
    // Changing the flags hides the widget, so showDetached has to show it again.
    widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    showDetached(widget, WorkAreaRules::detachedSize(area));
    // returnArea reads this flag to know that there is a window to turn back into a page.
    m_dragout[area] = true;
    stackedWidget->setCurrentIndex(0);
    titleWidget->setHomeSelected();
    afterMove(area);
    if (area == TitleWidget::EventCenter)
        emit winFullStatusNow(true);
}

// Also called for areas that were never dragged out, since the close methods run it without
// asking. Then the first block is skipped and the area is just brought to the front if it is a
// page, with its drawing paused for the delay.
void MainWindow::returnArea(Area area)
{
    const WorkArea &workArea = m_areas[area];
    if (!workArea.exists())
        return;
    QWidget *widget = workArea.widget;
    if (m_dragout[area]) {
        // The flags go back to those of a child widget before it rejoins the stack. This hides it
        // again, hence the show calls below.
        widget->setWindowFlags(Qt::Widget);
        titleWidget->openArea(area);
        workArea.run(workArea.setEmbeddedMode);
        // Noted before addPage, after which isPage would be true in either case. Event processing
        // is resized only when it has really just joined the stack.
        const bool added = !isPage(widget);
        addPage(widget);
        if (area == TitleWidget::EventPro) {
            if (added)
                widget->adjustSize();
            widget->show();
        } else if (area != TitleWidget::PlayBack) {
            // Playback gets no show call here; it becomes visible through setCurrentWidget and
            // showStackPage further down.
            widget->showNormal();
        }
    }
    workArea.updatesEnabled(false);
    if (isPage(widget))
        stackedWidget->setCurrentWidget(widget);
    m_dragout[area] = false;
    // Event processing runs the same preparation on its return as openArea runs on opening it.
    if (area == TitleWidget::EventPro)
        workArea.run(workArea.beforeOpen);
    // Visitor registration and the person library stop at setCurrentWidget; the explicit show and
    // hide pass over the stack is left out for them.
    if (area != TitleWidget::VistorSys && area != TitleWidget::Profile && isPage(widget))
        showStackPage(widget);
    afterMove(area);
}

// ---- Drag out

void MainWindow::showEventCenter_widget() { detachArea(TitleWidget::EventCenter); }
void MainWindow::showPlayback_widget() { detachArea(TitleWidget::PlayBack); }
void MainWindow::showEventDealwith_widget() { detachArea(TitleWidget::EventPro); }
void MainWindow::showPlanConfig_widget() { detachArea(TitleWidget::ConfigSet); }
void MainWindow::showResourceManage_widget() { detachArea(TitleWidget::ResManage); }
void MainWindow::showUserManage_widget() { detachArea(TitleWidget::UserManage); }
void MainWindow::showVisitorSys_widget() { detachArea(TitleWidget::VistorSys); }
void MainWindow::showProfileSys_widget() { detachArea(TitleWidget::Profile); }
void MainWindow::showBasicSetup_widget() { detachArea(TitleWidget::BasicManage); }
void MainWindow::showFileSetup_widget() { detachArea(TitleWidget::FileManage); }
void MainWindow::showVersionSetup_widget() { detachArea(TitleWidget::VersionManage); }

// ---- Return

void MainWindow::returnEventCenter() { returnArea(TitleWidget::EventCenter); }
void MainWindow::returnPlayback() { returnArea(TitleWidget::PlayBack); }
void MainWindow::returnEventDeal() { returnArea(TitleWidget::EventPro); }
void MainWindow::returnPlanConfig() { returnArea(TitleWidget::ConfigSet); }
void MainWindow::returnResManage() { returnArea(TitleWidget::ResManage); }
void MainWindow::returnUserManage() { returnArea(TitleWidget::UserManage); }
void MainWindow::returnVisitorSys() { returnArea(TitleWidget::VistorSys); }
void MainWindow::returnProfile() { returnArea(TitleWidget::Profile); }
void MainWindow::returnBasicManage() { returnArea(TitleWidget::BasicManage); }
void MainWindow::returnFileManage() { returnArea(TitleWidget::FileManage); }
void MainWindow::returnVersionManage() { returnArea(TitleWidget::VersionManage); }

// These two slots switch drawing on at once, without the delay of afterMove.
void MainWindow::playbackSlot() { m_areas[TitleWidget::PlayBack].updatesEnabled(true); }
void MainWindow::planConfigSlot() { m_areas[TitleWidget::ConfigSet].updatesEnabled(true); }
