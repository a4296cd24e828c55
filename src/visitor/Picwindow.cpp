/*
 * Paints one photo, stretched over a small frameless modal window, with a thin border on top.
 * setPicture() loads the pixmap and asks for a repaint; paintEvent() draws what is held, or the
 * border alone.
 */
#include "visitor/Picwindow.h"

#include "visitor/VisitorPhoto.h"
#include "visitor/VisitorStyles.h"
#include "widgets/WindowPlacement.h"

#include <QPainter>
#include <QPushButton>

Picwindow::Picwindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    // Closing deletes the window, so a pointer kept by the opener is dangling afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(160, 200);
    WindowPlacement::centreOnFirstShow(this);
    m_close = new QPushButton(QStringLiteral("X"), this);
    m_close->setFixedSize(15, 15);
    m_close->move(140, 15);
    m_close->setStyleSheet(QString::fromLatin1(VisitorStyles::kCloseButton));
    m_close->setToolTip(tr("Close"));
    m_close->setAccessibleName(tr("Close"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void Picwindow::setPicture(const QString &path)
{
    m_picture = QPixmap::fromImage(VisitorPhoto::readFile(path));
    update();
}

void Picwindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawPixmap(rect(), m_picture);
    painter.setPen(QColor(7, 130, 237));
    // A one-pixel outline reaches one pixel past the given width and height; the -1 keeps it
    // inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
