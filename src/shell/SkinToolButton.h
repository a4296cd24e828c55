#pragma once
// A small toolkit tile of the home page: a picture and a caption. A press on
// the tile reports `clicked` at once; a click on the picture through the event
// loop.

#include <QColor>
#include <QString>
#include <QWidget>

class PushButton;
class QLabel;

class SkinToolButton : public QWidget
{
    Q_OBJECT

public:
    explicit SkinToolButton(QWidget *parent = nullptr);
    ~SkinToolButton() override;

    void setIconName(const QString &name);
    void setText(const QString &caption);
    // The caption's colour; an invalid colour gives back the tile's own grey.
    void setTextColour(const QColor &colour);
    QString iconName() const { return m_iconName; }
    QString text() const { return m_caption; }
    PushButton *pictureButton() const { return m_pictureButton; }

signals:
    void clicked();

public slots:
    void btn_mouse_over();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A disabled tile fades its picture.
    void changeEvent(QEvent *event) override;

private:
    PushButton *m_pictureButton = nullptr;
    QLabel *m_captionLabel = nullptr;
    QString m_iconName;
    QString m_caption;
};
