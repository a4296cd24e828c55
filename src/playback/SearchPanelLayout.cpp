/*
 * Sizes and places a search panel made of three stacked sections. stackSections builds the frame
 * once, and fitSections then sets the heights, asking insideFullScreenMainWindow and desktopHeight
 * for the current state and passing it through panelHeight and sectionHeights. No state is kept
 * here, so fitSections has to run again whenever the full-screen state changes.
 */
#include "playback/SearchPanelLayout.h"

#include "playback/ContentTitleWidget.h"
#include "shell/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

namespace SearchPanelLayout {

int panelHeight(bool insideFullScreen, int desktopHeight)
{
    return insideFullScreen && desktopHeight > 0 ? desktopHeight : kPanelHeight;
}

QVector<int> sectionHeights(int height, const QVector<int> &eighths)
{
    QVector<int> heights;
    // Multiplying before dividing loses less than a pixel per section. At height 640 the parts 3,
    // 3, 2 give 628 * 3 / 8 = 235, 235 and 157.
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
    // Without a screen the answer is 0, which panelHeight turns into kPanelHeight.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void centreOverMainWindow(QWidget *window, QWidget *owner)
{
    QWidget *over = g_mainWindow;
    if (!over && owner)
        over = owner->window();
    // The window's current size sets the offset, so it must have its final size before this call.
    // With neither a main window nor an owner it stays where it is.
    if (over && over != window)
        window->move(over->geometry().center() - window->rect().center());
}

void stackSections(QWidget *panel, QWidget *const (&sections)[3])
{
    auto *splitter = new QSplitter(Qt::Vertical, panel);
    splitter->setHandleWidth(0);
    splitter->setChildrenCollapsible(false);
    // The splitter becomes the parent of each section.
    for (QWidget *section : sections)
        splitter->addWidget(section);
    for (int i = 0; i < splitter->count(); ++i)
        splitter->handle(i)->setEnabled(false);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter);
}

QWidget *treeSection(ContentTitleWidget *orgTitle, QWidget *orgTree, ContentTitleWidget *viewTitle,
                     QWidget *viewTree)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("treeSection"));
    section->setStyleSheet(QStringLiteral("QWidget#treeSection{ background:#f2f6fc; }"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(orgTitle);
    layout->addWidget(orgTree, 1);
    layout->addWidget(viewTitle);
    layout->addWidget(viewTree, 1);
    return section;
}

bool fitSections(QWidget *panel, QWidget *const (&sections)[3], const QVector<int> &eighths)
{
    const bool fullScreen = insideFullScreenMainWindow();
    const int height = panelHeight(fullScreen, desktopHeight());
    if (panel->height() != height)
        panel->setFixedHeight(height);
    const QVector<int> heights = sectionHeights(height, eighths);
    // eighths needs at least three entries, one per section.
    for (int i = 0; i < 3; ++i)
        sections[i]->setFixedHeight(heights.at(i));
    return fullScreen;
}

} // namespace SearchPanelLayout
