#include "visitor/VisitorRegisterWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/LogicBuffer.h"
#include "core/MessageCenter.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/VisitorLogging.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorPhoto.h"
#include "widgets/YMessageBox.h"

#include "Vellix.h"

#include <QDateTime>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

bool isFaceCapture(int alarmType)
{
    return alarmType == 51 || alarmType == 151 || alarmType == 152;
}

QSplitter *splitter(Qt::Orientation orientation, QWidget *parent = nullptr)
{
    auto *split = new QSplitter(orientation, parent);
    split->setHandleWidth(1);
    split->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: #dce4eb }"));
    split->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return split;
}

} // namespace

VisitorRegisterWidget::VisitorRegisterWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("background-color:white;"));
    GlobalDataCenter::instance()->getSysLayout(m_layoutMode);

    m_registerList = new VisitorRegisterListWidget;
    m_registerList->resize(232, 300);
    m_capturePanel = new VisitorCaptureWidget;
    m_capturePanel->setFixedWidth(430);
    m_capturePanel->setCaptureInfo(QString(), QString());
    m_matchResult = new MatchResultWidget;
    m_operatorPanel = new AccessOperatorWidget;
    m_operatorPanel->setFixedHeight(150);
    int passTip = 0;
    GlobalDataCenter::instance()->getPassTip(passTip);
    if (passTip == 0)
        m_operatorPanel->show();
    else if (passTip == 1)
        m_operatorPanel->hide();

    m_topSplitter = splitter(Qt::Horizontal);
    m_topSplitter->addWidget(m_capturePanel);
    m_topSplitter->addWidget(m_matchResult);
    m_topSplitter->setStretchFactor(0, 1);
    m_topSplitter->setStretchFactor(1, 4);
    m_rightSplitter = splitter(Qt::Vertical);
    m_rightSplitter->addWidget(m_topSplitter);
    m_rightSplitter->addWidget(m_operatorPanel);
    m_rightSplitter->setStretchFactor(0, 5);
    m_rightSplitter->setStretchFactor(1, 1);
    m_outerSplitter = splitter(Qt::Horizontal, this);
    m_outerSplitter->addWidget(m_registerList);
    m_outerSplitter->addWidget(m_rightSplitter);
    m_outerSplitter->setStretchFactor(0, 1);
    m_outerSplitter->setStretchFactor(1, 5);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(5);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_outerSplitter);

    m_messageCenter = MessageCenter::instance();
    m_messageCenter->registerDispatcher(this);
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &VisitorRegisterWidget::receiveSignalSlot);
    connect(m_operatorPanel, &AccessOperatorWidget::releaseAsked, this, &VisitorRegisterWidget::openReleaseForm);
    connect(m_operatorPanel, &AccessOperatorWidget::refusalAsked, this, &VisitorRegisterWidget::openRefusalDialog);
    connect(m_operatorPanel, &AccessOperatorWidget::passSignal, this, &VisitorRegisterWidget::passSlot);
    connect(m_operatorPanel, &AccessOperatorWidget::refuseSignal, this, &VisitorRegisterWidget::refuseSlot);
    connect(m_operatorPanel, &AccessOperatorWidget::releaseFormClosed, this, [this] { m_ledger.releaseClosed(); });
    connect(m_operatorPanel, &AccessOperatorWidget::refusalClosed, this, [this] { m_ledger.refusalClosed(); });
    // Adding, renaming or deleting a device may give or take the name "NVR".
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::deviceTableChanged, this, &VisitorRegisterWidget::updateDoorNotice);
    connect(bridge, &CCommon::signalAddDevice, this, &VisitorRegisterWidget::updateDoorNotice);
    connect(bridge, &CCommon::signalModifyDevice, this, &VisitorRegisterWidget::updateDoorNotice);
    connect(bridge, &CCommon::signalChangedDevice, this, &VisitorRegisterWidget::updateDoorNotice);
    connect(bridge, &CCommon::signalDeleteDevice, this, &VisitorRegisterWidget::updateDoorNotice);
    // Whether the record of the open doors can be kept: a client ending
    // mid-opening without it leaves the door open.
    connect(bridge, &CCommon::signalOutputsRecordChanged, this, &VisitorRegisterWidget::updateDoorNotice);
    connect(bridge, &CCommon::signalOtherDesksDoorSwitchedOff, this,
            &VisitorRegisterWidget::onOtherDesksDoorSwitchedOff);
    updateDoorNotice();
    m_doubtScheduler = [this](int ms, std::function<void()> check) {
        QTimer::singleShot(ms, Qt::PreciseTimer, this, std::move(check));
    };
}

