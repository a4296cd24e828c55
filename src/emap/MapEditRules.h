#pragma once
// The checks of the map dialog's Save, in their order, apart from the dialog.

#include <QString>

namespace MapEditRules {

enum Problem {
    NoProblem,
    NothingGiven,    // "Map can't be null!"
    NoPicture,       // "Url can't be null!"
    NoName,          // "Map name can't be null!"
    NameTooLong,     // "name is too long!" (63 UTF-8 bytes at most)
    NotAPicture,     // "Pictures are not supported,please choose another!"
    NameTaken,       // "Hot zone already exists!" (adding only)
};

constexpr int kMaxNameBytes = 63;
constexpr int kMaxDescriptionBytes = 255;

// isPicture reads the file (asked only once the texts are right); nameTaken tells
// whether a stored map already has the name (asked only when adding).
template <typename PictureCheck, typename NameCheck>
Problem check(const QString &name, const QString &picture, bool addMode, PictureCheck isPicture, NameCheck nameTaken)
{
    if (name.isEmpty() && picture.isEmpty())
        return NothingGiven;
    if (picture.isEmpty())
        return NoPicture;
    if (name.isEmpty())
        return NoName;
    if (name.toUtf8().size() > kMaxNameBytes)
        return NameTooLong;
    if (!isPicture(picture))
        return NotAPicture;
    if (addMode && nameTaken(name))
        return NameTaken;
    return NoProblem;
}

} // namespace MapEditRules
