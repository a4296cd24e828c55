/*
 * Answers questions about work areas and the main window from its arguments alone; it keeps no
 * state, so calls may come in any order. The results chain: the right from requiredRight goes to
 * hasRight, the size from detachedSize to detachedPlace, and the pair from mainWindowSize to
 * mainWindowPlace, which fits it to the screen.
 */
#include "shell/WorkAreaRules.h"

namespace WorkAreaRules {

Right requiredRight(TitleWidget::Area area)
{
    switch (area) {
    case TitleWidget::Real1:
    case TitleWidget::Real2:
    case TitleWidget::Real3:
    case TitleWidget::Real4:
        return Preview;
    case TitleWidget::EventCenter:
        return AlarmManage;
    case TitleWidget::PlayBack:
        return Playback;
    case TitleWidget::EventPro:
        return LogSearch;
    case TitleWidget::ConfigSet:
        return PlanConfig;
    case TitleWidget::ResManage:
        return DeviceConfig;
    case TitleWidget::UserManage:
        return UserManage;
    case TitleWidget::Emap:
        return Emap;
    // Areas not listed above, such as VistorSys and Profile, ask for no right.
    default:
        return NoRight;
    }
}

bool hasRight(int rights, Right right)
{
    // NoRight is 0, so the mask test alone would refuse it to everyone.
    return right == NoRight || (rights & right) != 0;
}

QSize detachedSize(TitleWidget::Area area)
{
    switch (area) {
    case TitleWidget::ConfigSet:
        return QSize(1024, 670);
    case TitleWidget::VistorSys:
    case TitleWidget::Profile:
        return QSize(1220, 768);
    default:
        return QSize(1024, 768);
    }
}

QRect detachedPlace(const QRect &area, const QSize &size)
{
    if (area.isEmpty())
        return QRect(QPoint(0, 200), size);
    const QSize fitted = size.boundedTo(area.size());
    // A window 768 high gets top 132 in an area 900 high, touching its bottom, and the full 200 in
    // one 1040 high.
    const int top = qMin(200, area.height() - fitted.height());
    return QRect(QPoint(area.x() + (area.width() - fitted.width()) / 2, area.y() + top), fitted);
}

WindowSize mainWindowSize(int layout, int configuredWidth, int configuredHeight)
{
    const QSize standardMinimum(352, 288);
    switch (layout) {
    case 0:
        return {QSize(configuredWidth, configuredHeight), QSize(configuredWidth, configuredHeight)};
    case 1:
        return {standardMinimum, QSize(1220, 768)};
    default:
        return {standardMinimum, QSize(1024, 768)};
    }
}

WindowPlace mainWindowPlace(const WindowSize &wanted, const QRect &area)
{
    if (area.isEmpty())
        return {wanted.minimum, wanted.size, QPoint(0, 0)};
    const QSize size = wanted.size.boundedTo(area.size());
    const QPoint position(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    // For layout 0 the minimum equals the configured size; uncut, it could push the window back
    // beyond the area.
    return {wanted.minimum.boundedTo(area.size()), size, position};
}

int monitorToOpen(const bool open[4], const bool draggedOut[4])
{
    for (int index = 0; index < MonitorCount; ++index) {
        if (!open[index] && !draggedOut[index])
            return index + 1;
    }
    return 0;
}

} // namespace WorkAreaRules
