#include "tvwall/TvWallInstall.h"

#include "shell/MainWindow.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallPage.h"
#include "videogrid/RealTimeMonitor.h"

namespace {

// Releases the store when the main window goes: its children go after its own
// teardown steps, so the store outlives the bridge as the teardown wants.
class TvWallLifetime : public QObject
{
public:
    using QObject::QObject;
    ~TvWallLifetime() override
    {
        RealTimeMonitor::setVideoWallPageMaker(nullptr);
        TvWallManage::release();
    }
};

} // namespace

std::unique_ptr<VideoWallPage> makeVideoWallPage(QWidget *parent)
{
    auto page = std::make_unique<TvWallPage>(parent);
    // A window picked on the wall names its channel to the PTZ panel beside the
    // grid page, through the page's own channel signal.
    if (auto *monitor = qobject_cast<RealTimeMonitor *>(parent))
        QObject::connect(TvWallManage::Instance(), &TvWallManage::signalPresetPointMsg, monitor,
                         &RealTimeMonitor::presetPointMsg);
    return page;
}

void installVideoWall(MainWindow *window)
{
    TvWallManage::Instance();
    new TvWallLifetime(window);
    RealTimeMonitor::setVideoWallPageMaker(&makeVideoWallPage);
}
