/*
 * Builds a tile with a picture button beside three lines of text and reports a click on either
 * through one signal. The button's click is passed on, while a click on the rest of the tile is
 * recognised from a left press and release at the same point. The constructor creates the child
 * widgets first, because the setters write straight into them.
 */
#include "shell/SkinButtonWidget.h"

#include "widgets/PushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

SkinButtonWidget::SkinButtonWidget(QWidget *parent) : QWidget(parent)
{
    m_pictureButton = new PushButton(this);
    m_pictureButton->setCursor(Qt::PointingHandCursor);
    m_titleLabel = new QLabel(this);
    m_introductionLabel = new QLabel(this);
    m_descriptionLabel = new QLabel(this);
    setIconName(QStringLiteral(":/toolWidget/monitor"));

    QFont titleFont = m_titleLabel->font();
    titleFont.setFamily(QStringLiteral("微软雅黑"));
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::Normal);
    m_titleLabel->setFont(titleFont);
    // Copied from the title's font, so the two lines below differ from it only in size: 12 pixels
    // against 14.
    QFont textFont = titleFont;
    textFont.setPixelSize(12);
    m_introductionLabel->setFont(textFont);
    m_descriptionLabel->setFont(textFont);
    // The object names let a style sheet address each line by itself.
    m_titleLabel->setObjectName(QStringLiteral("tile_title"));
    m_introductionLabel->setObjectName(QStringLiteral("tile_introduction"));
    m_descriptionLabel->setObjectName(QStringLiteral("tile_description"));
    // Narrow tiles (the wide layout's three in a row on a screen of 1024 x 768)
    // take their lines in two rather than cutting them.
    m_introductionLabel->setWordWrap(true);
    m_descriptionLabel->setWordWrap(true);

    // Translated once, at construction; after a language change the texts must be set again.
    setTexts(tr("Live Video"), tr("Function Introduce"), tr("Live Video.Alarm Link"));

    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(m_titleLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    textColumn->addWidget(m_introductionLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    textColumn->addWidget(m_descriptionLabel, 0, Qt::AlignLeft | Qt::AlignTop);

    auto *row = new QHBoxLayout(this);
    row->addWidget(m_pictureButton, 0, Qt::AlignHCenter);
    row->addSpacing(8);
    row->addLayout(textColumn);

    // Connected signal to signal, so pressing the button from the keyboard reaches the same
    // listeners as the mouse.
    connect(m_pictureButton, &QPushButton::clicked, this, &SkinButtonWidget::clicked);
}

SkinButtonWidget::~SkinButtonWidget() = default;

void SkinButtonWidget::setIconName(const QString &name)
{
    m_iconName = name;
    m_pictureButton->setImageName(name);
}

void SkinButtonWidget::setTexts(const QString &title, const QString &introduction, const QString &description)
{
    m_title = title;
    m_introduction = introduction;
    m_description = description;
    m_titleLabel->setText(title);
    m_introductionLabel->setText(introduction);
    m_descriptionLabel->setText(description);
    m_pictureButton->setToolTip(title);
    // The button shows only a picture, so the title also serves as its name for screen readers.
    m_pictureButton->setAccessibleName(title);
}

// Pure red gives #ff0000 for enabled labels and rgba(255,0,0,45%) for disabled ones. An invalid
// colour gives an empty style, which removes a colour set earlier.
void SkinButtonWidget::setTextColour(const QColor &colour)
{
    // A tile whose page is missing stays recognisably greyed.
    const QString style = colour.isValid() ? QStringLiteral("QLabel{ color:%1; }QLabel:disabled{ color:rgba(%2,%3,%4,45%); }")
                                                 .arg(colour.name())
                                                 .arg(colour.red())
                                                 .arg(colour.green())
                                                 .arg(colour.blue())
                                           : QString();
    for (QLabel *label : {m_titleLabel, m_introductionLabel, m_descriptionLabel})
        label->setStyleSheet(style);
}

void SkinButtonWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->pos();
        m_pressed = true;
    }
}

void SkinButtonWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A release counts only after a left press that this tile itself received.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before the positions are compared, so a drag ends the press as well.
    m_pressed = false;
    // The match is exact: a press at (10,10) released at (11,10) is not a click.
    if (event->pos() == m_pressPosition)
        emit clicked();
}

void SkinButtonWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void SkinButtonWidget::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}

void SkinButtonWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
