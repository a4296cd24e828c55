/*
 * Paints the player's video area from one kept pixmap, or a plain colour while there is none. Both
 * snapshot methods replace that pixmap and ask for a repaint, so painting itself changes no state.
 */
#include "playback/PlayerVideoArea.h"

#include "videogrid/VideoSurfaceAttributes.h"
#include "videogrid/WindowHandle.h"

#include <QKeyEvent>
#include <QPainter>

#include <limits>

namespace {
const QColor kAreaColour(0x57, 0x57, 0x57);
const QColor kStoppedColour(0x60, 0x60, 0x60);
}

PlayerVideoArea::PlayerVideoArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("playerVideoArea"));
    VideoSurfaceAttributes::apply(this);
    setFocusPolicy(Qt::ClickFocus);
}

int PlayerVideoArea::handle()
{
    return WindowHandle::of(this);
}

int PlayerVideoArea::existingHandle() const
{
    const WId id = internalWinId();
    // A window id too large for an int counts as no handle instead of being cut to a wrong one.
    return id != 0 && id <= WId(std::numeric_limits<int>::max()) ? int(id) : 0;
}

void PlayerVideoArea::grabSnapshot()
{
    m_snapshot = grab();
    update();
}

void PlayerVideoArea::fillSnapshot()
{
    // A tiny pixmap is enough, as painting stretches it over the whole area.
    QPixmap grey(16, 16);
    grey.fill(kStoppedColour);
    m_snapshot = grey;
    update();
}

void PlayerVideoArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_snapshot.isNull()) {
        painter.fillRect(rect(), kAreaColour);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_snapshot);
}

void PlayerVideoArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        // Accepting the event keeps Escape from also reaching the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
