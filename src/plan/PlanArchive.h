#pragma once
// The alarm-plan file ".ep": two signed 64-bit little-endian sizes, then the
// bytes of the plan store "EPDB.db" and of the device store "Source.db".
//
// Writing makes a complete file or none. Reading checks the whole file before
// anything is replaced; an accepted file is staged beside the stores and swapped
// in by the next start, before any store is opened, both stores or neither.

#include <QByteArray>
#include <QString>

namespace PlanArchive {

constexpr int kHeaderBytes = 16;
constexpr const char *kPlanStore = "EPDB.db";
constexpr const char *kDeviceStore = "Source.db";

struct Parts
{
    QByteArray planStore;
    QByteArray deviceStore;
};

// Writes the two stores (read-only, byte for byte) into target through a
// temporary file beside it, readable by the owner only; an older target stays
// as it was unless every write succeeded. A target that is one of the client's
// own files in the plan store's folder is refused. error gets the reason of a
// failure.
bool write(const QString &target, const QString &planStore, const QString &deviceStore, QString *error);

// Reads and checks a file: sizes not negative, both parts inside the file, each
// part empty or an intact SQLite file with its store's tables.
bool read(const QString &file, Parts *parts, QString *reason);

// Puts the parts beside the stores of folder for the next start.
bool stage(const Parts &parts, const QString &folder, QString *error);

enum class SwapResult { NothingStaged, Swapped, Failed };
// At start-up, before any store opens: replaces both stores of folder by a
// complete staged pair, or neither. An incomplete stage is thrown away, and so
// is a stage that could not be put in place (reason says why), so that it is
// not tried again at every start.
SwapResult swapStaged(const QString &folder, QString *reason = nullptr);

} // namespace PlanArchive
