/*
 * Shows a short-lived tip next to a text box without covering the buttons of its window. showUnder
 * finds or creates the box's single note, sets the text, lets place size and position it, and
 * starts the hide timer. place collects the rectangles to avoid from the window's widgets, and
 * placeFor chooses among candidate positions by pure geometry in global coordinates. An event
 * filter on the box and its window hides the note as soon as its position or purpose no longer
 * holds.
 */
#include "widgets/TextFullNote.h"

#include "widgets/ToolTipLook.h"

#include <QAbstractButton>
#include <QEvent>

#include <algorithm>
#include <climits>

namespace {
const char kNoteName[] = "textFullNote";
const char kKeepClear[] = "textFullNoteKeepsClear";
// Between the note and the window's edge.
constexpr int kMargin = 4;

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The rows between a and b, 0 when they share one.
int verticalDistance(const QRect &a, const QRect &b)
{
    // At most one of the two differences is positive, so the maximum picks it whichever rectangle
    // is higher.
    return std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
}
} // namespace

// The box is the parent, so the note is deleted with it and can be found again among its children.
TextFullNote::TextFullNote(QWidget *box) : QLabel(box, Qt::ToolTip | Qt::FramelessWindowHint), m_box(box)
{
    setObjectName(QLatin1String(kNoteName));
    setStyleSheet(ToolTipLook::styleSheet());
    // Showing the note must not take the keyboard from the box, whose FocusOut would hide it
    // again.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kShownMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    box->installEventFilter(this);
}

TextFullNote *TextFullNote::of(const QWidget *box)
{
    // Direct children only, so a note belonging to a widget nested inside the box is not mistaken
    // for the box's own.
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
    note->place();
    note->show();
    // Starting a running timer restarts it, so each further refusal gives the note its full time
    // again.
    note->m_hideTimer.start();
}

int TextFullNote::heightFor(const QString &text, int width)
{
    QLabel probe(text);
    probe.setStyleSheet(ToolTipLook::styleSheet());
    probe.ensurePolished();
    if (probe.sizeHint().width() <= width)
        return probe.sizeHint().height();
    probe.setWordWrap(true);
    return probe.heightForWidth(width);
}

QPoint TextFullNote::placeFor(const QSize &note, const QRect &box, const QRect &window, const QList<QRect> &buttons,
                              const QList<QRect> &fields)
{
    const QRect room = window.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Lines up with the box but shifts left to stay inside: with room from 4 to 295, a note 100
    // wide and a box starting at 250, left becomes 196. A note wider than the room starts at its
    // left edge.
    const int left = std::max(room.left(), std::min(box.left(), room.right() + 1 - note.width()));
    // Under the box first, then over it, then beside each button and at the window's edges.
    QList<int> tops{box.bottom() + 1 + kGap, box.top() - kGap - note.height()};
    for (const QRect &button : buttons)
        tops << button.bottom() + 1 + kGap << button.top() - kGap - note.height();
    tops << room.top() << room.bottom() + 1 - note.height();
    for (const QRect &field : fields)
        tops << field.bottom() + 1 + kGap << field.top() - kGap - note.height();
    const auto none = [](const QList<QRect> &rects, const QRect &place) {
        return std::none_of(rects.cbegin(), rects.cend(), [&place](const QRect &rect) { return place.intersects(rect); });
    };
    // keep sets how much must stay uncovered: buttons at any level, the box from 1, the other
    // fields from 2.
    const auto clear = [&](const QRect &place, int keep) {
        if (!room.contains(place) || (keep >= 1 && place.intersects(box)) || (keep >= 2 && !none(fields, place)))
            return false;
        return none(buttons, place);
    };
    // The nearest place clear of the buttons, the box and the other fields; failing
    // that, of the buttons and the box; failing that, of the buttons alone.
    for (const int keep : {2, 1, 0}) {
        int best = INT_MAX;
        QPoint chosen;
        for (const int top : tops) {
            const QRect place(QPoint(left, top), note);
            const int distance = verticalDistance(place, box);
            // Strictly less, so the earlier candidate wins a tie. The places right under and right
            // over the box are both at distance 3, which is why under is preferred.
            if (distance < best && clear(place, keep)) {
                best = distance;
                chosen = place.topLeft();
            }
        }
        if (best != INT_MAX)
            return chosen;
    }
    // A window too small for the note anywhere clear: under the box, inside the window.
    return QPoint(left, std::max(room.top(), std::min(box.bottom() + 1 + kGap, room.bottom() + 1 - note.height())));
}

void TextFullNote::place()
{
    QWidget *window = m_box->window();
    if (window != m_window) {
        // The window moving would leave the note behind: it goes, as when the box moves.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        // When the box is itself the window, the constructor has already installed the filter.
        if (m_window != m_box)
            m_window->installEventFilter(this);
    }
    const QRect windowRect = globalRect(window);
    const int widest = std::max(1, windowRect.width() - 2 * kMargin);
    // Wrapping left on from an earlier, longer text would distort the natural width measured here.
    setWordWrap(false);
    adjustSize();
    if (width() > widest) {
        setWordWrap(true);
        resize(widest, heightForWidth(widest));
    }
    QList<QRect> buttons;
    QList<QRect> fields;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        // The note is a window of its own, so the window test also leaves it out of the obstacles;
        // the box's inner widgets count as part of the box.
        if (!widget->isVisible() || widget->window() != window || widget == m_box || m_box->isAncestorOf(widget))
            continue;
        if (qobject_cast<const QAbstractButton *>(widget) || keptClear(widget))
            buttons << globalRect(widget);
        else if (widget->focusPolicy() != Qt::NoFocus)
            fields << globalRect(widget);
    }
    move(placeFor(size(), globalRect(m_box), windowRect, buttons, fields));
}

void TextFullNote::keepClear(QWidget *words)
{
    words->setProperty(kKeepClear, true);
}

bool TextFullNote::keptClear(const QWidget *widget)
{
    return widget->property(kKeepClear).toBool();
}

QString TextFullNote::shownAt(const QWidget *box)
{
    const TextFullNote *note = of(box);
    return note && note->isVisible() ? note->text() : QString();
}

bool TextFullNote::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box || (m_window && watched == m_window)) {
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // The window losing focus does not matter; only the box losing it hides the note.
            if (watched == m_box || event->type() != QEvent::FocusOut)
                hide();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}
