// The wall store on a real file: ids, bindings, names, the decoder cascade,
// and failures that must leave the file and the lists alike.

#include "tvwall_fixture.h"

#include "TestDataFolder.h"
#include "core/CCommon.h"
#include "core/DeviceRemovals.h"
#include "db/SqliteFile.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The file change counter of an SQLite file's header: one more per committed write transaction.
quint32 changeCounter(const QString &path)
{
    QFile file(path);
    // The counter is the four bytes at offset 24. A file that cannot be read gives 0, so a reading
    // means something only next to another one of the same file.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray bytes = file.read(4);
    // The highest byte comes first: 00 00 01 02 is 258. The step through quint8 keeps bytes from
    // 0x80 up from being widened as negative numbers.
    return bytes.size() == 4 ? (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
                                   | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]))
                             : 0;
}

// Rows as plain numbers, so that file and lists compare with one QCOMPARE. A wall is ID, tvsize,
// active; a binding is ID, tvSN, deviceid, channel, planviewid, screen. Names and notes are left
// out.
struct Stored
{
    QList<QList<int>> walls;
    QList<QList<int>> bindings;
};

// What the file holds, read on a connection of its own.
Stored fileRows()
{
    Stored stored;
    {
        // The database and query objects live in an inner block, because a connection may be
        // removed only when nothing uses it any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(QStringLiteral("tvwall.db"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("select ID, tvsize, active from tvwall order by ID"));
            while (query.next())
                stored.walls.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});
            // The column order has to match the one listRows() appends, or equal data would
            // compare as different.
            query.exec(QStringLiteral("select ID, tvSN, deviceid, channel, planviewid, screen from decoding order by ID"));
            while (query.next()) {
                QList<int> row;
                for (int c = 0; c < 6; ++c)
                    row.append(query.value(c).toInt());
                stored.bindings.append(row);
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return stored;
}

// What the store's lists hold, in the same shape.
Stored listRows(TvWallManage *store)
{
    Stored stored;
    QList<TVWALLDATA> walls;
    store->GetAllTvWalls(walls);
    // Brings the walls into the order in which fileRows() reads them.
    std::sort(walls.begin(), walls.end(), [](const TVWALLDATA &a, const TVWALLDATA &b) { return a.ID < b.ID; });
    QList<DECODINGDATA> all;
    // GetTvWallDecodings() adds to the list it is given, so one list collects the bindings of all
    // walls. A binding whose wall does not exist appears in fileRows() but not here.
    for (const TVWALLDATA &wall : walls) {
        stored.walls.append({wall.ID, wall.tvsize, wall.active});
        store->GetTvWallDecodings(wall.ID, all);
    }
    // The bindings were collected wall by wall and need sorting by ID across walls.
    std::sort(all.begin(), all.end(), [](const DECODINGDATA &a, const DECODINGDATA &b) { return a.ID < b.ID; });
    for (const DECODINGDATA &b : all)
        stored.bindings.append({b.ID, b.tvSN, b.deviceid, b.channel, b.planviewid, b.screen});
    return stored;
}

// Changes the file behind the store's back, as another program would. A failed QVERIFY leaves only
// this function, so the calling test goes on with the failure recorded.
void runOnFile(const QString &statement)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
        db.setDatabaseName(QStringLiteral("tvwall.db"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("change"));
}

QList<int> ids(const QList<DECODINGDATA> &bindings)
{
    QList<int> list;
    for (const DECODINGDATA &b : bindings)
        list.append(b.ID);
    return list;
}

} // namespace

// The store is a singleton that reads the file when it is opened. Tests call release() and ask for
// it again to get the effect of a new program run, or before they change the file through
// runOnFile().
class TestTvWallStore : public QObject
{
    Q_OBJECT

private slots:
    // Kept first: Qt Test runs the slots in the order declared, and this one needs a process in
    // which no CCommon instance has been made yet.
    void storeReadsWithoutTheBridge();
    void laterInstanceFollowsDeviceRemovals();
    void firstWallAndItsBindingsCountFromOne();
    void idsAtTheLargestIntAreNotFollowed_data();
    void idsAtTheLargestIntAreNotFollowed();
    void topIdIsReusedWithoutTheOldBindings();
    void modifyKeepsTheWallIdAndRenumbersBindings();
    void namesPerEditMode_data();
    void namesPerEditMode();
    void tooLongTextsAreRefused_data();
    void tooLongTextsAreRefused();
    void deletedDecoderLosesBindingsInEveryWall();
    void deletedBatchLeavesInOneTransaction();
    void activeFlagsAreIndependent();
    void editListKeepsOneBindingPerScreen();
    void failureMidwayLeavesFileAndListsAlike_data();
    void failureMidwayLeavesFileAndListsAlike();
    void keyMissingFromItsIndexLeavesTheFileUnused_data();
    void keyMissingFromItsIndexLeavesTheFileUnused();
};

