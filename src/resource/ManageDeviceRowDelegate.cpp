/*
 * Paints the tick cell and the button cell of a device row and turns clicks on them into signals
 * that carry the row. No positions are stored: painting, hit tests, tooltips and the keyboard
 * frame all work them out again from the cell's rectangle, through tickRect() and placements(), so
 * what is drawn and what answers a click stay in step. The delegate changes neither the model nor
 * the keyboard's word itself; whoever receives the signals or calls setKeyWord() does that.
 */
#include "resource/ManageDeviceRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const int kPicture = 16;
// Picture beside its caption, and between two buttons.
const int kCaptionGap = 2;
const int kButtonGap = 6;
// Holds the 16 pixel picture, the 4 pixel gap and the row number, which leaves 28 pixels for the
// digits.
const QSize kTickBox(48, 16);
const int kTickTextGap = 4;

// Indexed by Button, so the order must follow that enum: delete, modify, setting.
const char *const kPicturePaths[3] = {":/resourceManage/delete", ":/resourceManage/modify", ":/resourceManage/setting"};

} // namespace

ManageDeviceRowDelegate::ManageDeviceRowDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
    // A fixed pixel size in a font of the delegate's own: placements() measures with it and
    // paintButtons() draws with it, so the captions fit their rectangles whatever font the view
    // uses.
    m_captionFont = QFont(QStringLiteral("微软雅黑"));
    m_captionFont.setPixelSize(12);
    m_tick[0] = QPixmap(QStringLiteral(":/common/checkbox"));
    m_tick[1] = QPixmap(QStringLiteral(":/common/checkbox_checked"));
    for (int button = 0; button < 3; ++button) {
        const QString path = QLatin1String(kPicturePaths[button]);
        m_pictures[button][0] = QPixmap(path);
        m_pictures[button][1] = QPixmap(path + QLatin1String("_hover"));
        m_pictures[button][2] = QPixmap(path + QLatin1String("_press"));
        m_pictures[button][3] = QPixmap(path + QLatin1String("_selected"));
        // A picture without a file for one of its states shows its normal picture there, so
        // painting needs no check for a null pixmap of that state.
        for (int state = 1; state < 4; ++state) {
            if (m_pictures[button][state].isNull())
                m_pictures[button][state] = m_pictures[button][0];
        }
    }
}

// The captions are the ones the row buttons have always had, under the same translation context.
QString ManageDeviceRowDelegate::caption(Button button)
{
    switch (button) {
    case DeleteButton:
        return QCoreApplication::translate("OperatorGroupButton", "Delete");
    case ModifyButton:
        return QCoreApplication::translate("OperatorGroupButton", "Modify");
    case OperateButton:
        return QCoreApplication::translate("OperatorGroupButton", "Operate");
    }
    // Reached only by a value outside the enum, since each of its three values returns above.
    return QString();
}

QRect ManageDeviceRowDelegate::tickRect(const QRect &cell)
{
    // QRect::center() rounds down for even sizes, which the + 1 makes up for. In a cell of 90 by
    // 30 at 0,0 the centre is 44,14, so the box starts at 21,7 and leaves 21 pixels on both sides
    // and 7 above and below.
    return QRect(QPoint(cell.center().x() - kTickBox.width() / 2 + 1, cell.center().y() - kTickBox.height() / 2 + 1),
                 kTickBox);
}

QRect ManageDeviceRowDelegate::buttonRect(const QRect &cell, Button button) const
{
    // The place of one button depends on the widths of all three captions, so the whole row of
    // buttons is laid out even for a single one.
    return placements(cell)[button].button();
}

QRect ManageDeviceRowDelegate::captionRect(const QRect &cell, Button button) const
{
    return placements(cell)[button].caption;
}

QRect ManageDeviceRowDelegate::pictureRect(const QRect &cell, Button button) const
{
    return placements(cell)[button].picture;
}

