#include "widgets/YMenu.h"

#include <QAction>
#include <QMouseEvent>

YMenu::YMenu(QWidget *parent) : QMenu(parent)
{
}

YMenu::YMenu(const QString &title, QWidget *parent) : QMenu(title, parent)
{
}

void YMenu::mousePressEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    // Taken before the standard handling, which may open the entry's sub-menu.
    QAction *entry = actionAt(event->pos());
    QMenu::mousePressEvent(event);
    if (!left)
        return;
    // A press on an entry that opens a menu of ours picks that entry, not this menu.
    if (auto *subMenu = entry ? qobject_cast<YMenu *>(entry->menu()) : nullptr)
        emit signalPressed(subMenu->objectName(), subMenu->title());
    else
        emit signalPressed(objectName(), title());
}
