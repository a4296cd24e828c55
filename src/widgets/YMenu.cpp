#include "widgets/YMenu.h"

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
    QMenu::mousePressEvent(event);
    if (left)
        emit signalPressed(objectName(), title());
}
