#pragma once
// A data folder, a logged-in bridge over a simulated site of one NVR (device 1,
// channels 101-104) and two decoders (device 3: four windows at 192.168.1.50;
// device 4: 36 windows at 192.168.1.51), the wall store, and a hand that
// answers the wall's message boxes and notes what they said.

#include "core/bridge_fixture.h"
#include "tvwall/TvWallRecords.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class QMimeData;
class QWidget;
class TestDataFolder;
class TvWallManage;

class TvWallFixture
{
public:
    explicit TvWallFixture(bool loggedIn = true);
    ~TvWallFixture();

    CCommon *bridge() const { return m_bridge.bridge(); }
    BridgeFixture &simulator() { return m_bridge; }
    TvWallManage *store() const;
    int settle() { return m_bridge.settle(); }

    // "title|text" of every box shown; each answered with `answer`.
    QStringList messages;
    int answer;

    // Stores a wall through the edit buffer; (screen, decoder) per binding. The wall's id.
    int addWall(const QString &name, int screens, const QList<QPair<int, int>> &bindings);
    // The decoder requests since the last clear, as "decoder:code/sub window".
    static QStringList decoderTrace();
    // Sets what a decoder window shows (device 1's channel waynum), as a drop would.
    void presetDecoderWindow(int decoderId, int window, int waynum);

    // Drops mime data on a widget at pos, as a drag would end there.
    static void drop(QWidget *target, QMimeData *mime, const QPoint &pos);
    static QMimeData *channelDrag(const QString &key);
    static QMimeData *decoderDrag(int decoderId, int channel);
    static QMimeData *planViewDrag(int planviewId);

private:
    std::unique_ptr<TestDataFolder> m_folder;
    BridgeFixture m_bridge;
};
