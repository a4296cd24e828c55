// The door at the desk when its recorder's link is lost: every opening ends
// off as the recorder heard it, at the opening's end or, the recorder
// unreachable then (known or not yet), at its next login. A switch-on the
// library did not answer with success, or whose link turns out lost, stores
// no pass: the row and the desk say the door may not have opened. What the
// recorder heard is read from the simulator's output history; the rows from
// the desk's file.

#include "desk_fixture.h"

#include "visitor/AccessOperatorWidget.h"
#include "core/CCommon.h"
#include "core/DeviceRequests.h"
#include "resource/DeviceDeletion.h"
#include "visitor/DoorOutput.h"
#include "visitor/LinkDoubt.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"

#include <QtTest>

// Named, not anonymous: the cases of this folder are compiled together.
namespace DoorLostLink {

// The recorder's door switches it heard, after the first one the test saw.
// The switches the recorder heard, an off's repeats folded into it.
QList<DoorSwitch> heardSwitches(VisitorFixture &fixture)
{
    QList<DoorSwitch> heard;
    for (const DoorSwitch &s : doorSwitches(fixture)) {
        if (s.device == QLatin1String("1") && s.heard && !(s.value == 0 && !heard.isEmpty() && heard.last().value == 0))
            heard << s;
    }
    return heard;
}

// The offs sent after the last switch-on, heard or not: the off and its repeats.
int offsSinceTheLastOn(VisitorFixture &fixture)
{
    int offs = 0;
    for (const DoorSwitch &s : doorSwitches(fixture)) {
        if (s.device == QLatin1String("1"))
            offs = s.value == 0 ? offs + 1 : 0;
    }
    return offs;
}

// Where the recorder moves to.
const char kMovedAddress[] = "192.168.1.99";

// One step of a script: "<ms after the first opening> <what happens>".
struct ScriptStep
{
    qint64 atMs;
    QString what;
};

// The recorder deleted as the device list deletes it, from the stores the
// list keeps it in.
bool deleteRecorder(VisitorFixture &fixture)
{
    DEVICE recorder;
    if (!fixture.bridge()->getDevice(&recorder, 1) || !BridgeFixture::storeDevice(recorder))
        return false;
    return DeviceDeletion::deleteDevices({1});
}

QList<ScriptStep> parse(const QStringList &script)
{
    QList<ScriptStep> steps;
    for (const QString &line : script)
        steps.append({line.section(QLatin1Char(' '), 0, 0).toLongLong(), line.section(QLatin1Char(' '), 1)});
    return steps;
}

} // namespace DoorLostLink

class TestDoorLostLink : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SqlVistorDatabase::release(); }
    void openingEndsOffAsTheRecorderHeardIt_data();
    void openingEndsOffAsTheRecorderHeardIt();
    void switchOnOnALostLinkIsNoPass_data();
    void switchOnOnALostLinkIsNoPass();
    void unconfirmedSwitchOnStoresNoPass_data();
    void unconfirmedSwitchOnStoresNoPass();
    void failedLogoutOverALostLinkIsNoPass();
    void ownLogoutAfterAFormSave_data();
    void ownLogoutAfterAFormSave();
    void heardPassStaysAPassAfterALaterLoss_data();
    void heardPassStaysAPassAfterALaterLoss();
    void switchOnLostBeforeALocallyAnsweredLogoutIsNoPass_data();
    void switchOnLostBeforeALocallyAnsweredLogoutIsNoPass();
};

