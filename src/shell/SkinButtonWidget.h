#pragma once
// A large business tile of the home page: a picture and three lines of text.
// A click on the picture, or a press and release on the same spot of the tile,
// reports `clicked`.

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

class PushButton;
class QLabel;

class SkinButtonWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SkinButtonWidget(QWidget *parent = nullptr);
    ~SkinButtonWidget() override;

    void setIconName(const QString &name);
    void setTexts(const QString &title, const QString &introduction, const QString &description);
    // The colour of the three texts; an invalid colour gives back the palette's.
    void setTextColour(const QColor &colour);
    QString iconName() const { return m_iconName; }
    PushButton *pictureButton() const { return m_pictureButton; }
    QString title() const { return m_title; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PushButton *m_pictureButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_introductionLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QString m_iconName;
    QString m_title;
    QString m_introduction;
    QString m_description;
    QPoint m_pressPosition;
    bool m_pressed = false;
};
