#pragma once
// The registration page of the visitor desk: follows the face captures of the
// devices, shows and lists each one, matches one face at a time against the
// person library (905) and, on a match, shows the person, records the visit
// and pulses the door. A blacklisted person is shown in red and recorded; the
// door opens to them only when the operator, asked by name, says so.
//
// The match panel changes only with a match result or with the operator's
// release or refusal; a capture that is not matched leaves it as it is. The
// release form and the refusal dialog act on what the panel showed when the
// operator opened them, whatever arrives while they are open.

#include "core/MessageDispatcher.h"
#include "visitor/DoorOutput.h"
#include "visitor/MatchGate.h"
#include "visitor/SqlVistorDatabase.h"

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
    // Captures taken in, for the benchmark.
    int captureCount() const { return m_captures; }
    // The person the match panel shows, matched or blacklisted; none after a
    // miss, a refusal or a release.
    const std::optional<perinfo> &personOnShow() const { return m_onShow.person; }

public slots:
    void receiveSignalSlot(void *notice);
    void passSlot();
    void refuseSlot();
    void TurnOff();

private:
    void handleMatchReply(DEVICENOTICE *notice);
    void record(const vistorinfo &visit);
    QString doorDevice(int replyDevice) const;
    // Says under the verdict when no device is named "NVR", the door's recorder.
    void updateDoorNotice();
    // Whether the operator, asked by name, still opens the door to a blacklisted person.
    bool releaseBlacklisted(const perinfo &person);
    // Whether a device can open the door now; says so to the operator when none can.
    bool doorAvailable();
    // What the panel shows: one match result, or what a release or refusal left.
    struct Showing
    {
        std::optional<perinfo> person;
        // Tells one result from the next, even of the same person.
        int serial = 0;
    };
    // Opens the form or dialog about what the panel shows now; the release
    // form only when a device can open the door.
    void openReleaseForm();
    void openRefusalDialog();
    // The person the panel shows from now on, or none.
    void showPerson(const std::optional<perinfo> &person);
    // A release or refusal of what the panel showed ends it, result and all, so
    // it cannot be decided twice; a newer result on show stays.
    void endShowing(const Showing &decided);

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
    Showing m_onShow;
    // What the panel showed when the release form and the refusal dialog opened.
    Showing m_releaseFor;
    Showing m_refusalFor;
    // Counts every change of what the panel shows.
    int m_showings = 0;
    // Left on teardown only when the centre is still there.
    QPointer<MessageCenter> m_messageCenter;
};
