/*
 * Packs the plan store and the device store into one export file and brings such a file back in.
 * The layout is two little-endian 64-bit sizes followed by the plan store's and the device store's
 * bytes. An import has three steps: read checks the file and yields Parts, stage writes them
 * beside the current stores, and swapStaged later puts them in place. The last two share no
 * memory; the staged files and the ready marker in the folder tell swapStaged how far things got.
 */
#include "plan/PlanArchive.h"

#include "db/OwnerOnlyFile.h"
#include "db/SqliteFile.h"
#include "plan/PlanLogging.h"
#include "widgets/ClientFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>
#include <QtEndian>


namespace PlanArchive {

namespace {

constexpr qint64 kChunk = 1024;
const QString &kStagedSuffix = ClientFiles::kStagedSuffix;
const QString &kReadyMarker = ClientFiles::kImportReadyMarker;
const QString &kReplacedSuffix = ClientFiles::kReplacedSuffix;

// Appends the whole source file at the target's current position. A file of 2500 bytes goes over
// as 1024, 1024 and 452 bytes, and the next read returns 0, which ends the loop. error must not be
// null and is set only on failure.
bool copyInto(QSaveFile &target, const QString &sourceName, QString *error)
{
    QFile source(sourceName);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    char buffer[kChunk];
    for (;;) {
        const qint64 got = source.read(buffer, kChunk);
        if (got < 0) {
            *error = source.errorString();
            return false;
        }
        if (got == 0)
            return true;
        if (target.write(buffer, got) != got) {
            *error = target.errorString();
            return false;
        }
    }
}

QStringList requiredTables(bool planStore)
{
    if (planStore)
        return {QStringLiteral("EventPlan"), QStringLiteral("EPChannel"), QStringLiteral("EPLinkChannel")};
    return {QStringLiteral("DeviceTable"), QStringLiteral("ChannelTable"), QStringLiteral("GroupTable"),
            QStringLiteral("ChanBindGroupTable")};
}

// Empty, or an intact SQLite file holding the store's tables.
bool checkStore(const QByteArray &bytes, bool planStore, QString *reason)
{
    // A store of zero size is accepted as a part: it has no tables to check.
    if (bytes.isEmpty())
        return true;
    const QString name = QLatin1String(planStore ? kPlanStore : kDeviceStore);
    if (!bytes.startsWith(QByteArrayLiteral("SQLite format 3"))) {
        *reason = QCoreApplication::translate("PlanArchive", "%1 is not a database.").arg(name);
        return false;
    }
    QTemporaryFile copy;
    // SQLite opens a file by name, so the bytes have to be on disk; without the flush some could
    // still sit in the buffer when the reader opens the copy.
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        *reason = copy.errorString();
        return false;
    }
    bool good = false;
    {
        const SqliteReader reader("plan-archive-check", copy.fileName());
        const QSqlDatabase database = reader.database();
        if (reader.isOpen()) {
            QSqlQuery integrity(database);
            // An intact database answers with the single row "ok"; otherwise the rows describe the
            // problems.
            good = integrity.exec(QStringLiteral("PRAGMA integrity_check")) && integrity.next()
                   && integrity.value(0).toString() == QLatin1String("ok");
            QStringList tables;
            QSqlQuery list(database);
            if (good && list.exec(QStringLiteral("select name from sqlite_master where type='table'"))) {
                while (list.next())
                    tables << list.value(0).toString();
            }
            // If listing the tables failed, the list is empty and the store is refused here.
            for (const QString &table : requiredTables(planStore))
                good = good && tables.contains(table);
        }
    }
    if (!good)
        *reason = QCoreApplication::translate("PlanArchive", "%1 is damaged or is not the expected store.").arg(name);
    return good;
}

// The journal files of a store belong to the file they were written for.
void removeCompanions(const QString &store)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(store + QLatin1String(suffix));
}

// Renames a file; error gets the reason of a failure.
bool renameFile(const QString &from, const QString &to, QString *error)
{
    QFile file(from);
    if (file.rename(to))
        return true;
    *error = QCoreApplication::translate("PlanArchive", "%1 could not be renamed to %2: %3")
                 .arg(QFileInfo(from).fileName(), QFileInfo(to).fileName(), file.errorString());
    return false;
}

} // namespace

