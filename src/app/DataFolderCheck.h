#pragma once
// Whether the client can keep its data in the data folder: the folder takes
// new files (the stores' journals need that) and every store, the settings and
// the login file that are there can be read and written. Without this a
// client in such a folder would start with an empty site, or lose every
// change and alarm without a word.

#include <QString>

namespace DataFolderCheck {

// Empty when the folder is fit; else what is wrong, in words for the user.
QString problem(const QString &folder);

} // namespace DataFolderCheck
