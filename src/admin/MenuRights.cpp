/*
 * One constant table drives everything here: treeRights filters it for the rows of the tree, and
 * bitForCode searches it to turn a row's type code back into a mask bit. A right is therefore
 * added or changed in the table alone, and the constants in the header have to follow it.
 */
#include "admin/MenuRights.h"

#include <QtGlobal>

namespace MenuRights {

const QVector<Right> &all()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The bits of the entries with an item add up to AllTreeRights: 0x1 + 0x2 + 0x4 + 0x10
    // + 0x40 + 0x200 + 0x800 + 0x1000 = 0x1A57.
    static const QVector<Right> rights = {
        {4, 0x1, QT_TRANSLATE_NOOP("PermissionTree", "Preview"), true},       {5, 0x2, QT_TRANSLATE_NOOP("PermissionTree", "Playback"), true},     {6, 0x4, QT_TRANSLATE_NOOP("PermissionTree", "AlarmManage"), true},
        {7, 0x10, QT_TRANSLATE_NOOP("PermissionTree", "LogSearch"), true},    {8, 0x20, QT_TRANSLATE_NOOP("PermissionTree", "TvWall"), false},     {9, 0x40, QT_TRANSLATE_NOOP("PermissionTree", "Emap"), true},
        {10, 0x80, QT_TRANSLATE_NOOP("PermissionTree", "DeviceShow"), false}, {11, 0x100, nullptr, false},    {12, 0x200, QT_TRANSLATE_NOOP("PermissionTree", "DeviceConfig"), true},
        {13, 0x400, nullptr, false},     {14, 0x800, QT_TRANSLATE_NOOP("PermissionTree", "PlanConfig"), true}, {15, 0x1000, QT_TRANSLATE_NOOP("PermissionTree", "UserManage"), true},
        {16, 0x8000, nullptr, false},
    };
    return rights;
}

QVector<Right> treeRights()
{
    QVector<Right> rights;
    for (const Right &right : all()) {
        if (right.hasItem)
            rights.append(right);
    }
    return rights;
}

int bitForCode(int typeCode)
{
    for (const Right &right : all()) {
        if (right.typeCode == typeCode)
            return right.bit;
    }
    return 0;
}

bool fitsBytes(const QString &text, int maxBytes)
{
    // Bytes count, not characters: sixteen "é" take 32 bytes and no longer fit a name of 31.
    return text.toUtf8().size() <= maxBytes;
}

} // namespace MenuRights
