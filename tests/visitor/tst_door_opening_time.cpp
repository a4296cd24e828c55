// The door's opening as the running client times it, on the real clock: from
// the switch-on the recorder heard to the switch-off it heard, never shorter
// than the whole pulse, wherever the openings fall within the second (a coarse
// timer rounds some of them early). The simulator keeps real time here.

#include "visitor_fixture.h"

#include "TestDataFolder.h"
#include "visitor/DoorOutput.h"

#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

// Named, not anonymous: the cases of this folder are compiled together.
namespace DoorOpeningTime {

// When the recorder heard its door switched to `value`, in order.
QList<qint64> heardTimes(int value)
{
    QList<qint64> times;
    for (const QJsonValue &entry : VisitorSim::outputHistory()) {
        const QJsonObject output = entry.toObject();
        if (output.value(QStringLiteral("id")).toString() == QLatin1String("1")
            && output.value(QStringLiteral("value")).toInt() == value && output.value(QStringLiteral("known")).toBool())
            times << qint64(output.value(QStringLiteral("time")).toDouble());
    }
    return times;
}

} // namespace DoorOpeningTime

class TestDoorOpeningTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("VELLIX_SIM_CLOCK", "realtime"); }
    void openingsLastTheirWholeTime();
};

void TestDoorOpeningTime::openingsLastTheirWholeTime()
{
    using namespace DoorOpeningTime;
    TestDataFolder folder;
    BridgeFixture fixture;
    CCommon *bridge = fixture.create();
    bridge->addDevice(BridgeFixture::device(1, kSimDevices[0]));
    bridge->reloginDevices();
    QTRY_VERIFY((fixture.settle(), bridge->getDeviceStatus(1) == 1));

    // Ten doors of one recorder opened 50 ms apart: their ends fall all over
    // half a second, where a timer rounded to its boundary comes early.
    const int doors = 10;
    std::vector<std::unique_ptr<DoorOutput>> outputs;
    for (int door = 0; door < doors; ++door) {
        outputs.push_back(std::make_unique<DoorOutput>());
        QCOMPARE(outputs.back()->pulse(QStringLiteral("1")), DoorOutput::Pulse::Opened);
        QTest::qWait(50);
    }
    QTRY_COMPARE_WITH_TIMEOUT(heardTimes(0).size(), doors, 10000);

    // Each off comes at least a pulse after its own on, so the k-th off
    // heard comes at least a pulse after the k-th on.
    QList<qint64> ons = heardTimes(1);
    QList<qint64> offs = heardTimes(0);
    QCOMPARE(ons.size(), doors);
    std::sort(ons.begin(), ons.end());
    std::sort(offs.begin(), offs.end());
    for (int k = 0; k < doors; ++k)
        QVERIFY2(offs[k] - ons[k] >= DoorOutput::kPulseMs,
                 qPrintable(QStringLiteral("opening %1 lasted %2 ms").arg(k).arg(offs[k] - ons[k])));
    fixture.settle();
}

QTEST_MAIN(TestDoorOpeningTime)
#include "tst_door_opening_time.moc"
