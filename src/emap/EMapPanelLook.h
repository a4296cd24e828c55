#pragma once
// The panel the e-map's small windows (marker edit, rotation) paint: their
// style sheet's ground, then a light grey face inside a grey rounded outline.

class QWidget;

namespace EMapPanelLook {

void paint(QWidget *widget);

} // namespace EMapPanelLook
