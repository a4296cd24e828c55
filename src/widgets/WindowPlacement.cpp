#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Watches one window until its first show.
class FirstShowPlacer : public QObject
{
public:
    explicit FirstShowPlacer(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || watched != parent())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        // Shown once: placed or left where its owner put it, this watcher is done.
        window->removeEventFilter(this);
        if (!window->testAttribute(Qt::WA_Moved))
            window->move(WindowPlacement::centredIn(WindowPlacement::parentScreenArea(window),
                                                    window->frameGeometry().size()));
        deleteLater();
        return false;
    }
};

} // namespace

namespace WindowPlacement {

QRect parentScreenArea(const QWidget *window)
{
    const QWidget *anchor = window ? window->parentWidget() : nullptr;
    if (!anchor)
        anchor = QApplication::activeWindow();
    if (anchor && anchor != window) {
        if (QScreen *screen = anchor->window()->screen())
            return screen->availableGeometry();
    }
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

QPoint centredIn(const QRect &area, const QSize &frame)
{
    const int x = area.left() + (area.width() - frame.width()) / 2;
    const int y = area.top() + (area.height() - frame.height()) / 2;
    // A window larger than the area keeps its top left corner (and title strip) inside.
    return QPoint(std::max(x, area.left()), std::max(y, area.top()));
}

void centreOnFirstShow(QWidget *window)
{
    if (window)
        new FirstShowPlacer(window);
}

} // namespace WindowPlacement
