/*
 * Puts a desk page, the simulated devices and the store into a chosen state, then reads back what
 * the page posted, what the devices saw and what was stored. The page's timers and checks are
 * caught in lists instead of running by themselves, and the test runs them at once or in time
 * order. Two clocks are in play: door timers and doubt checks follow the simulator's, while the
 * match gate reads a counter that moves separately. Helpers settle the simulator before they read
 * device history, since an unsettled request would be missing from it.
 */
#include "desk_fixture.h"

#include "core/LogicBuffer.h"
#include "core/CCommon.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorLogingQueryWidget.h"
#include "workbook_fixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <VellixSim.h>

#include <vector>

namespace {

QByteArray jpeg(int shade)
{
    // Encoded once per shade: sequences of desk events take thousands of captures.
    static QHash<int, QByteArray> encoded;
    if (encoded.contains(shade))
        return encoded.value(shade);
    QImage image(96, 96, QImage::Format_RGB32);
    // A shade changes both red and green, so shade 60 gives the colour (60, 170, 90). Shades must
    // stay within 0 to 255 for the colour to be valid.
    image.fill(QColor(shade, 200 - shade / 2, 90));
    QPainter painter(&image);
    painter.fillRect(20, 20, 30, 40, Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    encoded.insert(shade, bytes);
    return bytes;
}

void setLayout(int syslayout)
{
    // The path is relative, so the file lands in the current directory. The settings object writes
    // the value out when it is destroyed at the end of this function.
    QSettings config(QStringLiteral("config.ini"), QSettings::IniFormat);
    config.setValue("system/syslayout", syslayout);
}

} // namespace

Desk::Desk(VisitorFixture &fixture, int syslayout) : m_fixture(fixture)
{
    // The layout and the persons are in place before the page is built, so its constructor already
    // finds them. The observer comes last and records nothing posted while the first page was
    // being made.
    setLayout(syslayout);
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    store->addPersonInfo(VisitorFixture::person(1, QStringLiteral("Alice"), 4), 4);
    store->addPersonInfo(VisitorFixture::person(2, QStringLiteral("Mallory"), -1), 4);
    store->addPersonInfo(VisitorFixture::person(3, QString::fromUtf8("张三丰李四王五赵"), 4), 4);
    rebuildPage();
    fixture.bridge()->setPostObserver([this](const LogicMessage &message, int) {
        if (message.code == 905 || message.code == 802)
            posted.append({message.code, message.param1, message.param2, QString::fromLatin1(message.text1)});
    });
}

// The comma expression adds the recorder before the delegated constructor runs, so the page is
// built with the door's device already there.
Desk::Desk(VisitorFixture &fixture, AtTheDoor) : Desk((fixture.addDoorRecorder(), fixture)) {}

Desk::~Desk()
{
    // The observer holds a pointer to this desk, and the bridge outlives it. The page is the first
    // member declared and so the last destroyed, after the list of posts; a request posted that
    // late would otherwise be appended to a dead list.
    m_fixture.bridge()->setPostObserver({});
}

void Desk::rebuildPage()
{
    // The old page goes before the new one is constructed, so two pages never exist over the store
    // together.
    page.reset();
    page = std::make_unique<VisitorRegisterWidget>();
    page->door().setScheduler([this](int ms, std::function<void()> callback) {
        // The three lists are parallel: one index means the same timer in each. Whatever removes
        // an entry must remove it from all three.
        scheduledMs.append(ms);
        scheduledAt.append(VellixSim_now() + ms);
        scheduled.append(std::move(callback));
    });
    page->door().setClock([] { return VellixSim_now(); });
    doubtChecks.clear();
    page->setDoubtScheduler([this](int ms, std::function<void()> check) {
        doubtChecks.append({VellixSim_now() + ms, std::move(check)});
    });
    // The gate's time is this counter, not the simulator's clock, so advance() does not move it;
    // showFace() does.
    page->gate().setClock([this] { return nowMs; });
}

bool Desk::show()
{
    page->resize(1200, 700);
    page->show();
    return QTest::qWaitForWindowExposed(page.get());
}

void Desk::deliver(DEVICENOTICE *notice)
{
    page->dispatchAlarmMessage(notice);
}

int Desk::count(int code) const
{
    int n = 0;
    for (const PostedRequest &p : posted)
        n += p.code == code;
    return n;
}

QList<PostedRequest> Desk::outputs() const
{
    QList<PostedRequest> list;
    for (const PostedRequest &p : posted) {
        if (p.code == 802)
            list.append(p);
    }
    return list;
}

void Desk::runScheduled()
{
    // The callbacks are copied and the lists emptied first, so a timer that one of them schedules
    // lands in the fresh lists and waits for the next call. The simulator's clock is not moved
    // here.
    const auto callbacks = scheduled;
    scheduled.clear();
    scheduledMs.clear();
    scheduledAt.clear();
    for (const auto &callback : callbacks)
        callback();
}

QString Desk::heldLine() const
{
    QLabel *line = page->matchResult()->heldNoticeLabel();
    // Visibility is asked relative to the page, so the line can be read even when the page itself
    // was never shown.
    return line->isVisibleTo(page.get()) ? line->text() : QString();
}

void Desk::dropRecorderAtSwitchOn()
{
    // Only the first switch-on takes the recorder down; switch-offs and later switch-ons are just
    // passed on. The flag lives in the mutable lambda, and the request is still sent after the
    // drop, so it meets an offline device.
    page->door().setSwitch([this, dropped = false](const QString &deviceId, int value) mutable {
        if (value == 1 && !dropped) {
            dropped = true;
            setRecorderOnline(m_fixture, false);
        }
        return CCommon::Instance()->setAlarmOutput(DoorOutput::kDoorOutput, value, deviceId);
    });
}

void Desk::advance(int ms)
{
    // The end is fixed once, and each pass looks for the earliest event anew. From 1000,
    // advance(3000) ends at 4000: a timer due at 2000 that schedules another 1500 ms later gets
    // that one run at 3500 too.
    const qint64 end = VellixSim_now() + ms;
    for (;;) {
        // The next door timer or doubt check due by the end, the door's first at one time.
        int next = -1;
        for (int i = 0; i < scheduledAt.size(); ++i) {
            if (scheduledAt[i] <= end && (next < 0 || scheduledAt[i] < scheduledAt[next]))
                next = i;
        }
        int check = -1;
        for (int i = 0; i < doubtChecks.size(); ++i) {
            if (doubtChecks[i].first <= end && (check < 0 || doubtChecks[i].first < doubtChecks[check].first))
                check = i;
        }
        // An off of the client that waits (for another client's opening, or
        // a repeat): its pump step sends it at its time.
        const BridgeFixture &bridge = m_fixture.simulator();
        // The bridge gives the due time on its own monotonic clock, so the time left is added to
        // the simulator's now. Due at 5200 with the bridge at 5000 and the simulator at 9000
        // becomes 9200; an overdue one becomes now, and a negative answer means none.
        const qint64 offDue = m_fixture.bridge()->nextOffDueMs();
        const qint64 offAt = offDue < 0 ? -1 : VellixSim_now() + std::max<qint64>(0, offDue - bridge.monotonicMs);
        const bool offFirst = offAt >= 0 && offAt <= end && (next < 0 || offAt < scheduledAt[next])
                              && (check < 0 || offAt < doubtChecks[check].first);
        // The other clients' step, before the desk's at one time.
        const qint64 othersAt = othersDueAt && runOthers ? othersDueAt() : -1;
        // At equal times the order is other clients, door timer, doubt check, then the client's
        // off, which is why these comparisons use <= and those for the off use <. runOthers must
        // move its due time on or end it with -1, or this loop would not finish.
        if (othersAt >= 0 && othersAt <= end && (!offFirst || othersAt <= offAt)
            && (next < 0 || othersAt <= scheduledAt[next]) && (check < 0 || othersAt <= doubtChecks[check].first)) {
            if (othersAt > VellixSim_now())
                m_fixture.simulator().advance(othersAt - VellixSim_now());
            m_fixture.simulator().settle();
            runOthers();
            m_fixture.simulator().settle();
            continue;
        }
        if (offFirst) {
            if (offAt > VellixSim_now())
                m_fixture.simulator().advance(offAt - VellixSim_now());
            // There is no callback to run: settling at the due time lets the bridge send the off
            // itself.
            m_fixture.simulator().settle();
            continue;
        }
        if (next < 0 && check < 0)
            break;
        std::function<void()> callback;
        qint64 due = 0;
        if (next >= 0 && (check < 0 || scheduledAt[next] <= doubtChecks[check].first)) {
            // The entry is taken out of the lists before its callback runs, because the callback
            // may schedule again and change them.
            due = scheduledAt.takeAt(next);
            scheduledMs.removeAt(next);
            callback = scheduled.takeAt(next);
        } else {
            due = doubtChecks[check].first;
            callback = doubtChecks.takeAt(check).second;
        }
        if (due > VellixSim_now())
            m_fixture.simulator().advance(due - VellixSim_now());
        // What the devices said by then is handled first, as the client's pump would have.
        m_fixture.simulator().settle();
        callback();
        m_fixture.simulator().settle();
    }
    // The time after the last event still has to pass, so that the clock stands at the end asked
    // for.
    if (end > VellixSim_now())
        m_fixture.simulator().advance(end - VellixSim_now());
    m_fixture.simulator().settle();
}

std::unique_ptr<DEVICENOTICE> capture(int alarmType, int shade)
{
    auto notice = std::make_unique<DEVICENOTICE>();
    notice->type = 804;
    notice->result = alarmType;
    notice->subType = alarmType;
    notice->deviceId = QStringLiteral("2");
    // The alarm type goes into both result and subType above; the shade only changes the picture.
    const QByteArray picture = jpeg(shade);
    notice->adoptRawData(LogicBuffer::copyOf(picture.constData(), picture.size(), 1));
    return notice;
}

std::unique_ptr<DEVICENOTICE> unreadableCapture()
{
    // Everything but the bytes equals a default capture, so a different outcome can only come from
    // the picture.
    std::unique_ptr<DEVICENOTICE> notice = capture();
    const QByteArray bytes("not a picture at all");
    notice->adoptRawData(LogicBuffer::copyOf(bytes.constData(), bytes.size(), 1));
    return notice;
}

void showFace(VisitorFixture &fixture, Desk &desk, const QList<int> &ids, const QList<int> &similarities)
{
    const std::vector<int> idList(ids.begin(), ids.end());
    const std::vector<int> similarityList(similarities.begin(), similarities.end());
    // Only the number of ids is passed, so both lists must be equally long. The answer is set
    // before the capture is delivered, since it applies to the next match.
    VellixSim_setNextMatch(int(idList.size()), idList.data(), similarityList.data());
    // A second apart, as captures come.
    desk.nowMs += 1000;
    // The notice is a temporary that dies at the end of this statement, so the page must have
    // taken what it needs by then.
    desk.deliver(capture().get());
    fixture.simulator().settle();
}

QList<VistorDBInfo> visits()
{
    QList<VistorDBInfo> rows;
    SqlVistorDatabase::instance()->getVistorRecordPage(VistorDBInfo(), 0, 1000, rows);
    return rows;
}

QList<StoredVisit> storedVisits()
{
    QList<StoredVisit> rows;
    QSqlQuery query(QSqlDatabase::database(SqlVistorDatabase::instance()->connectionName()));
    // A failed query gives an empty list, the same as a store without visits.
    if (!query.exec("select personId, name, passReason from vistorInfoTable order by id"))
        return rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()});
    return rows;
}

