#pragma once
// Start-up steps of the user interface that main, the tests and the gallery share.

#include <QString>

// Registers the embedded pictures, style sheet and skins. The resource objects live in
// a static library, so they must be pulled in by name before the first ":/" path is used.
void initWidgetResources();

// Maps the font family the screens are designed for onto the installed CJK font,
// so Chinese text renders and text metrics stay close to the designed ones.
void installFontSubstitutions();

// The client's style sheet ":/qss/vantor" (empty when the resource is missing).
QString loadStyleSheet();
