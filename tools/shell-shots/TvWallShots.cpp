/*
 * Brings a simulated decoder online, stores video walls and saves pictures of the wall page, the
 * configuration tiles and the wizard. Both entry points start with decoderOnline and give up if it
 * fails. They share the TvWallManage singleton, whose edit mode and current decodings are global
 * state: a wall is entered by setting AddMode, clearing the decodings, filling in the fields and
 * saving, and the mode goes back to NoEdit afterwards.
 */
#include "TvWallShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/DecodingTree.h"
#include "tvwall/PoorCtrBar.h"
#include "tvwall/SplitViewWidget.h"
#include "tvwall/TvWallCfg.h"
#include "tvwall/TvWallNavigationWidget.h"
#include "tvwall/TvWallSteps.h"
#include "tvwall/TvWallWizard.h"
#include "tvwall/tvwall.h"
#include "tvwall/RichScreen.h"
#include "tvwall/Screen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/TvWallManage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kDecoderId = 50;

// A decoder that already has status 1 is used as it is, so a later call does not add it again
// while it stays online. Otherwise it is added, the bridge logs the devices in again, and the wait
// for status 1 lasts up to the default 5000 ms.
bool decoderOnline(CCommon *bridge)
{
    if (bridge->getDeviceStatus(kDecoderId) == 1)
        return true;
    // The simulator's built-in site has a decoder of eight windows at 192.168.1.50.
    DEVICE decoder;
    decoder.deviceId = kDecoderId;
    decoder.name = QStringLiteral("NVD-0404");
    decoder.ip = QStringLiteral("192.168.1.50");
    decoder.port = 8000;
    decoder.user = QStringLiteral("admin");
    decoder.passwd = QStringLiteral("907385");
    decoder.addingMode = QStringLiteral("1");
    decoder.style = QStringLiteral("2");
    decoder.vedioInNum = 4;
    decoder.manufactory = 1;
    bridge->addDevice(decoder);
    bridge->reloginDevices();
    return waitFor(bridge, [bridge] { return bridge->getDeviceStatus(kDecoderId) == 1; });
}

void storeWall(const QString &name)
{
    TvWallManage *store = TvWallManage::Instance();
    // Any stored wall is enough to skip the rest, so a repeated call makes no duplicate and its
    // name is then ignored.
    if (store->GetTvWallCount() > 0)
        return;
    store->SetEditMode(TvWallManage::AddMode);
    store->ClearCurrentDecodings();
    store->SetCurrentNameNote(name, QString());
    store->SetCurrentTvSize(4);
    store->SetCurrentActive(true);
    DECODINGDATA binding;
    binding.screen = 1;
    binding.deviceid = kDecoderId;
    binding.channel = 4;
    store->ReplaceCurrentDecoding(binding);
    store->SaveCurrentTvWall();
    store->SetEditMode(TvWallManage::NoEdit);
}

void showChannels(CCommon *bridge)
{
    // The loop index is both the decoder window and the source channel: windows 0, 1 and 2 show
    // channels 0, 1 and 2 of the same address.
    for (int window = 0; window < 3; ++window) {
        DecoderBlocks::Source source;
        source.channel = window;
        source.address = "192.168.1.10";
        source.port = 8000;
        source.user = "admin";
        source.password = "907385";
        LogicBuffer block = DecoderBlocks::windowWithSource(window, source);
        bridge->decodeSetWindow(block.take(), kDecoderId, 1, window);
    }
}

} // namespace

bool renderTvWall(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    if (!decoderOnline(bridge)) {
        std::fprintf(stderr, "the simulated decoder did not come online\n");
        return false;
    }
    storeWall(QStringLiteral("Lobby"));
    showChannels(bridge);
    // The condition never holds, so this simply runs events and notices for 200 ms; the false it
    // returns carries no meaning here.
    waitFor(bridge, [] { return false; }, 200);

    RichScreen view;
    view.resize(960, 600);
    view.show();
    view.splitScreen(TvWallManage::Instance()->GetTvWallCount());
    view.refreshTvWallList();
    view.setShowMode(1);
    SmallScreen *screen = view.screen(1);
    // An idle screen is not enough: its decoder must also report at least one window. After 5000
    // ms without both, the picture is still written below, but the scene returns false.
    const bool loaded = waitFor(bridge, [screen] {
        return !screen->isBusy() && screen->decoderScreen()->windowCount() > 0;
    });
    waitFor(bridge, [] { return false; }, 100);
    return save(&view, QStringLiteral("tvwall_page")) && loaded;
}

namespace {

// Imitates a drag from the decoder list. Qt offers a drag to a widget with the enter event before
// it delivers the drop, hence the order. sendEvent() returns only after the event is handled, so
// the mime data and both events can live on the stack.
void dropDecoder(QWidget *screen, const QString &key)
{
    QMimeData mime;
    mime.setData(QStringLiteral("Decode-text"), key.toUtf8());
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &enter);
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen, &drop);
}

} // namespace

bool renderTvWallConfig(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    if (!decoderOnline(bridge))
        return false;
    TvWallManage *store = TvWallManage::Instance();
    // With the single wall from renderTvWall in the store, these two bring the count to three, and
    // the next call then adds nothing.
    if (store->GetTvWallCount() < 3) {
        const struct {
            const char *name;
            int screens;
            bool active;
        } walls[] = {{"Hall", 9, false}, {"Control room", 16, true}};
        for (const auto &wall : walls) {
            store->SetEditMode(TvWallManage::AddMode);
            store->ClearCurrentDecodings();
            store->SetCurrentNameNote(QString::fromLatin1(wall.name), QString());
            store->SetCurrentTvSize(wall.screens);
            store->SetCurrentActive(wall.active);
            store->SaveCurrentTvWall();
        }
        store->SetEditMode(TvWallManage::NoEdit);
    }

    TvWallCfg page;
    page.resize(1100, 700);
    page.show();
    bool ok = save(&page, QStringLiteral("tvwall_tiles"));

    // The wizard for a new wall, on its second step with the decoder bound to screen 2.
    SplitViewWidget *add = page.tilesPage()->addTile();
    store->ClearCurrentDecodings();
    store->SetEditMode(TvWallManage::AddMode);
    // Emitting the tile's signal takes the place of a mouse click. The page is asked for its
    // wizard right afterwards, and a null answer ends the scene as failed.
    emit add->signalclicked();
    TvWallWizard *wizard = page.wizard();
    if (!wizard)
        return false;
    wizard->nameField()->setText(QStringLiteral("Lobby 2"));
    TvWallSteps *steps = wizard->navigation()->steps();
    // The wizard is driven through its own buttons: first the split, then Next, and only then the
    // drop on screen 2.
    steps->wallView()->ctrlBar()->splitButton(4)->click();
    steps->button(TvWallSteps::Next)->click();
    steps->decoderList()->expandAll();
    // The key is made from decoder 50 and the number 4, the same pair that storeWall puts into its
    // binding.
    dropDecoder(steps->wallView()->screen(2), DecodingTree::itemKey(kDecoderId, 4));
    waitFor(bridge, [] { return false; }, 100);
    ok = save(&page, QStringLiteral("tvwall_wizard")) && ok;
    // The wizard is left unfinished. The store outlives the page, so its mode and half-entered
    // decodings are reset for whoever uses it next.
    store->SetEditMode(TvWallManage::NoEdit);
    store->ClearCurrentDecodings();
    return ok;
}
