/*
 * Runs a window's give-up callback when a plain Escape press reaches that window. Child widgets
 * get the key first, and the filter sees it only once they have passed it up.
 */
#include "visitor/EscapeKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Sees the keys the window's widgets pass up to it.
class EscapeFilter : public QObject
{
public:
    EscapeFilter(QWidget *window, std::function<void()> giveUp) : QObject(window), m_giveUp(std::move(giveUp)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_giveUp();
                // Ends the key here, so the window's own key handling never gets it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_giveUp;
};

} // namespace

void EscapeKey::givesUp(QWidget *window, std::function<void()> giveUp)
{
    // As the filter's parent, the window deletes it along with the callback.
    window->installEventFilter(new EscapeFilter(window, std::move(giveUp)));
}
