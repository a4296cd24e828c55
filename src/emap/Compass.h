#pragma once
// The compass over the map's top-left corner: its four sectors scroll the map
// west, east, north and south (signalDirection 1 to 4).

#include <QPixmap>
#include <QWidget>

class Compass : public QWidget
{
    Q_OBJECT

public:
    explicit Compass(QWidget *parent = nullptr);

signals:
    void signalDirection(int direction);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
