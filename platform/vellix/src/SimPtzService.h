#pragma once
// Pan-tilt-zoom heads (601, 602, 603, 607): continuous moves between a start and
// a stop, lens groups, presets and click-to-centre.

#include "SimService.h"

#include <QHash>
#include <QPair>

class SimPtzService : public SimService
{
public:
    using SimService::SimService;

    QVector<int> codes() const override { return {601, 602, 603, 607}; }
    void handle(const LogicMessage &request) override;
    void reset() override { m_heads.clear(); }

    // Where the head of a channel points now.
    void head(int device, int channel0, int *pan, int *tilt, int *zoom) const;
    // The preset the head went to last, 0 once it moved away or never went to one.
    int preset(int device, int channel0) const;

private:
    struct Head
    {
        double pan = 0, tilt = 0, zoom = 0, focus = 0, iris = 0;
        int panDirection = 0, tiltDirection = 0, moveSpeed = 0;
        qint64 moveSinceMs = 0;
        int lensGroup = 0, lensDirection = 0, lensSpeed = 0;
        qint64 lensSinceMs = 0;
        QHash<int, QPair<double, double>> presets;
        QHash<int, double> presetZoom;
        int atPreset = 0;
    };
    using Key = QPair<int, int>;   // device, channel0

    Head *headOf(const LogicMessage &request, const QByteArray &id);
    // Folds the motion so far into the position.
    void settle(Head &head) const;
    static void settled(const Head &head, qint64 nowMs, double *pan, double *tilt, double *zoom, double *focus, double *iris);

    QHash<Key, Head> m_heads;
};