// Code that only reads and edits the file (the fuzz target of tvwall.db) opens
// the store without starting the bridge.
void TestTvWallStore::storeReadsWithoutTheBridge()
{
    QVERIFY(!CCommon::hasInstance());
    TestDataFolder folder;
    // Opening the store once creates the tables that the inserts below need; releasing it makes
    // the next opening read the new rows.
    TvWallManage::InstanceWithoutBridge();
    TvWallManage::release();
    runOnFile(QStringLiteral("insert into tvwall values(4, 'Hall', 9, 1, 'north')"));
    // In column order: binding 1 on wall 4, device 3, channel 4, no plan view (-1), screen 2.
    runOnFile(QStringLiteral("insert into decoding values(1, 4, 3, 4, -1, 2)"));

    TvWallManage *store = TvWallManage::InstanceWithoutBridge();
    TVWALLDATA wall;
    QVERIFY(store->GetTvWallById(4, wall));
    QCOMPARE(wall.name(), QStringLiteral("Hall"));
    QCOMPARE(wall.tvsize, 9);
    QList<DECODINGDATA> bindings;
    QCOMPARE(store->GetTvWallDecodings(4, bindings), 1);
    store->SetEditMode(TvWallManage::AddMode);
    QVERIFY(store->SetCurrentNameNote(QStringLiteral("Gate"), QString()));
    QCOMPARE(store->SaveCurrentTvWall(), 0);
    // The new wall takes the highest id plus one, 4 + 1 = 5. Its size is -1 and it is not active,
    // because the test never set a size or switched it on.
    QCOMPARE(fileRows().walls, (QList<QList<int>>{{4, 9, 1}, {5, -1, 0}}));
    // Asked again at the end, since loading, editing or saving could each have started the bridge.
    QVERIFY(!CCommon::hasInstance());
    TvWallManage::release();
}

// The store first opened without the bridge follows its device removals once
// the wall pages ask for it.
void TestTvWallStore::laterInstanceFollowsDeviceRemovals()
{
    TvWallFixture fixture(false);
    // Each pair is a screen and the device bound to it.
    fixture.addWall(QStringLiteral("A"), 4, {{1, 3}, {2, 4}});
    TvWallManage::release();
    TvWallManage *store = TvWallManage::InstanceWithoutBridge();
    // The store is not connected yet, so this removal passes it by and both bindings stay.
    emit fixture.bridge()->signalDeleteDevice(4);
    QList<DECODINGDATA> bindings;
    QCOMPARE(store->GetTvWallDecodings(1, bindings), 2);

    // The wall pages get the same object, now connected, not a second store with lists of its own.
    QCOMPARE(TvWallManage::Instance(), store);
    QSignalSpy relayed(store, &TvWallManage::signalDeleteDevice);
    emit fixture.bridge()->signalDeleteDevice(3);
    // The batch takes device 4 out of the walls, and the single signal after it is what gets
    // relayed. With device 3 before it that makes two relays; the batch itself adds none.
    emit DeviceRemovals::instance()->devicesRemoved({4});
    emit fixture.bridge()->signalDeleteDevice(4);
    QCOMPARE(relayed.size(), 2);
    // Needed because GetTvWallDecodings() appends to the list.
    bindings.clear();
    QCOMPARE(store->GetTvWallDecodings(1, bindings), 0);
    QVERIFY(fileRows().bindings.isEmpty());
    // Asked again, it connects once: one relay per announcement.
    TvWallManage::Instance();
    emit fixture.bridge()->signalDeleteDevice(5);
    QCOMPARE(relayed.size(), 3);
}