VisitorRegisterWidget::~VisitorRegisterWidget()
{
    if (m_messageCenter)
        m_messageCenter->unregisterDispatcher(this);
    // The door never stays open behind a page that is gone, and the person let
    // in last still gets her whole opening: the bridge switches it off at its
    // time, or at the logout, which waits for it.
    m_door.handOver();
}

void VisitorRegisterWidget::dispatchAlarmMessage(DEVICENOTICE *notice)
{
    if (m_layoutMode == 0 || !notice || notice->type != NTF_SMART_ALARM || !isFaceCapture(notice->result))
        return;
    ++m_captures;
    const QDateTime now = QDateTime::currentDateTime();
    const QString time = now.toString(QStringLiteral("yyyy:MM:dd")) + QLatin1Char(':')
                         + now.toString(QStringLiteral("HH:mm:ss"));
    m_capturePanel->setCaptureInfo(time, tr("Go out"));

    // Decided before any extraction: a capture during a match is listed, not matched.
    const bool matchable = m_gate.mayStart();
    // One decoding serves the panel, the list and the extraction. Only a capture
    // that will be matched needs every pixel; the others are decoded at the
    // panel's size, a fraction of the work in a storm of captures.
    const bool raw = notice->rawData && notice->rawLength > 0;
    const QImage picture = VisitorPhoto::readCapture(*notice, matchable ? QSize() : VisitorCaptureWidget::pictureSize());
    m_capturePanel->showPicture(picture);
    m_registerList->addPicture(time, picture);

    // A capture that is not matched leaves the match panel and its verdict as
    // they are: only a match result or the operator changes them.
    if (picture.isNull() || !matchable)
        return;
    CCommon *bridge = CCommon::Instance();
    // A length past the record's field is refused: the library would write past the buffer.
    const int count = acceptedFeatureCount(bridge->getFaceFeatureLength());
    if (count <= 0)
        return;
    void *feature = LogicBuffer::allocate(qint64(count) * 4);
    if (!feature)
        return;
    int result = 0;
    if (raw) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        result = bridge->extractFaceFeature(QString(), rgb.constBits(), 0, 0, rgb.width(), rgb.height(),
                                            int(rgb.sizeInBytes()), feature);
    } else {
        result = bridge->extractFaceFeature(notice->text3, nullptr, 0, 0, picture.width(), picture.height(), 0,
                                            feature);
    }
    if (result != 1) {
        LogicBuffer::release(feature);
        return;
    }
    m_gate.started(feature);
    bridge->matchFaceFeature(notice->deviceId.toInt(), feature, 1, 0);
}

void VisitorRegisterWidget::receiveSignalSlot(void *pointer)
{
    auto *notice = static_cast<DEVICENOTICE *>(pointer);
    if (m_layoutMode == 0 || !notice)
        return;
    notice->AddRef();
    if (notice->type == CMD_FACE_MATCH) {
        handleMatchReply(notice);
    } else if (notice->endsConnectionsBelow > 0) {
        // A loss told, or this client's logout or login answered with success:
        // the library may give that success by itself, so it proves nothing.
        linksEnded(notice->deviceId, notice->endsConnectionsBelow);
    }
    notice->Release();
}

