#pragma once
// A checkable picture button that paints itself from a background picture (with
// "_hover" and "_pressed" variants), an optional marker picture and optional text.

#include <QPushButton>

class LayoutPushButton : public QPushButton
{
    Q_OBJECT
public:
    enum Look { Normal = 0, Hover = 1, Pressed = 2 };

    explicit LayoutPushButton(QWidget *parent = nullptr);

    void setImage(const QString &background);
    void setImages(const QString &background, const QString &marker);
    void setCheckedImage(const QString &marker);
    void setShowIcon(bool on);
    void setButtonText(const QString &text);

    int look() const { return m_look; }
    int markerPosition() const { return m_markerPosition; }
    // Where the marker is drawn for the present state; an invalid rectangle when it is not drawn.
    QRect markerRect() const;

signals:
    void checkedStatus();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString variantOf(const QString &path) const;
    void fixSizeTo(const QString &background);

    QString m_background;
    QString m_marker;
    int m_look = Normal;
    int m_markerPosition = Qt::AlignCenter;
    bool m_pressed = false;
    bool m_showText = false;
    bool m_showMarker = false;
};
