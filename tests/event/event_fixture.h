#pragma once
// An alarm store in a data folder of the test's own, and the helpers the event
// tests share: notices as the bridge builds them, stored events, row reads.

#include "records/SharedRecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

class DEVICENOTICE;
class TestDataFolder;

class EventStoreFixture
{
public:
    EventStoreFixture();
    ~EventStoreFixture();

    static QSqlDatabase database();
    // One value per row of a query on the store.
    static QList<QVariant> column(const QString &query);
    static int count(const QString &table);
    // Makes the store refuse inserts into (or updates of) a table until allowed again.
    static void refuse(const QString &table, const QString &operation = QStringLiteral("insert"));
    static void allow(const QString &table, const QString &operation = QStringLiteral("insert"));

    // A stored event of the given level, its id set.
    static EventDBInfo storedEvent(int level, int type = 3, int channel = 1);

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

// An 801-like notice (plain codes) or 804-like notice (intelligent codes).
void fillNotice(DEVICENOTICE &notice, int code, int channel, const QString &time = QStringLiteral("2026-12-14 10:20:30"));
