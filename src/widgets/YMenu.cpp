#include "widgets/YMenu.h"

#include "widgets/PlainTextLabels.h"

#include <QAction>
#include <QMouseEvent>

namespace {
// Where a keyed entry keeps its key.
const char kKeyProperty[] = "yMenuKey";
// And the text it was given, before its "&" were doubled.
const char kTextProperty[] = "yMenuText";
} // namespace

YMenu::YMenu(QWidget *parent) : QMenu(parent)
{
    // A sub-menu's choice reaches its parents too; each menu reports its own entries only.
    connect(this, &QMenu::triggered, this, [this](QAction *entry) {
        if (isKeyed(entry) && actions().contains(entry))
            emit signalPressed(keyOf(entry), entry->property(kTextProperty).toString());
    });
}

YMenu::YMenu(const QString &title, QWidget *parent) : YMenu(parent)
{
    m_title = title;
    setTitle(withLiteralAmpersands(title));
}

QAction *YMenu::addKeyedEntry(const QString &text, const QString &key)
{
    QAction *entry = addAction(withLiteralAmpersands(text));
    entry->setProperty(kKeyProperty, key);
    entry->setProperty(kTextProperty, text);
    return entry;
}

QString YMenu::keyOf(const QAction *entry)
{
    return isKeyed(entry) ? entry->property(kKeyProperty).toString() : QString();
}

bool YMenu::isKeyed(const QAction *entry)
{
    return entry && entry->property(kKeyProperty).isValid();
}

void YMenu::mousePressEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    // Taken before the standard handling, which may open the entry's sub-menu.
    QAction *entry = actionAt(event->pos());
    QMenu::mousePressEvent(event);
    // A keyed entry is chosen on release, as any plain entry is.
    if (!left || isKeyed(entry))
        return;
    // A press on an entry that opens a menu of ours picks that entry, not this menu.
    if (auto *subMenu = entry ? qobject_cast<YMenu *>(entry->menu()) : nullptr)
        emit signalPressed(subMenu->objectName(), subMenu->givenTitle());
    else
        emit signalPressed(objectName(), givenTitle());
}
