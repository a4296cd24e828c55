#pragma once
// The thin vertical scroll bar of the device trees and the person-library
// lists: a translucent grey handle and picture arrows.

#include <QString>

namespace ScrollBarLook {

QString thinVertical();

} // namespace ScrollBarLook
