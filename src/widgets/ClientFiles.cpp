#include "widgets/ClientFiles.h"

#include <QFileInfo>
#include <QStringList>

namespace ClientFiles {

const QString kStagedSuffix = QStringLiteral(".import");
const QString kReplacedSuffix = QStringLiteral(".replaced");
const QString kImportReadyMarker = QStringLiteral("plan-import.ready");

bool isClientFile(const QString &target, const QString &dataFolder, const QString &exportSuffix)
{
    const QFileInfo info(target);
    // The path as it really is (links resolved); the file itself may not exist yet.
    QString path = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (path.isEmpty())
        return false;
    path += QLatin1Char('/') + info.fileName();
    if (info.exists())
        path = info.canonicalFilePath();
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    if (folder.isEmpty() || !path.startsWith(folder + QLatin1Char('/')))
        return false;
    QString name = path.mid(folder.size() + 1);
    // Whatever the folder already holds is the client's, except earlier exports.
    if (QFileInfo::exists(path) && !name.endsWith(exportSuffix, Qt::CaseInsensitive))
        return true;
    // Files the client makes there when it needs them.
    const QStringList made{QStringLiteral("config.ini"), QStringLiteral("loginconfig.txt"), QStringLiteral("language.ini"),
                           QStringLiteral("Theme/tc.ini"), kImportReadyMarker};
    if (made.contains(name))
        return true;
    if (name.contains(QLatin1Char('/')))
        return false;
    for (const QString &companion : {kStagedSuffix, kReplacedSuffix}) {
        if (name.endsWith(companion))
            name.chop(companion.size());
    }
    for (const char *journal : {"-journal", "-wal", "-shm"}) {
        if (name.endsWith(QLatin1String(journal)))
            name.chop(int(qstrlen(journal)));
    }
    return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

} // namespace ClientFiles
