#pragma once
// The map area of the e-map page: one map at a time, its picture fitted into the
// view, a compass and a zoom bar top-left, a mini-map bottom-right, and on a
// hot-zone map a thumbnail of the parent bottom-left that leads back up. It moves
// into hot zones and back, zooms, pans, opens a camera's live video, and carries
// the commands that add, change and delete maps, hot zones and cameras. With no
// map at all it shows only an "Add Map" button.

#include "records/SharedRecords.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QTimer>

class Compass;
class EMapEditWidget;
class EMapGraphicsScene;
class OverView;
class PushButton;
class QLabel;
class QPushButton;
class QSlider;
class VideoDisplayWidget;

class EMapGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit EMapGraphicsView(QWidget *parent = nullptr);
    ~EMapGraphicsView() override;

    void showMap(int id, int parentFilter, bool destroyItems);
    // Shows the shown map again on its new picture (path: the map's url), with its
    // items where they are stored; false when the picture cannot be read.
    // Shows the picture under the current map; `checked` is that picture when
    // it has been decoded already.
    bool loadMapPicture(const QString &path, QImage checked = QImage());
    bool isMapNull() const { return m_noMap; }
    void setPanEnabled(bool enabled) { m_panEnabled = enabled; }
    void setEditMode(bool edit);
    void clearSelection();

    const MapDBInfo &mapInfo() const { return m_mapInfo; }
    EMapGraphicsScene *mapScene() const { return m_scene; }
    QSlider *zoomSlider() const { return m_zoomSlider; }
    PushButton *zoomInButton() const { return m_zoomInButton; }
    PushButton *zoomOutButton() const { return m_zoomOutButton; }
    QPushButton *addMapButton() const { return m_addMapButton; }
    Compass *compass() const { return m_compass; }
    OverView *overview() const { return m_overview; }
    QLabel *parentThumb() const { return m_parentThumb; }
    VideoDisplayWidget *player() const { return m_player; }

signals:
    void signalMapIsNull(bool isNull = true);

public slots:
    void slotZoom(int value);
    void onSlotShowMapDetail(int mapid);
    void onSlotPreviewChannel(int devid, int chanid);
    void translateLanguage();

    void onSlotAddMainMap();
    void onSlotModMap();
    void onSlotDelMap();
    void onSlotAddHotzone();
    void onSlotModHotzone();
    void onSlotDelHotzone();
    void onSlotDelDevice();
    void onSlotRemoveDevice(int devid);
    void onSlotRemoveDevices(const QList<int> &deviceIds);

    void scrollByDirection(int direction);
    void scrollToPoint(double fx, double fy);
    void updateOverview();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitPicture();
    // Tells the scene where names have room at the present zoom and size.
    void placeItemNames();
    void showParentThumb(int parentId);
    void setMapControlsVisible(bool visible);
    void placeAddMapButton();
    // Cameras on every map, stored and shown, take their channels' names now.
    void followChannelNames();
    // Runs the map dialog; true when it was accepted.
    bool runEditDialog(EMapEditWidget &dialog);
    bool confirm(const QString &text);
    void notice(const QString &text);
    // The first selected item when it has that kind, else null.
    QGraphicsItem *selectedOfKind(int kind) const;

    MapDBInfo m_mapInfo;
    bool m_noMap = false;
    Compass *m_compass;
    OverView *m_overview;
    EMapGraphicsScene *m_scene;
    QSlider *m_zoomSlider;
    PushButton *m_zoomOutButton;
    PushButton *m_zoomInButton;
    QPushButton *m_addMapButton;
    QPixmap m_mapPicture;
    double m_lastZoom = 0;
    QLabel *m_parentThumb;
    VideoDisplayWidget *m_player;
    QString m_title;
    bool m_pressed = false;
    bool m_panning = false;
    bool m_panEnabled = true;
    QPoint m_pressGlobal;
    int m_pressScrollH = 0;
    int m_pressScrollV = 0;
    // Devices of the last deleted batch, whose rows went with it.
    QSet<int> m_removedInBatch;
    // Channel renames arriving together are followed once.
    QTimer m_namesTimer;
};