void TestDoorLostLink::openingEndsOffAsTheRecorderHeardIt_data()
{
    QTest::addColumn<QStringList>("script"); // after Alice's match opened the door
    QTest::addColumn<qint64>("shutAt");      // ms after that opening the recorder hears it shut
    // Alice's row at the end: a loss told, or a logout that proves nothing,
    // within the doubt bound of her switch-on puts it in doubt.
    QTest::addColumn<int>("aliceRow");
    const int unsure = VisitorMatch::DoorUnsure;
    QTest::newRow("offline during the opening, back after it")
        << QStringList{"600 offline", "4600 online"} << qint64(4600) << unsure;
    QTest::newRow("offline just before the off, back just after")
        << QStringList{"1900 offline", "2100 online"} << qint64(2100) << unsure;
    // The library takes the off over a dead link and loses it.
    QTest::newRow("link dies unnoticed just before the off, back after")
        << QStringList{"1900 link dies", "4600 online"} << qint64(4600) << unsure;
    QTest::newRow("link dies unnoticed just before the off, known when back")
        << QStringList{"1900 link dies quietly", "4600 online"} << qint64(4600) << unsure;
    QTest::newRow("renamed, then offline")
        << QStringList{"300 renamed", "600 offline", "4600 online"} << qint64(4600) << unsure;
    QTest::newRow("second pass held offline inside the opening")
        << QStringList{"1000 pass dropped", "4600 online"} << qint64(4600) << unsure;
    QTest::newRow("second pass held offline, back inside the opening")
        << QStringList{"1000 pass dropped", "1500 online"} << qint64(2000) << unsure;
    // Refused may still have opened: the door stays a whole opening from that switch-on.
    QTest::newRow("second pass refused inside the opening")
        << QStringList{"1000 pass refused"} << qint64(3000) << int(VisitorMatch::AutoRecognition);
    // The refused switch-on leaves the first opening's off owed: lost on the
    // dead link, it goes again at the login.
    QTest::newRow("second pass refused, link dies just before the off, back after")
        << QStringList{"1000 pass refused", "1900 link dies", "4600 online"} << qint64(4600) << unsure;
    QTest::newRow("offline and back inside the opening")
        << QStringList{"600 offline", "1500 online"} << qint64(2000) << unsure;
    // The recorder moves to another address; its address is edited after the
    // opening: the off owed goes to it at its login there.
    // The address saved inside the opening: she still gets her whole opening.
    QTest::newRow("recorder moved, its address edited inside the opening")
        << QStringList{"600 moved", "1000 address edited"} << qint64(DoorOutput::kPulseMs) << unsure;
    QTest::newRow("recorder moved, its address edited after the opening")
        << QStringList{"600 moved", "2500 address edited"} << qint64(2500) << unsure;
    // A library that answers the logout by itself over the dead link: the off
    // lost with the link still goes at the next login.
    QTest::newRow("link dies before the off, the logout answered by the library")
        << QStringList{"1900 link dies, logout answered locally", "2500 address edited", "4600 online"} << qint64(4600)
        << unsure;
}

