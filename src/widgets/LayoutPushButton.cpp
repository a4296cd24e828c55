/*
 * Shows a button whose look comes from picture files named by path. The mouse and hover handlers
 * record the state in m_look and ask for a repaint; paintEvent then picks the matching picture
 * variants and asks markerRect() where the marker goes. Pictures are loaded from their paths at
 * each paint, so the setters store strings and adjust the size.
 */
#include "widgets/LayoutPushButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

LayoutPushButton::LayoutPushButton(QWidget *parent) : QPushButton(parent)
{
}

// A picture that does not load leaves the button at its present size.
void LayoutPushButton::fixSizeTo(const QString &background)
{
    const QPixmap picture(background);
    if (!picture.isNull() && !picture.size().isEmpty())
        setFixedSize(picture.size());
}

void LayoutPushButton::setImage(const QString &background)
{
    m_background = background;
    fixSizeTo(background);
}

void LayoutPushButton::setImages(const QString &background, const QString &marker)
{
    m_background = background;
    m_marker = marker;
    fixSizeTo(background);
}

void LayoutPushButton::setCheckedImage(const QString &marker)
{
    m_marker = marker;
    // The marker's height is added to the present height, so the background has to be set before:
    // 40 with a marker of 12 gives 52. A later setImage() or setImages() sets the size back to the
    // background's.
    setFixedHeight(height() + QPixmap(marker).height());
    m_showMarker = true;
    update();
}

void LayoutPushButton::setShowIcon(bool on)
{
    m_showMarker = on;
    update();
}

void LayoutPushButton::setButtonText(const QString &text)
{
    setText(text);
    m_markerPosition = Qt::AlignBottom;
    m_showText = true;
    update();
}

void LayoutPushButton::enterEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_look = Hover;
    update();
}

void LayoutPushButton::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_look = Normal;
    update();
}

void LayoutPushButton::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_look = Pressed;
        update();
    }
}

void LayoutPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A click only ever checks the button; the standard release handling is left
    // out so that a checked button is never unchecked by a click.
    if (!m_pressed || !rect().contains(event->pos()))
        return;
    // This takes effect just on a button made checkable; on others the state stays unchecked and
    // the two signals below still go out.
    setChecked(true);
    m_pressed = false;
    m_look = Hover;
    update();
    emit checkedStatus();
    emit clicked(false);
}

// The suffix goes after the whole path, so ":/a/b" becomes ":/a/b_hover". A variant that does not
// load falls back to the plain picture, which lets a picture come without variants.
QString LayoutPushButton::variantOf(const QString &path) const
{
    if (path.isEmpty() || m_look == Normal)
        return path;
    const QString variant = path + (m_look == Hover ? QStringLiteral("_hover") : QStringLiteral("_pressed"));
    return QPixmap(variant).isNull() ? path : variant;
}

// A button that is not checkable shows its marker centred; a checkable one shows it while checked.
// At the bottom, a 20 x 10 marker on a 60 x 80 button lands at x = (60 - 20) / 2 = 20 and y = 79 -
// 10 = 69.
QRect LayoutPushButton::markerRect() const
{
    if (!m_showMarker || m_marker.isEmpty())
        return QRect();
    const QPixmap marker(m_marker);
    if (marker.isNull())
        return QRect();
    if (!isCheckable())
        return QRect(QPoint((width() - marker.width()) / 2, (height() - marker.height()) / 2), marker.size());
    if (!isChecked())
        return QRect();
    const int x = (width() - marker.width()) / 2;
    if (m_markerPosition == Qt::AlignTop)
        return QRect(QPoint(x, 0), marker.size());
    if (m_markerPosition == Qt::AlignBottom)
        return QRect(QPoint(x, (height() - 1) - marker.height()), marker.size());
    return QRect(QPoint(0, 0), marker.size());
}

void LayoutPushButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const QPixmap background(variantOf(m_background));
    if (!background.isNull())
        painter.drawPixmap(rect(), background);
    const QRect markerArea = markerRect();
    // The position comes from the plain marker's size, so a variant of another size is drawn from
    // the same top left corner.
    if (markerArea.isValid())
        painter.drawPixmap(markerArea.topLeft(), QPixmap(variantOf(m_marker)));
    if (m_showText) {
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
}
