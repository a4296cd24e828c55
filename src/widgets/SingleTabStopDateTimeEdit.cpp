#include "widgets/SingleTabStopDateTimeEdit.h"

#include <QKeyEvent>

SingleTabStopDateTimeEdit::SingleTabStopDateTimeEdit(QWidget *parent) : QDateTimeEdit(parent) {}

bool SingleTabStopDateTimeEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return typedKey(static_cast<QKeyEvent *>(event)) || QDateTimeEdit::event(event);
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        m_movedOnTo = -1;
        break;
    default:
        break;
    }
    return QDateTimeEdit::event(event);
}

// True where the key was taken here; otherwise the editor handles it.
bool SingleTabStopDateTimeEdit::typedKey(QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        m_movedOnTo = -1;
        const bool back = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        // The plain widget's step to the next editor of the window; the
        // editor's own step (kept for separators) walks its fields.
        return QWidget::focusNextPrevChild(!back);
    }
    if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (modifiers & Qt::AltModifier))) {
        m_movedOnTo = -1;
        emit calendarRequested();
        return true;
    }
    const QString text = key->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    const bool separator = printable && !text.at(0).isLetterOrNumber();
    const int field = currentSectionIndex();
    if (separator && field == m_movedOnTo) {
        // Already past the field this separator ends.
        m_movedOnTo = -1;
        key->accept();
        return true;
    }
    QDateTimeEdit::event(key);
    m_movedOnTo = printable && text.at(0).isDigit() && currentSectionIndex() != field ? currentSectionIndex() : -1;
    return true;
}
