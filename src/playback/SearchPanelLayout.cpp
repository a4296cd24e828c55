#include "playback/SearchPanelLayout.h"

#include "shell/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace SearchPanelLayout {

int panelHeight(bool insideFullScreen, int desktopHeight)
{
    return insideFullScreen && desktopHeight > 0 ? desktopHeight : kPanelHeight;
}

QVector<int> sectionHeights(int height, const QVector<int> &eighths)
{
    QVector<int> heights;
    for (int part : eighths)
        heights.append((height - 12) * part / 8);
    return heights;
}

bool insideFullScreenMainWindow()
{
    return g_mainWindow && !g_mainWindow->isPlaybackDragOut() && g_mainWindow->isFullScreen();
}

int desktopHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void centreOverMainWindow(QWidget *window, QWidget *owner)
{
    QWidget *over = g_mainWindow;
    if (!over && owner)
        over = owner->window();
    if (over && over != window)
        window->move(over->geometry().center() - window->rect().center());
}

} // namespace SearchPanelLayout
