/*
 * Every setter stores its value and asks Qt for a repaint, and paintEvent works out word and
 * colour afresh from the level, so nothing drawn is cached. The four level words are translated
 * once, at construction. The stored record is a private copy, and painting reads only the level,
 * number and marked flag.
 */
#include "event/EventGradeWidget.h"

#include "widgets/CellSelection.h"

#include <QPainter>
#include <QPixmap>

EventGradeWidget::EventGradeWidget(int number, int level, QWidget *parent)
    : QWidget(parent),
      m_number(number),
      m_level(level),
      m_alarm(tr("alarm")),
      m_important(tr("important")),
      m_notice(tr("notice")),
      m_normal(tr("normal")),
      m_event(std::make_unique<EventDBInfo>())
{
}

void EventGradeWidget::setEventInfo(EventDBInfo &info)
{
    *m_event = info;
    // A record that is not marked leaves a flag set earlier in place; only setMarked(false) takes
    // it away.
    if (info.marked > 0)
        m_marked = true;
    update();
}

void EventGradeWidget::setMarked(bool marked)
{
    m_marked = marked;
    update();
}

void EventGradeWidget::setLevel(int level)
{
    m_level = level;
    update();
}

void EventGradeWidget::setNumber(int number)
{
    m_number = number;
    update();
}

QString EventGradeWidget::badgeText() const
{
    // Level 1 and levels outside the table read as notice; level 3 with number 7 gives
    // "important#7".
    const QString *word = &m_notice;
    switch (m_level) {
    case 2: word = &m_normal; break;
    case 3: word = &m_important; break;
    case 4: word = &m_alarm; break;
    default: break;
    }
    return *word + QLatin1Char('#') + QString::number(m_number);
}

QColor EventGradeWidget::badgeColor() const
{
    // The default must cover the same levels as in badgeText, or word and colour would disagree.
    switch (m_level) {
    case 2: return QColor(QStringLiteral("#FAAC0C"));
    case 3: return QColor(QStringLiteral("#FF6E00"));
    case 4: return QColor(QStringLiteral("#FE0000"));
    default: return QColor(QStringLiteral("#34B133"));
    }
}

void EventGradeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = badgeColor();
    const int c = height() / 2;
    const QRect box = rect();
    painter.setPen(color);
    painter.setBrush(color);
    // Both corner points belong to the QRect, so the dot is 16 by 16 pixels: at height 40, c is 20
    // and it spans rows 12 to 27.
    painter.drawEllipse(QRect(QPoint(box.left() + 5, c - 8), QPoint(box.left() + 20, c + 7)));
    if (m_marked) {
        const QPixmap flag(QStringLiteral(":/common/gflag"));
        painter.drawPixmap(box.right() - flag.width() - 5, c - flag.height() / 2, flag);
    }
    const QString text = badgeText();
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text);
    painter.setBrush(Qt::NoBrush);
    // On a selected row the level colour would stand on the selection; the dot keeps it.
    if (CellSelection::isSelected(this))
        painter.setPen(CellSelection::textColour(this));
    painter.drawText(QRect(box.left() + width() / 2 - textWidth / 2, c - 8, textWidth, metrics.height()),
                     Qt::AlignCenter, text);
}