void VisitorRegisterWidget::handleMatchReply(DEVICENOTICE *notice)
{
    // The reply hands back the request's feature block and the two candidate
    // lists; they are freed here, once, whichever reply this is.
    void *feature = notice->data;
    auto *ids = static_cast<int *>(notice->list1);
    auto *similarities = static_cast<int *>(notice->list2);
    notice->data = nullptr;
    notice->list1 = nullptr;
    notice->list2 = nullptr;
    const bool current = m_gate.finish(feature);
    const int count = notice->value2;
    const VisitorMatch::Candidate chosen =
        current && count >= 1 ? VisitorMatch::best(ids, similarities, count) : VisitorMatch::Candidate();
    LogicBuffer::release(feature);
    std::free(ids);
    std::free(similarities);
    // A late reply of a match that timed out shows nothing.
    if (!current)
        return;

    perinfo person;
    bool found = false;
    if (count >= 1 && chosen.personId != 0) {
        m_store.connectSqlite();
        found = m_store.getPersonInfoById(person, chosen.personId);
    }
    switch (VisitorMatch::verdict(count, chosen, found, person.org)) {
    case VisitorMatch::Verdict::NoCandidates:
        showPerson(std::nullopt);
        m_matchResult->setPicture(QStringLiteral(":/vistor/match"));
        m_matchResult->clearPersonInfo();
        m_matchResult->setStatusText(tr("No pass,please manually release!"));
        return;
    case VisitorMatch::Verdict::NotFound:
        showPerson(std::nullopt);
        m_matchResult->clearPersonInfo();
        m_matchResult->setPicture(QStringLiteral(":/vistor/match"));
        m_matchResult->setStatusText(tr("No record was found!"));
        return;
    case VisitorMatch::Verdict::Blacklisted:
    case VisitorMatch::Verdict::Pass:
        break;
    }
    const bool blacklisted = person.org == -1;
    m_matchResult->showPersonInfo(person);
    m_matchResult->setMemoText(tr("similarity:%%1").arg(chosen.similarity));
    m_matchResult->setPicture(VisitorText::read(person.picturePath));
    showPerson(person);
    // The row says what the door does, so the hold is known before it is
    // built: the ledger's word, and a device online to take the switch-on.
    const DoorLedger::MatchDoor door = m_ledger.doorForMatch(person);
    const QString device = doorDevice(notice->value1);
    const bool online = deviceOnline(device);
    const bool opens = door == DoorLedger::MatchDoor::Opens && online;
    const int reason = blacklisted ? VisitorMatch::Blacklisted
                       : opens     ? VisitorMatch::AutoRecognition
                                   : VisitorMatch::DoorHeld;
    const QString name = VisitorText::read(person.name);
    qint64 row = 0;
    const bool recorded = record(VisitorMatch::visitOf(person, reason, QDateTime::currentDateTime()), &row);
    const DoorOutput::Pulse pulse = opens && recorded
                                        ? openDoor(device, {row}, name, person.personId, m_ledger.onShow().serial)
                                        : DoorOutput::Pulse::NotSent;
    const bool opened = pulse == DoorOutput::Pulse::Opened;
    if (blacklisted)
        m_matchResult->setStatusText(tr("BLACK!"), MatchResultWidget::StatusTone::Alarm);
    else if (opened)
        m_matchResult->setStatusText(tr("Audit through, please release!"));
    else if (pulse == DoorOutput::Pulse::Unsure)
        m_matchResult->setStatusText(tr("Door may not have opened, please release by hand!"),
                                     MatchResultWidget::StatusTone::Alarm);
    else
        m_matchResult->setStatusText(tr("Door kept shut, please release by hand!"), MatchResultWidget::StatusTone::Alarm);
    if (opened) {
        m_held.ended(person.personId);
        showHeld();
        return;
    }
    // Why the door stayed shut, whether or not the visit was written.
    QList<HeldMatches::Cause> causes;
    if (!recorded)
        causes << HeldMatches::Cause::NotRecorded;
    if (door == DoorLedger::MatchDoor::HeldForRelease)
        causes << HeldMatches::Cause::FormSawBlacklisted;
    else if (door == DoorLedger::MatchDoor::HeldForRefusal)
        causes << HeldMatches::Cause::RefusalOpen;
    else if (!blacklisted && !online)
        causes << HeldMatches::Cause::DeviceOffline;
    else if (pulse == DoorOutput::Pulse::Unsure)
        causes << HeldMatches::Cause::SwitchOnUnconfirmed;
    else if (!blacklisted && recorded)
        causes << HeldMatches::Cause::SwitchOnRefused;
    // On the panel, not in a box: the camera goes on while the operator types.
    m_held.held(person.personId, name, blacklisted, causes);
    showHeld();
}

DoorOutput::Pulse VisitorRegisterWidget::openDoor(const QString &device, const QList<qint64> &rows,
                                                  const QString &name, int personId, int serial)
{
    // The connection the switch-on goes out on: its loss puts the opening in doubt.
    const int connection = CCommon::Instance()->connectionOf(device.toInt());
    const DoorOutput::Pulse pulse = m_door.pulse(device);
    switch (pulse) {
    case DoorOutput::Pulse::Opened: {
        const int opening = m_doubt.opened({device, connection, m_door.now(), rows, personId, name, serial});
        checkDoubtBoundIn(opening, LinkDoubt::kUnnoticedLossMs);
        break;
    }
    case DoorOutput::Pulse::NotSent:
        // The device went offline after it was looked at: the pass rows
        // written for it become what the door did.
        correctRows(rows, VisitorMatch::DoorHeld, name);
        break;
    case DoorOutput::Pulse::Unsure:
        correctRows(rows, VisitorMatch::DoorUnsure, name);
        break;
    }
    return pulse;
}

