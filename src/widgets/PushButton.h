#pragma once
// The image button of the client: draws "<name>", "<name>_hover" or
// "<name>_pressed" by mouse state and is exactly as large as its picture; in a
// table cell on a selected row, "<name>_selected" where there is one.
//
// The press is left unaccepted, so it travels on to the frameless window behind
// the button and can start a window drag. A press whose window was dragged away
// never completes a click, even when the release lands on the button again.

#include <QPoint>
#include <QPushButton>
#include <QString>

class PushButton : public QPushButton
{
    Q_OBJECT

public:
    enum State { Normal = 0, Hover = 1, Pressed = 2 };

    explicit PushButton(QWidget *parent = nullptr);
    ~PushButton() override;

    void setImageName(const QString &name);
    QString imageName() const { return m_imageName; }
    void setImageMask(bool enabled);
    void setShowText(bool show);
    void setTextAlignment(int flags);
    int textAlignment() const { return m_textAlignment; }
    void resetState();
    // A button that holds a row's action: Space presses it, as the keyboard must
    // reach every row action, and a double click presses it once (the first
    // press may have removed its row, and the button now under the pointer is
    // another row's). Other image buttons ignore the keys.
    void setHoldsRowAction(bool holds) { m_holdsRowAction = holds; }
    int state() const { return m_state; }

    // The picture painted for a state: the variant when it loads, else the base.
    QPixmap pictureFor(int state) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setState(int state);

    int m_state = Normal;
    QString m_imageName;
    bool m_mousePressed = false;
    bool m_holdsRowAction = false;
    bool m_showText = false;
    int m_textAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    bool m_maskEnabled = false;
    // Where the button's window stood at the press: a window moved since then
    // means the press became a window drag.
    QPoint m_windowPosAtPress;
};