void TestTvWallStore::firstWallAndItsBindingsCountFromOne()
{
    TvWallFixture fixture(false);
    QCOMPARE(fixture.addWall(QStringLiteral("Lobby"), 4, {{1, 3}, {2, 4}, {4, 5}}), 1);
    QList<DECODINGDATA> bindings;
    QCOMPARE(fixture.store()->GetTvWallDecodings(1, bindings), 3);
    QCOMPARE(ids(bindings), (QList<int>{1, 2, 3}));

    // A new run reads back what was saved, columns by position.
    TvWallManage::release();
    TVWALLDATA wall;
    QVERIFY(fixture.store()->GetTvWallById(1, wall));
    QCOMPARE(wall.name(), QStringLiteral("Lobby"));
    QCOMPARE(wall.tvsize, 4);
    QCOMPARE(wall.active, 1);
    bindings.clear();
    fixture.store()->GetTvWallDecodings(1, bindings);
    QCOMPARE(bindings.size(), 3);
    // The third pair given was screen 4 with device 5; swapped columns would show up here.
    QCOMPARE(bindings[2].deviceid, 5);
    QCOMPARE(bindings[2].screen, 4);
    QCOMPARE(bindings[2].planviewid, -1);
    // An id that does not exist leaves the record as it was.
    QVERIFY(!fixture.store()->GetTvWallById(9, wall));
    QCOMPARE(wall.ID, 1);
}

// The stored ids are text because they go into the SQL as they stand, including values that no int
// holds.
void TestTvWallStore::idsAtTheLargestIntAreNotFollowed_data()
{
    QTest::addColumn<QString>("storedWall");    // id of a wall already in the file
    QTest::addColumn<QString>("storedBinding"); // id of a binding already in the file
    QTest::addColumn<int>("wallId");            // of the wall the wizard adds
    QTest::addColumn<int>("bindingId");         // of its one binding
    QTest::newRow("ordinary ids") << "7" << "9" << 8 << 10;
    // The largest int has no successor, so numbering starts again at 1, which is free.
    QTest::newRow("largest int") << "2147483647" << "2147483647" << 1 << 1;
    // The largest int itself may still be given out: 2147483646 + 1 = 2147483647.
    QTest::newRow("one below the largest int") << "2147483646" << "2147483646" << 2147483647 << 2147483647;
    // 4294967296 is 2^32 and 8589934593 is 2^33 + 1. Cut to 32 bits they would read as 0 and 1;
    // they are expected not to count, so the next id is 1.
    QTest::newRow("past the int range") << "4294967296" << "8589934593" << 1 << 1;
    // Negative ids do not count towards the next one either, which is 1 and not -4.
    QTest::newRow("negative") << "-5" << "-2147483648" << 1 << 1;
    QTest::newRow("text") << "'ten'" << "'x'" << 1 << 1;
}

// Another program may have left any id in the file; the next id the wizard
// takes is one that an int holds, never one that wrapped past the largest int.
void TestTvWallStore::idsAtTheLargestIntAreNotFollowed()
{
    QFETCH(QString, storedWall);
    QFETCH(QString, storedBinding);
    QFETCH(int, wallId);
    QFETCH(int, bindingId);
    TvWallFixture fixture(false);
    // Opens the store just to have the tables created.
    fixture.store();
    TvWallManage::release();
    runOnFile(QStringLiteral("insert into tvwall values(%1, 'Old', 4, 1, '')").arg(storedWall));
    // Wall 999 does not exist, so this row bears only on the next binding id and belongs to no
    // wall's list.
    runOnFile(QStringLiteral("insert into decoding values(%1, 999, 3, 4, -1, 1)").arg(storedBinding));

    QCOMPARE(fixture.addWall(QStringLiteral("New"), 4, {{2, 4}}), wallId);
    QList<DECODINGDATA> bindings;
    QCOMPARE(fixture.store()->GetTvWallDecodings(wallId, bindings), 1);
    QCOMPARE(bindings.first().ID, bindingId);
    QVERIFY(fixture.messages.isEmpty());
}