void TestDoorLostLink::openingEndsOffAsTheRecorderHeardIt()
{
    using namespace DoorLostLink;
    QFETCH(QStringList, script);
    QFETCH(qint64, shutAt);
    QFETCH(int, aliceRow);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(heardSwitches(fixture).size(), 1);
    const qint64 opened = heardSwitches(fixture).first().time;
    const int loginsBefore = BridgeFixture::requests(CMD_LOGIN).size();
    for (const ScriptStep &step : parse(script)) {
        desk.advance(int(opened + step.atMs - VellixSim_now()));
        if (step.what == QLatin1String("offline") || step.what == QLatin1String("online")) {
            QVERIFY(setRecorderOnline(fixture, step.what == QLatin1String("online")));
            continue;
        }
        if (step.what.startsWith(QLatin1String("link dies"))) {
            const bool quietly = step.what.endsWith(QLatin1String("quietly"));
            QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, quietly ? -1 : 300), 0);
            continue;
        }
        if (step.what == QLatin1String("moved")) {
            QCOMPARE(VellixSim_moveDevice(kSimDevices[0].address, kSimDevices[0].port, kMovedAddress, kSimDevices[0].port), 0);
            fixture.simulator().settle();
            continue;
        }
        if (step.what == QLatin1String("address edited")) {
            const bool moved = VellixSim_outputState(kMovedAddress, kSimDevices[0].port, 0) >= 0;
            QVERIFY(saveRecorderForm(fixture, moved ? QString::fromLatin1(kMovedAddress) : QString()) || !moved);
            continue;
        }
        if (step.what == QLatin1String("link dies, logout answered locally")) {
            QCOMPARE(VellixSim_answerLogoutLocally(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
            QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1), 0);
            continue;
        }
        if (step.what == QLatin1String("renamed")) {
            QVERIFY(renameRecorder(fixture, QStringLiteral("Recorder")));
            continue;
        }
        const bool dropped = step.what == QLatin1String("pass dropped");
        if (dropped)
            desk.dropRecorderAtSwitchOn();
        else
            VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
        showFace(fixture, desk, {1}, {95});
        // The second person is not surely let in, and her row says so.
        QCOMPARE(visitsInFile(fixture).last().passReason, int(dropped ? VisitorMatch::DoorHeld : VisitorMatch::DoorUnsure));
        QCOMPARE(desk.page->matchResult()->statusText(), dropped ? DeskTexts::keptShut : DeskTexts::mayNotHaveOpened);
    }
    desk.advance(6000);

    const QList<DoorSwitch> heard = heardSwitches(fixture);
    QVERIFY2(heard.size() == 2, qPrintable(QStringLiteral("the recorder heard %1 switches").arg(heard.size())));
    QCOMPARE(heard[1].value, 0);
    // A whole opening, and shut as soon as the recorder could hear it.
    QCOMPARE(heard[1].time - opened, shutAt);
    // No more than the off and its named repeats, once more at each login
    // that a loss told inside them owes it to.
    desk.advance(DeviceRequests::kOffRepeatMs * (DeviceRequests::kOffRepeats + 1));
    const int logins = BridgeFixture::requests(CMD_LOGIN).size() - loginsBefore;
    QVERIFY2(offsSinceTheLastOn(fixture) <= (1 + DeviceRequests::kOffRepeats) * (1 + logins),
             qPrintable(QStringLiteral("%1 offs, %2 logins").arg(offsSinceTheLastOn(fixture)).arg(logins)));
    QCOMPARE(visitsInFile(fixture).first().passReason, aliceRow);
}

void TestDoorLostLink::switchOnOnALostLinkIsNoPass_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("passReason"); // as written, before the loss is known
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("toldAfterMs"); // the loss, after the switch-on
    QTest::newRow("match, told after her opening") << "match" << int(VisitorMatch::AutoRecognition) << "Alice" << 3000;
    QTest::newRow("match, told inside her opening") << "match" << int(VisitorMatch::AutoRecognition) << "Alice" << 1000;
    QTest::newRow("foreign visitor, told after his opening")
        << "release" << int(VisitorMatch::OutsideVisitor) << "Walk-in" << 3000;
    QTest::newRow("foreign visitor, told inside his opening")
        << "release" << int(VisitorMatch::OutsideVisitor) << "Walk-in" << 1000;
}

