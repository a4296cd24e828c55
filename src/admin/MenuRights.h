#pragma once
// The menu-rights mask of users and roles: each right has a type code (kept in
// the rights tree's items) and a bit. Only eight of the thirteen rights have
// an item, so a mask read back from the tree never holds more than 0x1A57.

#include "records/FixedText.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>
#include <QVector>

namespace MenuRights {

struct Right
{
    int typeCode;
    int bit;
    const char *name; // the item's text in the "PermissionTree" context; null when it has no item
    bool hasItem;
};

// The thirteen rights in type-code order.
const QVector<Right> &all();
// The eight rights with an item in the rights tree, in the tree's order.
QVector<Right> treeRights();

// 0 for a code outside the table.
int bitForCode(int typeCode);

// The user and the role with this id are the system manager and the default
// role: they are never deleted and the user keeps the user-management right.
constexpr int ProtectedId = 1;
constexpr int FirstRunMask = 0x9FF7;
constexpr int AllTreeRights = 0x1A57;
constexpr int UserManageBit = 0x1000;

// What the users and roles tables keep of a name, a password and a remark
// (UTF-8 bytes, terminator excluded).
constexpr int MaxNameBytes = 31;
constexpr int MaxPasswordBytes = 63;
constexpr int MaxMarkBytes = 63;
bool fitsBytes(const QString &text, int maxBytes);

} // namespace MenuRights

namespace MenuRights {
// Copies the UTF-8 form into a fixed field; callers check the length first,
// so no character is ever cut.
template <int N>
void copyText(char (&field)[N], const QString &text)
{
    FixedText::write(field, N, text.toUtf8());
}
} // namespace MenuRights