void TestTvWallStore::topIdIsReusedWithoutTheOldBindings()
{
    TvWallFixture fixture(false);
    QCOMPARE(fixture.addWall(QStringLiteral("A"), 1, {{1, 3}}), 1);
    QCOMPARE(fixture.addWall(QStringLiteral("B"), 4, {{1, 3}, {2, 4}}), 2);
    // Wall 2 has the highest id, so the next wall gets 2 again. Bindings of B left in the file
    // would then turn up in C.
    QVERIFY(fixture.store()->DeleteTvWall(2));
    QCOMPARE(fixture.addWall(QStringLiteral("C"), 1, {}), 2);
    QList<DECODINGDATA> bindings;
    QCOMPARE(fixture.store()->GetTvWallDecodings(2, bindings), 0);
    // What remains is the one binding of wall A.
    QCOMPARE(fileRows().bindings.size(), 1);
}

void TestTvWallStore::modifyKeepsTheWallIdAndRenumbersBindings()
{
    TvWallFixture fixture(false);
    fixture.addWall(QStringLiteral("A"), 4, {{1, 3}, {2, 4}});
    fixture.addWall(QStringLiteral("B"), 1, {{1, 3}});
    TvWallManage *store = fixture.store();
    store->SetEditMode(TvWallManage::ModifyMode);
    store->LoadTvWallForModify(1);
    QList<DECODINGDATA> edit;
    QCOMPARE(store->GetCurrentDecodings(edit), 2);
    DECODINGDATA moved = edit[1];
    // The edit list is keyed by screen, so a copy with screen 3 is added and the entry for screen
    // 2 stays. The wall now has three bindings.
    moved.screen = 3;
    store->ReplaceCurrentDecoding(moved);
    store->SetCurrentTvSize(9);
    QVERIFY(store->SetCurrentNameNote(QStringLiteral("A2"), QStringLiteral("moved")));
    QCOMPARE(store->SaveCurrentTvWall(), 0);

    TVWALLDATA wall;
    QVERIFY(store->GetTvWallById(1, wall));
    QCOMPARE(wall.name(), QStringLiteral("A2"));
    QCOMPARE(wall.noteText(), QStringLiteral("moved"));
    QCOMPARE(wall.tvsize, 9);
    QList<DECODINGDATA> bindings;
    store->GetTvWallDecodings(1, bindings);
    // Saving writes the wall's bindings anew. Ids 1 to 3 were in use, 1 and 2 by this wall and 3
    // by B, so the three new rows get 4, 5 and 6.
    QCOMPARE(ids(bindings), (QList<int>{4, 5, 6}));
    QCOMPARE(store->GetTvWallCount(), 2);
    QCOMPARE(listRows(store).bindings, fileRows().bindings);
}

// Mode 1 adds, 2 modifies and 0 is no edit. Names compare exactly, so another case or a trailing
// blank makes a different name. The id matters when modifying: wall 1 may keep its own name but
// not take that of wall 2.
void TestTvWallStore::namesPerEditMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("exists");
    QTest::newRow("add, taken") << 1 << "Lobby" << 0 << true;
    QTest::newRow("add, other case") << 1 << "lobby" << 0 << false;
    QTest::newRow("add, trailing blank") << 1 << "Lobby " << 0 << false;
    QTest::newRow("modify, own name") << 2 << "Lobby" << 1 << false;
    QTest::newRow("modify, other wall's name") << 2 << "Hall" << 1 << true;
    QTest::newRow("no edit") << 0 << "Lobby" << 0 << false;
}

void TestTvWallStore::namesPerEditMode()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(bool, exists);
    TvWallFixture fixture(false);
    fixture.addWall(QStringLiteral("Lobby"), 1, {});
    fixture.addWall(QStringLiteral("Hall"), 1, {});
    fixture.store()->SetEditMode(mode);
    QCOMPARE(fixture.store()->IsTvWallNameExists(name, id), exists);
}

// The length is counted in UTF-8 bytes, with 254 the longest name accepted. The 64 characters of
// four bytes are 256 bytes and are refused, although the string is only 128 QChars long.
void TestTvWallStore::tooLongTextsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("stored");
    QTest::newRow("254 bytes") << QString(254, QLatin1Char('n')) << QString() << true;
    QTest::newRow("255 bytes") << QString(255, QLatin1Char('n')) << QString() << false;
    QTest::newRow("64 four-byte characters") << QString::fromUtf8(QByteArray(64, 'x').replace("x", "\xF0\x9F\x98\x80"))
                                             << QString() << false;
    QTest::newRow("long note") << QStringLiteral("ok") << QString(300, QLatin1Char('m')) << false;
}