void VisitorRegisterWidget::correctRows(const QList<qint64> &rows, int reason, const QString &name)
{
    bool corrected = true;
    for (qint64 row : rows) {
        if (row != 0 && !m_store.setPassReason(row, reason)) {
            qCWarning(lcVisitor) << "a pass row of a door that did not surely open could not be corrected" << row;
            corrected = false;
        }
    }
    if (!corrected)
        tellLater(tr("The door may not have opened for %1, and the visit stays recorded as a pass: it could not be "
                     "corrected.")
                      .arg(name));
}

void VisitorRegisterWidget::linksEnded(const QString &deviceId, int endsBelow)
{
    const qint64 now = m_door.now();
    bool told = false;
    for (const LinkDoubt::Opening &lost : m_doubt.linksEnded(deviceId, endsBelow)) {
        correctRows(lost.rows, VisitorMatch::DoorUnsure, lost.name);
        qCInfo(lcVisitor) << "the link of an opening on device" << deviceId << "ended" << now - lost.switchedOnAt
                          << "ms after its switch-on: its rows say the door may not have opened" << lost.rows;
        // Whoever it opened for has gone through or left once her opening is
        // over: opening by hand now would let in whoever stands there.
        if (now - lost.switchedOnAt >= DoorOutput::kPulseMs)
            continue;
        const QString name = lost.name.isEmpty() ? tr("a manual release") : lost.name;
        m_held.held(lost.personId > 0 ? lost.personId : -1 - int(qHash(name) & 0x3fffffff), name, false,
                    {HeldMatches::Cause::LinkLost});
        if (lost.serial != 0 && lost.serial == m_ledger.onShow().serial) {
            m_matchResult->setStatusText(tr("Door may not have opened, please release by hand!"),
                                         MatchResultWidget::StatusTone::Alarm);
            endReleaseByHandIn(lost.serial, int(lost.switchedOnAt + DoorOutput::kPulseMs - now));
        }
        told = true;
    }
    if (told)
        showHeld();
}

void VisitorRegisterWidget::checkDoubtBoundIn(int opening, int ms)
{
    m_doubtScheduler(ms, [page = QPointer<VisitorRegisterWidget>(this), opening] {
        if (!page)
            return;
        const auto connectionOf = [](const QString &deviceId) {
            return CCommon::Instance()->connectionOf(deviceId.toInt());
        };
        // A timer may come a little early: it is set again for what is left.
        const int left = page->m_doubt.boundReached(opening, connectionOf, page->m_door.now());
        if (left > 0)
            page->checkDoubtBoundIn(opening, left);
    });
}

void VisitorRegisterWidget::endReleaseByHandIn(int serial, int ms)
{
    m_doubtScheduler(std::max(0, ms), [page = QPointer<VisitorRegisterWidget>(this), serial] {
        // Her opening is over: whoever stands at the door now is not asked
        // for. What is known of it stays.
        if (!page || page->m_ledger.onShow().serial != serial
            || page->m_matchResult->statusText() != tr("Door may not have opened, please release by hand!"))
            return;
        page->m_matchResult->setStatusText(tr("Door may not have opened"), MatchResultWidget::StatusTone::Alarm);
    });
}

void VisitorRegisterWidget::showHeld()
{
    const QString text = m_held.text();
    m_matchResult->setHeldNotice(text);
    // And where she looks while she types in a form.
    m_operatorPanel->setHeldNotice(text);
}

void VisitorRegisterWidget::updateDoorNotice()
{
    CCommon *bridge = CCommon::Instance();
    QStringList notices;
    if (bridge->getNvrDeviceId() == 0)
        notices << tr("The door is driven by the device named \"NVR\", and no device has that name.");
    if (!bridge->outputsRecordKept())
        notices << tr("The record of the open door cannot be written to the data folder: should the client end "
                      "while the door is open, it may stay open.");
    if (!bridge->outputsRecordSetAside().isEmpty())
        notices << tr("A record of open doors could not be read and was set aside as %1: the doors it named may "
                      "still be open.")
                       .arg(bridge->outputsRecordSetAside());
    notices << m_shutForOtherDesks.values();
    m_matchResult->setDoorNotice(notices.join(QLatin1Char('\n')));
}

