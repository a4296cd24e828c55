// The window-name popup of the time line asks the playback work area what a
// window plays and names it by the bridge's model.

#include "bridge_fixture.h"

#include "playback/LeftWindowWidget.h"
#include "playback/WindowChannelSource.h"

#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QtTest>

namespace {

// The device and channel the fake reports for one window; the channel is compared with a CHANNEL's
// waynum, not its channelId.
struct Bound
{
    int deviceId;
    int channel;
};

// Stands in for the playback work area.
class FakeWindows : public WindowChannelSource
{
public:
    QMap<int, Bound> windows;
    // For a window missing from the map both outputs keep what the caller put in them, so the
    // caller's starting values decide what an empty window is called.
    void getWndDeviceChannel(int &deviceId, int &channel, int window) const override
    {
        if (!windows.contains(window))
            return;
        deviceId = windows.value(window).deviceId;
        channel = windows.value(window).channel;
    }
};

} // namespace

class TestNamePopup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_bridge.destroy(); }
    void nameOfWindow_data();
    void nameOfWindow();
    void dragShowsTheWindowUnderThePointer();

private:
    BridgeFixture m_bridge;
    FakeWindows m_windows;
};

void TestNamePopup::initTestCase()
{
    CCommon *bridge = m_bridge.create();
    DEVICE east;
    east.deviceId = 7;
    east.name = QStringLiteral("NVR East");
    bridge->addDevice(east);
    DEVICE west;
    west.deviceId = 8;
    west.name = QStringLiteral("NVR West");
    bridge->addDevice(west);
    CHANNEL gate;
    gate.channelId = 70;
    gate.myDevice = 7;
    // Window 1 is bound to {7, 2}: device 7 and waynum 2 lead to "Gate", while channelId 70 plays
    // no part in the binding.
    gate.waynum = 2;
    gate.name = QStringLiteral("Gate");
    bridge->addChannel(gate);
    // The name stays unset on purpose: window 2, bound to {8, 1}, must then be called by its
    // device, "NVR West".
    CHANNEL unnamed;
    unnamed.channelId = 80;
    unnamed.myDevice = 8;
    unnamed.waynum = 1;
    bridge->addChannel(unnamed);
    // Device 99 of window 3 was not added to the bridge, and window 4 has no entry, which gives
    // two different ways to find no channel.
    m_windows.windows = {{1, {7, 2}}, {2, {8, 1}}, {3, {99, 1}}};
}

void TestNamePopup::nameOfWindow_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("named channel") << true << 1 << "Gate";
    QTest::newRow("unnamed channel: its device") << true << 2 << "NVR West";
    QTest::newRow("unknown device") << true << 3 << "channel not exists!";
    QTest::newRow("window showing nothing") << true << 4 << "channel not exists!";
    QTest::newRow("no playback area yet") << false << 1 << "channel not exists!";
}

void TestNamePopup::nameOfWindow()
{
    QFETCH(bool, withSource);
    QFETCH(int, window);
    QFETCH(QString, name);
    LeftWindowWidget names;
    // Without a source the widget has nobody to ask and must still return the fallback text.
    if (withSource)
        names.setChannelSource(&m_windows);
    QCOMPARE(names.channelNameOf(window), name);
}

void TestNamePopup::dragShowsTheWindowUnderThePointer()
{
    LeftWindowWidget names;
    names.setChannelSource(&m_windows);
    names.show();
    // Row 2 starts at y = 31.
    QMouseEvent move(QEvent::MouseMove, QPoint(20, 31 + 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // y = 36 lies in row 2, so the popup names window 2. sendEvent delivers the event before it
    // returns, hence no waiting before the checks.
    QApplication::sendEvent(&names, &move);
    QVERIFY(names.namePopup()->isVisible());
    QCOMPARE(names.namePopup()->text(), QStringLiteral("NVR West"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&names, &leave);
    QVERIFY(!names.namePopup()->isVisible());
}

QTEST_MAIN(TestNamePopup)
#include "tst_name_popup.moc"
