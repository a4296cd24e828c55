#pragma once
// The live view's wall page: a wall view in operation mode behind the grid
// page's interface.

#include "videogrid/VideoWallPage.h"

#include <QPointer>

#include "tvwall/RichScreen.h"

class TvWallPage : public VideoWallPage
{
public:
    explicit TvWallPage(QWidget *parent);

    QWidget *widget() override;
    int wallCount() override;
    void splitScreen(int walls) override;
    void refreshTvWallList() override;
    void setShowMode(int mode) override;
    void setBackHandler(std::function<void()> back) override;

    RichScreen *view() const { return m_view; }

private:
    // The grid page's stack owns the widget.
    QPointer<RichScreen> m_view;
};
