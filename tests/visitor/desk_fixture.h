#pragma once
// The visitor desk in a test's hand: a desk page over a store with Alice,
// the blacklisted Mallory and a person of a long Chinese name, the door's
// timer and the match clock held by the test, captures delivered to the page,
// faces the simulated library answers, the forms filled in by keyboard, and
// the recorder and the store put in the states a desk meets.

#include "visitor_fixture.h"

#include "VisitorDeskHand.h"

#include "core/DEVICENOTICE.h"
#include "visitor/VisitorRegisterWidget.h"

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AccessOperatorWidget;
class VisitorLogingQueryWidget;

// A door or match request the page posted to the bridge.
struct PostedRequest
{
    int code;
    int param1;
    int param2;
    QString device;
};

// A desk page over a store with Alice (1), the blacklisted Mallory (2) and
// 张三丰李四王五赵 (3), all in organisation 4.
class Desk
{
public:
    explicit Desk(VisitorFixture &fixture, int syslayout = 1);
    // What most desk cases begin with: the site's recorder named "NVR" and
    // logged in as the door's device, then the desk.
    enum AtTheDoor { atTheDoor };
    Desk(VisitorFixture &fixture, AtTheDoor);
    ~Desk();

    // A new page over the same store, with the door's timer and the match clock in the test's hand.
    void rebuildPage();
    // Shows the page at a size where every panel is laid out.
    bool show();
    void deliver(DEVICENOTICE *notice);
    // How many requests of that code the page posted (905 a match, 802 a door switch).
    int count(int code) const;
    // The door switches the page posted, in order.
    QList<PostedRequest> outputs() const;
    // Runs the door timers that are due (all of them).
    void runScheduled();
    // The line under the verdict that tells whom the door stayed shut for; empty when hidden.
    QString heldLine() const;
    // The door's recorder goes offline as the next switch-on is sent, after the desk looked at it.
    void dropRecorderAtSwitchOn();
    // Lets that much time pass on the simulator's clock, each door timer run at
    // the moment it is due there.
    void advance(int ms);

    std::unique_ptr<VisitorRegisterWidget> page;
    QList<PostedRequest> posted;
    QList<int> scheduledMs;
    // When each scheduled timer is due on the simulator's clock.
    QList<qint64> scheduledAt;
    QList<std::function<void()>> scheduled;
    // Other clients of the data folder: when their next step is due on the
    // simulator's clock (-1: none), and that step; advance runs it then.
    std::function<qint64()> othersDueAt;
    std::function<void()> runOthers;
    // The page's checks at an opening's doubt bound, due on the simulator's clock.
    QList<QPair<qint64, std::function<void()>>> doubtChecks;
    qint64 nowMs = 1000;

private:
    VisitorFixture &m_fixture;
};

// A face capture of the site's camera (device 2), of that alarm type and picture shade.
std::unique_ptr<DEVICENOTICE> capture(int alarmType = 151, int shade = 60);
// A capture whose bytes are no picture.
std::unique_ptr<DEVICENOTICE> unreadableCapture();
// A face shown to the simulated camera a second after the last one, which the
// library answers with these candidates; returns once the match is answered.
void showFace(VisitorFixture &fixture, Desk &desk, const QList<int> &ids, const QList<int> &similarities);

// The visits as the store pages them.
QList<VistorDBInfo> visits();
// The visits as stored, in the order they were written, through the desk's connection.
QList<StoredVisit> storedVisits();
// The visits as stored in the desk's own file, through a connection of their own.
QList<StoredVisit> visitsInFile(const VisitorFixture &fixture);

// The form filled in as fillReleaseForm does, then "Ok".
void releaseByHand(AccessOperatorWidget *panel, int reason, const QString &visitor = QString());
// The release form, or the refusal dialog, of the panel.
QWidget *formOf(AccessOperatorWidget *panel, bool refusal);
// The refusal dialog opened as openRefusal does, or the release form filled in
// as fillReleaseForm does with that reason; the window that has the keyboard,
// or null (the test failed) when it did not open.
QWidget *openForm(AccessOperatorWidget *panel, bool refusal, int reason = 1, const QString &visitor = QString());
// "Refuse to pass" pressed and "no appointment" typed as the reason; the dialog is left open.
void openRefusal(AccessOperatorWidget *panel);
// openRefusal, then "OK".
void refuseByHand(AccessOperatorWidget *panel);

// The devices on which the simulated site saw the door switched on, in order.
QStringList doorOpenings(VisitorFixture &fixture);
// Where the simulated devices saw the door switched on, and whether the
// device named there was connected, in order.
QList<QPair<QString, bool>> doorSwitchesOn(VisitorFixture &fixture);

