#include "admin/AdminAreas.h"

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
