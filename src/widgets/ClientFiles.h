#pragma once
// Which files belong to the client in its data folder, so that no export ever
// writes over one of them. Every export asks the same rule.

#include <QString>

namespace ClientFiles {

// The plan import's staged stores ("EPDB.db.import"), the stores they
// replaced ("EPDB.db.replaced") and the marker that the staging is complete.
extern const QString kStagedSuffix;
extern const QString kReplacedSuffix;
extern const QString kImportReadyMarker;

// True when target names a file the client keeps in its data folder: anything
// the folder (or a folder in it) already holds but earlier exports of the
// export's own suffix (".ep", ".xlsx"), and, made or not, its stores with their
// journals and staged imports, its settings ("config.ini", "loginconfig.txt",
// "language.ini", "Theme/tc.ini") and the import marker. Links are followed.
bool isClientFile(const QString &target, const QString &dataFolder, const QString &exportSuffix);

} // namespace ClientFiles
