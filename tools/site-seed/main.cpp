// talvex-site-seed DATA_FOLDER: fills the Source.db of a data folder that has
// none yet with the simulated site; a folder with a Source.db is left alone.

#include "SiteSeed.h"

#include "SimSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 1) {
        err << "usage: talvex-site-seed DATA_FOLDER\n";
        return 2;
    }
    const QDir folder(arguments.first());
    if (!folder.exists() || !QDir::setCurrent(folder.absolutePath())) {
        err << "no data folder " << arguments.first() << '\n';
        return 2;
    }
    if (QFileInfo::exists(QStringLiteral("Source.db")))
        return 0;
    QString source;
    const SiteRows rows = siteRows(SimSite::loadDefault(&source));
    QString error;
    if (!writeSiteRows(rows, &error)) {
        QFile::remove(QStringLiteral("Source.db"));
        err << "the site could not be written: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "site " << source << ": " << rows.devices.size() << " devices, " << rows.channels.size()
                        << " channels\n";
    return 0;
}
