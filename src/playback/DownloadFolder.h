#pragma once
// Where downloads live: the download folder of config.ini (read afresh each
// time), the file of a running or finished download, and showing a file in the
// desktop's file manager.

#include <QString>

namespace DownloadFolder {

// "FilePath/downfile", or the program folder's "download" when it is empty.
QString current();
// The ".dav" of a finished download: its stored path when that file exists,
// else "<name>.dav" in the current folder. Empty for a name that is not a plain
// file name ("/", "\" or ".."), so nothing outside the folder is ever touched.
QString finishedFile(const QString &name, const QString &storedPath);
bool isPlainName(const QString &name);
// Deletes a file, making it writable first; a missing file is no error.
void removeFile(const QString &path);
// Shows the file selected in the desktop's file manager (over D-Bus), else
// opens its folder. Never runs a command line.
void showInFileManager(const QString &path);

} // namespace DownloadFolder
