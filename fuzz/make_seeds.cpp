// Writes the seed inputs that the client itself makes: each store's file with its
// tables and a row, an ".ep" plan file, a short ".dav" recording (as a file and
// as a stream) and the simulator's built-in site.
// Usage: fuzz_make_seeds <corpus folder>

#include "PlanFiles.h"
#include "db/PlanViewDatabase.h"
#include "db/PresetPointDatabase.h"
#include "db/SourceDatabase.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "db/SqliteFile.h"
#include "plan/EventPlanFile.h"
#include "plan/PlanArchive.h"
#include "tvwall/TvWallManage.h"

#include "SimDavFile.h"
#include "Vellix.h"
#include "SimSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Builds starting inputs by running the client's own store, plan, recording and site code in a
// temporary folder, then puts the resulting bytes into one corpus subfolder per target. Files made
// on the way go through readAndRemove, which shrinks databases and deletes the file once read, and
// the bytes end in writeSeed, which creates the subfolder. Where a target expects leading control
// bytes, they are prepended in between. Stores are found by bare file name, so main must set the
// current folder before it touches any of them. A seed that cannot be written is reported and the
// run goes on.
void writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
}

// Small pages keep the seeds small: the fuzzer mutates every byte of them.
void compact(const QString &fileName)
{
    const QString connection = QStringLiteral("seed_compact");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(fileName);
        if (database.open()) {
            QSqlQuery(database).exec(QStringLiteral("pragma page_size=512"));
            QSqlQuery(database).exec(QStringLiteral("vacuum"));
            database.close();
        }
    }
    // Qt wants no QSqlDatabase object left on a connection that is being removed, hence the inner
    // block that ends before this call.
    QSqlDatabase::removeDatabase(connection);
}

