#pragma once
// What the e-map tests share: the project's floor plan as a picture file and a
// hand that fills the next map dialog.

#include <QObject>
#include <QString>
#include <QTimer>

// The floor plan (960x640) written to the working folder; its path.
QString writeFloorPlan();

// Fills the next map dialog and saves it.
class MapDialogTyper : public QObject
{
public:
    MapDialogTyper(const QString &name, const QString &picture);
    int saved = 0;

private:
    QTimer m_poll;
};
