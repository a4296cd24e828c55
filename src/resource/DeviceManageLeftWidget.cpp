/*
 * Draws a narrow bar with two buttons that act as a switch between the device pages. A click runs
 * one of the two slots, which records the page in the shared CCommon object, moves the highlight
 * and then emits the signal the owner listens to.
 */
#include "resource/DeviceManageLeftWidget.h"

#include "core/CCommon.h"
#include "resource/ResourceLogging.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A white fill, a blue left edge and a white right edge set the chosen button apart from the plain
// one, which has the colour of the bar.
const char *const kChosen = "QPushButton{background-color:white;border:1px solid #f1f8fb;border-left:2px solid #429be8;"
                            "border-right-color:white;color:#429be8;}";
const char *const kPlain = "QPushButton{color:#383838;background-color:#f1f8fb;border:1px solid #f1f8fb;}";
} // namespace

DeviceManageLeftWidget::DeviceManageLeftWidget(QWidget *parent) : QWidget(parent)
{
    resize(100, 400);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_encoder = new QPushButton(this);
    m_encoder->setObjectName(QStringLiteral("encoderButton"));
    m_decoder = new QPushButton(this);
    m_decoder->setObjectName(QStringLiteral("decoderButton"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretches on both sides centre each fixed-size button in its row.
    for (QPushButton *button : {m_encoder, m_decoder}) {
        button->setFixedSize(125, 35);
        button->setFont(font);
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(button);
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addStretch(1);
    m_encoder->setText(tr("Encoder"));
    m_decoder->setText(tr("Decoder"));
    // The encoder button starts highlighted without a signal, so the owner has to show the
    // matching page itself.
    m_encoder->setStyleSheet(QLatin1String(kChosen));
    m_decoder->setStyleSheet(QLatin1String(kPlain));
    connect(m_decoder, &QPushButton::clicked, this, &DeviceManageLeftWidget::decoderslot);
    connect(m_encoder, &QPushButton::clicked, this, &DeviceManageLeftWidget::encoderslot);
}

void DeviceManageLeftWidget::choose(bool encoder)
{
    m_encoder->setStyleSheet(QLatin1String(encoder ? kChosen : kPlain));
    m_decoder->setStyleSheet(QLatin1String(encoder ? kPlain : kChosen));
}

void DeviceManageLeftWidget::decoderslot()
{
    qCDebug(lcResource) << Q_FUNC_INFO;
    // Written before the signal, so that a directly connected slot already reads the new value.
    CCommon::Instance()->devicePage = 1;
    choose(false);
    emit decoderClicked();
}

void DeviceManageLeftWidget::encoderslot()
{
    qCDebug(lcResource) << Q_FUNC_INFO;
    CCommon::Instance()->devicePage = 2;
    choose(true);
    emit encoderClicked();
}

void DeviceManageLeftWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QColor colour(241, 248, 251);
    painter.setPen(colour);
    painter.setBrush(colour);
    // The one pixel pen adds a column and a row to the rectangle: at a width of 130 it fills
    // columns 0 to 127, leaving two free at the right, and it covers the full height.
    painter.drawRect(0, 0, width() - 3, height() - 1);
}

void DeviceManageLeftWidget::changeEvent(QEvent *event)
{
    // Texts set once in the constructor would otherwise stay in the old language.
    if (event->type() == QEvent::LanguageChange) {
        m_encoder->setText(tr("Encoder"));
        m_decoder->setText(tr("Decoder"));
    }
    QWidget::changeEvent(event);
}
