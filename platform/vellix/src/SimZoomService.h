#pragma once
// Digital zoom (218/219 for live windows, 514/515 for playback windows): a
// rectangle of the source window's picture shown enlarged in a zoom window.

#include "SimService.h"

#include <QHash>
#include <QRect>

class SimZoomService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {218, 219, 514, 515}; }
    void handle(const LogicMessage &request) override;
    void reset() override;
    void windowReleased(int window) override;
    bool describeWindow(int window, VellixSimWindowInfo *info) const override;
    bool describePattern(int window, SimPatternSpec *spec) const override;

private:
    struct Zoom
    {
        int sourceWindow = 0;
        QRect rect;
        bool active = false;
        qint64 startedMs = 0;
    };

    QHash<int, Zoom> m_zooms;   // by zoom window
};
