#pragma once
// Where the person library keeps its photos: "facedb" in the data folder, one
// "<personId>.jpg" each, written by the person edit dialog. A deleted person
// takes only that file with them: the path a row names may be any file,
// another person's photo included.
//
// A symbolic link at a photo's place is never followed: it is replaced when a
// photo is written there and removed with its person, and whatever it leads
// to stays as it was.

#include <QByteArray>
#include <QList>
#include <QString>

namespace PersonPhotoFolder {

QString path();
// The photo the client writes for that person.
QString photoOf(int personId);
// Writes the person's photo, owner-only, in place of whatever was there.
bool writePhoto(int personId, const QByteArray &jpeg);
// Removes the photo of each person, when it is a plain file or a link.
void removePhotosOf(const QList<int> &personIds);

} // namespace PersonPhotoFolder
