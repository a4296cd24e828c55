#pragma once
// Brings a control or mark up over the native video windows it stands on.
// QWidget::raise() restacks a native child on the display only when its place
// among its Qt siblings changes: one already last there stays under native
// windows the display made or raised after it (a video window made native when
// it first plays, one raised as it was selected). The widget's own window is
// raised on the display as well.

class QWidget;

void raiseAboveVideo(QWidget *overlay);
