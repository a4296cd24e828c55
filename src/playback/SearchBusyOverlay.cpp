/*
 * Shows a small panel with turning dots, a text and a Cancel button, centred over its parent.
 * start() and stop() drive both the panel's visibility and the timer, and the timer is what
 * isRunning() reports. The wait kind picks the text and the panel size, and can change while the
 * panel is showing.
 */
#include "playback/SearchBusyOverlay.h"

#include "widgets/RaiseAboveVideo.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPictures = 12;
constexpr int kTurnMs = 100;
} // namespace

SearchBusyOverlay::SearchBusyOverlay(QWidget *parent)
    : QWidget(parent), m_picture(new QLabel), m_text(new QLabel), m_cancel(new QPushButton)
{
    setFixedSize(160, 150);
    setAttribute(Qt::WA_StyledBackground);
    // The video windows under it are native windows: on a real display only a
    // native window of its own, raised, shows above them.
    setAttribute(Qt::WA_NativeWindow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFixedHeight(64);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    layout->addWidget(m_picture);
    layout->addWidget(m_text);
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    m_turn.setInterval(kTurnMs);
    connect(&m_turn, &QTimer::timeout, this, &SearchBusyOverlay::nextPicture);
    // The panel is stopped before the signal goes out, so a directly connected slot already sees
    // isRunning() as false and may call start() again without this handler hiding the panel
    // afterwards.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        stop();
        emit cancelled();
    });
    // Called directly because setWait() returns early for Answers, the initial value, and would
    // leave the texts empty.
    showText();
    hide();
}

void SearchBusyOverlay::setWait(Wait wait)
{
    if (wait == m_wait)
        return;
    m_wait = wait;
    showText();
}

QString SearchBusyOverlay::text() const
{
    return m_text->text();
}

void SearchBusyOverlay::showText()
{
    // The longer notice needs a wider panel.
    setFixedSize(m_wait == Wait::Answers ? QSize(160, 150) : QSize(240, 170));
    switch (m_wait) {
    case Wait::Answers:
        m_text->setText(tr("Searching..."));
        break;
    case Wait::CancelledEnd:
        m_text->setText(tr("Waiting for the device to end the cancelled search..."));
        break;
    case Wait::OwnEnd:
        m_text->setText(tr("Waiting for the device to end this search after an earlier one..."));
        break;
    }
    m_cancel->setText(tr("Cancel"));
    // A new size moves the middle, so a showing panel is placed again; a hidden one is centred by
    // start().
    if (isVisible())
        centre();
}

void SearchBusyOverlay::start()
{
    // Each search begins with the first picture, set at once rather than after the first timer
    // tick.
    m_pictureNumber = 1;
    nextPicture();
    m_turn.start();
    centre();
    show();
    // Over the grid's video windows, made native when they first play.
    raiseAboveVideo(this);
}

void SearchBusyOverlay::stop()
{
    m_turn.stop();
    hide();
}

void SearchBusyOverlay::centre()
{
    // Positions are relative to the parent: a 160 by 150 panel on an 800 by 600 page goes to (320,
    // 225).
    if (QWidget *page = parentWidget())
        move((page->width() - width()) / 2, (page->height() - height()) / 2);
}

void SearchBusyOverlay::nextPicture()
{
    // Scaled once, on the first search: the timer only swaps pictures.
    if (m_frames.isEmpty()) {
        for (int n = 1; n <= kPictures; ++n)
            m_frames.append(QPixmap(QStringLiteral(":/busyWidget/dot%1").arg(n)).scaled(
                48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_picture->setPixmap(m_frames.at(m_pictureNumber - 1));
    // The number runs from 1 to 12 while the list index runs from 0 to 11; after picture 12, 12 %
    // 12 + 1 gives 1 again.
    m_pictureNumber = m_pictureNumber % kPictures + 1;
}

void SearchBusyOverlay::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showText();
    QWidget::changeEvent(event);
}

void SearchBusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(QStringLiteral("#c8c9cd")));
    painter.setBrush(QColor(255, 255, 255, 235));
    // One pixel less in width and height keeps the right and bottom border lines inside the
    // widget.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 6, 6);
}
