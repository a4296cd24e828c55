#pragma once
// Shared set-up of the widget tests: embedded pictures and the font mapping.

#include <QImage>
#include <QPixmap>
#include <QString>

void prepareWidgetTests();

// True when the picture has at least one pixel that is not fully transparent.
bool hasVisiblePixels(const QPixmap &picture);
