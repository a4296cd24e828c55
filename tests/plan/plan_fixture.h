#pragma once
// Building plans for the engine tests the way the plan wizard does: through the
// edit buffer, then a save.

#include "plan/EventPlanManage.h"
#include "plan/PlanRecords.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTimer>

class TestDataFolder;

// Answers every standard message box with one button and keeps the texts it saw.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    // "Yes", "No", "Ok", or "" to close the box without an answer.
    void setButton(const QString &button) { m_button = button; }
    QStringList texts;

private:
    QTimer m_poll;
    QString m_button;
};

// A data folder with the process-wide engine on an empty "EPDB.db"; everything
// is released again at the end.
class EngineFolder
{
public:
    EngineFolder();
    ~EngineFolder();
    EventPlanManage *engine() const { return EventPlanManage::Instance(); }

private:
    TestDataFolder *m_folder;
};

struct SourceSpec
{
    int deviceId;
    int num;
};

struct LinkSpec
{
    int deviceId;
    int num;
    int link;
};

struct PlanSpec
{
    QString name;
    int alarmType = 2;
    int level = 0;
    bool active = true;
    QByteArray schedule{}; // 672 bytes
    QList<SourceSpec> sources{};
    QList<LinkSpec> links{};
};

namespace PlanFixture {

// The whole file, or nothing when it cannot be read.
QByteArray fileContents(const QString &path);

QByteArray armedAllWeek();
// Only the slot holding (day 1-7, hh:mm) is armed.
QByteArray armedSlot(int dayOfWeek, int hour, int minute);
QByteArray armedDay(int dayOfWeek);

// Saves the plan as a new one through the edit buffer; returns its identifier.
int savePlan(EventPlanManage &engine, const PlanSpec &spec);

// Every row of the three tables of the engine's file, as text, in key order.
QStringList fileRows();
// The engine's lists (plans, source channels, linked channels), as text.
QStringList listRows(EventPlanManage &engine);

// Runs a statement on the engine's own connection.
bool execOnFile(const QString &statement);

// Bytes of the ".dav" files a record link has written into the video folder.
qint64 recordedBytes();

} // namespace PlanFixture