QByteArray readAndRemove(const QString &fileName)
{
    // Only names ending in ".db" are compacted here; a store packed into another file must be
    // compacted before it is packed.
    if (fileName.endsWith(QLatin1String(".db")))
        compact(fileName);
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    file.remove();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt loads its SQL drivers as plugins, which needs an application object before the first
    // database is added.
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Made absolute while the caller's folder is still current; a relative argument would
    // otherwise point into the temporary folder after setCurrent.
    const QDir corpus(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    QTemporaryDir work;
    QDir::setCurrent(work.path());

    // One seed per store: the selector byte the store target reads, then the file.
    const QString stores = corpus.filePath(QStringLiteral("sqlite_stores"));
    auto storeSeed = [&](char selector, const QString &name, const QString &fileName) {
        // QByteArray(1, selector) holds one byte even for selector 0, where a C string would come
        // out empty. The source seed is thus a 0 byte followed by the whole of Source.db.
        writeSeed(stores, name, QByteArray(1, selector) + readAndRemove(fileName));
    };
    {
        SqlDeviceDatabase *devices = SqlDeviceDatabase::instance();
        devices->createTable();
        SqlDeviceDatabase::release();
        SourceDatabase source;
        source.connectSqlite();
        source.createTable();
        DEVICE device;
        device.id = 1;
        device.name = QStringLiteral("recorder");
        source.addDevice(device);
        source.disconnectSqlite();
        storeSeed(0, QStringLiteral("source"), QStringLiteral("Source.db"));
    }
    {
        SqlEventDatabase *events = SqlEventDatabase::instance();
        EventDBInfo event;
        qstrncpy(event.alarmtime, "2026-01-02 03:04:05", sizeof event.alarmtime);
        event.dev = 1;
        event.alarmtype = 2;
        events->addAlarmEvent(event);
        // Let go of the store before storeSeed, which opens the file on a second connection to
        // vacuum it and then deletes it.
        SqlEventDatabase::release();
        storeSeed(1, QStringLiteral("events"), QStringLiteral("zozarudaz.db"));
    }
    {
        SqlNlogDatabase *logs = SqlNlogDatabase::instance();
        RoleDBInfo role;
        qstrncpy(role.name, "operators", sizeof role.name);
        logs->addRole(role);
        UserDBInfo user;
        qstrncpy(user.name, "admin", sizeof user.name);
        qstrncpy(user.password, "secret", sizeof user.password);
        logs->addUser(user);
        SqlNlogDatabase::release();
        storeSeed(2, QStringLiteral("logs"), QStringLiteral("qellogs.db"));
    }
    {
        PresetPointDatabase presets;
        presets.connectSqlite();
        presets.createTable();
        PRESETPOINT preset;
        preset.name = QStringLiteral("gate");
        presets.addPresetPoint(preset);
        presets.disconnectSqlite();
        storeSeed(4, QStringLiteral("presets"), QStringLiteral("PresetPoint.db"));
    }
    {
        PlanViewDatabase views;
        views.connectSqlite();
        views.createTable();
        PLANVIEW view;
        view.planviewId = 1;
        view.name = QStringLiteral("lobby");
        views.addPlanViewWithBinds(view, {CHANNELBIND()});
        views.disconnectSqlite();
        storeSeed(5, QStringLiteral("planviews"), QStringLiteral("PlanView.db"));
    }
    {
        PlanFiles::writeOnePlan();
        // Reading the seed deletes the plan file, so the archive block further down writes its
        // plan anew.
        storeSeed(6, QStringLiteral("eventplans"), QLatin1String(EventPlanFile::kFileName));
    }
    {
        // One wall of four screens, two of them bound to a decoder.
        TvWallManage *walls = TvWallManage::InstanceWithoutBridge();
        walls->SetEditMode(TvWallManage::AddMode);
        walls->SetCurrentNameNote(QStringLiteral("lobby"), QStringLiteral("north side"));
        walls->SetCurrentTvSize(4);
        walls->SetCurrentActive(true);
        for (int screen : {1, 2}) {
            DECODINGDATA binding;
            binding.screen = screen;
            binding.deviceid = 3;
            binding.channel = screen;
            walls->ReplaceCurrentDecoding(binding);
        }
        // Comes after the name, size and both bindings are set, and before the release that
        // precedes reading the file.
        walls->SaveCurrentTvWall();
        TvWallManage::release();
        storeSeed(7, QStringLiteral("tvwalls"), QStringLiteral("tvwall.db"));
    }

    {
        // A plan file as the plan page exports it: a plan and a device, then cut short.
        PlanFiles::writeOnePlan();
        {
            // The earlier Source.db went away when its seed was read, so the device has to be
            // stored again for the archive.
            SourceDatabase source;
            source.connectSqlite();
            source.createTable();
            DEVICE device;
            device.id = 1;
            device.name = QStringLiteral("recorder");
            source.addDevice(device);
            source.disconnectSqlite();
        }
        // Both stores are shrunk before packing, since readAndRemove leaves "seed.ep" as it is.
        compact(QLatin1String(PlanArchive::kPlanStore));
        compact(QLatin1String(PlanArchive::kDeviceStore));
        QString error;
        if (!PlanArchive::write(QStringLiteral("seed.ep"), QLatin1String(PlanArchive::kPlanStore),
                                QLatin1String(PlanArchive::kDeviceStore), &error))
            fprintf(stderr, "cannot write the plan file: %s\n", qPrintable(error));
        const QByteArray archive = readAndRemove(QStringLiteral("seed.ep"));
        QFile::remove(QLatin1String(PlanArchive::kPlanStore));
        QFile::remove(QLatin1String(PlanArchive::kDeviceStore));
        const QString folder = corpus.filePath(QStringLiteral("plan_archive"));
        writeSeed(folder, QStringLiteral("exported"), archive);
        // The three cuts end right behind the header, 700 bytes further on, and one byte before
        // the end. left returns the whole array when asked for more than there is, so a very small
        // archive would make the second cut equal to the full one.
        writeSeed(folder, QStringLiteral("sizes_only"), archive.left(PlanArchive::kHeaderBytes));
        writeSeed(folder, QStringLiteral("cut_in_plans"), archive.left(PlanArchive::kHeaderBytes + 700));
        writeSeed(folder, QStringLiteral("last_byte_missing"), archive.left(archive.size() - 1));
    }

    {
        SimDavHeader header;
        header.address = QStringLiteral("10.0.0.2");
        header.id = QStringLiteral("recorder");
        header.width = 704;
        header.height = 576;
        SimDavWriter writer;
        writer.open(QStringLiteral("seed.dav"), header);
        // Two appended seconds give a body of two records, the count the recording target expects
        // to read back.
        writer.append(1767225600);
        writer.append(1767225601);
        writer.close();
        const QByteArray recording = readAndRemove(QStringLiteral("seed.dav"));
        writeSeed(corpus.filePath(QStringLiteral("dav_file")), QStringLiteral("two_seconds"), recording);

        // The stream target reads a buffer size and a seed of the piece lengths first.
        auto control = [](uint32_t bufferBytes, uint32_t pieces) {
            QByteArray bytes;
            for (uint32_t value : {bufferBytes, pieces}) {
                // Writes the lowest byte first whatever the host's byte order: 8192 is 0x2000 and
                // becomes 00 20 00 00. With the second value the control part is 8 bytes long.
                for (int shift = 0; shift < 32; shift += 8)
                    bytes.append(char(value >> shift & 0xff));
            }
            return bytes;
        };
        const QString streams = corpus.filePath(QStringLiteral("play_stream"));
        writeSeed(streams, QStringLiteral("recording"), control(8192, 7) + recording);
        writeSeed(streams, QStringLiteral("small_buffer"), control(0, 12345) + recording);
        writeSeed(streams, QStringLiteral("two_recordings"), control(16384, 99) + recording + recording);
        writeSeed(streams, QStringLiteral("first_piece"), control(4096, 3) + recording.left(700));
        // Skips the header and the first record, so the stream starts at a record boundary but has
        // no header in front.
        writeSeed(streams, QStringLiteral("from_the_second_record"),
                  control(4096, 5) + recording.mid(SimDavWriter::headerSize + SimDavWriter::recordSize));
    }
    writeSeed(corpus.filePath(QStringLiteral("sim_site")), QStringLiteral("built_in"), SimSite::builtInJson());

    // Notice blocks: 0xF0 keeps the block's own code; the reserved field says which
    // pointers are filled in (bit 0 to 2) and whether a request block comes back (bit 3).
    struct Notice
    {
        const char *name;
        int32_t code, reserved, param1, param2, param3, count;
        int64_t param5;
    };
    // Values follow the field order of Notice. In "smart_items", reserved 7 asks for all three
    // pointers, param2 2 makes two items and two face records, and param5 8 makes 8 raw bytes.
    // "smart_faces" also sets bit 2, but its param5 of 0 claims no raw bytes, so the target leaves
    // that pointer null.
    const Notice notices[] = {
        {"online_devices", CMD_SEARCH_DEVICES, 1, 0, 0, 2, 0, 0},
        {"record_search", CMD_SEARCH_RECORD, 1, 0, 1, 0, 2, 0},
        {"decoder_windows", CMD_DECODER_INFO, 1, 0, 4, 0, 0, 0},
        {"decoder_split", CMD_DECODER_INFO, 1, 0, 3, 0, 0, 0},
        {"smart_items", NTF_SMART_ALARM, 7, 101, 2, 1, 0, 8},
        {"smart_faces", NTF_SMART_ALARM, 7, 151, 1, 1, 0, 0},
        {"smart_plates", NTF_SMART_ALARM, 7, 161, 1, 1, 0, 0},
        {"zoom_open", CMD_MAGNIFY_OPEN, 8, 0, 1, 0, 0, 0},
        {"alarm", NTF_ALARM, 0, 233, 1, 1, 0, 0},
        {"login", CMD_LOGIN, 0, 0, 0, 16, 0, 3},
    };
    for (const Notice &notice : notices) {
        LogicMessage block;
        // Clears the fields not set below, so the pointers are null and the seed does not carry
        // stray stack bytes.
        memset(&block, 0, sizeof block);
        block.code = notice.code;
        block.reserved = notice.reserved;
        block.param1 = notice.param1;
        block.param2 = notice.param2;
        block.param3 = notice.param3;
        block.count = notice.count;
        block.param5 = notice.param5;
        qstrncpy(block.text1, "10.0.0.2", sizeof block.text1);
        qstrncpy(block.text2, "admin", sizeof block.text2);
        qstrncpy(block.text3, "\xe5\xbd\x95\xe5\x83\x8f", sizeof block.text3);
        // The block is dumped as it lies in memory, so seeds have to be made again when
        // LogicMessage changes its layout. The target takes the bytes behind it as payload and
        // repeats them to fill each record block: with 18 bytes, byte 18 of a record block is "r"
        // again.
        const QByteArray bytes = QByteArray(1, char(0xF0)) + QByteArray(reinterpret_cast<const char *>(&block), sizeof block)
            + QByteArray("records-0123456789");
        writeSeed(corpus.filePath(QStringLiteral("device_notice")), QLatin1String(notice.name), bytes);
    }
    return 0;
}