bool write(const QString &target, const QString &planStore, const QString &deviceStore, QString *error)
{
    QString reason;
    // The folder of the plan store is taken as the client's folder. The check comes before
    // anything is opened, so a refused target is left untouched.
    if (ClientFiles::isClientFile(target, QFileInfo(planStore).absolutePath(), QStringLiteral(".ep"))) {
        reason = QCoreApplication::translate("PlanArchive", "%1 is one of the client's own files; choose another file.")
                     .arg(QFileInfo(target).fileName());
        if (error)
            *error = reason;
        qCWarning(lcPlan) << "Plan export to" << target << "refused:" << reason;
        return false;
    }
    // Measured up front because the header with the sizes is written before the data.
    const qint64 planSize = QFileInfo(planStore).size();
    const qint64 deviceSize = QFileInfo(deviceStore).size();
    QSaveFile file(target);
    bool done = OwnerOnlyFile::open(file);
    if (done) {
        uchar header[kHeaderBytes];
        qToLittleEndian<qint64>(planSize, header);
        qToLittleEndian<qint64>(deviceSize, header + 8);
        done = file.write(reinterpret_cast<const char *>(header), kHeaderBytes) == kHeaderBytes;
    }
    if (!done)
        reason = file.errorString();
    done = done && copyInto(file, planStore, &reason) && copyInto(file, deviceStore, &reason);
    // The stores may have changed between measuring and copying.
    if (done && file.size() != kHeaderBytes + planSize + deviceSize) {
        // For stores measured at 4096 and 8192 bytes, exactly 12288 bytes must follow the header;
        // otherwise read could cut the parts at the wrong place.
        reason = QCoreApplication::translate("PlanArchive", "A store changed while it was copied.");
        done = false;
    }
    // QSaveFile writes to a temporary file and replaces the target only here, so an earlier
    // failure leaves an existing export as it was.
    if (done && !file.commit()) {
        reason = file.errorString();
        done = false;
    }
    if (!done) {
        file.cancelWriting();
        if (error)
            *error = reason;
        qCWarning(lcPlan) << "Plan export to" << target << "failed:" << reason;
    }
    return done;
}

// Fills parts only when everything passes; on failure the caller's parts stay as they were and
// reason, if given, gets the text.
bool read(const QString &fileName, Parts *parts, QString *reason)
{
    QString why;
    QFile file(fileName);
    bool good = file.open(QIODevice::ReadOnly);
    if (!good)
        why = file.errorString();
    const QByteArray header = good ? file.read(kHeaderBytes) : QByteArray();
    if (good && header.size() != kHeaderBytes) {
        why = QCoreApplication::translate("PlanArchive", "The file is too short.");
        good = false;
    }
    qint64 planSize = 0;
    qint64 deviceSize = 0;
    if (good) {
        planSize = qFromLittleEndian<qint64>(header.constData());
        deviceSize = qFromLittleEndian<qint64>(header.constData() + 8);
        // The second size is compared with room - planSize, as adding two sizes from the file
        // could overflow. With 100 bytes of room, sizes of 60 and 50 are refused because 50 > 40.
        const qint64 room = file.size() - kHeaderBytes;
        if (planSize < 0 || deviceSize < 0) {
            why = QCoreApplication::translate("PlanArchive", "The file gives a negative size.");
            good = false;
        } else if (planSize > room || deviceSize > room - planSize) {
            why = QCoreApplication::translate("PlanArchive", "The file is shorter than its sizes say.");
            good = false;
        }
    }
    Parts read;
    if (good) {
        read.planStore = file.read(planSize);
        read.deviceStore = file.read(deviceSize);
        if (read.planStore.size() != planSize || read.deviceStore.size() != deviceSize) {
            why = file.errorString();
            good = false;
        }
    }
    good = good && checkStore(read.planStore, true, &why) && checkStore(read.deviceStore, false, &why);
    if (!good) {
        if (reason)
            *reason = why;
        qCWarning(lcPlan) << "Plan file" << fileName << "refused:" << why;
        return false;
    }
    *parts = read;
    return true;
}