// Makes the desk's file refuse every new visit, or take them again.
bool refuseVisits(bool refuse);
// Takes the door's recorder (device 1) off the network, or brings it back and logs it in.
// `wait` lets the simulated time pass between login attempts (by default
// the simulator's alone; a sequence whose other clients have lease rounds
// on that time passes it with them).
bool setRecorderOnline(VisitorFixture &fixture, bool online, const std::function<void(int)> &wait = {});
// The door switches as the simulated devices saw them, in order: {time, device, value, heard}.
struct DoorSwitch
{
    qint64 time;
    QString device;
    int value;
    bool heard;
    // What the library answered the post (0 success); a switch-on answered
    // otherwise may have opened the door, and is not told as an opening.
    int postResult = 0;
    // The library refused the post: it never went out.
    bool refused = false;
};
QList<DoorSwitch> doorSwitches(VisitorFixture &fixture);
// The recorder's form saved, as the device page saves a new address (or the
// same one): the session is let go, the model takes the address, the login
// loop logs in there. False when the recorder did not log in again.
bool saveRecorderForm(VisitorFixture &fixture, const QString &address = QString());
// Gives the door's recorder (device 1) that name; only a device named "NVR" opens the door.
bool renameRecorder(VisitorFixture &fixture, const QString &name);

// Access record over the desk's store, searched through its own controls for
// today's visits of that type, by the name typed when one is given: the names
// and type names of the rows found.
QList<QStringList> accessRecord(VisitorLogingQueryWidget &records, int passReason, const QString &name = QString());
// The rows of the workbook that "Export all" writes for what Access record found.
QList<QStringList> exportedRows(VisitorLogingQueryWidget &records, const QString &path);

// What the desk tells the operator.
namespace DeskTexts {
// The Blacklist question ends so, after the name of the person asked about.
inline const QString asked = QStringLiteral(" is on the blacklist. Open the door anyway?");
inline const QString noDoor = QStringLiteral("No device can open the door: no device is named \"NVR\". "
                                             "The door was not opened and nothing was recorded.");
inline const QString releaseNotRecorded =
    QStringLiteral("The release could not be recorded, so the door was not opened!");
// The release of that person to an offline door's device, written as held.
inline QString releaseOffline(const QString &name)
{
    return QStringLiteral("The door's device is offline: the door did not open for %1. The release was recorded as "
                          "\"Door kept shut\"; press Ok again once the device is back.")
        .arg(name);
}
// The release of that person whose switch-on the library did not answer with
// success: the door may have opened or not.
inline QString releaseRefused(const QString &name)
{
    return QStringLiteral("The door's device did not confirm the switch-on: the door may not have opened for %1. The "
                          "release was recorded as \"Door may not have opened\"; press Ok again to open it once more.")
        .arg(name);
}
// What the desk's line says of a person, each cause that held her with its count.
inline QString heldFor(const QString &name, const QList<QPair<QString, int>> &causes)
{
    QStringList said;
    for (const auto &cause : causes)
        said << (cause.second == 1 ? cause.first : QStringLiteral("%1 (%2 times)").arg(cause.first).arg(cause.second));
    return QStringLiteral("The door stayed shut for %1: %2.").arg(name, said.join(QStringLiteral("; ")));
}
inline QString aliceHeldFor(const QList<QPair<QString, int>> &causes)
{
    return heldFor(QStringLiteral("Alice"), causes);
}
// Why the door stayed shut for a match, as the desk's line says it.
inline const QString byForm = QStringLiteral("while a release form was open after a blacklisted person had been shown");
inline const QString byRefusal = QStringLiteral("while a refusal was being entered");
inline const QString byOffline = QStringLiteral("while the door's device was offline");
inline const QString bySwitchOnDropped = QStringLiteral("when the door's device did not take the switch-on");
inline const QString byNotRecorded = QStringLiteral("when the visit could not be recorded");
// Alice matched once while the door's device is offline.
inline const QString aliceHeldOffline = aliceHeldFor({{byOffline, 1}});
// Alice matched once while an open form has seen a blacklisted person.
inline const QString aliceHeld = aliceHeldFor({{byForm, 1}});
// Alice matched once while the refusal dialog is open.
inline const QString aliceHeldByRefusal = aliceHeldFor({{byRefusal, 1}});
// The panel's verdict for a recognised person the door opened for.
inline const QString through = QStringLiteral("Audit through, please release!");
// The panel's verdict for a recognised person whose door stayed shut.
inline const QString keptShut = QStringLiteral("Door kept shut, please release by hand!");
// ... and for one whose door may not have opened.
inline const QString mayNotHaveOpened = QStringLiteral("Door may not have opened, please release by hand!");
// What the desk's line says of a person whose door may not have opened, for each cause with its count.
inline QString unsureFor(const QString &name, const QList<QPair<QString, int>> &causes)
{
    QStringList said;
    for (const auto &cause : causes)
        said << (cause.second == 1 ? cause.first : QStringLiteral("%1 (%2 times)").arg(cause.first).arg(cause.second));
    return QStringLiteral("The door may not have opened for %1: %2.").arg(name, said.join(QStringLiteral("; ")));
}
inline const QString byUnconfirmed = QStringLiteral("when the door's device did not confirm the switch-on");
inline const QString byLinkLost = QStringLiteral("when the link to the door's device was lost after the switch-on");
// Alice's earlier opening, whose link was lost.
inline const QString aliceLinkLost = unsureFor(QStringLiteral("Alice"), {{byLinkLost, 1}});
} // namespace DeskTexts
