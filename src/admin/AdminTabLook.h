#pragma once
// The tab look of the administration windows (user management, system setup):
// tabs on the left, the selected tab white with a green top edge.

#include <QString>

namespace AdminTabLook {

QString tabWidgetStyle();

} // namespace AdminTabLook
