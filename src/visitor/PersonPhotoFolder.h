#pragma once
// Where the person library keeps its photos: "facedb" in the data folder, one
// "<personId>.jpg" each, written by the person edit dialog. A deleted person
// takes only that file with them: the path a row names may be any file,
// another person's photo included.

#include <QList>
#include <QString>

namespace PersonPhotoFolder {

QString path();
// The photo the client writes for that person.
QString photoOf(int personId);
// Removes the photo of each person, when it is a plain file.
void removePhotosOf(const QList<int> &personIds);

} // namespace PersonPhotoFolder
