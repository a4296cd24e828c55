#pragma once
// The PTZ tests' site: the live fixture's logged-in NVR (device 1, channels 101
// to 104 as waynum 1 to 4) with empty preset and log stores, and the operator's
// notices recorded instead of shown. Questions come in the real box; the fixture
// answers them as `questions.answer` says ("No" unless a test says otherwise).

#include "live_fixture.h"

#include "records/SharedRecords.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

class PtzFixture : public LiveFixture
{
public:
    PtzFixture();
    ~PtzFixture();

    // Title and text of every notice, oldest first.
    QList<QPair<QString, QString>> messages;
    QStringList messageTitles() const;
    // The question boxes: "title|text" of each in questions.boxes().
    BoxWatcher questions{QStringLiteral("No")};

    static QList<QJsonObject> requests(int code) { return BridgeFixture::requests(code); }
    // Runs one statement on the preset file, outside the client's connection
    // (to plant rows or a trigger that makes a write fail).
    static bool execOnPresetFile(const QString &statement);
    // Makes every insert into, update of or delete from the table fail.
    static bool failWritesTo(const QString &table);
    static PRESETPOINTBIND step(int stepId, int pathId, int presetNumber, int seconds, int waynum = 2,
                                const QString &name = QStringLiteral("p"));
    // Stores a path row of channel 100 + waynum with these steps.
    static void storePath(int pathId, int pathNumber, const QList<PRESETPOINTBIND> &steps, int waynum = 2);
    static int storedRows(const QString &table, const QString &condition = QString());
};
