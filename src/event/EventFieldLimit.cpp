/*
 * Caps the UTF-8 size of a text field by listening to its change signal and putting back only the
 * part that fits.
 */
#include "event/EventFieldLimit.h"

#include "event/EventText.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace EventFieldLimit {

namespace {

// The head of text that fits, or a null string when all of it fits.
QString fittingHead(const QString &text, int maxBytes)
{
    // The limit counts bytes, not characters: "é" takes two.
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return QString();
    return QString::fromUtf8(EventText::cutUtf8(bytes, maxBytes));
}

} // namespace

void limitBytes(QLineEdit *field, int maxBytes)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field, maxBytes](const QString &text) {
        const QString head = fittingHead(text, maxBytes);
        if (head.isNull())
            return;
        const int cursor = field->cursorPosition();
        // This fires textChanged again; the shortened text now fits, so the nested call returns at
        // once.
        field->setText(head);
        field->setCursorPosition(qMin(cursor, head.size()));
    });
}

void limitBytes(QTextEdit *field, int maxBytes)
{
    QObject::connect(field, &QTextEdit::textChanged, field, [field, maxBytes] {
        const QString head = fittingHead(field->toPlainText(), maxBytes);
        if (head.isNull())
            return;
        // Read before the text is replaced, since that moves the cursor, then clamped to the
        // shorter text.
        const int cursor = field->textCursor().position();
        field->setPlainText(head);
        QTextCursor moved = field->textCursor();
        moved.setPosition(qMin(cursor, head.size()));
        field->setTextCursor(moved);
    });
}

} // namespace EventFieldLimit