void TestTvWallStore::tooLongTextsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(bool, stored);
    TvWallFixture fixture(false);
    TvWallManage *store = fixture.store();
    // Known texts go in first, so a refusal can be seen to leave them. Name and note are taken
    // together or not at all: the overlong note also keeps the valid name "ok" out.
    QVERIFY(store->SetCurrentNameNote(QStringLiteral("before"), QStringLiteral("kept")));
    QCOMPARE(store->SetCurrentNameNote(name, note), stored);
    TVWALLDATA current;
    store->GetCurrentTvWall(current);
    QCOMPARE(current.name(), stored ? name : QStringLiteral("before"));
    QCOMPARE(current.noteText(), stored ? note : QStringLiteral("kept"));
}

void TestTvWallStore::deletedDecoderLosesBindingsInEveryWall()
{
    TvWallFixture fixture(false);
    fixture.addWall(QStringLiteral("A"), 4, {{1, 3}, {2, 4}});
    fixture.addWall(QStringLiteral("B"), 4, {{3, 3}, {4, 4}});
    QSignalSpy relayed(fixture.store(), &TvWallManage::signalDeleteDevice);
    emit fixture.bridge()->signalDeleteDevice(3);
    QCOMPARE(relayed.size(), 1);
    QCOMPARE(relayed.first().first().toInt(), 3);
    // Device 3 was bound once in each wall, so each keeps just its binding to device 4.
    for (int wall : {1, 2}) {
        QList<DECODINGDATA> bindings;
        QCOMPARE(fixture.store()->GetTvWallDecodings(wall, bindings), 1);
        QCOMPARE(bindings.first().deviceid, 4);
    }
    QCOMPARE(fixture.store()->GetTvWallCount(), 2);
    QCOMPARE(listRows(fixture.store()).bindings, fileRows().bindings);
}

void TestTvWallStore::deletedBatchLeavesInOneTransaction()
{
    TvWallFixture fixture(false);
    fixture.addWall(QStringLiteral("A"), 4, {{1, 3}, {2, 4}});
    fixture.addWall(QStringLiteral("B"), 4, {{3, 3}, {4, 4}});
    QSignalSpy relayed(fixture.store(), &TvWallManage::signalDeleteDevice);
    // Read after both walls are saved, so the difference below covers the removal alone.
    const quint32 before = changeCounter(QStringLiteral("tvwall.db"));

    // As a deletion of several devices announces them.
    const QList<int> deleted{3, 4};
    // The batch comes first and deletes the bindings of both devices in one write. The single
    // signals that follow find nothing left to delete, so the counter rises by 1 and not by 3.
    emit DeviceRemovals::instance()->devicesRemoved(deleted);
    for (int id : deleted)
        emit fixture.bridge()->signalDeleteDevice(id);

    QCOMPARE(changeCounter(QStringLiteral("tvwall.db")) - before, 1u);
    QVERIFY(fileRows().bindings.isEmpty());
    QVERIFY(listRows(fixture.store()).bindings.isEmpty());
    // Listeners still hear of each device on its own, though the file was written once.
    QCOMPARE(relayed.size(), 2);
    QVERIFY(fixture.messages.isEmpty());
}

void TestTvWallStore::activeFlagsAreIndependent()
{
    TvWallFixture fixture(false);
    fixture.addWall(QStringLiteral("A"), 1, {});
    fixture.addWall(QStringLiteral("B"), 1, {});
    QVERIFY(fixture.store()->SetTvWallActive(false, 1));
    // addWall() leaves a wall active, so wall 2 must still show 1 after wall 1 is switched off.
    QCOMPARE(fileRows().walls, (QList<QList<int>>{{1, 1, 0}, {2, 1, 1}}));
    QCOMPARE(listRows(fixture.store()).walls, fileRows().walls);
}

