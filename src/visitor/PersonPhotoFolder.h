#pragma once
// Where the person library keeps its photos: "facedb" in the data folder, one
// "<personId>.jpg" each. Only files of that folder are ever removed with a
// person: a path read from the store may name any file.

#include <QStringList>

namespace PersonPhotoFolder {

QString path();
// Removes each file that lies in the folder; a path elsewhere is left alone.
void removePhotos(const QStringList &files);

} // namespace PersonPhotoFolder
