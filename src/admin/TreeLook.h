#pragma once
// The style sheets the rights trees share.

#include <QString>

namespace TreeLook {

// The thin vertical scroll bar of lists and trees.
QString thinScrollBarStyle();
// The menu-rights tree: branch pictures of the device tree and the thin scroll bar.
QString rightsTreeStyle();
// The channel-rights tree: room for the search line on top, check-box pictures.
QString channelTreeStyle();

} // namespace TreeLook