// The link to the recorder dies unnoticed, then a person is let in, and the
// loss is told later: the switch-on went out on the lost link. From the
// moment the loss is known the row says the door may not have opened, and so
// it stays once the recorder is back. The operator is asked to open by hand
// only while that person's opening still runs: after it, whoever stands at
// the door is someone else.
void TestDoorLostLink::switchOnOnALostLinkIsNoPass()
{
    using namespace DoorLostLink;
    QFETCH(QString, road);
    QFETCH(int, passReason);
    QFETCH(QString, name);
    QFETCH(int, toldAfterMs);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    BoxAnswerer boxes;
    QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, toldAfterMs), 0);
    if (road == QLatin1String("match")) {
        showFace(fixture, desk, {1}, {95});
        QCOMPARE(desk.page->matchResult()->statusText(), DeskTexts::through);
    } else {
        releaseByHand(desk.page->operatorPanel(), AccessRegisterWidget::ForeignVisitor, name);
    }
    // Taken by the library, never heard: the client can't tell yet.
    QCOMPARE(doorSwitchesOn(fixture), (QList<QPair<QString, bool>>{{QStringLiteral("1"), false}}));
    QCOMPARE(visitsInFile(fixture).last().passReason, passReason);

    desk.advance(toldAfterMs + 100);
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::DoorUnsure));
    const bool atTheDoor = toldAfterMs < DoorOutput::kPulseMs;
    QCOMPARE(desk.heldLine(), atTheDoor ? DeskTexts::unsureFor(name, {{DeskTexts::byLinkLost, 1}}) : QString());
    if (road == QLatin1String("match"))
        QCOMPARE(desk.page->matchResult()->statusText(), atTheDoor ? DeskTexts::mayNotHaveOpened : DeskTexts::through);
    // Her opening over, she is not asked for any more, though still on show:
    // whoever stands at the door now is not her.
    desk.advance(DoorOutput::kPulseMs);
    if (road == QLatin1String("match"))
        QCOMPARE(desk.page->matchResult()->statusText(),
                 atTheDoor ? QStringLiteral("Door may not have opened") : DeskTexts::through);
    QVERIFY(setRecorderOnline(fixture, true));
    desk.advance(1000);
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::DoorUnsure));
    QCOMPARE(boxes.texts, QStringList());
    // And the recorder heard its door off at its login.
    QCOMPARE(doorSwitches(fixture).last().value, 0);
    QVERIFY(doorSwitches(fixture).last().heard);
}

void TestDoorLostLink::unconfirmedSwitchOnStoresNoPass_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("taken"); // the library took the switch-on, and answered 1
    QTest::newRow("match, refused") << "match" << false;
    QTest::newRow("manual release, refused") << "release" << false;
    QTest::newRow("match, taken and answered 1") << "match" << true;
    QTest::newRow("manual release, taken and answered 1") << "release" << true;
}

// The library answers the switch-on with anything but success: the door may
// have opened or not. No pass is stored, the row and the desk say the door may
// not have opened, and the door gets a whole opening's time and its off.
void TestDoorLostLink::unconfirmedSwitchOnStoresNoPass()
{
    using namespace DoorLostLink;
    QFETCH(QString, road);
    QFETCH(bool, taken);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    BoxAnswerer boxes;
    if (taken)
        VellixSim_postResult(CMD_ALARM_OUTPUT, 1, 1);
    else
        VellixSim_refusePosts(CMD_ALARM_OUTPUT, 1);
    AccessRegisterWidget *form = desk.page->operatorPanel()->registerForm();
    if (road == QLatin1String("match")) {
        showFace(fixture, desk, {1}, {95});
        QCoreApplication::processEvents();
        QCOMPARE(desk.page->matchResult()->statusText(), DeskTexts::mayNotHaveOpened);
        QCOMPARE(desk.heldLine(), DeskTexts::unsureFor(QStringLiteral("Alice"), {{DeskTexts::byUnconfirmed, 1}}));
        QCOMPARE(boxes.texts, QStringList());
    } else {
        releaseByHand(desk.page->operatorPanel(), AccessRegisterWidget::ForeignVisitor, QStringLiteral("Walk-in"));
        QCoreApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList{DeskTexts::releaseRefused(QStringLiteral("Walk-in"))});
        // The form keeps what was typed for another Ok.
        QVERIFY(form->isVisible());
    }
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.last().passReason, int(VisitorMatch::DoorUnsure));
    QCOMPARE(doorSwitchesOn(fixture), (QList<QPair<QString, bool>>{{QStringLiteral("1"), taken}}));
    desk.advance(DoorOutput::kPulseMs + 100);
    // Whatever the door did, it ends shut as the recorder heard it: a door
    // the desk was not told opened is switched off at once.
    const QList<DoorSwitch> heard = heardSwitches(fixture);
    QVERIFY(!heard.isEmpty());
    QCOMPARE(heard.last().value, 0);
    if (taken)
        QCOMPARE(heard[1].time, heard[0].time);

    if (road == QLatin1String("release")) {
        // Answered with success the next time: a pass, and its door opens.
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::OutsideVisitor));
        QCOMPARE(doorSwitchesOn(fixture).last(), (QPair<QString, bool>{QStringLiteral("1"), true}));
    }
}

