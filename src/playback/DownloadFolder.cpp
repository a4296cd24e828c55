/*
 * Turns a download's name and stored path into a file on disk, then deletes that file or points
 * the desktop at it. finishedFile vets the name first and falls back on current() when the stored
 * path no longer serves. The functions share no state of their own, so they can be called in any
 * order.
 */
#include "playback/DownloadFolder.h"

#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "playback/PlaybackLogging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace DownloadFolder {

QString current()
{
    GlobalDataCenter *settings = GlobalDataCenter::instance();
    const QString value = ConfigFile(settings->programFolder()).readText(QStringLiteral("FilePath/downfile"));
    return value.isEmpty() ? settings->defaultFilePath(QStringLiteral("downfile")) : value;
}

bool isPlainName(const QString &name)
{
    // A ".." is refused wherever it stands, so "a..b" fails just as "../a" does.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

QString finishedFile(const QString &name, const QString &storedPath)
{
    if (!isPlainName(name))
        return QString();
    const QString fileName = name + QLatin1String(".dav");
    // The stored path counts only when its last part matches: for the name "gate", "/old/gate.dav"
    // is used if it exists, while "/old/door.dav" is ignored. The fallback below is returned
    // without an existence check.
    if (!storedPath.isEmpty() && QFileInfo(storedPath).fileName() == fileName && QFileInfo::exists(storedPath))
        return storedPath;
    return current() + QLatin1Char('/') + fileName;
}

void removeFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile file(path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!file.remove())
        qCWarning(lcPlayback) << "could not delete" << path << file.errorString();
}

void showInFileManager(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, which stays empty here.
    call << QStringList{QUrl::fromLocalFile(absolute).toString()} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Blocks the caller for 2000 ms at most; an error reply or a timeout falls through to
        // opening the folder.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(absolute).absolutePath()));
}

} // namespace DownloadFolder
