#pragma once
// Shows the operator where the keyboard is, in every window of the client: a
// frame drawn over the edge of whatever widget holds the focus. The widgets'
// own focus looks depend on their style sheets, and many draw none (picture
// buttons, switches, tool buttons). The frame has two lines, dark outside and
// light inside, so that one of them stands out at least 3:1 on any background:
// the white work surfaces, the dark chrome, the accent and the row selections.
// The light line is the wider: on the dark chrome it is the one that shows.
// On a shaped widget (a picture button cut to its picture) the frame follows
// its shape, inside it, as one line in the colour that stands out on the picture.

#include <QColor>
#include <QWidget>

class KeyboardFocusRing : public QWidget
{
    Q_OBJECT
public:
    // Once per application; later calls change nothing.
    static void install();
    // The ring now shown; null when nothing has the focus or before install().
    static KeyboardFocusRing *current();

    static constexpr int DarkWidth = 1;
    static constexpr int LightWidth = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A child of the focused widget: drawn over its own children, moved,
    // clipped and hidden with it, and part of its picture when it is grabbed.
    explicit KeyboardFocusRing(QWidget *target);
    static void showOn(QWidget *widget);
    void place();

    QColor m_shapeLine;
};
