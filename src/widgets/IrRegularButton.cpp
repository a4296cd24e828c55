#include "widgets/IrRegularButton.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

IrRegularButton::IrRegularButton(QWidget *parent) : QPushButton(parent)
{
    setMouseTracking(true);
}

void IrRegularButton::setImageNames(const QString &normal, const QString &hover, const QString &pressed)
{
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    loadPicture(m_normal);
}

void IrRegularButton::loadPicture(const QString &path)
{
    // Every hover change and every new button reads a picture: read each source
    // once for the whole program, and its mask with it.
    const QString maskKey = path + QLatin1String("#mask");
    QPixmap mask;
    if (!QPixmapCache::find(path, &m_current) || !QPixmapCache::find(maskKey, &mask)) {
        m_current.load(path, nullptr, Qt::AvoidDither | Qt::ThresholdDither);
        mask = m_current.isNull() ? QPixmap() : QPixmap(m_current.mask());
        if (!m_current.isNull()) {
            QPixmapCache::insert(path, m_current);
            QPixmapCache::insert(maskKey, mask);
        }
    }
    setFixedSize(m_current.size());
    if (!m_current.isNull())
        setMask(QBitmap(mask));
    update();
}

void IrRegularButton::enterEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_hovered = true;
    loadPicture(m_isPressed ? m_pressed : m_hover);
}

void IrRegularButton::leaveEvent(QEvent *event)
{
    Q_UNUSED(event)
    m_hovered = false;
    loadPicture(m_normal);
}

void IrRegularButton::mousePressEvent(QMouseEvent *event)
{
    // The push button's own press handling is left out on purpose: the button never
    // looks pushed and never emits clicked, only press and release.
    if (event->button() == Qt::LeftButton) {
        m_isPressed = true;
        emit mouseClicked(0);
    }
    update();
}

void IrRegularButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_isPressed = false;
    loadPicture(m_hover);
    emit mouseClicked(1);
}

void IrRegularButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPixmap picture;
    const QString &path = m_hovered ? (m_isPressed ? m_pressed : m_hover) : m_normal;
    picture.load(path, nullptr, Qt::AvoidDither | Qt::ThresholdDither);
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
    // The mask was set when the current picture was loaded; setting it again here
    // would schedule another paint.
}