void TestTvWallStore::editListKeepsOneBindingPerScreen()
{
    TvWallFixture fixture(false);
    TvWallManage *store = fixture.store();
    DECODINGDATA first;
    first.screen = 1;
    first.deviceid = 3;
    DECODINGDATA second;
    second.screen = 2;
    second.deviceid = 4;
    store->ReplaceCurrentDecoding(first);
    store->ReplaceCurrentDecoding(second);
    // The same screen with another device: the entry is replaced in its place, so the list stays
    // at two and the first one now holds device 5.
    first.deviceid = 5;
    store->ReplaceCurrentDecoding(first);
    QList<DECODINGDATA> edit;
    store->GetCurrentDecodings(edit);
    QCOMPARE(edit.size(), 2);
    QCOMPARE(edit[0].deviceid, 5);
    // Device 4 sits on screen 2, so it counts as bound elsewhere when asked for screen 1 but not
    // for screen 2 itself. Device 3 was replaced above and is bound nowhere.
    QVERIFY(store->IsDecoderBoundElsewhere(4, 1));
    QVERIFY(!store->IsDecoderBoundElsewhere(4, 2));
    QVERIFY(!store->IsDecoderBoundElsewhere(3, 1));
}

// Each trigger makes SQLite refuse one step of an operation. The rows with new.screen = 2 fail
// late, after the wall row and the first binding have gone through, so those have to be taken back
// too. The mode picks the operation: 1 add, 2 modify, 3 delete, 4 switch, 5 removal of a device.
void TestTvWallStore::failureMidwayLeavesFileAndListsAlike_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("mode");
    QTest::newRow("add: wall row refused") << "before insert on tvwall" << 1;
    QTest::newRow("add: second binding refused") << "before insert on decoding when new.screen = 2" << 1;
    QTest::newRow("modify: update refused") << "before update on tvwall" << 2;
    QTest::newRow("modify: binding refused") << "before insert on decoding when new.screen = 2" << 2;
    QTest::newRow("delete refused") << "before delete on tvwall" << 3;
    QTest::newRow("switch refused") << "before update on tvwall" << 4;
    QTest::newRow("decoder cascade refused") << "before delete on decoding" << 5;
}

void TestTvWallStore::failureMidwayLeavesFileAndListsAlike()
{
    QFETCH(QString, trigger);
    QFETCH(int, mode);
    TvWallFixture fixture(false);
    fixture.addWall(QStringLiteral("A"), 4, {{1, 3}, {2, 4}});
    TvWallManage *store = fixture.store();
    // raise(abort) undoes only the refused statement and leaves the transaction open, so earlier
    // statements vanish only if the store rolls back.
    runOnFile(QStringLiteral("create trigger refuse %1 begin select raise(abort, 'refused'); end").arg(trigger));
    const Stored before = fileRows();

    if (mode == 1 || mode == 2) {
        store->SetEditMode(mode);
        if (mode == 2)
            store->LoadTvWallForModify(1);
        else
            store->ClearCurrentDecodings();
        store->SetCurrentNameNote(QStringLiteral("B"), QStringLiteral("note"));
        store->SetCurrentTvSize(4);
        // Screens 1 and 2 get devices 4 and 5. When modifying, these replace the two bindings
        // loaded, so the edit list holds two entries in both modes.
        for (int screen : {1, 2}) {
            DECODINGDATA binding;
            binding.screen = screen;
            binding.deviceid = 3 + screen;
            store->ReplaceCurrentDecoding(binding);
        }
        QCOMPARE(store->SaveCurrentTvWall(), -1);
        QCOMPARE(fixture.messages.size(), 1);
        // The buffer keeps what was entered.
        TVWALLDATA current;
        store->GetCurrentTvWall(current);
        QCOMPARE(current.name(), QStringLiteral("B"));
        QList<DECODINGDATA> edit;
        QCOMPARE(store->GetCurrentDecodings(edit), 2);
    } else if (mode == 3) {
        QVERIFY(!store->DeleteTvWall(1));
    } else if (mode == 4) {
        QVERIFY(!store->SetTvWallActive(false, 1));
    } else {
        emit fixture.bridge()->signalDeleteDevice(3);
        QCOMPARE(fixture.messages, QStringList{"Information|Delete error!"});
    }
    // File and lists are each compared with the state before, since either could have changed
    // alone: the file by a missing rollback, the lists by an update made before the commit.
    QCOMPARE(fileRows().walls, before.walls);
    QCOMPARE(fileRows().bindings, before.bindings);
    QCOMPARE(listRows(store).walls, before.walls);
    QCOMPARE(listRows(store).bindings, before.bindings);
    QCOMPARE(store->GetTvWallCount(), 1);

    // With the file writable again, a new wall carries no binding left by the failure.
    runOnFile(QStringLiteral("drop trigger refuse"));
    // Wall A still has id 1, so C gets 2, the id the failed add would have used. Bindings left
    // from that attempt would appear in C's list.
    QCOMPARE(fixture.addWall(QStringLiteral("C"), 1, {}), 2);
    QList<DECODINGDATA> bindings;
    QCOMPARE(store->GetTvWallDecodings(2, bindings), 0);
}

