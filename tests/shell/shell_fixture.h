#pragma once
// Set-up shared by the shell tests: the embedded pictures, the font mapping and
// the shipped theme in the test's data folder (read once, at the theme's first use).

#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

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

namespace ShellWidgets {

// The window's child of that type and object name, or null.
template <class T>
T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

// A left-button press, move or release at pos in target; the button is held except on release.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos);

} // namespace ShellWidgets
