/*
 * Pictures three groups of views at one fixed size: the monitor page in three states, the playback
 * page with each search tab, and the "Add view" dialog over a plain frame. The first two groups go
 * through save as widgets. The dialog is painted with its frame into an image of the screen area
 * and goes through saveImage. Each group has its own block, so its widgets are gone before the
 * next group is built, and a failed picture does not stop the rest.
 */
#include "LayoutShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "live/MonitorWidget.h"
#include "live/PTZTabWidget.h"
#include "live/PtzOperateWidget.h"
#include "live/RealMonitorWidget.h"
#include "live/RealVideoWidget.h"
#include "playback/PlaybackWidget.h"
#include "videogrid/AddViewWidget.h"
#include "videogrid/DeviceTree.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

namespace {

const QSize kDefaultArea(1024, 690);

} // namespace

bool renderLayoutViews(const std::function<bool(QWidget *, const QString &)> &save,
                       const std::function<bool(const QImage &, const QString &)> &saveImage)
{
    bool ok = true;
    {
        RealMonitorWidget area;
        area.setMonitorIndex(1);
        area.setRealtimeMonitorType(1);
        area.splitScreen(4);
        area.resize(kDefaultArea);
        area.show();
        MonitorWidget *page = area.livePage();
        DeviceTree *tree = page->videoPanel()->deviceTree();
        tree->expandAll();
        // The iterator walks the whole tree, including nested rows, and does not stop at a hit: if
        // several rows read "NVR-2", the last one ends up current. With no such row the picture is
        // taken without this selection.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->text(0) == QLatin1String("NVR-2")) {
                tree->setCurrentItem(*it);
                (*it)->setSelected(true);
            }
        }
        settle();
        ok = save(&area, QStringLiteral("layout-monitor_tree")) && ok;
        // The panel's tab stays current for both the preset and the tour picture below.
        page->tabs()->setCurrentIndex(1);
        PtzOperateWidget *ptz = page->ptzPanel();
        ptz->presetPointMsgSlot(QString::number(2), 0, 0);
        settle();
        ok = save(&area, QStringLiteral("layout-monitor_ptz")) && ok;
        ptz->tabHeader()->spotPatroSlot();
        settle();
        ok = save(&area, QStringLiteral("layout-monitor_tour")) && ok;
    }
    {
        PlaybackWidget page;
        page.resize(kDefaultArea);
        page.show();
        settle();
        ok = save(&page, QStringLiteral("layout-playback_device")) && ok;
        page.tabs()->setCurrentIndex(1);
        settle();
        ok = save(&page, QStringLiteral("layout-playback_local")) && ok;
    }
    {
        // "Add view" over a stand-in main window, drawn where both lie on the screen.
        QWidget frame;
        frame.resize(kDefaultArea);
        frame.setStyleSheet(QStringLiteral("background:#dae6ed;"));
        frame.show();
        // The frame is the parent and deletes the dialog at the end of the block if it still
        // exists.
        auto *dialog = new AddViewWidget(&frame);
        dialog->show();
        settle();
        const QRect area = WindowPlacement::parentScreenArea(dialog);
        // Takes the larger value in each direction: an 800 x 600 area still gives a 1024 x 690
        // image, and a 1920 x 1080 area keeps its size.
        QImage screen(area.size().expandedTo(kDefaultArea), QImage::Format_RGB32);
        screen.fill(QColor(64, 64, 64));
        QPainter painter(&screen);
        // Subtracting the area's corner turns screen positions into image positions: with an area
        // starting at 1920, 0, a window at 2000, 50 is drawn at 80, 50. The frame goes first so
        // that the dialog lies over it.
        painter.drawPixmap(frame.pos() - area.topLeft(), frame.grab());
        painter.drawPixmap(dialog->pos() - area.topLeft(), dialog->grab());
        // The image is saved in this same block, so the painter is ended explicitly beforehand.
        painter.end();
        ok = saveImage(screen, QStringLiteral("layout-dialog")) && ok;
        dialog->close();
    }
    return ok;
}
