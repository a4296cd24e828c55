#pragma once
// Files the client keeps for the operator alone (its stores, settings, login
// line, exported plans, imported pictures): readable and writable by their
// owner only, made so before anything is written into them.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QSaveFile;

namespace OwnerOnlyFile {

constexpr QFileDevice::Permissions kPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Restricts an existing file to its owner.
bool restrict(const QString &fileName);

// Creates the file empty and owner-only unless it exists; false when it could
// not be created.
bool createEmpty(const QString &fileName);

// Opens the save file for writing, unbuffered, and restricts its new copy before
// anything goes in (a new copy takes the old file's permissions or the process's
// defaults). Each write's count is what reached the file: a caller checks it.
bool open(QSaveFile &file);

// Replaces the file's content with the bytes, atomically, owner-only, or leaves
// it as it was (also when the disk fills mid-write); error (when given) gets the
// reason of a failure.
bool write(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

} // namespace OwnerOnlyFile
