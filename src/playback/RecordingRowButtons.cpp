/*
 * Builds a row of three checkable picture buttons and passes each button's click on as a signal of
 * the row itself, so a derived row needs to connect only to the row. The caller picks where the
 * buttons sit and the connection type used for all three clicks.
 */
#include "playback/RecordingRowButtons.h"

#include "widgets/PushButton.h"
#include "widgets/RowFocus.h"

#include <QHBoxLayout>

namespace {

PushButton *imageButton(const QString &image, QWidget *parent)
{
    auto *button = new PushButton(parent);
    button->setImageName(image);
    button->setCheckable(true);
    button->setHoldsRowAction(true);
    return button;
}

} // namespace

RecordingRowButtons::RecordingRowButtons(Placement placement, Qt::ConnectionType clicks, QWidget *parent)
    : QWidget(parent), m_play(imageButton(QStringLiteral(":/download/start"), this)),
      m_openDir(imageButton(QStringLiteral(":/download/save"), this)),
      m_clear(imageButton(QStringLiteral(":/download/clear"), this))
{
    RowFocus::keepWherePlaced(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // A stretch at both ends shares the spare width and centres the buttons; with the end stretch
    // alone they stay at the left.
    if (placement == Placement::Centred)
        row->addStretch();
    row->addWidget(m_play);
    row->addWidget(m_openDir);
    row->addWidget(m_clear);
    row->addStretch();
    connect(m_play, &QPushButton::clicked, this, &RecordingRowButtons::onClickedPlayButton, clicks);
    connect(m_openDir, &QPushButton::clicked, this, &RecordingRowButtons::onClickedOpenDirButton, clicks);
    connect(m_clear, &QPushButton::clicked, this, &RecordingRowButtons::onClickedClearButton, clicks);
}
