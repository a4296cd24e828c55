/*
 * Prepares the inputs of an e-map test: a floor plan saved as a PNG in the current folder, and a
 * timer that fills and saves a map dialog from inside that dialog's own modal loop.
 */
#include "emap_fixture.h"

#include "emap/EMapEditWidget.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

QString writeFloorPlan()
{
    const QImage image = QImage(QStringLiteral(":/emap/floorplan")).convertToFormat(QImage::Format_RGB32);
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("floorplan.png"));
    // A picture that did not load has another size than 960x640 and is not saved; the path is
    // returned all the same.
    if (image.size() != QSize(960, 640) || !image.save(path, "PNG"))
        qWarning() << "floor plan not written" << image.size();
    return path;
}

MapDialogTyper::MapDialogTyper(const QString &name, const QString &picture)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [=] {
        auto *dialog = qobject_cast<EMapEditWidget *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        dialog->nameEdit()->setText(name);
        dialog->pictureEdit()->setText(picture);
        // Stopped before the click, so one typer fills a single dialog.
        m_poll.stop();
        dialog->saveButton()->click();
        if (dialog->isVisible())
            dialog->reject(); // refused: the test reads the box it showed
        else
            ++saved;
    });
    m_poll.start();
}
