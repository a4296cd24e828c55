#include "shell/ToolButton.h"

#include <QDebug>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cstdlib>

ToolButton::ToolButton(const QString &picturePath, QWidget *parent)
    : QToolButton(parent), m_picture(picturePath)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // An entry the user may not open shows faded, picture and caption alike.
    QIcon icon(m_picture);
    QPixmap faded(m_picture.size());
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(0.35);
        painter.drawPixmap(0, 0, m_picture);
    }
    icon.addPixmap(faded, QIcon::Disabled);
    setIcon(icon);
    setIconSize(m_picture.size());
    setFixedSize(m_picture.width() + 25, m_picture.height() + 25);
    setAutoRaise(true);
    // No border of the platform's either: with one, a hovered button's panel
    // is drawn by the platform style in the sheet's transparent colour, a black box.
    setStyleSheet(QStringLiteral("QToolButton{ background:transparent; border:none; }"));

    QPalette buttonPalette = palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    buttonPalette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(230, 230, 230, 90));
    setPalette(buttonPalette);

    QFont buttonFont = font();
    buttonFont.setWeight(QFont::Bold);
    setFont(buttonFont);

    setAcceptDrops(true);
    setMouseTracking(true);

    m_closeButton = new QPushButton(this);
    m_closeButton->setFixedSize(18, 18);
    m_closeButton->move(m_picture.width() + 42, 0);
    m_closeButton->setStyleSheet(QStringLiteral(
        // The picture at rest too: the style sheet's white button face must not show instead.
        "QPushButton{background:transparent;background-position:center;border-style:hidden;"
        "border-image:url(:/singleScreen/close)}"
        "QPushButton:Hover{background-position:center;border-style:hidden;border-image:url(:/singleScreen/close)}"
        "QPushButton:Pressed{background-position:center;border-style:hidden;border-image:url(:/singleScreen/close)}"));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_closeButton->hide();
    // Queued: the bar lays itself out again when the close is reported, and the
    // close button must not be deleted or hidden under its own click handler.
    connect(m_closeButton, &QPushButton::clicked, this, &ToolButton::close_buttonClicked, Qt::QueuedConnection);
}

ToolButton::~ToolButton() = default;

void ToolButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void ToolButton::showCloseButton()
{
    m_closeButton->show();
}

void ToolButton::close_buttonClicked()
{
    emit closeButtonClicked();
}

bool ToolButton::isDragOutDistance(const QPoint &press, const QPoint &release, const QSize &buttonSize)
{
    return std::abs(release.x() - press.x()) > buttonSize.width() / 2
        || std::abs(release.y() - press.y()) > buttonSize.height() / 2;
}

void ToolButton::mousePressEvent(QMouseEvent *event)
{
    // Left unaccepted so that the bar and the window see the press too.
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPosition = event->pos();
    m_selected = true;
    m_pressed = true;
    emit clicked(false);
}

void ToolButton::mouseMoveEvent(QMouseEvent *event)
{
    // Consumed: the window does not move while a navigation button is dragged.
    event->accept();
}

void ToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && m_dragOutEnabled && isDragOutDistance(m_pressPosition, event->pos(), size()))
        emit dragOut();
}

void ToolButton::enterEvent(QEvent *)
{
}

void ToolButton::leaveEvent(QEvent *)
{
}

void ToolButton::paintEvent(QPaintEvent *event)
{
    if (m_selected && m_gradientEnabled) {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
        gradient.setColorAt(0, QColor(230, 230, 230, 0));
        gradient.setColorAt(0.5, QColor(230, 230, 230, 100));
        gradient.setColorAt(1, QColor(230, 230, 230, 150));
        painter.setBrush(gradient);
        painter.drawRect(rect());
    }
    QToolButton::paintEvent(event);
}