void VisitorRegisterWidget::onOtherDesksDoorSwitchedOff(const QString &deviceId, int output, qint64 openedMs)
{
    DEVICE device;
    const QString name = CCommon::Instance()->getDevice(&device, deviceId.toInt()) && !device.name.isEmpty()
                             ? device.name
                             : tr("device %1").arg(deviceId);
    // What happened, and no more: that desk may still run.
    const QString text =
        openedMs > 0
            ? tr("This client switched off the door on output %1 of %2 that a desk of this data folder opened at %3 "
                 "and did not shut.")
                  .arg(output)
                  .arg(name, QDateTime::fromMSecsSinceEpoch(openedMs).toString(QStringLiteral("HH:mm:ss")))
            : tr("This client switched off the door on output %1 of %2 that a desk of this data folder opened and "
                 "did not shut.")
                  .arg(output)
                  .arg(name);
    m_shutForOtherDesks.insert(qMakePair(deviceId, output), text);
    qCInfo(lcVisitor) << "switched off output" << output << "of device" << deviceId << "that another desk opened at"
                      << openedMs;
    updateDoorNotice();
}

QString VisitorRegisterWidget::doorDevice(int replyDevice) const
{
    const int nvr = CCommon::Instance()->getNvrDeviceId();
    return QString::number(nvr != 0 ? nvr : replyDevice);
}

void VisitorRegisterWidget::showPerson(const std::optional<perinfo> &person)
{
    m_ledger.show(person);
}

void VisitorRegisterWidget::clearPanel()
{
    m_matchResult->clearPersonInfo();
    m_matchResult->setPicture(QStringLiteral(":/vistor/match"));
    m_matchResult->setStatusText(QString());
}

bool VisitorRegisterWidget::record(const vistorinfo &visit, qint64 *row)
{
    m_store.connectSqlite();
    if (m_store.addVistorInfo(visit, row))
        return true;
    qCWarning(lcVisitor) << "visit not recorded" << VisitorText::read(visit.visitTime);
    return false;
}

void VisitorRegisterWidget::tellLater(const QString &text)
{
    QTimer::singleShot(0, this, [this, text] { tell(text); });
}

void VisitorRegisterWidget::tell(const QString &text)
{
    YMessageBox::showMessage(this, tr("Information"), text, YMessageBox::Ok);
}

bool VisitorRegisterWidget::deviceOnline(const QString &deviceId) const
{
    int state = 0;
    CCommon::Instance()->getDeviceState(deviceId, &state);
    return state == 1;
}

void VisitorRegisterWidget::openReleaseForm()
{
    // Said before anything is typed: without the door's device there is nothing to release.
    if (!doorAvailable())
        return;
    m_ledger.releaseOpened();
    m_operatorPanel->openRegisterForm();
}

void VisitorRegisterWidget::openRefusalDialog()
{
    // Open already: it stays about whom it was opened for.
    if (!m_operatorPanel->refuseDialog()->isVisible())
        m_ledger.refusalOpened();
    m_operatorPanel->openRefuseDialog();
}

