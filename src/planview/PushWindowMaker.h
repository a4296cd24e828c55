#pragma once
// The alarm push window joins the running client: created once by the
// build-up, hidden, and shown for every plan the engine matches.

class QWidget;

// Creates the window over the main window and connects the plan engine's
// pushes to it. The engine itself links no widgets.
void installAlarmPush(QWidget *mainWindow);
