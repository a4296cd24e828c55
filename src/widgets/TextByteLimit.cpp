#include "widgets/TextByteLimit.h"

#include "records/FixedText.h"
#include "widgets/TextFullNote.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace TextByteLimit {

namespace {

// Where the cut ends, stepped back off the low half of a surrogate pair.
int commonHead(const QString &a, const QString &b)
{
    const int limit = std::min(a.size(), b.size());
    int length = 0;
    while (length < limit && a.at(length) == b.at(length))
        ++length;
    if (length > 0 && length < b.size() && b.at(length).isLowSurrogate())
        --length;
    return length;
}

int commonTail(const QString &a, const QString &b, int head)
{
    const int limit = std::min(a.size(), b.size()) - head;
    int length = 0;
    while (length < limit && a.at(a.size() - 1 - length) == b.at(b.size() - 1 - length))
        ++length;
    if (length > 0 && length < b.size() && b.at(b.size() - length).isLowSurrogate())
        --length;
    return length;
}

void tellFull(QWidget *box, int maxBytes)
{
    TextFullNote::showUnder(box, fullNote(maxBytes));
}

} // namespace

bool fits(const QString &text, int maxBytes)
{
    return text.toUtf8().size() <= maxBytes;
}

Excess excessOf(const QString &before, const QString &after, int maxBytes, int cursor)
{
    if (fits(after, maxBytes))
        return {};
    // The new text is what lies between the head and the tail both share. Where
    // that is ambiguous (a character typed next to the same one), the cursor,
    // which an edit leaves at the end of what it brought, tells.
    int tail = commonTail(before, after, 0);
    if (cursor >= 0 && cursor <= after.size())
        tail = std::min(tail, after.size() - cursor);
    int head = std::min(commonHead(before, after), int(std::min(before.size(), after.size())) - tail);
    if (cursor >= 0)
        head = std::min(head, cursor);
    if (head > 0 && head < after.size() && after.at(head).isLowSurrogate())
        --head;
    if (tail > 0 && tail < after.size() && after.at(after.size() - tail).isLowSurrogate())
        --tail;
    const int room = maxBytes - (after.left(head) + after.right(tail)).toUtf8().size();
    if (room < 0) {
        const int kept = QString::fromUtf8(FixedText::prefix(after, maxBytes)).size();
        return {kept, after.size() - kept};
    }
    const QString inserted = after.mid(head, after.size() - head - tail);
    const int kept = QString::fromUtf8(FixedText::prefix(inserted, room)).size();
    return {head + kept, inserted.size() - kept};
}

QString fitEdit(const QString &before, const QString &after, int maxBytes, int *cursor)
{
    const Excess excess = excessOf(before, after, maxBytes);
    if (excess.length == 0)
        return after;
    if (cursor)
        *cursor = excess.start;
    return after.left(excess.start) + after.mid(excess.start + excess.length);
}

QString fullNote(int maxBytes)
{
    // Counted as the field counts: a Latin letter takes one byte, a Chinese
    // character three. Each count takes its own plural form.
    const QString letters = QCoreApplication::translate("TextByteLimit", "%n letters", nullptr, maxBytes);
    const int characters = maxBytes / 3;
    const QString chinese = QCoreApplication::translate("TextByteLimit", "%n Chinese characters", nullptr, characters);
    return QCoreApplication::translate("TextByteLimit", "This box is full: it holds at most %1, or %2.")
        .arg(letters, chinese);
}

void limitBytes(QLineEdit *box, int maxBytes)
{
    auto accepted = std::make_shared<QString>(box->text());
    auto cutting = std::make_shared<bool>(false);
    QObject::connect(box, &QLineEdit::textChanged, box, [box, maxBytes, accepted, cutting](const QString &text) {
        if (*cutting)
            return;
        const Excess excess = excessOf(*accepted, text, maxBytes, box->cursorPosition());
        const QString fitted = text.left(excess.start) + text.mid(excess.start + excess.length);
        *accepted = fitted;
        if (excess.length == 0)
            return;
        // The edit is taken back as the box's own undo does, and what fits of
        // it goes in as one edit of its own: one undo then brings back the
        // text before it. A text the program set has no undo; it is cut.
        *cutting = true;
        box->undo();
        const QString now = box->text();
        const int head = commonHead(now, fitted);
        const int tail = commonTail(now, fitted, head);
        box->setSelection(head, now.size() - head - tail);
        const QString inserted = fitted.mid(head, fitted.size() - head - tail);
        if (inserted.isEmpty())
            box->del();
        else
            box->insert(inserted);
        box->setCursorPosition(excess.start);
        *cutting = false;
        tellFull(box, maxBytes);
    });
}

void limitBytes(QTextEdit *box, int maxBytes)
{
    auto accepted = std::make_shared<QString>(box->toPlainText());
    QObject::connect(box, &QTextEdit::textChanged, box, [box, maxBytes, accepted] {
        const QString text = box->toPlainText();
        const Excess excess = excessOf(*accepted, text, maxBytes, box->textCursor().position());
        *accepted = text.left(excess.start) + text.mid(excess.start + excess.length);
        if (excess.length == 0)
            return;
        // Joined to the edit that brought the text in: one undo takes back both.
        QTextCursor cut(box->document());
        cut.joinPreviousEditBlock();
        cut.setPosition(excess.start);
        cut.setPosition(excess.start + excess.length, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        cut.endEditBlock();
        QTextCursor moved = box->textCursor();
        moved.setPosition(excess.start);
        box->setTextCursor(moved);
        tellFull(box, maxBytes);
    });
}

} // namespace TextByteLimit
