#pragma once
// The navigation button of the title bar (also used by the PTZ panel): a picture
// above its text, a highlight while selected, an optional close button in its
// top right corner, and the drag-out gesture. It reports a click at the press.

#include <QPixmap>
#include <QPoint>
#include <QToolButton>

class QPushButton;

class ToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolButton(const QString &picturePath, QWidget *parent = nullptr);
    ~ToolButton() override;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setGradientEnabled(bool enabled) { m_gradientEnabled = enabled; }
    void showCloseButton();
    void enableDragOut() { m_dragOutEnabled = true; }
    bool isDragOutEnabled() const { return m_dragOutEnabled; }
    QPushButton *closeButton() const { return m_closeButton; }

    // Whether a release this far from the press leaves the button: further than
    // half the button's width or height, strictly.
    static bool isDragOutDistance(const QPoint &press, const QPoint &release, const QSize &buttonSize);

signals:
    void closeButtonClicked();
    void dragOut();

public slots:
    void close_buttonClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QPushButton *m_closeButton = nullptr;
    QPoint m_pressPosition;
    bool m_dragOutEnabled = false;
    bool m_selected = false;
    bool m_pressed = false;
    bool m_gradientEnabled = true;
};
