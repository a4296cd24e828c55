// The main window's work areas, created: one place per area, in the order of
// the build-up, each running the makers its subsystem registered.

#include "shell/MainWindow.h"

#include "core/CCommon.h"
#include "shell/MonitorArea.h"
#include "shell/ShellLogging.h"
#include "shell/VersionWidget.h"
#include "shell/WorkAreaRules.h"

using Area = TitleWidget::Area;

namespace {

// Areas created in the first five creation steps are laid out for the wide
// layout before they are first shown.
void placeWideArea(QWidget *area)
{
    if (area)
        area->setGeometry(0, 0, 1220, 670);
}

// The areas of those steps, wherever they are built.
bool isWideArea(Area area)
{
    switch (area) {
    case TitleWidget::VistorSys:
    case TitleWidget::Profile:
    case TitleWidget::EventCenter:
    case TitleWidget::PlayBack:
    case TitleWidget::EventPro:
    case TitleWidget::ConfigSet:
    case TitleWidget::ResManage:
        return true;
    default:
        return false;
    }
}

} // namespace

void MainWindow::installArea(Area area, const WorkArea &workArea)
{
    m_areas[area] = workArea;
    if (workArea.widget && area != TitleWidget::Profile)
        workArea.widget->installEventFilter(this);
}

void MainWindow::installMonitor(int monitor, MonitorArea *area)
{
    m_monitors[monitor - 1] = area;
    if (area)
        area->setMonitorIndex(monitor);
    // Monitor 1 keeps its keys (its grid uses them).
    if (area && monitor > 1)
        area->areaWidget()->installEventFilter(this);
}

void MainWindow::installEmap(QWidget *emap)
{
    emapWidget = emap;
}

void MainWindow::setAreaMaker(CreationStep step, AreaMaker maker)
{
    m_areaMakers.insert(step, {std::move(maker)});
}

void MainWindow::addAreaMaker(CreationStep step, AreaMaker maker)
{
    m_areaMakers[step].append(std::move(maker));
}

void MainWindow::addAreaMakerOnFirstOpen(std::initializer_list<Area> areas, AreaMaker maker)
{
    const auto shared = std::make_shared<AreaMaker>(std::move(maker));
    for (Area area : areas)
        m_makersOnFirstOpen.insert(area, shared);
}

bool MainWindow::offersArea(Area area) const
{
    return m_areas[area].exists() || m_makersOnFirstOpen.contains(area);
}

const WorkArea &MainWindow::workArea(Area area)
{
    buildArea(area);
    return m_areas[area];
}

bool MainWindow::buildArea(Area area)
{
    if (m_areas[area].exists())
        return true;
    const std::shared_ptr<AreaMaker> maker = m_makersOnFirstOpen.value(area);
    // Before the build-up the stores and the bridge the areas read are not there yet.
    if (!maker || !m_built || !titleWidget)
        return false;
    QList<Area> installs;
    for (auto it = m_makersOnFirstOpen.begin(); it != m_makersOnFirstOpen.end();) {
        if (it.value() == maker) {
            installs.append(it.key());
            it = m_makersOnFirstOpen.erase(it);
        } else {
            ++it;
        }
    }
    (*maker)(this);
    for (Area installed : qAsConst(installs)) {
        QWidget *widget = m_areas[installed].widget;
        if (!widget)
            continue;
        if (isWideArea(installed))
            placeWideArea(widget);
        connectAreaButtons(installed);
        widget->hide();
        qCInfo(lcShell) << "Built on its first opening:" << widget->metaObject()->className();
    }
    return m_areas[area].exists();
}

void MainWindow::runAreaMaker(CreationStep step)
{
    const QVector<AreaMaker> makers = m_areaMakers.value(step);
    for (const AreaMaker &maker : makers)
        maker(this);
}

void MainWindow::createMonitors()
{
    runAreaMaker(CreationStep::Monitors);
    // The live view puts its four monitors in here (installMonitor 1..4),
    // each given its index right after its creation.
    bool any = false;
    for (MonitorArea *monitor : m_monitors)
        any = any || monitor;
    if (!any)
        return;
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        if (m_monitors[n - 1])
            m_monitors[n - 1]->setRealtimeMonitorType(n);
    }
    for (MonitorArea *monitor : m_monitors) {
        if (!monitor)
            continue;
        monitor->splitScreen(64);
        monitor->setSelectedWnd(1);
    }
    const QString titles[4] = {tr("Monitor 1"), tr("Monitor 2"), tr("Monitor 3"), tr("Monitor 4")};
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        if (!m_monitors[n - 1])
            continue;
        m_monitors[n - 1]->splitScreen(4);
        m_monitors[n - 1]->setTitleText(titles[n - 1]);
    }
    for (int n = 1; n <= WorkAreaRules::MonitorCount; ++n) {
        if (m_monitors[n - 1])
            CCommon::Instance()->setMonitorPlanViewGrid(n, m_monitors[n - 1]->planViewGrid());
    }
}

void MainWindow::createStep(CreationStep step, std::initializer_list<Area> wideAreas)
{
    runAreaMaker(step);
    for (Area area : wideAreas)
        placeWideArea(m_areas[area].widget);
}

void MainWindow::createEventCenterAreas()
{
    // Visitor registration (hidden), the person library (invisible) and the
    // event centre.
    createStep(CreationStep::EventCentre, {TitleWidget::VistorSys, TitleWidget::Profile, TitleWidget::EventCenter});
}

void MainWindow::createPlaybackArea() { createStep(CreationStep::Playback, {TitleWidget::PlayBack}); }

void MainWindow::createEventDealAreas()
{
    // Event processing, then plan configuration.
    createStep(CreationStep::EventProcessing, {TitleWidget::EventPro, TitleWidget::ConfigSet});
}

void MainWindow::createResourceArea() { createStep(CreationStep::Resources, {TitleWidget::ResManage}); }

void MainWindow::createEmap()
{
    // The electronic map: page 1, never detached.
    runAreaMaker(CreationStep::Emap);
    if (emapWidget) {
        placeWideArea(emapWidget);
        emapWidget->installEventFilter(this);
    }
}

void MainWindow::createAdminAreas()
{
    // User management and the settings window (basic page 0, file page 1),
    // before the version page.
    runAreaMaker(CreationStep::Administration);
    versionWidget = new VersionWidget(this);
    WorkArea version;
    version.widget = versionWidget;
    version.returnToWidget = WorkArea::signalHook(versionWidget, &VersionWidget::returnToWidget);
    version.closeWindow = WorkArea::signalHook(versionWidget, &VersionWidget::closeWindow);
    version.setDragoutMode = [this] { versionWidget->setDragoutMode(); };
    version.setEmbeddedMode = [this] { versionWidget->setEmbeddedMode(); };
    version.isDragoutMode = [this] { return versionWidget->isDragoutMode(); };
    version.afterOpen = [this] { versionWidget->show(); };
    installArea(TitleWidget::VersionManage, version);
}
