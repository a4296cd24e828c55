/*
 * Paints a one-line caption centred in a box 20 pixels high and as wide as its text plus 10.
 * QLabel is never given the text, so the base paintEvent draws just the style sheet's box.
 */
#include "widgets/Label.h"

#include <QPainter>

Label::Label(const QString &text, QWidget *parent) : QLabel(parent), m_text(text)
{
    setFixedHeight(20);
    setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;border-left-width:2px;"
                                 "border-left-color:#0682ec;"));
    // Polishing first applies any style sheet font, so the width is measured with the font that
    // gets painted.
    ensurePolished();
    setFixedWidth(fontMetrics().horizontalAdvance(m_text) + 10);
}

void Label::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    setFixedHeight(20);
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(3, 0, 3, height());
    painter.setPen(QColor(0x37, 0x37, 0x38));
    painter.setFont(font());
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    painter.drawText((width() - textWidth) / 2, height() / 2 + 4, m_text);
}
