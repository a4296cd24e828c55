#include "widgets/TextByteLimit.h"

#include "records/FixedText.h"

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

} // namespace

bool fits(const QString &text, int maxBytes)
{
    return text.toUtf8().size() <= maxBytes;
}

QString fitEdit(const QString &before, const QString &after, int maxBytes, int *cursor)
{
    if (fits(after, maxBytes))
        return after;
    const int head = commonHead(before, after);
    const int tail = commonTail(before, after, head);
    const QString kept = after.left(head) + after.right(tail);
    const int room = maxBytes - kept.toUtf8().size();
    if (room < 0) {
        const QString cut = QString::fromUtf8(FixedText::prefix(after, maxBytes));
        if (cursor)
            *cursor = cut.size();
        return cut;
    }
    const QString inserted = QString::fromUtf8(FixedText::prefix(after.mid(head, after.size() - head - tail), room));
    if (cursor)
        *cursor = head + inserted.size();
    return after.left(head) + inserted + after.right(tail);
}

void limitBytes(QLineEdit *box, int maxBytes)
{
    auto accepted = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, maxBytes, accepted](const QString &text) {
        int cursor = 0;
        const QString fitted = fitEdit(*accepted, text, maxBytes, &cursor);
        *accepted = fitted;
        if (fitted == text)
            return;
        box->setText(fitted);
        box->setCursorPosition(cursor);
    });
}

void limitBytes(QTextEdit *box, int maxBytes)
{
    auto accepted = std::make_shared<QString>(box->toPlainText());
    QObject::connect(box, &QTextEdit::textChanged, box, [box, maxBytes, accepted] {
        const QString text = box->toPlainText();
        int cursor = 0;
        const QString fitted = fitEdit(*accepted, text, maxBytes, &cursor);
        *accepted = fitted;
        if (fitted == text)
            return;
        box->setPlainText(fitted);
        QTextCursor moved = box->textCursor();
        moved.setPosition(cursor);
        box->setTextCursor(moved);
    });
}

} // namespace TextByteLimit
