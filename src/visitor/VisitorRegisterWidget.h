#pragma once
// The registration page of the visitor desk: follows the face captures of the
// devices, shows and lists each one, matches one face at a time against the
// person library (905) and, on a match, shows the person, records the visit
// and pulses the door. A blacklisted person is shown in red and recorded; the
// door opens to them only when the operator, asked by name, says so.
//
// The match panel changes only with a match result or with the operator's
// release or refusal; a capture that is not matched leaves it as it is. Whom
// the door opens for, and what is written before it does, is the door
// ledger's to say (DoorLedger); the page tells it what happens and follows it.

#include "core/MessageDispatcher.h"
#include "visitor/DoorLedger.h"
#include "visitor/DoorOutput.h"
#include "visitor/HeldMatches.h"
#include "visitor/LinkDoubt.h"
#include "visitor/MatchGate.h"
#include "visitor/SqlVistorDatabase.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <optional>

class AccessOperatorWidget;
class QImage;
class QSize;
class MatchResultWidget;
class QSplitter;
class MessageCenter;
class QVBoxLayout;
class VisitorCaptureWidget;
class VisitorRegisterListWidget;

class VisitorRegisterWidget : public QWidget, public MessageDispatcher
{
    Q_OBJECT
public:
    explicit VisitorRegisterWidget(QWidget *parent = nullptr);
    ~VisitorRegisterWidget() override;

    void dispatchAlarmMessage(DEVICENOTICE *notice) override;

    VisitorRegisterListWidget *registerList() const { return m_registerList; }
    VisitorCaptureWidget *capturePanel() const { return m_capturePanel; }
    MatchResultWidget *matchResult() const { return m_matchResult; }
    AccessOperatorWidget *operatorPanel() const { return m_operatorPanel; }
    DoorOutput &door() { return m_door; }
    MatchGate &gate() { return m_gate; }
    bool isMatching() { return m_gate.isMatching(); }
    // Runs the check at an opening's doubt bound (a precise timer by default;
    // tests run it on the simulator's clock).
    void setDoubtScheduler(DoorOutput::Scheduler scheduler) { m_doubtScheduler = std::move(scheduler); }
    // Captures taken in, for the benchmark.
    int captureCount() const { return m_captures; }
    // The person the match panel shows, matched or blacklisted; none after a
    // miss, a refusal or a release.
    const std::optional<perinfo> &personOnShow() const { return m_ledger.onShow().person; }

public slots:
    void receiveSignalSlot(void *notice);
    void passSlot();
    void refuseSlot();
    void TurnOff();
    // This client switched off an output (1-based) that a client of the data
    // folder left on when it ended: said under the verdict, naming the door.
    void onOtherDesksDoorSwitchedOff(const QString &deviceId, int output, qint64 openedMs);

private:
    void handleMatchReply(DEVICENOTICE *notice);
    // Whether the visit was written; a failure is logged, and told by the caller.
    bool record(const vistorinfo &visit, qint64 *row = nullptr);
    // Pulses the door for the pass rows just written (the person's, and one
    // let in with her); corrects them to what the door did when it did not
    // surely open: held when nothing went out, "may not have opened" when the
    // switch-on went out unconfirmed. An opening is followed until its link
    // proved to have carried it (LinkDoubt).
    DoorOutput::Pulse openDoor(const QString &device, const QList<qint64> &rows, const QString &name, int personId,
                               int serial);
    // Corrects the rows to that reason; says so when it cannot.
    void correctRows(const QList<qint64> &rows, int reason, const QString &name);
    // The device's connections below that number ended: the openings whose
    // switch-on this puts in doubt become "may not have opened", and the
    // operator is asked to open by hand for one whose opening still runs.
    void linksEnded(const QString &deviceId, int endsBelow);
    // Settles the opening once the doubt bound has passed on a link still its own.
    void checkDoubtBoundIn(int opening, int ms);
    // The panel's request to release by hand for the person of that serial,
    // still on show, ends with her opening, ms from now.
    void endReleaseByHandIn(int serial, int ms);
    void showHeld();
    // Tells the operator now, or once the delivery being handled has returned.
    void tell(const QString &text);
    void tellLater(const QString &text);
    QString doorDevice(int replyDevice) const;
    bool deviceOnline(const QString &deviceId) const;
    // Says under the verdict when no device is named "NVR", the door's
    // recorder, and when the record of the open door can't be kept or was set aside.
    void updateDoorNotice();
    // Whether the operator, asked by name, still opens the door to a blacklisted person.
    bool releaseBlacklisted(const perinfo &person);
    // The pass row of a blacklisted person let in, on the operator's Yes, with
    // the foreign visitor of that row: a manual release naming her, held when
    // the visitor's row is.
    vistorinfo letInWith(const vistorinfo &visitorRow, const perinfo &person) const;
    // Whether a device can open the door now; says so to the operator when none can.
    bool doorAvailable();
    // Opens the form or dialog about what the panel shows now; the release
    // form only when a device can open the door.
    void openReleaseForm();
    void openRefusalDialog();
    // The person the panel shows from now on, or none.
    void showPerson(const std::optional<perinfo> &person);
    // Empties the panel of a result that a release or refusal ended.
    void clearPanel();

    int m_layoutMode = 0;
    MatchGate m_gate;
    VisitorRegisterListWidget *m_registerList = nullptr;
    VisitorCaptureWidget *m_capturePanel = nullptr;
    MatchResultWidget *m_matchResult = nullptr;
    AccessOperatorWidget *m_operatorPanel = nullptr;
    QSplitter *m_outerSplitter = nullptr;
    QSplitter *m_rightSplitter = nullptr;
    QSplitter *m_topSplitter = nullptr;
    QVBoxLayout *m_layout = nullptr;
    SqlVistorDatabase m_store;
    DoorOutput m_door;
    int m_captures = 0;
    DoorLedger m_ledger;
    HeldMatches m_held;
    LinkDoubt m_doubt;
    DoorOutput::Scheduler m_doubtScheduler;
    // What this client switched off for ended clients, a line a door, the latest time.
    QMap<QPair<QString, int>, QString> m_shutForOtherDesks;
    // Left on teardown only when the centre is still there.
    QPointer<MessageCenter> m_messageCenter;
};
