#pragma once
// The arithmetic of the screen grid: which layout a window count uses, where
// each window of a layout goes, the maximised window and the windows a group
// drop fills. Window numbers are 1-based, list positions 0-based.

#include <QRect>
#include <QSize>
#include <QVector>

namespace GridGeometry {

constexpr int kMaximumWindows = 64;

// The layouts the grid can show, smallest first.
const QVector<int> &layouts();

// The layout used for a requested window count: the smallest layout that holds
// it. 0 for a count outside 1..kMaximumWindows, which leaves the split as it is.
int roundedSplit(int requested);

// The rectangle of every window of the layout in list order inside an area of
// the given size; empty for a count that is no layout. Neighbours overlap by
// one or two pixels so that no seam of background shows between them. In a
// playback grid the two middle rows of the 16-window layout are a pixel shorter.
QVector<QRect> windowRects(int split, const QSize &area, bool playbackGrid = false);

// A maximised window fills the grid less its one-pixel margin.
QRect maximisedRect(const QSize &area);

// What a window can do when a group is dropped on the grid.
enum class WindowUse {
    Free,    // idle: takes the next channel
    Playing, // shows video: kept as it is
    Opening, // a request is still out: skipped, takes no channel
};

struct GroupDrop
{
    int split = 0;           // the layout after the drop
    QVector<int> windows;    // window numbers that get a channel, one per channel in order
    int droppedChannels = 0; // channels at the end of the group that find no window
};

// Channels of a group dropped on window dropWindow fill the usable windows from
// that window on; the split grows to the smallest layout that holds them, at
// most kMaximumWindows. uses holds the state of the existing windows in list
// order; windows past its end are free. A drop outside 1..split fills nothing.
GroupDrop groupDrop(int split, int dropWindow, int channelCount, const QVector<WindowUse> &uses);

} // namespace GridGeometry
