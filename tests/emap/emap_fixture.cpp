/*
 * Lets map tests run without a person at the screen. Two timer-driven answerers respond to modal
 * dialogs, MapFixture prepares a data folder, services and known channels, and ViewInput sends
 * made-up mouse and drag events to a graphics view. An answerer must exist before the code that
 * opens its dialog runs, because that call blocks until the dialog closes. The map and camera
 * helpers share one SqlDeviceDatabase instance, so rows written by one can be read back by
 * another.
 */
#include "emap_fixture.h"

#include "emap/EMapEditWidget.h"

#include "core/CCommon.h"
#include "db/SqlDeviceDatabase.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include "TestDataFolder.h"
#include "services_fixture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

// A modal dialog blocks its caller but runs an event loop of its own, in which this timer keeps
// firing and can answer. An empty button name means that boxes are rejected.
BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (!m_button.isEmpty() && button->text() == m_button) {
                button->click();
                return;
            }
        }
        // Reached when no button has the wanted text; closing the box keeps the test from hanging,
        // and texts still shows what it said.
        box->reject();
    });
    m_poll.start();
}

// A null string leaves its field as the dialog filled it, while an empty but non-null string
// clears the field.
MapDialogAnswerer::MapDialogAnswerer(const QString &name, const QString &picture, const QString &description,
                                     bool save)
{
    m_poll.setInterval(5);
    // Captures by value: the constructor's reference parameters may be gone by the time the timer
    // fires.
    QObject::connect(&m_poll, &QTimer::timeout, this, [=] {
        auto *dialog = qobject_cast<EMapEditWidget *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++opened;
        if (!name.isNull())
            dialog->nameEdit()->setText(name);
        if (!picture.isNull())
            dialog->pictureEdit()->setText(picture);
        if (!description.isNull())
            dialog->describeEdit()->setPlainText(description);
        (save ? dialog->saveButton() : dialog->cancelButton())->click();
        // A refused save leaves the dialog open: give up rather than loop.
        if (dialog->isVisible())
            dialog->reject();
    });
    m_poll.start();
}

// "Gate" appears twice under different ids, so code that looks a channel up by name alone can pick
// the wrong one.
const SiteChannel MapFixture::kChannels[3] = {
    {101, 1, 1, "Gate"},
    {102, 2, 1, "Hall"},
    {201, 1, 2, "Gate"},
};

MapFixture::MapFixture() : m_folder(std::make_unique<TestDataFolder>())
{
    // The static makes the resource setup run once per process, however many fixtures are created.
    static const bool resources = (initWidgetResources(), true);
    Q_UNUSED(resources);
    m_services = std::make_unique<TestServices>();
    CCommon *bridge = CCommon::Instance();
    for (const SiteChannel &site : kChannels) {
        CHANNEL channel;
        channel.id = site.channelId;
        channel.channelId = site.channelId;
        channel.waynum = site.waynum;
        channel.myDevice = site.deviceId;
        channel.name = QString::fromUtf8(site.name);
        bridge->addChannel(channel);
    }
}

MapFixture::~MapFixture()
{
    // Runs pending deleteLater() calls while the services still exist, since the objects destroyed
    // here may use them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_services.reset();
}

QString MapFixture::folder() const
{
    return m_folder->path();
}

QString MapFixture::writePicture(const QString &name, const QSize &size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(236, 240, 244));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(52, 80, 110), 4));
    painter.drawRect(image.rect().adjusted(10, 10, -10, -10));
    // Painting must be finished before the image is saved.
    painter.end();
    const QString path = m_folder->filePath(name);
    image.save(path, "PNG");
    return path;
}

MapDBInfo MapFixture::addMap(const QString &name, int parent, const QString &url, double x, double y) const
{
    MapDBInfo map;
    copyFixedText(map.name, name);
    copyFixedText(map.url, url);
    map.parent = parent;
    map.posx = x;
    map.posy = y;
    SqlDeviceDatabase::instance()->addMap(map);
    // Returned after the store call, so the caller gets the id that addMap filled in and can pass
    // it on as a parent or map id.
    return map;
}

