#pragma once
// The folder "mapimg" in the data folder, where the client keeps its own copy of
// every map picture. A picture is copied in under a free name, through a temporary
// file, so no picture of another map is ever replaced or removed.

#include <QString>

namespace MapPictureFolder {

// The folder's absolute path (in the working folder, the client's data folder).
QString path();
// True when the file already lies in the folder: it is used in place.
bool contains(const QString &file);

struct Import
{
    bool ok = false;
    QString storedPath; // the picture the map row will name
};

// Copies a picture into the folder under its own name, or name_1, name_2 ... when
// that is taken; a picture already in the folder is used in place.
Import import(const QString &picture);

} // namespace MapPictureFolder