QList<StoredVisit> visitsInFile(const VisitorFixture &fixture)
{
    return visitsInFile(QDir(fixture.dataFolder()).filePath(QStringLiteral("vistorsystem.db")));
}

void releaseByHand(AccessOperatorWidget *panel, int reason, const QString &visitor)
{
    fillReleaseForm(panel, reason, visitor);
    // A failed check inside a helper returns only from that helper, so the test's state is asked
    // before clicking on a form that may not be ready.
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(panel->registerForm()->okButton(), Qt::LeftButton);
}

QWidget *formOf(AccessOperatorWidget *panel, bool refusal)
{
    // The two forms have different classes, and the cast gives the conditional one common type.
    return refusal ? static_cast<QWidget *>(panel->refuseDialog()) : panel->registerForm();
}

QWidget *openForm(AccessOperatorWidget *panel, bool refusal, int reason, const QString &visitor)
{
    if (refusal)
        openRefusal(panel);
    else
        fillReleaseForm(panel, reason, visitor);
    QWidget *window = formOf(panel, refusal);
    if (QTest::currentTestFailed() || !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

void openRefusal(AccessOperatorWidget *panel)
{
    QTest::mouseClick(panel->refuseButton(), Qt::LeftButton);
    // On failure this leaves only this function, so callers must ask currentTestFailed() before
    // they go on.
    QVERIFY(panel->refuseDialog()->isVisible());
    QTest::keyClicks(panel->refuseDialog()->reasonEdit(), QStringLiteral("no appointment"));
}

void refuseByHand(AccessOperatorWidget *panel)
{
    openRefusal(panel);
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(panel->refuseDialog()->okButton(), Qt::LeftButton);
}

QStringList doorOpenings(VisitorFixture &fixture)
{
    QStringList ids;
    for (const QPair<QString, bool> &opening : doorSwitchesOn(fixture))
        ids.append(opening.first);
    return ids;
}

QList<QPair<QString, bool>> doorSwitchesOn(VisitorFixture &fixture)
{
    // Requests still under way reach the devices here; without this the history could lack the
    // latest switch.
    fixture.simulator().settle();
    QList<QPair<QString, bool>> switches;
    for (const QJsonValue &output : VisitorSim::outputHistory()) {
        const QJsonObject switched = output.toObject();
        if (switched.value(QStringLiteral("value")).toInt() == 1)
            switches.append({switched.value(QStringLiteral("id")).toString(), switched.value(QStringLiteral("known")).toBool()});
    }
    return switches;
}

QList<DoorSwitch> doorSwitches(VisitorFixture &fixture)
{
    fixture.simulator().settle();
    QList<DoorSwitch> switches;
    for (const QJsonValue &output : VisitorSim::outputHistory()) {
        const QJsonObject switched = output.toObject();
        // Unlike doorSwitchesOn(), this keeps switch-offs and refused posts too. The values follow
        // the field order of DoorSwitch, and the time goes through double because JSON numbers are
        // doubles.
        switches.append({qint64(switched.value(QStringLiteral("time")).toDouble()), switched.value(QStringLiteral("id")).toString(),
                         switched.value(QStringLiteral("value")).toInt(), switched.value(QStringLiteral("known")).toBool(),
                         switched.value(QStringLiteral("postResult")).toInt(),
                         switched.value(QStringLiteral("refused")).toBool()});
    }
    return switches;
}

bool refuseVisits(bool refuse)
{
    // The trigger is kept in the database file, so it stops inserts from other connections as
    // well, while reads and updates still work. Refusing twice, or lifting a refusal that is not
    // there, fails and returns false.
    QSqlQuery query(QSqlDatabase::database(SqlVistorDatabase::instance()->connectionName()));
    return query.exec(refuse ? QStringLiteral("create trigger refuse_visits before insert on vistorInfoTable "
                                              "begin select raise(abort, 'visits refused'); end")
                             : QStringLiteral("drop trigger refuse_visits"));
}

bool setRecorderOnline(VisitorFixture &fixture, bool online, const std::function<void(int)> &wait)
{
    VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, online ? 1 : 0);
    fixture.simulator().settle();
    if (!online)
        return true;
    // The login loop waits its interval after the last attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each failed attempt is followed by 3000 ms, the last one too, so giving up takes 9000 ms
        // of simulated time. A given wait must pass that time itself, as the simulator is then not
        // advanced here.
        if (fixture.logInDevices())
            return true;
        if (wait)
            wait(3000);
        else
            fixture.simulator().advance(3000);
    }
    return false;
}

