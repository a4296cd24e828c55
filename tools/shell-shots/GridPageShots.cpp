/*
 * Starts four live windows on device 1, dresses the second with its overlays and saves one picture
 * of the page with the context menu painted in. It relies on the device being online already and
 * gives up at once if it is not. Picture and menu are grabbed separately and joined in a QImage,
 * which is why this goes to an image callback and not a widget one. Playback is stopped before the
 * page is destroyed.
 */
#include "GridPageShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QThread>

bool renderGridPage(const std::function<bool(const QImage &, const QString &)> &saveImage)
{
    CCommon *bridge = CCommon::Instance();
    if (bridge->getDeviceStatus(1) != 1)
        return false;
    RealTimeMonitor page;
    page.setupLiveArea(1);
    page.resize(960, 640);
    page.show();
    for (int window = 1; window <= 4; ++window) {
        PLAYDATA play;
        play.deviceId = QStringLiteral("1");
        play.waynum = window;
        play.channelId = window;
        play.wndIndex = window;
        page.screen()->playDataSlot(play);
    }
    RealTimeScreen *grid = page.screen();
    // A single window that is not live keeps the wait going, so playing is true only when all four
    // are.
    const bool playing = waitFor(bridge, [grid] {
        for (int index = 1; index <= 4; ++index) {
            if (!grid->singleScreen(index)->isLive())
                return false;
        }
        return true;
    });
    // A condition that is never true turns waitFor() into a plain pause, here to let the pictures
    // move on.
    waitFor(bridge, [] { return false; }, 300);
    grid->setSelectedWnd(2);
    page.setImageScal(2);
    grid->BindScreenCtrlBar(2);
    grid->showFluxMessage(0);
    grid->showBarSet(2);
    grid->showCloseAndMaxButtonSlot(2);
    waitFor(bridge, [] { return false; }, 100);

    // The menu is a window of its own: drawn onto the page where it would open.
    QImage image = page.grab().toImage();
    // A window that did not start makes the result false, but the picture is still made and saved.
    bool ok = playing;
    if (QMenu *menu = grid->prepareContextMenu()) {
        // The menu is never shown, so its style and size have to be settled by hand before grab().
        menu->ensurePolished();
        menu->adjustSize();
        // Above the tool bar, so both show.
        const QPoint at = grid->mapTo(&page, grid->singleScreen(2)->geometry().topLeft() + QPoint(30, 24));
        // The painter ends with this block, before the image is saved.
        QPainter painter(&image);
        painter.drawPixmap(at, menu->grab());
    } else {
        ok = false;
    }
    ok = saveImage(image, QStringLiteral("grid_page")) && ok;
    grid->closeAllVideoSlot();
    // Gives the windows time to stop before the page goes away; the outcome does not change the
    // result.
    waitFor(bridge, [grid] { return !grid->hasPlayingWnd(); }, 2000);
    return ok;
}
