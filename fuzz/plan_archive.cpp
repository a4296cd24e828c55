// An ".ep" plan file picked for import, read and checked the way the plan page
// does. A refused file changes nothing: no staged file, both stores as they were.
// An accepted one holds exactly the two parts its sizes name; it is staged,
// swapped in as at the next start, and the client opens the stores it brought.

#include "FuzzSupport.h"
#include "PlanFiles.h"

#include "db/SqlDeviceDatabase.h"
#include "db/SqliteFile.h"
#include "plan/EventPlanFile.h"
#include "plan/PlanArchive.h"

#include <QDir>
#include <QMap>
#include <QtEndian>

namespace {

// The subfolder keeps the picked file out of dataFolder(), which lists only the top level, so
// writing it does not count as a change.
const QString kPicked = QStringLiteral("picked/import.ep");
// Two different marker texts, compared byte for byte later, so a replaced or mixed-up store shows.
const QByteArray kPlanStore("the stores in use before the import: plans");
const QByteArray kDeviceStore("the stores in use before the import: devices");

void putStoresInUse()
{
    // An earlier accepted input leaves its imported stores behind; without this clearing they
    // would leak into the next run's comparisons. Subfolders stay.
    QDir folder(FuzzSupport::path(QString()));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    FuzzSupport::writeFile(QLatin1String(PlanArchive::kPlanStore), reinterpret_cast<const uint8_t *>(kPlanStore.data()),
                           size_t(kPlanStore.size()));
    FuzzSupport::writeFile(QLatin1String(PlanArchive::kDeviceStore),
                           reinterpret_cast<const uint8_t *>(kDeviceStore.data()), size_t(kDeviceStore.size()));
}

// Every file of the data folder with its bytes.
QMap<QString, QByteArray> dataFolder()
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a leftover whose name starts with a dot still makes two
    // snapshots differ.
    for (const QString &name : QDir(FuzzSupport::path(QString())).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, FuzzSupport::readFile(name));
    return files;
}

// What the client does with the swapped-in stores at its start.
void openStores()
{
    PlanFiles::loadAsTheClientDoes();

    SqlDeviceDatabase *devices = SqlDeviceDatabase::instance();
    DeviceDBInfo device;
    DeviceDBInfo *deviceRows = nullptr;
    int count = 0;
    devices->getDevice(device, &deviceRows, count);
    // The buffer is freed with the count its own getter set, so this has to come before count goes
    // back to 0 for the next query.
    SqlDeviceDatabase::freeBuffer(deviceRows, count);
    ChanDBInfo channel;
    channel.myGroup = -1;
    ChanDBInfo *channelRows = nullptr;
    count = 0;
    devices->getChan(channel, &channelRows, count);
    SqlDeviceDatabase::freeBuffer(channelRows, count);
    GroupDBInfo group;
    GroupDBInfo *groupRows = nullptr;
    count = 0;
    devices->getGroup(group, &groupRows, count);
    SqlDeviceDatabase::freeBuffer(groupRows, count);
    // Ends the shared instance, so that the next input starts from its own stores and not from
    // this one's.
    SqlDeviceDatabase::release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir().mkpath(FuzzSupport::path(QStringLiteral("picked")));
    putStoresInUse();
    const QMap<QString, QByteArray> before = dataFolder();
    FuzzSupport::writeFile(kPicked, data, size);

    PlanArchive::Parts parts;
    QString reason;
    if (!PlanArchive::read(FuzzSupport::path(kPicked), &parts, &reason)) {
        FuzzSupport::require(!reason.isEmpty(), "a file refused without a reason");
        FuzzSupport::require(parts.planStore.isEmpty() && parts.deviceStore.isEmpty(), "a refused file gave parts");
        FuzzSupport::require(dataFolder() == before, "a refused file changed the data folder");
        return 0;
    }

    // Has to come before the two reads below, which take bytes 0 to 15 of the input.
    FuzzSupport::require(size >= size_t(PlanArchive::kHeaderBytes), "a file without its sizes accepted");
    const qint64 planSize = qFromLittleEndian<qint64>(data);
    const qint64 deviceSize = qFromLittleEndian<qint64>(data + 8);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    FuzzSupport::require(planSize >= 0 && deviceSize >= 0, "a negative size accepted");
    const qint64 room = qint64(size) - PlanArchive::kHeaderBytes;
    // Compares by subtraction because planSize + deviceSize could overflow qint64. With a room of
    // 10 and a planSize of 4, deviceSize may be at most 6; 7 fails. The first half and the sign
    // check above keep room - planSize between 0 and room. Bytes left over after both parts are
    // not objected to.
    FuzzSupport::require(planSize <= room && deviceSize <= room - planSize, "sizes past the end of the file accepted");
    const int deviceStart = PlanArchive::kHeaderBytes + int(planSize);
    // The device part starts right where the plan part ends; a size of 0 expects an empty part.
    FuzzSupport::require(parts.planStore == bytes.mid(PlanArchive::kHeaderBytes, int(planSize))
                             && parts.deviceStore == bytes.mid(deviceStart, int(deviceSize)),
                         "the parts are not the bytes the sizes name");
    FuzzSupport::require(dataFolder() == before, "reading a file changed the data folder");

    const QString folder = FuzzSupport::path(QString());
    FuzzSupport::require(PlanArchive::stage(parts, folder, &reason), "an accepted file not staged");
    // Staging may only add files; the store in use keeps its marker text until swapStaged() runs.
    FuzzSupport::require(dataFolder().value(QLatin1String(PlanArchive::kPlanStore)) == kPlanStore,
                         "staging replaced the plan store in use");
    FuzzSupport::require(PlanArchive::swapStaged(folder) == PlanArchive::SwapResult::Swapped,
                         "a staged import not swapped in");
    const QMap<QString, QByteArray> after = dataFolder();
    // Exactly two files means that no staged copy or backup is left at the top level after the
    // swap.
    FuzzSupport::require(after.size() == 2 && after.value(QLatin1String(PlanArchive::kPlanStore)) == parts.planStore
                             && after.value(QLatin1String(PlanArchive::kDeviceStore)) == parts.deviceStore,
                         "the swapped-in stores are not the imported parts");
    // The parts can be arbitrary bytes, not databases at all. No result is checked here: the
    // stores only have to be opened and read without a crash.
    openStores();
    return 0;
}
