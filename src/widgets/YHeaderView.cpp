/*
 * Draws tick boxes in chosen header sections and reports when one is switched. Mouse presses and
 * the table's two shortcuts both end in choose, which stores the state, signals it and repaints.
 * In the other direction, showTickedRows turns a count of ticked rows into a state for
 * setCheckState. The shortcuts belong to the parent table rather than the header, so
 * updateKeyboardReach has to run whenever the parent or the set of checkable sections changes.
 */
#include "widgets/YHeaderView.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QToolTip>

YHeaderView::YHeaderView(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    qRegisterMetaType<Qt::CheckState>("Qt::CheckState"); // for queued receivers of the state signal
}

YHeaderView::~YHeaderView()
{
    // A table that outlives its header keeps no keys that toggle nothing.
    delete m_tickAll;
    delete m_clearAll;
}

void YHeaderView::setSectionCheckable(int section, bool on)
{
    m_checkable[section] = on;
    updateKeyboardReach();
}

bool YHeaderView::hasCheckableSection() const
{
    // Sections switched off stay in the container as false, so the values have to be looked at,
    // not just whether there are entries.
    for (bool on : m_checkable) {
        if (on)
            return true;
    }
    return false;
}

void YHeaderView::updateKeyboardReach()
{
    QWidget *table = parentWidget();
    const bool reachable = table && hasCheckableSection();
    // After a move to another table the keys still belong to the old one, so they are removed here
    // and made anew below.
    if (m_tickAll && (!reachable || m_tickAll->parent() != table)) {
        delete m_tickAll;
        delete m_clearAll;
    }
    if (reachable && !m_tickAll) {
        // Keys of the table, pressed on its rows or on a tick box in a cell.
        m_tickAll = new QShortcut(QKeySequence::SelectAll, table);
        m_clearAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), table);
        m_tickAll->setContext(Qt::WidgetWithChildrenShortcut);
        m_clearAll->setContext(Qt::WidgetWithChildrenShortcut);
        connect(m_tickAll, &QShortcut::activated, this, [this] { chooseByKeyboard(Qt::Checked); });
        connect(m_clearAll, &QShortcut::activated, this, [this] { chooseByKeyboard(Qt::Unchecked); });
    }
    setAccessibleDescription(reachable ? keysHelp() : QString());
}

QString YHeaderView::keysHelp() const
{
    return tr("Ctrl+A ticks every row, Ctrl+Shift+A clears them.");
}

int YHeaderView::keyboardSection() const
{
    // Walks in visual order, so when several sections are checkable the keys act on the one shown
    // first, even after columns were moved.
    for (int visual = 0; visual < count(); ++visual) {
        const int section = logicalIndex(visual);
        if (m_checkable.value(section, false) && !isSectionHidden(section))
            return section;
    }
    return -1;
}

void YHeaderView::choose(int section, Qt::CheckState state)
{
    // Stored before the signal goes out, so a receiver that calls back into the header finds the
    // new state; repainting last shows whatever state the receivers left.
    m_states[section] = state;
    emit signalCheckBoxStateChange(state, section);
    updateSection(section);
}

void YHeaderView::chooseByKeyboard(Qt::CheckState state)
{
    const int section = keyboardSection();
    if (section >= 0)
        choose(section, state);
}

void YHeaderView::setCheckState(int state, int section)
{
    if (section > m_states.size())
        return;
    m_states[section] = state;
    // A partial state changes only the picture. Receivers hear of the full and the empty state,
    // and they do so even if the state was the same before.
    if (state != Qt::PartiallyChecked)
        emit signalCheckBoxStateChange(static_cast<Qt::CheckState>(state), section);
    updateSection(section);
}

void YHeaderView::showTickedRows(int ticked, int rows, int section)
{
    // Testing for zero first makes an empty table unchecked rather than checked, as 0 of 0 would
    // match the last case too. 2 of 5 is partial, 5 of 5 checked; a count above rows changes
    // nothing.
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
    // A partial box becomes checked on a press; only a fully checked one is cleared. A section
    // without a stored state counts as unchecked.
    if (section >= 0 && m_checkable.value(section, false))
        choose(section, m_states.value(section, Qt::Unchecked) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    else if (section >= 0)
        updateSection(section);
    // The base class still gets the press, so selecting and resizing sections go on working.
    QHeaderView::mousePressEvent(event);
}

bool YHeaderView::event(QEvent *event)
{
    // A language change needs the update as well, because the accessible description holds
    // translated text.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::LanguageChange)
        updateKeyboardReach();
    return QHeaderView::event(event);
}

bool YHeaderView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (m_checkable.value(logicalIndexAt(help->pos()), false)) {
            QToolTip::showText(help->globalPos(), keysHelp(), this);
            // Returning true ends the handling here, so the base class does not put the section's
            // own tip in place of this one.
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}

void YHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
}

void YHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The base class may alter the painter while drawing; restoring it keeps those changes away
    // from the box drawn afterwards.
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
    // The box is centred one full text width left of the section's middle. In a section from 0 to
    // 100 with a 30 pixel caption and a 16 pixel box, x is 50 - 8 - 30 = 12; a centred caption
    // starts at 35, leaving 7 pixels between them.
    const int x = rect.left() + rect.width() / 2 - box.width() / 2 - textWidth;
    const int y = rect.top() + rect.height() / 2 - box.height() / 2;
    painter->drawPixmap(x, y, box);
}
