#include "visitor/ProfileArea.h"

#include "shell/MainWindow.h"
#include "shell/WorkArea.h"
#include "visitor/ProFileWidget.h"
#include "visitor/SqlVistorDatabase.h"

void installProfile(MainWindow *window)
{
    // The store opens with the area and is released when it goes, at the end of the run.
    SqlVistorDatabase::instance();
    auto *profile = new ProFileWidget(window);
    profile->hide();
    QObject::connect(profile, &QObject::destroyed, [] { SqlVistorDatabase::release(); });
    WorkArea area;
    area.widget = profile;
    area.returnToWidget = WorkArea::signalHook(profile, &ProFileWidget::returnToWidget);
    area.closeWindow = WorkArea::signalHook(profile, &ProFileWidget::closeWindow);
    area.setDragoutMode = [profile] { profile->setWindowMode(true); };
    area.setEmbeddedMode = [profile] { profile->setWindowMode(false); };
    area.isDragoutMode = [profile] { return profile->isWindowMode(); };
    window->installArea(TitleWidget::Profile, area);
}
