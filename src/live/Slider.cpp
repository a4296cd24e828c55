/*
 * Builds a lens row from two buttons around a disabled slider that serves as a picture holder.
 * Presses and releases travel from the buttons through the two slots and out as plus and sub, with
 * the button's value unchanged. The look comes from style sheets, except for the dotted line,
 * which the event filter paints on the slider.
 */
#include "live/Slider.h"

#include "live/LiveLogging.h"
#include "live/PTZStatusButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Transparent pages: the client's own slider look must not paint the lens row.
// The lens picture is the handle's image, drawn once, centred and whole; a
// background would be laid from the handle's corner and repeated, cut at the
// top with a second one showing below.
const char HandleSheet[] =
    "QSlider{ border:none;height:26px; }QSlider::groove:horizontal{ border:none;height:26px;background:transparent; }"
    "QSlider::sub-page:horizontal{ border:none;background:transparent; }"
    "QSlider::add-page:horizontal{ border:none;background:transparent; }"
    "QSlider::handle:horizontal{ image:url(%1);background:transparent;border:none;width:26px;height:26px;margin:0px; }"
    "QSlider::handle:horizontal:hover{ image:url(%2); }QSlider::handle:horizontal:disabled{ border:none; }";

// arg replaces all three %1 marks, so a picture needs two companions: ":/ptz/ptz_plus" also calls
// for ":/ptz/ptz_plus_hover" and ":/ptz/ptz_plus_pressed".
QString buttonSheet(const QString &picture)
{
    return QStringLiteral("QPushButton{border-style:hidden;background-image:url(%1);}"
                          "QPushButton:hover{border-style:hidden;background-image:url(%1_hover);}"
                          "QPushButton:pressed{border-style:hidden;background-image:url(%1_pressed);}")
        .arg(picture);
}

} // namespace

Slider::Slider(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    outer->addLayout(row);

    m_minus = new PTZStatusButton(this);
    m_minus->setFixedSize(24, 24);
    m_minus->setStyleSheet(buttonSheet(QStringLiteral(":/ptz/ptz_substract")));
    m_plus = new PTZStatusButton(this);
    m_plus->setFixedSize(24, 24);
    m_plus->setStyleSheet(buttonSheet(QStringLiteral(":/ptz/ptz_plus")));

    // Decorative: the handle is the lens picture and never moves.
    m_slider = new QSlider(Qt::Horizontal, this);
    // Disabled, the slider takes no mouse or key input, so the handle stays where setValue puts
    // it.
    m_slider->setEnabled(false);
    m_slider->setRange(1, 11);
    // The middle of the range, (1 + 11) / 2 = 6, which centres the handle.
    m_slider->setValue(6);
    m_slider->setTickInterval(1);
    m_slider->setFixedHeight(26);
    // The filter must be installed on the slider for eventFilter to see its paint events.
    m_slider->installEventFilter(this);
    setHandleImage(QString(), QString());

    row->addWidget(m_minus);
    row->addWidget(m_slider);
    row->addWidget(m_plus);

    connect(m_plus, &PTZStatusButton::clicked, this, &Slider::plusValueSlot, Qt::QueuedConnection);
    connect(m_minus, &PTZStatusButton::clicked, this, &Slider::subValueSlot, Qt::QueuedConnection);
}

// The two paths fall back separately: with a normal picture and an empty hover path, hovering
// selects the iris picture. The two-argument arg fills both marks in one pass, so a "%2" inside
// the first path is not replaced.
void Slider::setHandleImage(const QString &normal, const QString &hover)
{
    const QString fallback = QStringLiteral(":/ptz/ptz_aperture");
    m_slider->setStyleSheet(QString::fromLatin1(HandleSheet)
                                .arg(normal.isEmpty() ? fallback : normal, hover.isEmpty() ? fallback : hover));
}

void Slider::setSliderToolTip(const QString &toolTip)
{
    m_slider->setToolTip(toolTip);
}

void Slider::plusValueSlot(int on)
{
    qCDebug(lcLive) << "-------plus " << on;
    emit plus(on);
}

void Slider::subValueSlot(int on)
{
    emit sub(on);
}

bool Slider::eventFilter(QObject *watched, QEvent *event)
{
    const bool result = QWidget::eventFilter(watched, event);
    // The filter runs before the slider handles the event, so the line is drawn first and the
    // handle picture lands on top of it. Returning true here would stop the slider from painting
    // itself.
    if (watched == m_slider && event->type() == QEvent::Paint) {
        QPainter painter(m_slider);
        QPen pen = painter.pen();
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        const QRect area = m_slider->rect();
        // At the fixed height of 26 the line runs at y = 13.
        const int middle = m_slider->height() / 2;
        painter.drawLine(area.left(), middle, area.right(), middle);
    }
    return result;
}
