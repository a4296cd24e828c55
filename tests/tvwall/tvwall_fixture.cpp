/*
 * Sets up a simulated site with one recorder and two decoders, logs them in through the bridge,
 * and gives the wall tests ways to save walls, fill decoder windows, send drops and read back what
 * was posted. The site and the devices added to the bridge describe the same machines and have to
 * agree on address, port and login. Message boxes are replaced by a function that records their
 * text and returns a preset answer. The destructor takes these pieces down again, with the bridge
 * last.
 */
#include "tvwall_fixture.h"

#include "TestDataFolder.h"
#include "core/TreeItemKey.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallMessage.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace {

// The recorder at .10 is device 1 in the bridge, .50 is decoder 3 and .51 is decoder 4. An address
// changed here must also change in the constructor, the presets and the tests.
QByteArray wallSite()
{
    QJsonArray devices;
    devices.append(QJsonObject{{"address", "192.168.1.10"}, {"port", 8000}, {"user", "admin"},
                               {"password", "907385"}, {"serial", "SIM-NVR-0001"}, {"typeText", "NVR-4"},
                               {"style", 1}, {"channels", 4}, {"online", true}});
    // Split codes: 2 shows four windows, 13 shows 36.
    devices.append(QJsonObject{{"address", "192.168.1.50"}, {"port", 8000}, {"user", "admin"},
                               {"password", "907385"}, {"serial", "SIM-NVD-0050"}, {"typeText", "NVD-0404"},
                               {"style", 2}, {"channels", 4}, {"online", true},
                               {"decoder", QJsonObject{{"split", 2}}}});
    devices.append(QJsonObject{{"address", "192.168.1.51"}, {"port", 8000}, {"user", "admin"},
                               {"password", "907385"}, {"serial", "SIM-NVD-0051"}, {"typeText", "NVD-3636"},
                               {"style", 2}, {"channels", 4}, {"online", true},
                               {"decoder", QJsonObject{{"split", 13}}}});
    // With a manual clock, replies wait until a test advances the time, so tests can check the
    // state between a request and its answer.
    QJsonObject site{{"seed", 7},
                     {"clock", QJsonObject{{"mode", "manual"}, {"start", 1700000000}}},
                     {"devices", devices}};
    return QJsonDocument(site).toJson(QJsonDocument::Compact);
}

// Address, port and login must equal an entry of wallSite(), or the login finds no such device.
DEVICE decoder(int id, const char *address)
{
    const SimDevice site{address, 8000, "admin", "907385", 2};
    DEVICE device = BridgeFixture::device(id, site);
    device.name = QStringLiteral("decoder %1").arg(id);
    device.vedioInNum = 4;
    return device;
}

} // namespace

TvWallFixture::TvWallFixture(bool loggedIn) : answer(YMessageBox::Ok), m_folder(std::make_unique<TestDataFolder>())
{
    initWidgetResources();
    CCommon *bridge = m_bridge.create();
    if (VellixSim_configure(wallSite().constData()) != 0)
        qWarning("the wall test site was refused");
    m_bridge.addFirstEncoder(4, QStringLiteral("channel"));
    bridge->addDevice(decoder(3, "192.168.1.50"));
    bridge->addDevice(decoder(4, "192.168.1.51"));
    if (loggedIn) {
        // Logging in takes requests and replies, so settle() has to run before the status is read.
        bridge->reloginDevices();
        m_bridge.settle();
        for (int id : {1, 3, 4}) {
            if (bridge->getDeviceStatus(id) != 1)
                qWarning("device %d did not log in", id);
        }
    }
    // Drops the login requests, so that a test's trace does not begin with them.
    BridgeFixture::clearLog();
    // The function captures this and writes to messages, so it must not outlive the fixture.
    TvWallMessage::setShower([this](QWidget *, const QString &title, const QString &text, int) {
        messages.append(title + QLatin1Char('|') + text);
        return answer;
    });
}

TvWallFixture::~TvWallFixture()
{
    // Removed first, so that a message raised during the teardown cannot reach a fixture being
    // destroyed. The wall store goes next, while the bridge still exists.
    TvWallMessage::setShower({});
    TvWallManage::release();
    m_bridge.destroy();
}

TvWallManage *TvWallFixture::store() const
{
    return TvWallManage::Instance();
}

