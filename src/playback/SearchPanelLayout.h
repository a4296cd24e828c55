#pragma once
// Sizes and placement shared by the two search panels.

#include <QVector>

class ContentTitleWidget;
class QWidget;

namespace SearchPanelLayout {

constexpr int kPanelHeight = 640;

// The panel's height: the desktop's while the playback page sits inside a
// full-screen main window, else kPanelHeight.
int panelHeight(bool insideFullScreen, int desktopHeight);
// The sections' heights: (height - 12) split in eighths, each cut to whole pixels.
QVector<int> sectionHeights(int height, const QVector<int> &eighths);
// Whether the playback page sits inside a full-screen main window.
bool insideFullScreenMainWindow();
int desktopHeight();
// Moves a window so that it is centred over the main window (else over the
// window of `owner`).
void centreOverMainWindow(QWidget *window, QWidget *owner);

// Stacks the panel's three sections in a vertical splitter that fills it and
// cannot be dragged.
void stackSections(QWidget *panel, QWidget *const (&sections)[3]);
// The top section: the organisation tree and the view tree, each under its
// title, on the light blue ground.
QWidget *treeSection(ContentTitleWidget *orgTitle, QWidget *orgTree, ContentTitleWidget *viewTitle,
                     QWidget *viewTree);
// Fixes the panel's height (panelHeight) and its sections' (sectionHeights of
// eighths); answers whether the page sits inside a full-screen main window.
bool fitSections(QWidget *panel, QWidget *const (&sections)[3], const QVector<int> &eighths);

} // namespace SearchPanelLayout
