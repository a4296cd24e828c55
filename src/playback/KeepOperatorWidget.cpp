/*
 * Labels the three row buttons it inherits with tooltips and matching accessible names, once when
 * built and again whenever the language changes.
 */
#include "playback/KeepOperatorWidget.h"

#include "widgets/PushButton.h"

#include <QEvent>

KeepOperatorWidget::KeepOperatorWidget(const VideoKeepDBInfo &keep, QWidget *parent)
    // Queued: the row and this cell may be rebuilt by what the click starts.
    : RecordingRowButtons(Placement::Centred, Qt::QueuedConnection, parent), m_keep(keep)
{
    retranslate();
}

void KeepOperatorWidget::retranslate()
{
    playButton()->setToolTip(tr("Play"));
    playButton()->setAccessibleName(tr("Play"));
    openDirButton()->setToolTip(tr("Open"));
    openDirButton()->setAccessibleName(tr("Open"));
    clearButton()->setToolTip(tr("Delete"));
    clearButton()->setAccessibleName(tr("Delete"));
}

// The texts were translated when they were set, so a language switch reaches them only through a
// new retranslate.
void KeepOperatorWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    RecordingRowButtons::changeEvent(event);
}
