#include "widgets/YHeaderView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

YHeaderView::YHeaderView(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    qRegisterMetaType<Qt::CheckState>("Qt::CheckState"); // for queued receivers of the state signal
}

void YHeaderView::setSectionCheckable(int section, bool on)
{
    m_checkable[section] = on;
}

void YHeaderView::setCheckState(int state, int section)
{
    if (section > m_states.size())
        return;
    m_states[section] = state;
    if (state != Qt::PartiallyChecked)
        emit signalCheckBoxStateChange(static_cast<Qt::CheckState>(state), section);
    updateSection(section);
}

void YHeaderView::showTickedRows(int ticked, int rows, int section)
{
    if (ticked == 0)
        setCheckState(Qt::Unchecked, section);
    else if (ticked < rows)
        setCheckState(Qt::PartiallyChecked, section);
    else if (ticked == rows)
        setCheckState(Qt::Checked, section);
}

void YHeaderView::mousePressEvent(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->pos());
    if (section >= 0 && m_checkable.value(section, false)) {
        const Qt::CheckState state = m_states.value(section, Qt::Unchecked) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        m_states[section] = state;
        emit signalCheckBoxStateChange(state, section);
    }
    if (section >= 0)
        updateSection(section);
    QHeaderView::mousePressEvent(event);
}

void YHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
}

void YHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!m_checkable.value(logicalIndex, false))
        return;

    QString picture;
    switch (m_states.value(logicalIndex, Qt::Unchecked)) {
    case Qt::Checked:
        picture = QStringLiteral(":/common/checkbox_checked");
        break;
    case Qt::Unchecked:
        picture = QStringLiteral(":/common/checkbox");
        break;
    case Qt::PartiallyChecked:
        picture = QStringLiteral(":/common/checkbox_indeterm");
        break;
    default:
        return;
    }
    const QPixmap box(picture);
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                 : QString();
    const int textWidth = fontMetrics().horizontalAdvance(text);
    const int x = rect.left() + rect.width() / 2 - box.width() / 2 - textWidth;
    const int y = rect.top() + rect.height() / 2 - box.height() / 2;
    painter->drawPixmap(x, y, box);
}
