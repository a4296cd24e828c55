/*
 * Cuts a text to the label's width: the whole text stays in m_fullText, and showFitting() derives
 * the visible one from it after a new text, a resize, or a font or style change.
 */
#include "widgets/ElidedLabel.h"

#include <QEvent>

namespace {
const QChar kEllipsis(0x2026);
} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    updateGeometry();
    showFitting();
}

QSize ElidedLabel::sizeHint() const
{
    // Measures the whole text, not the shown one; otherwise a shortened label would ask only for
    // its cut width and never grow back.
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right() + 2 * margin(),
                 QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis and a letter before it.
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("M") + kEllipsis) + margins.left() + margins.right()
                     + 2 * margin(),
                 QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A style sheet or a font set later changes what fits.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showFitting();
}

void ElidedLabel::showFitting()
{
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, room);
    // setText() updates the geometry and can bring another resize, which ends up here again; the
    // comparison stops that round.
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