// All three buttons from one pass over the captions' widths: caption, a gap,
// picture, centred as a whole in the cell.
std::array<ManageDeviceRowDelegate::Placement, 3> ManageDeviceRowDelegate::placements(const QRect &cell) const
{
    const QFontMetrics metrics(m_captionFont);
    int captionWidths[3];
    // Starts with the two gaps between the three buttons; the loop adds each button's own width.
    // Captions of 36, 40 and 44 pixels give 12 + 54 + 58 + 62 = 186.
    int total = 2 * kButtonGap;
    for (int b = 0; b < 3; ++b) {
        captionWidths[b] = metrics.horizontalAdvance(caption(Button(b)));
        total += captionWidths[b] + kCaptionGap + kPicture;
    }
    // High enough for the taller of text and picture; each is then centred vertically on its own.
    const int captionHeight = qMax(kPicture, metrics.height());
    std::array<Placement, 3> result;
    // With a total of 186 in a cell 200 wide, x starts 7 pixels in. The pictures then lie at 45,
    // 109 and 177, and the last one ends 7 pixels before the right edge.
    int x = cell.left() + (cell.width() - total) / 2;
    for (int b = 0; b < 3; ++b) {
        result[b].caption = QRect(x, cell.top() + (cell.height() - captionHeight) / 2, captionWidths[b], captionHeight);
        x += captionWidths[b] + kCaptionGap;
        result[b].picture = QRect(x, cell.top() + (cell.height() - kPicture) / 2, kPicture, kPicture);
        x += kPicture + kButtonGap;
    }
    return result;
}

QRect ManageDeviceRowDelegate::wordRect(const QRect &cell, Word word) const
{
    if (word == TickWord)
        return tickRect(cell);
    // The words are the buttons shifted by one for the tick box: ModifyWord is 2, minus DeleteWord
    // 1 gives ModifyButton 1. The cell passed in must be the one of the word's own column.
    return buttonRect(cell, Button(word - DeleteWord));
}

int ManageDeviceRowDelegate::wordAt(int column, const QRect &cell, const QPoint &point) const
{
    if (column == kTickColumn)
        return tickRect(cell).contains(point) ? TickWord : -1;
    if (column != kButtonColumn)
        return -1;
    const int button = buttonAt(cell, point);
    // The reverse of the shift in wordRect(); -1 is kept apart, as adding DeleteWord to it would
    // give TickWord.
    return button < 0 ? -1 : DeleteWord + button;
}

int ManageDeviceRowDelegate::buttonAt(const QRect &cell, const QPoint &point) const
{
    // One layout serves all three tests. The small gap between a caption and its picture belongs
    // to the button, because button() unites the two; the wider gap between buttons belongs to
    // none.
    const std::array<Placement, 3> all = placements(cell);
    for (int b = 0; b < 3; ++b) {
        if (all[b].button().contains(point))
            return b;
    }
    return -1;
}

QColor ManageDeviceRowDelegate::textColour(const QStyleOptionViewItem &option)
{
    return option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
}

void ManageDeviceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The keyboard's place is the framed word: no faint frame of the style around the current cell.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    if (index.column() != kTickColumn && index.column() != kButtonColumn) {
        QStyledItemDelegate::paint(painter, plain, index);
        return;
    }
    // The cell's background and selection, without the item's own text or check mark.
    QStyleOptionViewItem cell = plain;
    // Fills in text and check mark from the model, so both have to be removed after this call, not
    // before it.
    initStyleOption(&cell, index);
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = option.widget;
    // The view's own style, so that its style sheet also colours the background of these two
    // cells.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (index.column() == kTickColumn)
        paintTick(painter, option, index);
    else
        paintButtons(painter, option);
    // Drawn last, so that the background and the pictures cannot cover the frame.
    paintKeyFrame(painter, option, index);
}

