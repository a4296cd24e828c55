#pragma once
// The branch lines and the open and closed arrows the device trees share.

#include <QString>

namespace TreeBranchLook {

// Every item with children shows its arrow, whether or not items follow it:
// the arrow replaces the branch line there instead of being drawn over it.
QString branches();

} // namespace TreeBranchLook
