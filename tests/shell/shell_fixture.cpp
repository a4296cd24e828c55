/*
 * Prepares the resources and theme for widget tests, compares pictures by pixel, and drives
 * widgets without a user. prepareShellTests() puts the theme files under the current folder, so
 * that folder has to be set before it runs. The message box catcher polls on a timer, which keeps
 * firing while a modal box holds its caller.
 */
#include "shell_fixture.h"

#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtGlobal>

void copyShippedTheme()
{
    const QString shipped = qEnvironmentVariable("TALVEX_SHIPPED_DATA") + QStringLiteral("/Theme");
    QDir().mkpath(QStringLiteral("Theme"));
    const QStringList files = QDir(shipped).entryList(QDir::Files);
    // QFile::copy() does not overwrite, so a file already in Theme keeps its content.
    for (const QString &file : files)
        QFile::copy(shipped + QLatin1Char('/') + file, QStringLiteral("Theme/") + file);
}

void prepareShellTests()
{
    initWidgetResources();
    installFontSubstitutions();
    copyShippedTheme();
}

bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return a.size() == b.size() && a.toImage() == b.toImage();
}

int countPixels(const QImage &image, const QColor &colour, int tolerance)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Each channel is compared by itself: with tolerance 40, a red of 100 accepts 60 to
            // 140.
            if (qAbs(qRed(line[x]) - colour.red()) <= tolerance && qAbs(qGreen(line[x]) - colour.green()) <= tolerance
                && qAbs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

MessageBoxCatcher::MessageBoxCatcher()
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        titles.append(box->findChild<QLabel *>()->text());
        texts.append(box->text());
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        // A box without buttons is closed instead, or its caller would go on waiting.
        if (buttons.isEmpty())
            box->close();
        else
            buttons.first()->click();
    });
    m_poll.start();
}

namespace ShellWidgets {

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, so the target has handled the event when this returns.
    QApplication::sendEvent(target, &event);
}

} // namespace ShellWidgets