void TestTvWallStore::keyMissingFromItsIndexLeavesTheFileUnused_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<int>>("walls");
    QTest::newRow("last of three walls") << QStringLiteral("wall_key_missing_from_index") << QList<int>{1, 2, 3};
    QTest::newRow("the one wall") << QStringLiteral("wall_row_missing_from_index") << QList<int>{1};
}

// Files the fuzz runs found: the key index misses a wall, so the page check
// passes it and the next wall could take that wall's id. The file is left
// unused as it is, and noted for the operator.
void TestTvWallStore::keyMissingFromItsIndexLeavesTheFileUnused()
{
    QFETCH(QString, input);
    QFETCH(QList<int>, walls);
    TestDataFolder folder;
    QFile kept(QFINDTESTDATA("../../fuzz/regressions/sqlite_stores/") + input);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The first byte of a kept input is not part of the database, so it is dropped before the rest
    // is written as tvwall.db.
    const QByteArray bytes = kept.readAll().mid(1);
    {
        QFile file(folder.filePath(QStringLiteral("tvwall.db")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    // Empties the notes from earlier tests, so the single entry expected at the end can only come
    // from this file.
    SqliteFile::takeUnusedFiles();
    QStringList shown;
    // Messages are collected instead of shown, so no dialog holds up the test. The function refers
    // to the local list, so it has to be replaced again before the test returns.
    TvWallMessage::setShower([&shown](QWidget *, const QString &title, const QString &text, int) {
        shown.append(title + QLatin1Char('|') + text);
        return 0;
    });

    TvWallManage *store = TvWallManage::InstanceWithoutBridge();
    store->SetEditMode(TvWallManage::AddMode);
    QVERIFY(store->SetCurrentNameNote(QStringLiteral("Gate 2"), QString()));
    store->SetCurrentTvSize(4);
    // The result is not checked; what counts is that this attempt to add a wall leaves the file as
    // it was.
    store->SaveCurrentTvWall();
    store->SetEditMode(TvWallManage::NoEdit);
    // Closes the store's file before it is read from outside.
    TvWallManage::release();
    TvWallMessage::setShower({});

    // Read past the key index, which misses a wall.
    QList<int> stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("walls"));
        db.setDatabaseName(folder.filePath(QStringLiteral("tvwall.db")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // "not indexed" makes SQLite walk the table itself; a read through the faulty index would
        // miss the very wall in question.
        QVERIFY(query.exec(QStringLiteral("select ID from tvwall not indexed order by rowid")));
        while (query.next())
            stored.append(query.value(0).toInt());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("walls"));
    // A set drops duplicates, so equal sizes mean that no two walls share an id.
    QCOMPARE(QSet<int>(stored.begin(), stored.end()).size(), stored.size());
    QCOMPARE(stored, walls);
    QFile after(folder.filePath(QStringLiteral("tvwall.db")));
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Byte for byte, so a write that leaves the rows alone, to the header for instance, would fail
    // as well.
    QCOMPARE(after.readAll(), bytes);
    const QList<SqliteFile::UnusedFile> unused = SqliteFile::takeUnusedFiles();
    QCOMPARE(unused.size(), 1);
    // The note may carry a full path, so only its last part is compared.
    QCOMPARE(QFileInfo(unused.first().fileName).fileName(), QStringLiteral("tvwall.db"));
    QCOMPARE(unused.first().reason, SqliteFile::UnusedFile::Damaged);
}

QTEST_MAIN(TestTvWallStore)
#include "tst_tvwall_store.moc"
