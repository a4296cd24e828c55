#include "widgets/TextFullNote.h"

#include "widgets/ToolTipLook.h"

#include <QEvent>

namespace {
const char kNoteName[] = "textFullNote";
} // namespace

TextFullNote::TextFullNote(QWidget *box) : QLabel(box, Qt::ToolTip | Qt::FramelessWindowHint), m_box(box)
{
    setObjectName(QLatin1String(kNoteName));
    setStyleSheet(ToolTipLook::styleSheet());
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShownMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    box->installEventFilter(this);
}

TextFullNote *TextFullNote::of(const QWidget *box)
{
    return box->findChild<TextFullNote *>(QLatin1String(kNoteName), Qt::FindDirectChildrenOnly);
}

void TextFullNote::showUnder(QWidget *box, const QString &text)
{
    if (!box->isVisible())
        return;
    TextFullNote *note = of(box);
    if (!note)
        note = new TextFullNote(box);
    note->setText(text);
    note->adjustSize();
    note->move(box->mapToGlobal(QPoint(0, box->height() + 2)));
    note->show();
    note->m_hideTimer.start();
}

QString TextFullNote::shownAt(const QWidget *box)
{
    const TextFullNote *note = of(box);
    return note && note->isVisible() ? note->text() : QString();
}

bool TextFullNote::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            hide();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}
