/*
 * Creates the administration windows hidden and hands them to the main window as work areas, each
 * a set of callbacks registered under a title button. The main window calls these to open, drag
 * out or embed a window without knowing its class. The callbacks hold plain pointers, so they are
 * valid only while the windows live. System setup registers one window twice, once for each of its
 * pages.
 */
#include "admin/AdminAreas.h"

#include "admin/SystemSetupTabWidget.h"
#include "admin/UserManagerTabWidget.h"
#include "shell/MainWindow.h"

void installUserManagement(MainWindow *window)
{
    auto *users = new UserManagerTabWidget(window);
    users->hide();
    users->installEventFilter(window);
    WorkArea area;
    area.widget = users;
    area.returnToWidget = WorkArea::signalHook(users, &UserManagerTabWidget::returnToWidget);
    area.closeWindow = WorkArea::signalHook(users, &UserManagerTabWidget::closeWindow);
    area.setDragoutMode = [users] { users->setDragoutMode(); };
    area.setEmbeddedMode = [users] { users->setEmbeddedMode(); };
    area.isDragoutMode = [users] { return users->isDragoutMode(); };
    area.afterOpen = [users] { users->show(); };
    window->installArea(TitleWidget::UserManage, area);
}

void installSystemSetup(MainWindow *window)
{
    auto *setup = new SystemSetupTabWidget(window);
    setup->hide();
    // Page 0 is the basic page, page 1 the file page.
    for (int page : {0, 1}) {
        WorkArea area;
        area.widget = setup;
        area.returnToWidget = WorkArea::signalHook(setup, &SystemSetupTabWidget::returnToWidget);
        // The signal carries the closed page, so each area filters for its own. Closing page 1
        // runs the file area's handler alone; without the test both areas would react.
        area.closeWindow = [setup, page](QObject *context, std::function<void()> handler) {
            return QObject::connect(setup, &SystemSetupTabWidget::closeWindow, context,
                                    [page, handler](int closedPage) {
                                        if (closedPage == page)
                                            handler();
                                    });
        };
        // Both settings share one window: dragged out, it shows the page of
        // the button that was dragged, whichever page was last in front.
        area.setDragoutMode = [setup, page] {
            if (page == 0)
                setup->showBasicPage();
            else
                setup->showFilePage();
            setup->setDragoutMode();
        };
        area.setEmbeddedMode = [setup] { setup->setEmbeddedMode(); };
        area.isDragoutMode = [setup] { return setup->isDragoutMode(); };
        // The page is chosen before the window is shown, so that it does not appear with the other
        // page first.
        area.afterOpen = [setup, page] {
            if (page == 0)
                setup->showBasicPage();
            else
                setup->showFilePage();
            setup->show();
        };
        window->installArea(page == 0 ? TitleWidget::BasicManage : TitleWidget::FileManage, area);
    }
}
