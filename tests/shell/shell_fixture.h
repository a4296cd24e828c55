#pragma once
// Set-up shared by the shell tests: the embedded pictures, the font mapping and
// the shipped theme in the test's data folder (read once, at the theme's first use).

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

void prepareShellTests();

// Copies the shipped "Theme" folder into the working (data) folder.
void copyShippedTheme();

// Whether two pictures have the same size and pixels.
bool samePicture(const QPixmap &a, const QPixmap &b);

// The number of pixels of the image within `tolerance` of the colour.
int countPixels(const QImage &image, const QColor &colour, int tolerance = 40);

// Answers every standard message box with its first button and keeps the titles.
class MessageBoxCatcher : public QObject
{
public:
    MessageBoxCatcher();
    QStringList titles;
    // The message of each box.
    QStringList texts;

private:
    QTimer m_poll;
};
