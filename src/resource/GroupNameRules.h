#pragma once
// The name the group page proposes for a new group: the translated "Group_"
// and the next group number, at least three digits.

#include <QString>

QString proposedGroupName(const QString &prefix, int largestGroupId);
