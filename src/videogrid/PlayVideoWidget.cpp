/*
 * Paints a still picture over the whole surface and turns a drag with the left button into a zoom
 * selection. The press stores its point in surface and in screen coordinates, moves stretch the
 * selection frame from it, and the release hides the frame and emits the result. Frame and signals
 * need both zoom mode and video present, two flags that the owner sets.
 */
#include "videogrid/PlayVideoWidget.h"

#include "videogrid/VideoGridLogging.h"
#include "videogrid/VideoSurfaceAttributes.h"
#include "videogrid/ZoomSelectionFrame.h"
#include "widgets/PictureLimits.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kGrey(0x60, 0x60, 0x60);
}

PlayVideoWidget::PlayVideoWidget(QWidget *parent)
    : QLabel(parent), m_selection(new ZoomSelectionFrame(this))
{
    setObjectName(QStringLiteral("playVideoWidget"));
    setMouseTracking(true);
    VideoSurfaceAttributes::apply(this);
}

void PlayVideoWidget::setZoomMode(bool on)
{
    m_zoomMode = on;
    if (!on)
        m_selection->hide();
}

void PlayVideoWidget::setVideoPresent(bool on)
{
    m_videoPresent = on;
}

void PlayVideoWidget::setChannel(int channel)
{
    m_channel = channel;
}

QPixmap PlayVideoWidget::greyPicture()
{
    // A small tile is enough, since paintEvent stretches it over the surface.
    QPixmap grey(16, 16);
    grey.fill(kGrey);
    return grey;
}

void PlayVideoWidget::setPicture(const QString &path)
{
    QPixmap picture;
    if (QFileInfo::exists(path)) {
        const PictureLimits::Picture read = PictureLimits::readFile(path);
        if (read.verdict == PictureLimits::TooLarge)
            qCWarning(lcVideoGrid) << "the picture" << path << "of" << read.declared << "is too large to show";
        else if (read.image.isNull())
            qCWarning(lcVideoGrid) << "cannot read the picture" << path;
        else
            picture = QPixmap::fromImage(read.image);
    }
    // A missing, oversized or unreadable file ends here with a null picture and so shows grey; the
    // last two also leave a warning.
    m_still = picture.isNull() ? greyPicture() : picture;
    repaint();
}

void PlayVideoWidget::onSlotPauseScreenShot(bool bEnable)
{
    // The surface with whatever is drawn into it, on every platform (a grab of
    // the screen would miss pictures that are not on screen).
    m_still = bEnable ? grab() : greyPicture();
}

void PlayVideoWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_press = event->pos();
        m_pressGlobal = event->globalPos();
        m_current = m_press;
        m_currentGlobal = m_pressGlobal;
        m_pressed = true;
    }
    // QWidget's handler ignores the event, which lets it travel on to the parent window; QLabel's
    // own handling is bypassed.
    QWidget::mousePressEvent(event);
}

void PlayVideoWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_current = event->pos();
    // The frame's far corner is the press point plus the pointer's way on screen: a press at (10,
    // 10) and a way of (30, 20) give (40, 30).
    m_currentGlobal = event->globalPos();
    // Hover moves that the window system makes up while nothing is held do not drag.
    if (selecting() && (event->buttons() & Qt::LeftButton))
        m_selection->showBetween(m_press, m_press + (m_currentGlobal - m_pressGlobal));
    QWidget::mouseMoveEvent(event);
}

void PlayVideoWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_current = event->pos();
        m_selection->hide();
        // A click without a drag gets here too, so receivers must expect equal press and release
        // points. The rectangle goes out before the request to show the zoom window.
        if (m_zoomMode && m_videoPresent) {
            emit RectMsg(QPoint(width(), height()), m_press, m_current, event->globalPos(), m_channel);
            emit showMagnifyWidget();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void PlayVideoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_still.isNull()) {
        painter.fillRect(rect(), kGrey);
        return;
    }
    // The picture fills the surface whatever its aspect ratio.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_still);
}