bool saveRecorderForm(VisitorFixture &fixture, const QString &address)
{
    DEVICE device;
    if (!fixture.bridge()->getDevice(&device, 1))
        return false;
    int style = device.style.toInt();
    int port = device.port;
    // The logout uses the address the session was opened with, so it has to come before device.ip
    // is replaced. If the change is then refused, the recorder stays logged out.
    fixture.bridge()->logoutDevice(&style, &port, device.ip, QStringLiteral("1"));
    if (!address.isEmpty())
        device.ip = address;
    if (!fixture.bridge()->modifyDevice(1, device))
        return false;
    int id = 1;
    int status = 0;
    fixture.bridge()->setDeviceStatus(&id, &status);
    fixture.simulator().settle();
    return fixture.logInDevices();
}

bool renameRecorder(VisitorFixture &fixture, const QString &name)
{
    DEVICE recorder;
    if (!fixture.bridge()->getDevice(&recorder, 1))
        return false;
    // The stored record is read first and only its name altered, so the other fields are written
    // back as they were.
    recorder.name = name;
    return fixture.bridge()->modifyDevice(1, recorder);
}

QList<QStringList> accessRecord(VisitorLogingQueryWidget &records, int passReason, const QString &name)
{
    QComboBox *types = records.typeBox();
    types->setFocus();
    // The box is brought to its first entry, then stepped down until the type matches or the last
    // entry is reached, so an unknown type cannot loop for ever.
    while (types->currentIndex() > 0)
        QTest::keyClick(types, Qt::Key_Up);
    while (types->currentData().toInt() != passReason && types->currentIndex() < types->count() - 1)
        QTest::keyClick(types, Qt::Key_Down);
    // A day on either side keeps visits written just now in range, even when the test runs across
    // midnight.
    records.startEdit()->setDateTime(QDateTime::currentDateTime().addDays(-1));
    records.stopEdit()->setDateTime(QDateTime::currentDateTime().addDays(1));
    records.nameEdit()->clear();
    if (!name.isEmpty())
        VisitorTexts::type(records.nameEdit(), name);
    QTest::mouseClick(records.queryButton(), Qt::LeftButton);
    QList<QStringList> rows;
    // A missing type gives one marker row in place of the rows found under the wrong type, so a
    // comparison fails with the reason in its output.
    if (types->currentData().toInt() != passReason)
        return {{QStringLiteral("(the type filter has no type %1)").arg(passReason)}};
    for (int row = 0; row < records.table()->rowCount(); ++row)
        rows << QStringList{records.table()->item(row, 1)->text(), records.table()->item(row, 2)->text()};
    return rows;
}

QList<QStringList> exportedRows(VisitorLogingQueryWidget &records, const QString &path)
{
    records.setFileChooser([path] { return path; });
    // The spy is connected before the click so the signal is not missed. wait() needs a signal
    // that arrives after it starts, so the export has to finish through the event loop; a timeout
    // or a false result gives no rows.
    QSignalSpy finished(&records, &VisitorLogingQueryWidget::exportFinished);
    QTest::mouseClick(records.exportAllButton(), Qt::LeftButton);
    QList<QStringList> rows;
    if (!finished.wait(20000) || !finished.first().first().toBool())
        return rows;
    const WorkbookCells cells = WorkbookCells::read(path);
    // Name and type stand in workbook columns 2 and 3, one further right than in the table that
    // accessRecord() reads.
    for (int row = 1; row <= cells.lastRow(); ++row)
        rows << QStringList{cells.text(row, 2), cells.text(row, 3)};
    return rows;
}