// Returns the id of the new wall, or -1 if saving fails or the number of walls does not grow by
// one.
int TvWallFixture::addWall(const QString &name, int screens, const QList<QPair<int, int>> &bindings)
{
    TvWallManage *walls = store();
    walls->SetEditMode(TvWallManage::AddMode);
    // Without this, bindings left from an earlier edit would be saved into the new wall.
    walls->ClearCurrentDecodings();
    walls->SetCurrentNameNote(name, QString());
    walls->SetCurrentTvSize(screens);
    walls->SetCurrentActive(true);
    for (const auto &binding : bindings) {
        DECODINGDATA data;
        data.screen = binding.first;
        data.deviceid = binding.second;
        data.channel = 4;
        walls->ReplaceCurrentDecoding(data);
    }
    const int before = walls->GetTvWallCount();
    if (walls->SaveCurrentTvWall() != 0 || walls->GetTvWallCount() != before + 1)
        return -1;
    walls->SetEditMode(TvWallManage::NoEdit);
    QList<TVWALLDATA> all;
    walls->GetAllTvWalls(all);
    // Relies on the newest wall being last in the list.
    return all.last().ID;
}

// Turns requests 1001 to 1003 into short lines and skips other codes. Code 1003 to device 4 with
// p1 5 and p4 31 reads "4:1003/5 w31"; 1002 has no sub-number.
QStringList TvWallFixture::decoderTrace()
{
    QStringList trace;
    for (const QJsonObject &request : BridgeFixture::requestLog()) {
        const int code = request.value("code").toInt();
        if (code < 1001 || code > 1003)
            continue;
        QString line = request.value("t1").toString() + QLatin1Char(':') + QString::number(code);
        const int sub = request.value("p1").toInt();
        if (code != 1002)
            line += QLatin1Char('/') + QString::number(sub);
        // Request 1003/7 names a window just when p3 is 1; otherwise p4 is left out and the line
        // stands for the whole decoder.
        const bool oneWindow = (code == 1001 && sub == 4) || (code == 1003 && sub == 5)
                               || (code == 1003 && sub == 7 && request.value("p3").toInt() == 1);
        if (oneWindow)
            line += QStringLiteral(" w%1").arg(request.value("p4").toInt());
        trace.append(line);
    }
    return trace;
}

void TvWallFixture::presetDecoderWindow(int decoderId, int window, int waynum)
{
    DecoderBlocks::Source source;
    // Callers count channels from 1, the block from 0; window is passed on as it is, counted from
    // 0.
    source.channel = waynum - 1;
    source.address = "192.168.1.10";
    source.port = 8000;
    source.user = "admin";
    source.password = "907385";
    LogicBuffer block = DecoderBlocks::windowWithSource(window, source);
    bridge()->decodeSetWindow(block.take(), decoderId, 1, window);
    settle();
}

// Sends the enter event first and the drop just if it was accepted, as Qt does for a real drag. It
// deletes mime in both cases, so callers must not use it afterwards.
void TvWallFixture::drop(QWidget *target, QMimeData *mime, const QPoint &pos)
{
    QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (enter.isAccepted()) {
        QDropEvent dropped(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }
    delete mime;
}

QMimeData *TvWallFixture::channelDrag(const QString &key)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("Drag-text"), key.toUtf8());
    return mime;
}

QMimeData *TvWallFixture::decoderDrag(int decoderId, int channel)
{
    auto *mime = new QMimeData;
    // Both numbers are padded to six digits and a 0 is added: decoder 3 with channel 4 gives
    // "0000030000040".
    mime->setData(QStringLiteral("Decode-text"),
                  (QStringLiteral("%1%2").arg(decoderId, 6, 10, QLatin1Char('0')).arg(channel, 6, 10, QLatin1Char('0'))
                   + QLatin1Char('0'))
                      .toUtf8());
    return mime;
}

QMimeData *TvWallFixture::planViewDrag(int planviewId)
{
    auto *mime = new QMimeData;
    // The format carries no data and just marks the kind of drag; the id travels in the text, as
    // in "planview-7".
    mime->setData(QStringLiteral("PlanView-text"), QByteArray());
    mime->setText(QStringLiteral("planview-%1").arg(planviewId));
    return mime;
}
