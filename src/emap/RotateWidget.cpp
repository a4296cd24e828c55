/*
 * Lets the user pick an angle and reports it by signals alone: each slider change goes out at
 * once, and the two buttons send the final decision before closing the window. The window turns
 * nothing and remembers no starting angle, so whoever opens it must undo the preview on
 * signalNotSave. Closing it by other means sends neither signalSave nor signalNotSave.
 */
#include "emap/RotateWidget.h"

#include "emap/EMapPanelLook.h"
#include <QEvent>
#include <QPushButton>
#include <QSlider>

namespace {

const char kButtonStyle[] =
    "QPushButton{ border:1px solid #888888; border-radius: 3;color:#383838;background:#c8c9cd; }"
    "QPushButton::hover{ color:#333333;background:#888888; }";

} // namespace

RotateWidget::RotateWidget(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_save(new QPushButton(this)),
      m_cancel(new QPushButton(this))
{
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(130, 55);
    setStyleSheet(QStringLiteral("QWidget{border-radius: 3px;}"));

    // The range stops at 359 because 360 would show the same turn as 0; a value set outside it is
    // clamped, so 400 becomes 359.
    m_slider->setRange(0, 359);
    m_slider->setGeometry(3, 5, 124, 15);
    m_save->setGeometry(13, 27, 50, 24);
    m_cancel->setGeometry(67, 27, 50, 24);
    m_save->setStyleSheet(QLatin1String(kButtonStyle));
    m_cancel->setStyleSheet(QLatin1String(kButtonStyle));
    retranslate();

    connect(m_slider, &QSlider::valueChanged, this, &RotateWidget::signalValueChanged);
    connect(m_save, &QPushButton::clicked, this, [this] {
        emit signalSave(m_slider->value());
        close();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        emit signalNotSave();
        close();
    });
}

void RotateWidget::retranslate()
{
    m_save->setText(tr("Save"));
    m_cancel->setText(tr("Cancel"));
    m_slider->setAccessibleName(tr("Angle"));
}

void RotateWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RotateWidget::paintEvent(QPaintEvent *event)
{
    EMapPanelLook::paint(this);
    QWidget::paintEvent(event);
}
