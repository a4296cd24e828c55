#pragma once
// A push button drawn from three pictures and shaped by their transparency. It
// reports press (0) and release (1) apart, for controls that act while held.

#include <QPixmap>
#include <QPushButton>

class IrRegularButton : public QPushButton
{
    Q_OBJECT
public:
    explicit IrRegularButton(QWidget *parent = nullptr);

    void setImageNames(const QString &normal, const QString &hover, const QString &pressed);

signals:
    void mouseClicked(int state);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadPicture(const QString &path);

    QString m_normal;
    QString m_hover;
    QString m_pressed;
    QPixmap m_current;
    bool m_hovered = false;
    bool m_isPressed = false;
};
