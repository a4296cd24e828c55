#pragma once
// A data folder with the device store ("Source.db") and the bridge's channel
// model, map pictures written on demand, and the mouse and drop events an
// operator sends to a map view.

#include "records/SharedRecords.h"

#include <QGraphicsView>
#include <QMimeData>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <memory>

class TestDataFolder;

// Answers every standard message box with one button and keeps the texts it saw.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    void setButton(const QString &button) { m_button = button; }
    QStringList texts;

private:
    QTimer m_poll;
    QString m_button;
};

// Fills the next map dialog that opens modally and presses Save (or Cancel).
class MapDialogAnswerer : public QObject
{
public:
    MapDialogAnswerer(const QString &name, const QString &picture, const QString &description = QString(),
                      bool save = true);
    int opened = 0;

private:
    QTimer m_poll;
};

struct SiteChannel
{
    int channelId;
    int waynum;
    int deviceId;
    const char *name;
};

class TestServices;

class MapFixture
{
public:
    // Device 1: channels 101 "Gate" (1) and 102 "Hall" (2); device 2: channel 201
    // "Gate" (1), a namesake of device 1's first channel.
    static const SiteChannel kChannels[3];

    MapFixture();
    ~MapFixture();

    QString folder() const;
    // A picture file of the given size in the data folder; returns its path.
    QString writePicture(const QString &name, const QSize &size) const;
    // Stores a map and returns its record (id set).
    MapDBInfo addMap(const QString &name, int parent, const QString &url = QString(), double x = 0,
                     double y = 0) const;
    MapDevDBInfo addCamera(int mapId, const SiteChannel &channel, double x, double y, double angle = 0) const;

    static QList<MapDevDBInfo> camerasOf(int mapId);
    static MapDBInfo mapRow(int id);
    static int mapCount();
    // Rows changed on the store's connection since it opened.
    static int totalChanges();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    // The session's services, made and deleted as the client does.
    std::unique_ptr<TestServices> m_services;
};

// The mime data a device tree puts on a drag of one item.
QMimeData *treeDrag(const QString &key);

// Mouse and drop events on a view's viewport at scene positions.
namespace ViewInput {
void press(QGraphicsView &view, const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void move(QGraphicsView &view, const QPointF &scenePos);
void release(QGraphicsView &view, const QPointF &scenePos);
void doubleClick(QGraphicsView &view, const QPointF &scenePos);
// Drag and drop: returns whether the drag over the view was accepted.
bool drop(QGraphicsView &view, const QString &key, const QPointF &scenePos);
} // namespace ViewInput
