/*
 * Shows a reduced map picture with a rectangle for the part in view, which can be dragged to
 * scroll. setPixmap() sets m_picRect, and both setViewRatio() and the emitted fractions are
 * measured against it, so the picture has to come before the ratios. Dragging moves only
 * m_viewRect; signalPoint reports the new place on release. The button folds the widget and
 * unfolds it again.
 */
#include "emap/OverView.h"

#include "emap/MapViewGeometry.h"

#include "widgets/PushButton.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString kExpandedPicture = QStringLiteral(":/emap/overview_max");
const QString kFoldedPicture = QStringLiteral(":/emap/overview_min");

} // namespace

OverView::OverView(QWidget *parent)
    : QWidget(parent), m_maskPicture(QStringLiteral(":/emap/mask")), m_toggleButton(new PushButton(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(kSide, kSide);
    m_toggleButton->setImageName(kExpandedPicture);
    const int pictureWidth = QPixmap(kExpandedPicture).width();
    m_toggleButton->move(kSide - pictureWidth, kSide - m_toggleButton->height());
    m_toggleButton->setToolTip(tr("Overview"));
    m_toggleButton->setAccessibleName(tr("Overview"));
    connect(m_toggleButton, &QPushButton::clicked, this, &OverView::onToggleSize);
}

void OverView::setPixmap(const QPixmap &picture)
{
    if (picture.isNull())
        return;
    const bool portrait = MapViewGeometry::isPortrait(picture.size());
    // The widget is made square, so fitting the longer side makes the shorter one fit too.
    m_picture = portrait ? picture.scaledToHeight(height() - 4, Qt::FastTransformation)
                         : picture.scaledToWidth(width() - 4, Qt::FastTransformation);
    m_picRect = MapViewGeometry::reducedPictureRect(m_picture.size(), portrait, size());
    update();
}

void OverView::setViewRect(double x, double y, double w, double h)
{
    // A negative corner keeps the old rectangle, size included, whereas setViewRatio() still takes
    // the new size.
    if (x >= 0 && y >= 0)
        m_viewRect = QRectF(x, y, w, h);
    update();
}

void OverView::setViewRatio(double fx, double fy, double fw, double fh)
{
    m_viewRect = MapViewGeometry::viewRectFromFractions(m_picRect, m_viewRect, fx, fy, fw, fh);
    update();
}

void OverView::onToggleSize()
{
    if (m_expanded == 1) {
        m_expanded = 0;
        m_toggleButton->setImageName(kFoldedPicture);
        // Paints at once, with m_expanded already changed, before the mask is applied.
        repaint();
        if (!m_maskPicture.isNull())
            setMask(m_maskPicture.mask());
    } else {
        m_expanded = 1;
        m_toggleButton->setImageName(kExpandedPicture);
        repaint();
        clearMask();
    }
    update();
}

void OverView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A drag may start anywhere in the widget, not only on the rectangle.
        m_dragging = true;
        m_pressPos = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void OverView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Centres the rectangle on the pointer. For a 40 by 20 rectangle and a pointer at (50, 8) the
    // corner is (30, -2); the negative y is replaced by the old one, while x still follows.
    QPointF topLeft = QPointF(event->pos()) - QPointF(m_viewRect.width() / 2, m_viewRect.height() / 2);
    if (topLeft.x() < 0)
        topLeft.setX(m_viewRect.x());
    if (topLeft.y() < 0)
        topLeft.setY(m_viewRect.y());
    m_viewRect.moveTopLeft(topLeft);
    update();
}

void OverView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag ends wherever the button comes up; only a release on the
    // rectangle scrolls the view.
    const bool dragged = m_dragging;
    m_dragging = false;
    // A click released where it was pressed scrolls nothing. The rectangle is tested at the place
    // the drag has brought it to.
    if (!dragged || !m_viewRect.contains(event->pos()) || event->pos() == m_pressPos)
        return;
    // The rectangle may have been dragged past the picture's right or bottom edge; the fractions
    // then stop at 1.
    const QPointF fractions = MapViewGeometry::scrollFractions(m_picRect, m_viewRect);
    emit signalPoint(fractions.x(), fractions.y());
}

void OverView::paintEvent(QPaintEvent *)
{
    if (m_expanded == 0)
        return; // folded: the mask leaves only the button's corner
    QPainter painter(this);
    const QColor accent(7, 130, 237);
    painter.setPen(accent);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 2)), Qt::white);
    painter.drawPixmap(m_picRect, m_picture);
    painter.drawRect(m_viewRect);
    painter.fillRect(m_viewRect, QColor(7, 130, 237, 50));
    painter.setBrush(Qt::NoBrush);
    // The frame comes last so that neither the picture nor the tint covers it.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 2)));
    painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 3, height() - 3)));
}