// An old marker is taken away first, so that a stop halfway through writing a new pair over an
// earlier one leaves no marker, and swapStaged throws the mixed files away. The stores in use are
// not touched.
bool stage(const Parts &parts, const QString &folder, QString *error)
{
    const QDir dir(folder);
    QString reason;
    // The marker goes last: only a complete pair is ever swapped in.
    QFile::remove(dir.filePath(kReadyMarker));
    const bool done =
        OwnerOnlyFile::write(dir.filePath(QLatin1String(kPlanStore) + kStagedSuffix), parts.planStore, &reason)
        && OwnerOnlyFile::write(dir.filePath(QLatin1String(kDeviceStore) + kStagedSuffix), parts.deviceStore, &reason)
        && OwnerOnlyFile::write(dir.filePath(kReadyMarker), QByteArray(), &reason);
    if (!done) {
        QFile::remove(dir.filePath(QLatin1String(kPlanStore) + kStagedSuffix));
        QFile::remove(dir.filePath(QLatin1String(kDeviceStore) + kStagedSuffix));
        if (error)
            *error = reason;
    }
    return done;
}

// Meant to run while neither store is open, since it renames the stores and deletes their journal
// files.
SwapResult swapStaged(const QString &folder, QString *reason)
{
    const QDir dir(folder);
    const QString stores[2] = {dir.filePath(QLatin1String(kPlanStore)), dir.filePath(QLatin1String(kDeviceStore))};
    const QString marker = dir.filePath(kReadyMarker);
    if (!QFile::exists(marker)) {
        for (const QString &store : stores)
            QFile::remove(store + kStagedSuffix);
        return SwapResult::NothingStaged;
    }
    // The marker follows a complete pair: a staged store that is gone while its
    // store is there was put in place by a swap that was cut short (the program
    // killed in the middle of it), and the rest of that swap is done now.
    bool staged[2] = {false, false};
    // If an earlier run stopped after placing the plan store, staged becomes {false, true} and
    // only the device store is still handled.
    for (int i = 0; i < 2; ++i) {
        staged[i] = QFile::exists(stores[i] + kStagedSuffix);
        if (!staged[i] && !QFile::exists(stores[i])) {
            qCWarning(lcPlan) << "Incomplete plan import thrown away";
            for (const QString &other : stores)
                QFile::remove(other + kStagedSuffix);
            QFile::remove(marker);
            return SwapResult::NothingStaged;
        }
    }

    // Move the current stores aside first, so that a failure can put them back.
    bool moved[2] = {false, false};
    bool good = true;
    QString why;
    for (int i = 0; i < 2 && good; ++i) {
        if (!staged[i])
            continue;
        // QFile::rename does not overwrite an existing file, so a leftover under this name would
        // block moving the store aside.
        QFile::remove(stores[i] + kReplacedSuffix);
        if (QFile::exists(stores[i])) {
            moved[i] = renameFile(stores[i], stores[i] + kReplacedSuffix, &why);
            good = moved[i];
        }
    }
    bool placed[2] = {false, false};
    for (int i = 0; i < 2 && good; ++i) {
        if (!staged[i])
            continue;
        placed[i] = renameFile(stores[i] + kStagedSuffix, stores[i], &why);
        good = placed[i];
    }
    if (!good) {
        // The new file has to leave the store's name before the old one can return to it. If the
        // plan store was placed and the device store then failed, the plan store goes back to its
        // staged name and the stores moved aside are renamed back.
        for (int i = 0; i < 2; ++i) {
            if (placed[i])
                QFile::rename(stores[i], stores[i] + kStagedSuffix);
            if (moved[i])
                QFile::rename(stores[i] + kReplacedSuffix, stores[i]);
        }
        // Whatever stood in the way would stand there at every start again.
        for (const QString &store : stores)
            QFile::remove(store + kStagedSuffix);
        QFile::remove(marker);
        qCWarning(lcPlan) << "The imported plans could not be put in place; the stores are kept:" << why;
        if (reason)
            *reason = why;
        return SwapResult::Failed;
    }
    // The old stores are given up only now that both new ones are in place. A journal left from an
    // old store could otherwise be applied to the new one when SQLite opens it.
    for (const QString &store : stores) {
        QFile::remove(store + kReplacedSuffix);
        removeCompanions(store);
    }
    // Removed last: if a run stops just before this, the next one finds no staged files, renames
    // nothing and only repeats the cleaning up.
    QFile::remove(marker);
    qCInfo(lcPlan) << "Imported plans and devices put in place";
    return SwapResult::Swapped;
}

} // namespace PlanArchive
