#include "shell/SkinToolButton.h"

#include "widgets/PushButton.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

SkinToolButton::SkinToolButton(QWidget *parent) : QWidget(parent)
{
    m_pictureButton = new PushButton(this);
    m_pictureButton->setCursor(Qt::PointingHandCursor);
    m_captionLabel = new QLabel(this);
    setIconName(QStringLiteral(":/toolWidget/user"));
    // Queued: the tile's owner may open a window, and the picture button is
    // still inside its own release handler.
    connect(m_pictureButton, &QPushButton::clicked, this, &SkinToolButton::clicked, Qt::QueuedConnection);

    QFont captionFont = m_captionLabel->font();
    captionFont.setFamily(QStringLiteral("微软雅黑"));
    captionFont.setPixelSize(12);
    captionFont.setWeight(QFont::Normal);
    m_captionLabel->setFont(captionFont);
    setTextColour(QColor());
    setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    row->addWidget(m_pictureButton, 0, Qt::AlignHCenter);
    row->addWidget(m_captionLabel, 0, Qt::AlignHCenter);
    row->setSpacing(20);
    row->setContentsMargins(0, 0, 0, 0);
}

SkinToolButton::~SkinToolButton() = default;

void SkinToolButton::setIconName(const QString &name)
{
    m_iconName = name;
    m_pictureButton->setImageName(name);
}

void SkinToolButton::setText(const QString &caption)
{
    m_caption = caption;
    m_captionLabel->setText(caption);
    m_pictureButton->setToolTip(caption);
    m_pictureButton->setAccessibleName(caption);
}

void SkinToolButton::setTextColour(const QColor &colour)
{
    // A tile whose area is missing is recognisably greyed, as the business tiles are.
    const QColor shown = colour.isValid() ? colour : QColor(0x6a, 0x72, 0x72);
    m_captionLabel->setStyleSheet(QStringLiteral("QLabel{ color:%1; }QLabel:disabled{ color:rgba(%2,%3,%4,45%); }")
                                      .arg(shown.name())
                                      .arg(shown.red())
                                      .arg(shown.green())
                                      .arg(shown.blue()));
}

void SkinToolButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        m_pictureButton->setGraphicsEffect(nullptr);
        return;
    }
    auto *faded = new QGraphicsOpacityEffect(m_pictureButton);
    faded->setOpacity(0.35);
    m_pictureButton->setGraphicsEffect(faded);
}

void SkinToolButton::btn_mouse_over()
{
}

void SkinToolButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // A press on the picture comes up here too, and the picture reports its
    // own click: counting it here as well would open the page twice.
    if (event->button() == Qt::LeftButton && childAt(event->pos()) != m_pictureButton)
        emit clicked();
}

void SkinToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void SkinToolButton::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void SkinToolButton::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