MapDevDBInfo MapFixture::addCamera(int mapId, const SiteChannel &channel, double x, double y, double angle) const
{
    MapDevDBInfo camera;
    copyFixedText(camera.name, channel.name);
    camera.devid = channel.deviceId;
    // Takes the channel's waynum, not its channelId: a camera row is tied to a channel by device
    // and waynum.
    camera.chanid = channel.waynum;
    camera.mapid = mapId;
    camera.posx = x;
    camera.posy = y;
    camera.angle = angle;
    SqlDeviceDatabase::instance()->addMapDevice(camera);
    return camera;
}

QList<MapDevDBInfo> MapFixture::camerasOf(int mapId)
{
    MapDevDBInfo *rows = nullptr;
    const int count = SqlDeviceDatabase::instance()->getMapDevice(mapId, &rows);
    QList<MapDevDBInfo> result;
    for (int i = 0; i < count; ++i)
        result.append(rows[i]);
    // The rows are copied into the list first, because the buffer is gone after this call.
    SqlDeviceDatabase::freeBuffer(rows, count);
    return result;
}

MapDBInfo MapFixture::mapRow(int id)
{
    MapDBInfo filter;
    filter.id = id;
    MapDBInfo *rows = nullptr;
    int count = 0;
    SqlDeviceDatabase::instance()->getMap(filter, &rows, count);
    // Stays a default record when no row has this id.
    MapDBInfo result;
    if (count > 0)
        result = rows[0];
    SqlDeviceDatabase::freeBuffer(rows, count);
    return result;
}

int MapFixture::mapCount()
{
    QSqlQuery query(SqlDeviceDatabase::instance()->database());
    query.exec(QStringLiteral("select count(*) from table_emap"));
    // -1 means the query gave no row, which keeps a failure apart from an empty table's 0.
    return query.next() ? query.value(0).toInt() : -1;
}

// SQLite counts the rows inserted, updated or deleted since the connection was opened. Equal
// readings before and after an action show that it changed no row through the store's connection.
int MapFixture::totalChanges()
{
    QSqlQuery query(SqlDeviceDatabase::instance()->database());
    query.exec(QStringLiteral("select total_changes()"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Carries the key both as "Drag-text" data and as plain text. The caller owns the result.
QMimeData *treeDrag(const QString &key)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("Drag-text"), key.toUtf8());
    mime->setText(key);
    return mime;
}

namespace ViewInput {

namespace {

// Events go to the viewport, where QGraphicsView receives its mouse input. The scene point is
// rounded to a whole pixel on the way, so the view may see a slightly different position.
void send(QGraphicsView &view, QEvent::Type type, const QPointF &scenePos, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint local = view.mapFromScene(scenePos);
    // Qt reports no causing button for a move; the held ones are in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, view.viewport()->mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(view.viewport(), &event);
}

} // namespace

void press(QGraphicsView &view, const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    send(view, QEvent::MouseButtonPress, scenePos, Qt::LeftButton, modifiers);
}

void move(QGraphicsView &view, const QPointF &scenePos)
{
    send(view, QEvent::MouseMove, scenePos, Qt::LeftButton);
}

void release(QGraphicsView &view, const QPointF &scenePos)
{
    // Qt gives the buttons as they are after the event, so none is held here.
    send(view, QEvent::MouseButtonRelease, scenePos, Qt::NoButton);
}

// Follows Qt's own order, in which the second press arrives as the double-click event.
void doubleClick(QGraphicsView &view, const QPointF &scenePos)
{
    press(view, scenePos);
    release(view, scenePos);
    send(view, QEvent::MouseButtonDblClick, scenePos, Qt::LeftButton);
    release(view, scenePos);
}

// Returns whether the view accepted the move, and so whether a drop was sent, not what the drop
// achieved.
bool drop(QGraphicsView &view, const QString &key, const QPointF &scenePos)
{
    std::unique_ptr<QMimeData> mime(treeDrag(key));
    const QPoint local = view.mapFromScene(scenePos);
    QDragEnterEvent enter(local, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent over(local, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &over);
    // As in a real drag, a refused move is not followed by a drop; the leave event lets the view
    // end its drag state.
    if (!over.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(view.viewport(), &leave);
        return false;
    }
    QDropEvent dropped(local, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &dropped);
    return true;
}

} // namespace ViewInput
