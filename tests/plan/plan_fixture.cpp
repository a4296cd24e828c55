/*
 * Sets up the plan engine for tests and reads back what it saved. EngineFolder gives the
 * process-wide singletons a new data folder and takes them down in a fixed order, BoxAnswerer
 * closes message boxes that would otherwise block a test, and savePlan turns a PlanSpec into
 * edit-buffer calls and one save. The result can be read in two ways: fileRows queries the tables
 * with SQL, while listRows asks the engine's getters. The SQL helpers work on the connection named
 * EventPlanFile::kConnectionName, which has to exist when they are called.
 */
#include "plan_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include "TestDataFolder.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>

BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    m_poll.setInterval(5);
    // A modal box holds its caller in a nested event loop, where timers still fire, so the poll
    // can answer it. The answerer has to be created before the call that opens the box.
    QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
        // The cast gives null when no modal widget is open or when it is of another type; such a
        // tick does nothing.
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            // The first button with exactly this text is clicked, and the return keeps reject()
            // from running after the click. With an empty m_button, or no button of that text, the
            // box is rejected so that it does not stay open.
            if (!m_button.isEmpty() && button->text() == m_button) {
                button->click();
                return;
            }
        }
        box->reject();
    });
    m_poll.start();
}

EngineFolder::EngineFolder()
{
    // A static initialiser runs once per process, so the resources are set up once however many
    // EngineFolder objects follow.
    static const bool resources = (initWidgetResources(), true);
    Q_UNUSED(resources);
    EventPlanManage::ClearCurrentData();
    m_folder = new TestDataFolder;
    // The handler ignores its argument and returns at once, so it adds no waiting to a test.
    CCommon::Instance()->setTeardownPause([](int) {});
}

EngineFolder::~EngineFolder()
{
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Release();
    // Objects handed to deleteLater() are destroyed now, while CCommon and GlobalDataCenter still
    // exist, instead of waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    // Qt warns when a connection is removed while still in use, so the engine is released first.
    // The folder goes last, after everything that may use its files.
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
    delete m_folder;
}


#include "plan/EventPlanFile.h"
#include "plan/WeekSchedule.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace PlanFixture {

QByteArray armedAllWeek()
{
    return QByteArray(kPlanScheduleBytes, char(WeekSchedule::kArmed));
}

QByteArray armedSlot(int dayOfWeek, int hour, int minute)
{
    QByteArray schedule(kPlanScheduleBytes, '\0');
    // slotIndex takes the minute of the day: 23:45 is passed as 23 * 60 + 45 = 1425.
    schedule[WeekSchedule::slotIndex(dayOfWeek, hour * 60 + minute)] = char(WeekSchedule::kArmed);
    return schedule;
}

QByteArray armedDay(int dayOfWeek)
{
    QByteArray schedule(kPlanScheduleBytes, '\0');
    // Days count from 1 and lie one after another. 672 bytes for seven days make 96 slots a day,
    // so day 3 fills bytes 192 to 287.
    for (int slot = 0; slot < WeekSchedule::kSlotsPerDay; ++slot)
        schedule[(dayOfWeek - 1) * WeekSchedule::kSlotsPerDay + slot] = char(WeekSchedule::kArmed);
    return schedule;
}

