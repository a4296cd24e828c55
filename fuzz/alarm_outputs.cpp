// "alarmoutputs.json" as found in the data folder, the record of the doors
// left open: read as the client reads it at its start. Every entry it holds is
// owed an off; a file that cannot be read is set aside whole and never
// written over; what the client writes after is a record it reads back, the
// entries of the file kept.

#include "FuzzSupport.h"

#include "core/SwitchedOnOutputs.h"

#include <QDir>
#include <QFile>

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral("alarmoutputs.json");
    // No record set aside by an earlier input.
    for (const QString &aside : QDir(FuzzSupport::path(QString())).entryList({name + QStringLiteral(".*")}))
        FuzzSupport::removeFile(aside);
    FuzzSupport::writeFile(name, data, size);
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QList<SwitchedOnOutputs::Entry> entries;
    const bool readable = SwitchedOnOutputs::parse(bytes, &entries);

    SwitchedOnOutputs outputs(FuzzSupport::path(name));
    FuzzSupport::require(outputs.kept(), "the record could not be written");
    if (!readable) {
        FuzzSupport::require(!outputs.setAside().isEmpty(), "an unreadable record was not set aside");
        QFile aside(outputs.setAside());
        FuzzSupport::require(aside.open(QIODevice::ReadOnly) && aside.readAll() == bytes,
                             "the record set aside is not the file as it was");
    }
    // No client runs beside this one: whatever the file held is owed.
    for (const SwitchedOnOutputs::Entry &entry : qAsConst(entries))
        FuzzSupport::require(outputs.owedBy(entry.deviceId).contains(entry.output), "an entry read is not owed");

    FuzzSupport::require(outputs.switchedOn(QStringLiteral("1"), QStringLiteral("S"), 1), "a switch-on not written");
    QList<SwitchedOnOutputs::Entry> written;
    FuzzSupport::require(SwitchedOnOutputs::parse(FuzzSupport::readFile(name), &written), "the record written is unreadable");
    for (const SwitchedOnOutputs::Entry &entry : qAsConst(entries)) {
        const bool kept = std::any_of(written.cbegin(), written.cend(), [&](const SwitchedOnOutputs::Entry &w) {
            return w.deviceId == entry.deviceId && w.output == entry.output;
        });
        FuzzSupport::require(kept, "an entry read was lost at the next write");
    }
    return 0;
}
