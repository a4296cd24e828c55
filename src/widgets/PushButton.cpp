#include "widgets/PushButton.h"

#include "widgets/CellSelection.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
}

PushButton::~PushButton() = default;

void PushButton::setImageName(const QString &name)
{
    m_imageName = name;
    const QPixmap picture(name);
    setFixedSize(picture.size());
    update();
}

void PushButton::setImageMask(bool enabled)
{
    m_maskEnabled = enabled;
    update();
}

void PushButton::setShowText(bool show)
{
    m_showText = show;
    update();
}

void PushButton::setTextAlignment(int flags)
{
    m_textAlignment = flags | Qt::AlignVCenter;
    update();
}

void PushButton::resetState()
{
    setState(Normal);
}

void PushButton::setState(int state)
{
    m_state = state;
    update();
}

QPixmap PushButton::pictureFor(int state) const
{
    QPixmap picture;
    // Some picture sets name their variants with a dash ("exit-hover"), the rest
    // with an underscore ("close_hover"); either is the button's variant.
    const QString variant = state == Hover ? QStringLiteral("hover") : state == Pressed ? QStringLiteral("pressed") : QString();
    if (!variant.isEmpty() && !picture.load(m_imageName + QLatin1Char('_') + variant))
        picture.load(m_imageName + QLatin1Char('-') + variant);
    if (picture.isNull())
        picture.load(m_imageName);
    return picture;
}

void PushButton::mousePressEvent(QMouseEvent *event)
{
    // Not the base handling: the button never goes "down", and the press stays
    // unaccepted so that the window behind can start its drag.
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    m_mousePressed = true;
    m_windowPosAtPress = window()->pos();
    setState(Pressed);
}

void PushButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Consumed either way; the window behind ends a drag on its own when it
    // sees a move without the button held.
    if (!m_mousePressed || !rect().contains(event->pos()))
        return;
    m_mousePressed = false;
    const bool dragged = window()->pos() != m_windowPosAtPress;
    setState(Hover);
    if (!dragged)
        emit clicked(false);
}

void PushButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's handler takes the second press for a press, and the release
    // after it for a click; elsewhere it goes on to the window behind.
    if (m_holdsRowAction)
        event->accept();
    else
        QPushButton::mouseDoubleClickEvent(event);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // Space, Enter and Return do not click an image button, and the key stops
    // here; Space does on a row's button (the release clicks it).
    if (m_holdsRowAction && event->key() == Qt::Key_Space)
        QPushButton::keyPressEvent(event);
}

void PushButton::enterEvent(QEvent *)
{
    setState(Hover);
}

void PushButton::leaveEvent(QEvent *)
{
    setState(Normal);
}

void PushButton::paintEvent(QPaintEvent *)
{
    // On a table's selected row the row's own light form, where the picture
    // set has one: the line icons do not read on the selection colour.
    QPixmap picture;
    if (CellSelection::isSelected(this))
        picture.load(m_imageName + QLatin1String("_selected"));
    if (picture.isNull())
        picture = pictureFor(m_state);
    if (m_maskEnabled && !picture.isNull())
        setMask(picture.mask());

    QPainter painter(this);
    if (!picture.isNull())
        painter.drawPixmap(rect(), picture);
    if (m_showText)
        painter.drawText(rect().translated(14, 0), m_textAlignment, text());
}