int savePlan(EventPlanManage &engine, const PlanSpec &spec)
{
    EventPlanManage::ClearCurrentData();
    engine.SetEditMode(EventPlanManage::EditAdd);
    // The identifier is needed before the save, because each source and link record carries it as
    // parentSN.
    const int planId = engine.GetCurrentPlanId();
    QList<EPCHANNEL> sources;
    int channelId = 1000;
    for (const SourceSpec &source : spec.sources) {
        EPCHANNEL channel;
        channel.parentSN = planId;
        // One counter serves sources and links: two sources and a link get 1001, 1002 and 1003. It
        // restarts with each call, so the first source of every plan is 1001, which tests may rely
        // on.
        channel.ChannelId = ++channelId;
        channel.DeviceId = source.deviceId;
        channel.Num = source.num;
        channel.AlarmType = spec.alarmType;
        sources.append(channel);
    }
    EventPlanManage::SetCurrentChannels(sources);
    EventPlanManage::SetCurrentAlarmType(spec.alarmType);
    QList<linkchannel> links;
    for (const LinkSpec &linked : spec.links) {
        linkchannel link;
        link.parentSN = planId;
        link.ChannelId = ++channelId;
        link.DeviceId = linked.deviceId;
        link.Num = linked.num;
        link.Link = linked.link;
        links.append(link);
    }
    EventPlanManage::SetCurrentLinks(links);
    // An empty schedule stands for armed all week, so a plan that is never armed has to pass 672
    // zero bytes.
    const QByteArray schedule = spec.schedule.isEmpty() ? armedAllWeek() : spec.schedule;
    EventPlanManage::SetCurrentTime(reinterpret_cast<const uint8_t *>(schedule.constData()));
    EventPlanManage::SetCurrentActive(spec.active);
    EventPlanManage::SetCurrentLevel(spec.level);
    EPDATA plan;
    // The record is fetched after the setters above and only its name is changed, so that no older
    // copy is written over their values.
    engine.GetCurrentEPData(plan);
    plan.setName(spec.name.isEmpty() ? QStringLiteral("plan %1").arg(planId) : spec.name);
    EventPlanManage::SetCurrentEPData(plan);
    if (!engine.SaveCurrentData())
        return -1;
    return planId;
}

QStringList fileRows()
{
    QStringList rows;
    QSqlQuery query(QSqlDatabase::database(QLatin1String(EventPlanFile::kConnectionName)));
    for (const QString &table : {QStringLiteral("EventPlan"), QStringLiteral("EPChannel"), QStringLiteral("EPLinkChannel")}) {
        // A failed query becomes a row of its own and the next table is still read; a comparison
        // then shows the error instead of an empty table.
        if (!query.exec(QStringLiteral("select * from %1 order by ID").arg(table))) {
            rows << QStringLiteral("error: ") + query.lastError().text();
            continue;
        }
        while (query.next()) {
            QStringList columns{table};
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                // Blobs are written as hex because their raw bytes, zeros included, would not
                // survive as readable text.
                columns << (value.type() == QVariant::ByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                 : value.toString());
            }
            rows << columns.join(QLatin1Char('|'));
        }
    }
    return rows;
}

QStringList listRows(EventPlanManage &engine)
{
    QStringList rows;
    QList<EPDATA> plans;
    engine.GetAllPlans(plans);
    // Each plan's row is followed by its sources and then its links. The schedule is copied with
    // an explicit length, since zero is an ordinary slot value and would end a C string early.
    for (const EPDATA &plan : plans) {
        rows << QStringLiteral("plan|%1|%2|%3|%4|%5|%6|%7")
                    .arg(plan.ID)
                    .arg(plan.name())
                    .arg(plan.AlarmType)
                    .arg(plan.Level)
                    .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(plan.Time), kPlanScheduleBytes).toHex()))
                    .arg(plan.Active)
                    .arg(plan.description());
        QList<EPCHANNEL> channels;
        engine.GetPlanChannels(plan.ID, channels);
        for (const EPCHANNEL &c : channels)
            rows << QStringLiteral("source|%1|%2|%3|%4|%5|%6").arg(c.ID).arg(c.parentSN).arg(c.ChannelId).arg(c.DeviceId).arg(c.Num).arg(c.AlarmType);
        QList<linkchannel> links;
        engine.GetPlanLinks(plan.ID, links);
        for (const linkchannel &l : links)
            rows << QStringLiteral("link|%1|%2|%3|%4|%5|%6").arg(l.ID).arg(l.parentSN).arg(l.ChannelId).arg(l.DeviceId).arg(l.Num).arg(l.Link);
    }
    return rows;
}

bool execOnFile(const QString &statement)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(EventPlanFile::kConnectionName)));
    if (query.exec(statement))
        return true;
    qWarning() << statement << query.lastError().text();
    return false;
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 recordedBytes()
{
    QString videoFolder;
    GlobalDataCenter::instance()->getVideoFilePath(videoFolder);
    qint64 bytes = 0;
    QDirIterator files(videoFolder, {QStringLiteral("*.dav")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // fileInfo() describes the entry that next() last moved to, so the step has to come before
        // the size is read.
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

} // namespace PlanFixture