void ManageDeviceRowDelegate::paintKeyFrame(QPainter *painter, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || !view->hasFocus() || view->currentIndex().row() != index.row())
        return;
    // Both painted cells of the current row come here; only the one that holds the keyboard's word
    // goes on. With TickWord that is the first column, with any other word the button column.
    if ((m_keyWord == TickWord) != (index.column() == kTickColumn))
        return;
    // In the row's text colour, which reads on the row selected or not.
    painter->save();
    painter->setPen(QPen(textColour(option), 1));
    painter->setBrush(Qt::NoBrush);
    // A one pixel outline is drawn one pixel beyond the rectangle's right and bottom edges, hence
    // the smaller numbers there: the frame ends up 3 pixels out on the left and right, 2 above and
    // below.
    painter->drawRect(wordRect(option.rect, m_keyWord).adjusted(-3, -2, 2, 1));
    painter->restore();
}

void ManageDeviceRowDelegate::paintTick(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QRect box = tickRect(option.rect);
    // A cell without a check state gives an invalid value, which reads as 0 and so as unticked.
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const QPixmap &picture = m_tick[ticked ? 1 : 0];
    painter->drawPixmap(QRect(box.topLeft(), QSize(kPicture, kPicture)), picture);
    const QRect text = box.adjusted(kPicture + kTickTextGap, 0, 0, 0);
    painter->setPen(textColour(option));
    painter->setFont(option.font);
    // Counted from the row's present position and not stored, so the numbers stay consecutive when
    // rows are added or removed.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::number(index.row() + 1));
}

void ManageDeviceRowDelegate::paintButtons(QPainter *painter, const QStyleOptionViewItem &option) const
{
    int hovered = -1;
    if (option.state & QStyle::State_MouseOver) {
        // The pointer is asked for directly, as the option only tells that it is over the cell,
        // not over which button. It is mapped to the viewport because the cell's rectangle is in
        // those coordinates.
        if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
            hovered = buttonAt(option.rect, view->viewport()->mapFromGlobal(QCursor::pos()));
    }
    const bool pressed = QGuiApplication::mouseButtons() & Qt::LeftButton;
    painter->setFont(m_captionFont);
    painter->setPen(textColour(option));
    const std::array<Placement, 3> all = placements(option.rect);
    // A selected row keeps its light pictures under the pointer: the hover ones don't read on the selection.
    const bool selected = option.state & QStyle::State_Selected;
    for (int b = 0; b < 3; ++b) {
        painter->drawText(all[b].caption, Qt::AlignRight | Qt::AlignVCenter, caption(Button(b)));
        // The index follows the order in which the constructor loads the pictures. With the left
        // button held over Modify in an unselected row, Modify gets 2 and the other two get 0.
        const int state = selected ? 3 : hovered == b ? (pressed ? 2 : 1) : 0;
        painter->drawPixmap(all[b].picture, m_pictures[b][state]);
    }
}

bool ManageDeviceRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const bool tickCell = index.column() == kTickColumn;
    const bool buttonCell = index.column() == kButtonColumn;
    if (!tickCell && !buttonCell)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Repainted pressed; a double click counts as its two clicks, as a check box's does.
        if (auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
            view->viewport()->update(option.rect);
        // Not claimed: a press only changes the picture, and the action waits for the release.
        return false;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (tickCell) {
            if (!tickRect(option.rect).contains(mouse->pos()))
                return false;
            // Only reported; the tick itself changes when the receiver sets the item's check
            // state.
            emit tickClicked(index.row());
            return true;
        }
        // The point of release alone decides which button is meant; between the buttons nothing is
        // emitted.
        const int button = buttonAt(option.rect, mouse->pos());
        if (button < 0)
            return false;
        emit buttonClicked(index.row(), Button(button));
        return true;
    }
    default:
        return false;
    }
}

bool ManageDeviceRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    if (index.column() == kButtonColumn && event->type() == QEvent::ToolTip) {
        const int button = buttonAt(option.rect, event->pos());
        if (button >= 0) {
            QToolTip::showText(event->globalPos(), caption(Button(button)), view);
            return true;
        }
        // Between the buttons an earlier tip is taken down, and returning true keeps the base
        // class from showing one of its own for the cell.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
