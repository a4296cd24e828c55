#include "playback/KeepOperatorWidget.h"

#include "widgets/PushButton.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {

PushButton *imageButton(const QString &image, QHBoxLayout *layout)
{
    auto *button = new PushButton;
    button->setImageName(image);
    button->setCheckable(true);
    button->setChecked(false);
    layout->addWidget(button);
    return button;
}

} // namespace

KeepOperatorWidget::KeepOperatorWidget(const VideoKeepDBInfo &keep, QWidget *parent) : QWidget(parent), m_keep(keep)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addStretch();
    m_play = imageButton(QStringLiteral(":/download/start"), layout);
    m_openDir = imageButton(QStringLiteral(":/download/save"), layout);
    m_clear = imageButton(QStringLiteral(":/download/clear"), layout);
    layout->addStretch();
    // Queued: the row and this cell may be rebuilt by what the click starts.
    connect(m_play, &QPushButton::clicked, this, &KeepOperatorWidget::onClickedPlayButton, Qt::QueuedConnection);
    connect(m_openDir, &QPushButton::clicked, this, &KeepOperatorWidget::onClickedOpenDirButton,
            Qt::QueuedConnection);
    connect(m_clear, &QPushButton::clicked, this, &KeepOperatorWidget::onClickedClearButton, Qt::QueuedConnection);
    retranslate();
}

void KeepOperatorWidget::retranslate()
{
    m_play->setToolTip(tr("Play"));
    m_play->setAccessibleName(tr("Play"));
    m_openDir->setToolTip(tr("Open"));
    m_openDir->setAccessibleName(tr("Open"));
    m_clear->setToolTip(tr("Cancel"));
    m_clear->setAccessibleName(tr("Cancel"));
}

void KeepOperatorWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