// The link to the recorder dies unnoticed and Alice is let in: her switch-on
// and its off are taken by the library and lost. The recorder is then let go
// (its address edited, or the recorder deleted), and the library answers the
// logout with a failure 2 s later: the client now knows the link was dead
// (it owes the off again for that reason), so the row and the desk no longer
// say the door opened, and so they stay once the recorder is back.
void TestDoorLostLink::failedLogoutOverALostLinkIsNoPass()
{
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1), 0);
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(doorSwitchesOn(fixture), (QList<QPair<QString, bool>>{{QStringLiteral("1"), false}}));
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::AutoRecognition));
    desk.advance(DoorOutput::kPulseMs + 500);

    DEVICE device;
    QVERIFY(fixture.bridge()->getDevice(&device, 1));
    int style = device.style.toInt();
    int port = device.port;
    fixture.bridge()->logoutDevice(&style, &port, device.ip, QStringLiteral("1"));
    desk.advance(3000);
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::DoorUnsure));

    int id = 1;
    int status = 0;
    fixture.bridge()->setDeviceStatus(&id, &status);
    QVERIFY(setRecorderOnline(fixture, true));
    desk.advance(1000);
    QCOMPARE(doorSwitches(fixture).last().value, 0);
    QVERIFY(doorSwitches(fixture).last().heard);
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::DoorUnsure));
}

void TestDoorLostLink::ownLogoutAfterAFormSave_data()
{
    QTest::addColumn<int>("savedAfterMs"); // after Alice's switch-on, heard on a live link
    QTest::addColumn<int>("aliceRow");
    // Past the doubt bound her switch-on went out on a live link.
    QTest::newRow("a minute after the pass") << 60000 << int(VisitorMatch::AutoRecognition);
    QTest::newRow("just past the bound") << LinkDoubt::kUnnoticedLossMs + 1 << int(VisitorMatch::AutoRecognition);
    // A success the library may give by itself over a link that died
    // unnoticed just before her switch-on proves nothing.
    QTest::newRow("3 s after the pass") << 3000 << int(VisitorMatch::DoorUnsure);
}

// The recorder's form is saved after Alice's pass, on a live link: this
// client's own logout, answered with success, then a login. Her row stays a
// pass unless that came within the doubt bound of her switch-on; her opening
// is over, so nobody is asked to open by hand either way.
void TestDoorLostLink::ownLogoutAfterAFormSave()
{
    using namespace DoorLostLink;
    QFETCH(int, savedAfterMs);
    QFETCH(int, aliceRow);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    BoxAnswerer boxes;
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(doorSwitchesOn(fixture), (QList<QPair<QString, bool>>{{QStringLiteral("1"), true}}));
    const qint64 opened = heardSwitches(fixture).first().time;
    desk.advance(int(opened + savedAfterMs - VellixSim_now()));
    QVERIFY(saveRecorderForm(fixture));
    desk.advance(LinkDoubt::kUnnoticedLossMs);
    QCOMPARE(visitsInFile(fixture).last().passReason, aliceRow);
    QCOMPARE(desk.heldLine(), QString());
    QCOMPARE(desk.page->matchResult()->statusText(), DeskTexts::through);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList());
}

void TestDoorLostLink::heardPassStaysAPassAfterALaterLoss_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("lossAfterMs"); // the link dies this long after the switch-on, told 3 s later
    QTest::addColumn<int>("passReason");
    QTest::newRow("match, lost 600 s later") << "match" << 600000 << int(VisitorMatch::AutoRecognition);
    QTest::newRow("match, lost 80 s later") << "match" << 80000 << int(VisitorMatch::AutoRecognition);
    QTest::newRow("match, lost just past the bound") << "match" << LinkDoubt::kUnnoticedLossMs - 2999
                                                     << int(VisitorMatch::AutoRecognition);
    QTest::newRow("foreign visitor, lost 600 s later") << "release" << 600000 << int(VisitorMatch::OutsideVisitor);
    // The bound's timer comes early (a coarse timer): the bound is checked again.
    QTest::newRow("match, lost 80 s later, the bound's timer early") << "early timer" << 80000
                                                                     << int(VisitorMatch::AutoRecognition);
}

