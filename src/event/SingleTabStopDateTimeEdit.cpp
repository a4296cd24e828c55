#include "event/SingleTabStopDateTimeEdit.h"

#include <QKeyEvent>

SingleTabStopDateTimeEdit::SingleTabStopDateTimeEdit(QWidget *parent) : QDateTimeEdit(parent) {}

bool SingleTabStopDateTimeEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // The plain widget's step to the next editor of the window; the
            // editor's own step (kept for separators) walks its fields.
            if (QWidget::focusNextPrevChild(!back))
                return true;
        }
    }
    return QDateTimeEdit::event(event);
}
