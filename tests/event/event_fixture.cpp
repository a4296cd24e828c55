/*
 * Builds a throwaway alarm store and reads it straight through SQL, so a test can compare rows
 * with what the program did. The static helpers work on the one store behind
 * SqlEventDatabase::instance(), whose tables the constructor makes, so they need a living fixture.
 * Refusals are triggers inside the store itself.
 */
#include "event_fixture.h"

#include "TestDataFolder.h"
#include "core/DEVICENOTICE.h"
#include "db/SqlEventDatabase.h"
#include "widgets/WidgetSetup.h"

#include <QSqlError>
#include <QSqlQuery>

EventStoreFixture::EventStoreFixture() : m_folder(std::make_unique<TestDataFolder>())
{
    initWidgetResources();
    registerSharedMetaTypes();
    if (!SqlEventDatabase::instance()->createTable())
        qWarning("the alarm store could not be made");
}

EventStoreFixture::~EventStoreFixture()
{
    // The store is released before its folder goes, so that it is not still open on a file being
    // deleted.
    SqlEventDatabase::release();
    m_folder.reset();
}

QSqlDatabase EventStoreFixture::database()
{
    return SqlEventDatabase::instance()->database();
}

QList<QVariant> EventStoreFixture::column(const QString &text)
{
    QList<QVariant> values;
    QSqlQuery query(database());
    if (!query.exec(text))
        qWarning("%s: %s", qPrintable(text), qPrintable(query.lastError().text()));
    while (query.next())
        values.append(query.value(0));
    return values;
}

int EventStoreFixture::count(const QString &table)
{
    const QList<QVariant> values = column(QStringLiteral("select count(*) from ") + table);
    // count(*) gives one row even for an empty table, so an empty list means the query failed; -1
    // keeps that apart from 0.
    return values.isEmpty() ? -1 : values.first().toInt();
}

void EventStoreFixture::refuse(const QString &table, const QString &operation)
{
    QSqlQuery query(database());
    // The name is built from both arguments so that allow() can find the trigger again.
    if (!query.exec(QStringLiteral("create trigger refuse_%1_%2 before %2 on %1 begin select raise(abort, 'refused'); end")
                        .arg(table, operation)))
        qWarning("%s", qPrintable(query.lastError().text()));
}

void EventStoreFixture::allow(const QString &table, const QString &operation)
{
    QSqlQuery query(database());
    query.exec(QStringLiteral("drop trigger if exists refuse_%1_%2").arg(table, operation));
}

EventDBInfo EventStoreFixture::storedEvent(int level, int type, int channel)
{
    EventDBInfo event;
    event.alarmtype = type;
    event.alarmsubtype = type;
    event.alarmlevel = event.lastlevel = level;
    event.dev = 1;
    event.chan = channel;
    static int second = 0;
    // Each event is one second later than the last: the 76th gets 10:01:15, and after 3600 the
    // times start again at 10:00:00.
    copyFixedText(event.alarmtime, QStringLiteral("2026-12-14 10:%1:%2")
                                       .arg((second / 60) % 60, 2, 10, QLatin1Char('0'))
                                       .arg(second % 60, 2, 10, QLatin1Char('0')));
    ++second;
    copyFixedText(event.picture, QStringLiteral(":/event/alarm-test"));
    QList<EventDBInfo *> batch{&event};
    if (!SqlEventDatabase::instance()->batAddAlarmEvent(batch))
        qWarning("event not stored");
    return event;
}

void fillNotice(DEVICENOTICE &notice, int code, int channel, const QString &time)
{
    // Code 50 gives 804 and a picture path, code 49 gives 801 and none.
    notice.type = code >= 50 && code <= 230 ? 804 : 801;
    notice.subType = code;
    notice.result = code;
    notice.deviceId = QStringLiteral("1");
    notice.channel = channel;
    notice.text = time;
    if (notice.type == 804)
        notice.text3 = QStringLiteral("/alarm pictures/1_%1_snapshot.jpg").arg(channel);
}
