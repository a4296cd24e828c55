/*
 * Sets up a hidden vertical volume slider on the grid's widget and a clock in whole seconds that
 * can be replaced.
 */
#include "live/LiveMediaCommands.h"

#include "live/GridContext.h"
#include "live/VolumeSlider.h"

#include <QDateTime>

// The slider is a child of the grid's widget and is deleted with it. The clock reads the system
// time until setClock puts another function in its place.
LiveMediaCommands::LiveMediaCommands(GridContext &grid, QObject *parent)
    : QObject(parent), m_grid(grid), m_slider(new VolumeSlider(Qt::Vertical, grid.gridWidget())),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    // Hidden explicitly, since a child widget would otherwise appear together with its parent.
    m_slider->hide();
}

LiveMediaCommands::~LiveMediaCommands() = default;

void LiveMediaCommands::setClock(std::function<int64_t()> secondsSinceEpoch) { m_clock = std::move(secondsSinceEpoch); }
VolumeSlider *LiveMediaCommands::volumeSlider() const { return m_slider; }
void LiveMediaCommands::toggleRecord() {}
void LiveMediaCommands::setRecord(bool) {}
bool LiveMediaCommands::startRecording(SingleScreen *) { return false; }
void LiveMediaCommands::capture() {}
void LiveMediaCommands::toggleInstantPlayback() {}
void LiveMediaCommands::endInstantPlayback(SingleScreen *) {}
void LiveMediaCommands::toggleTalk() {}
void LiveMediaCommands::setTalk(bool) {}
void LiveMediaCommands::toggleVolumeSlider(int) {}
void LiveMediaCommands::sliderChanged(int) {}
