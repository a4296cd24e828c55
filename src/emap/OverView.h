#pragma once
// The mini-map over the map's bottom-right corner: the whole picture reduced, the
// part the view shows as a translucent rectangle that can be dragged to scroll,
// and a button that folds the mini-map to a small masked shape. It knows no view:
// it takes fractions of the picture and sends fractions of the scroll range.

#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QWidget>

class PushButton;

class OverView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 100;

    explicit OverView(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &picture);
    void setViewRect(double x, double y, double w, double h);
    void setViewRatio(double fx, double fy, double fw, double fh);

    QRectF viewRect() const { return m_viewRect; }
    QRect picRect() const { return m_picRect; }
    bool isExpanded() const { return m_expanded == 1; }
    PushButton *toggleButton() const { return m_toggleButton; }

public slots:
    void onToggleSize();

signals:
    void signalPoint(double fx, double fy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF m_viewRect;
    QRect m_picRect;
    QPixmap m_picture;
    QPixmap m_maskPicture;
    QPoint m_pressPos;
    bool m_dragging = false;
    int m_expanded = 1;
    PushButton *m_toggleButton;
};
