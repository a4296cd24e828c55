#pragma once
// What the first live-view area's grid page needs of the video-wall operation
// page: the wall's own subsystem implements it and registers a maker. Without a
// maker no page offers "Video-wall".

#include <functional>
#include <memory>

class QWidget;

class VideoWallPage
{
public:
    virtual ~VideoWallPage() = default;

    // The page shown in place of the grid; owned by the grid page's stack.
    virtual QWidget *widget() = 0;
    // Number of walls configured; the page splits into that many.
    virtual int wallCount() = 0;
    virtual void splitScreen(int walls) = 0;
    virtual void refreshTvWallList() = 0;
    virtual void setShowMode(int mode) = 0;
    // Called when the operator returns from the wall to the grid.
    virtual void setBackHandler(std::function<void()> back) = 0;
};

using VideoWallPageMaker = std::function<std::unique_ptr<VideoWallPage>(QWidget *parent)>;