// Alice is let in on a live link: the recorder hears the switch-on and, 2 s
// later, the off. Long after, the link dies and its loss is told: her pass
// stands, and nobody is asked to open the door for her again.
void TestDoorLostLink::heardPassStaysAPassAfterALaterLoss()
{
    using namespace DoorLostLink;
    QFETCH(QString, road);
    QFETCH(int, lossAfterMs);
    QFETCH(int, passReason);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    BoxAnswerer boxes;
    if (road == QLatin1String("early timer")) {
        desk.page->setDoubtScheduler([&desk](int ms, std::function<void()> check) {
            desk.doubtChecks.append({VellixSim_now() + (ms > 100 ? ms - 100 : ms), std::move(check)});
        });
    }
    if (road != QLatin1String("release"))
        showFace(fixture, desk, {1}, {95});
    else
        releaseByHand(desk.page->operatorPanel(), AccessRegisterWidget::ForeignVisitor, QStringLiteral("Walk-in"));
    const QList<DoorSwitch> heard = heardSwitches(fixture);
    QCOMPARE(heard.size(), 1);
    desk.advance(int(heard.first().time + lossAfterMs - VellixSim_now()));
    QCOMPARE(heardSwitches(fixture).size(), 2);
    QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, 3000), 0);
    desk.advance(3100);
    QCOMPARE(fixture.bridge()->getDeviceStatus(1), 0);
    QCOMPARE(visitsInFile(fixture).last().passReason, passReason);
    QCOMPARE(desk.heldLine(), QString());
    if (road != QLatin1String("release"))
        QCOMPARE(desk.page->matchResult()->statusText(), DeskTexts::through);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList());
}

void TestDoorLostLink::switchOnLostBeforeALocallyAnsweredLogoutIsNoPass_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("address edited") << "address edited";
    QTest::newRow("recorder deleted") << "recorder deleted";
}

// The library answers a logout over a dead link by itself with success. The
// link dies unnoticed, Alice is matched and her switch-on is lost; then the
// recorder is let go: its address edited, or the recorder deleted. That
// success proves nothing: her row no longer says she was let in, and so it
// stays once the recorder is back.
void TestDoorLostLink::switchOnLostBeforeALocallyAnsweredLogoutIsNoPass()
{
    using namespace DoorLostLink;
    QFETCH(QString, road);
    VisitorFixture fixture;
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    BoxAnswerer boxes;
    QCOMPARE(VellixSim_answerLogoutLocally(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
    QCOMPARE(VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1), 0);
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(doorSwitchesOn(fixture), (QList<QPair<QString, bool>>{{QStringLiteral("1"), false}}));
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::AutoRecognition));
    desk.advance(DoorOutput::kPulseMs + 500);

    if (road == QLatin1String("address edited")) {
        // Logged out, and the login over the dead link fails.
        QVERIFY(!saveRecorderForm(fixture));
    } else {
        QVERIFY(deleteRecorder(fixture));
    }
    desk.advance(500);
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::DoorUnsure));
    // Her opening is long over: nobody is asked to open for her.
    QCOMPARE(desk.heldLine(), QString());

    QVERIFY(setRecorderOnline(fixture, true) || road == QLatin1String("recorder deleted"));
    desk.advance(LinkDoubt::kUnnoticedLossMs);
    QCOMPARE(visitsInFile(fixture).last().passReason, int(VisitorMatch::DoorUnsure));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList());
}

QTEST_MAIN(TestDoorLostLink)
#include "tst_door_lost_link.moc"
