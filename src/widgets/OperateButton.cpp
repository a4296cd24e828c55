#include "widgets/OperateButton.h"

#include "core/GlobalDataCenter.h"
#include "widgets/CellSelection.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const int kRowPicture = 16;
const int kRowCaptionGap = 2;
// Room for the focus frame around word and picture, so that it crosses neither.
const int kFrameRoom = 2;

int readNetProfile()
{
    int netProfile = 0;
    GlobalDataCenter::instance()->getNetProfile(netProfile);
    return netProfile;
}

} // namespace

OperateButton::OperateButton(const QString &text, QWidget *parent) : OperateButton(text, readNetProfile(), parent)
{
}

OperateButton::OperateButton(const QString &text, int netProfile, QWidget *parent) : QAbstractButton(parent)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    setFont(font);
    setText(text);
    setAccessibleName(text);
    setToolTip(text);
    // Tab reaches it; a click does not take the focus from the table.
    setFocusPolicy(Qt::TabFocus);
    // Repainted as the pointer comes onto it or leaves it.
    setAttribute(Qt::WA_Hover);
    if (netProfile == 0)
        m_captionSize = QSize(40, 30);
    else if (netProfile == 1)
        m_captionSize = QSize(25, 30);
    else
        m_captionSize = fontMetrics().size(Qt::TextSingleLine, text);
}

void OperateButton::setImage(const QString &image)
{
    m_pictures[Normal] = QPixmap(image);
    m_pictures[Hovered] = QPixmap(image + QLatin1String("_hover"));
    m_pictures[Pressed] = QPixmap(image + QLatin1String("_press"));
    m_pictures[Selected] = QPixmap(image + QLatin1String("_selected"));
    for (int look = Hovered; look < LookCount; ++look) {
        if (m_pictures[look].isNull())
            m_pictures[look] = m_pictures[Normal];
    }
    update();
}

// A narrow profile box never cuts the word.
int OperateButton::captionWidth() const
{
    return qMax(m_captionSize.width(), fontMetrics().horizontalAdvance(text()));
}

// Word and picture together in the middle of the button.
int OperateButton::contentLeft() const
{
    return qMax(0, (width() - sizeHint().width()) / 2) + kFrameRoom;
}

QRect OperateButton::captionRect() const
{
    return QRect(contentLeft(), 0, captionWidth(), height());
}

QRect OperateButton::pictureRect() const
{
    return QRect(contentLeft() + captionWidth() + kRowCaptionGap, (height() - kRowPicture) / 2, kRowPicture, kRowPicture);
}

QSize OperateButton::sizeHint() const
{
    return QSize(captionWidth() + kRowCaptionGap + kRowPicture + 2 * kFrameRoom,
                 qMax(kRowPicture, fontMetrics().height()) + 2 * kFrameRoom);
}

QSize OperateButton::minimumSizeHint() const
{
    return sizeHint();
}

void OperateButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const bool selected = CellSelection::isSelected(this);
    Look look = Normal;
    if (selected)
        look = Selected;
    else if (isDown())
        look = Pressed;
    else if (underMouse())
        look = Hovered;

    QPainter painter(this);
    painter.setFont(font());
    const QColor ink = CellSelection::textColour(this);
    painter.setPen(ink);
    painter.drawText(captionRect(), Qt::AlignRight | Qt::AlignVCenter, text());
    painter.drawPixmap(pictureRect(), m_pictures[look]);
    // The style's frame is a faint tint of the highlight colour, lost on a
    // selected row; the word's colour reads on the row whatever its state.
    if (hasFocus()) {
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void OperateButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's handler would take it for a press, and the release after it for a click.
    event->accept();
}