void VisitorRegisterWidget::passSlot()
{
    AccessRegisterWidget *form = m_operatorPanel->registerForm();
    const vistorinfo visit = form->lastPass();
    // The device may have lost its name while the form or the question was
    // open: the form stays, with what was typed, for another "Ok".
    if (!doorAvailable())
        return;
    DoorLedger::ReleaseStep step = m_ledger.releaseOk(visit.passReason == VisitorMatch::OutsideVisitor);
    // Each question runs an event loop: what arrives meanwhile may ask again.
    while (step.kind == DoorLedger::ReleaseStep::Kind::Ask)
        step = m_ledger.answered(releaseBlacklisted(*step.person));
    // Nothing decided: the form keeps what was typed.
    if (step.kind != DoorLedger::ReleaseStep::Kind::Release || !doorAvailable())
        return;
    const QString device = QString::number(CCommon::Instance()->getNvrDeviceId());
    const bool online = deviceOnline(device);
    vistorinfo row = step.person ? VisitorMatch::withPersonOnShow(visit, *step.person) : visit;
    // The door opens now, on the last answer, not when Ok was pressed: the
    // rows carry the door's time.
    VisitorText::write(row.visitTime, VisitorMatch::visitTimeText(QDateTime::currentDateTime()));
    // Written as what the door will do: a pass only for a device that takes the switch-on.
    if (!online)
        row.passReason = VisitorMatch::DoorHeld;
    // A blacklisted person let in with the typed visitor goes through the same
    // opening: her row is written before it too, ahead of the visitor's.
    qint64 letInRowId = 0;
    if (step.alsoLetIn && !record(letInWith(row, *step.alsoLetIn), &letInRowId)) {
        tell(tr("The release could not be recorded, so the door was not opened!"));
        return;
    }
    qint64 rowId = 0;
    if (!record(row, &rowId)) {
        if (online && letInRowId != 0 && !m_store.setPassReason(letInRowId, VisitorMatch::DoorHeld))
            qCWarning(lcVisitor) << "a pass row of a door that stayed shut could not be corrected" << letInRowId;
        tell(tr("The release could not be recorded, so the door was not opened!"));
        return;
    }
    const QString name = VisitorText::read(row.name);
    const QList<qint64> rows = letInRowId != 0 ? QList<qint64>{letInRowId, rowId} : QList<qint64>{rowId};
    const DoorOutput::Pulse pulse =
        online ? openDoor(device, rows, name, step.person ? step.person->personId : -1, 0) : DoorOutput::Pulse::NotSent;
    if (pulse != DoorOutput::Pulse::Opened) {
        const bool unsure = pulse == DoorOutput::Pulse::Unsure;
        // The form stays with what was typed: an Ok once the device is back opens the door.
        if (step.person && step.decides == m_ledger.onShow().serial)
            m_matchResult->setStatusText(unsure ? tr("Door may not have opened, please release by hand!")
                                                : tr("Door kept shut, please release by hand!"),
                                         MatchResultWidget::StatusTone::Alarm);
        if (unsure)
            tell(tr("The door's device did not confirm the switch-on: the door may not have opened for %1. The "
                    "release was recorded as \"Door may not have opened\"; press Ok again to open it once more.")
                     .arg(name));
        else
            tell(tr("The door's device is offline: the door did not open for %1. The release was recorded as "
                    "\"Door kept shut\"; press Ok again once the device is back.")
                     .arg(name));
        return;
    }
    form->finish();
    for (const std::optional<perinfo> &person : {step.person, step.alsoLetIn}) {
        if (person)
            m_held.ended(person->personId);
    }
    showHeld();
    if (m_ledger.released(step))
        clearPanel();
}

vistorinfo VisitorRegisterWidget::letInWith(const vistorinfo &visitorRow, const perinfo &person) const
{
    vistorinfo release = visitorRow;
    release.passReason = visitorRow.passReason == VisitorMatch::DoorHeld ? VisitorMatch::DoorHeld
                                                                         : VisitorMatch::ManualRelease;
    vistorinfo row = VisitorMatch::withPersonOnShow(release, person);
    VisitorText::write(row.visitReason, tr("Let in with the foreign visitor %1 on the operator's Yes to the blacklist "
                                           "question.")
                                            .arg(VisitorText::read(visitorRow.name)));
    return row;
}

bool VisitorRegisterWidget::doorAvailable()
{
    if (CCommon::Instance()->getNvrDeviceId() != 0)
        return true;
    YMessageBox::showMessage(this, tr("Information"),
                             tr("No device can open the door: no device is named \"NVR\". "
                                "The door was not opened and nothing was recorded."),
                             YMessageBox::Ok);
    return false;
}

bool VisitorRegisterWidget::releaseBlacklisted(const perinfo &person)
{
    const QString text = tr("%1 is on the blacklist. Open the door anyway?").arg(VisitorText::read(person.name));
    return YMessageBox::showMessage(this, tr("Blacklist"), text, YMessageBox::Yes | YMessageBox::No, YMessageBox::No)
           == YMessageBox::Yes;
}

void VisitorRegisterWidget::refuseSlot()
{
    vistorinfo visit = m_operatorPanel->refuseDialog()->lastRefusal();
    const std::optional<perinfo> &person = m_ledger.refusalFor().person;
    if (person)
        visit = VisitorMatch::withPersonOnShow(visit, *person);
    if (!record(visit)) {
        const QString name = VisitorText::read(visit.name);
        tellLater(name.isEmpty() ? tr("The refusal could not be recorded!")
                                 : tr("The visit of %1 could not be recorded!").arg(name));
        return;
    }
    if (person) {
        m_held.ended(person->personId);
        showHeld();
    }
    if (m_ledger.refused())
        clearPanel();
}

void VisitorRegisterWidget::TurnOff()
{
    m_door.turnOff();
}
