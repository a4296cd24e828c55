#pragma once
// Shows the operator where the keyboard is, in every window of the client: a
// frame drawn around whatever widget holds the focus, outside it, so that the
// control itself (its picture, its words) stays whole. The widgets' own focus
// looks depend on their style sheets, and many draw none (picture buttons,
// switches, tool buttons). The frame has two lines, dark outside and light
// inside, so that one of them stands out at least 3:1 on any background: the
// white work surfaces, the dark chrome, the accent and the row selections. The
// light line is the wider: on the dark chrome it is the one that shows. On a
// shaped widget (a picture button cut to its picture) the frame follows its
// shape. Where the widget reaches the edge of what shows it (a window's edge,
// a list's), the frame lies inside the widget on that side alone.

#include <QPointer>
#include <QRegion>
#include <QWidget>

class KeyboardFocusRing : public QWidget
{
    Q_OBJECT
public:
    // Once per application; later calls change nothing.
    static void install();
    // The ring now shown; null when nothing has the focus or before install().
    static KeyboardFocusRing *current();
    // The widget it frames.
    QWidget *target() const { return m_target; }

    ~KeyboardFocusRing() override;

    static constexpr int DarkWidth = 1;
    static constexpr int LightWidth = 2;
    static constexpr int Width = DarkWidth + LightWidth;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A child of the nearest parent of the widget with room around it (a
    // scroll area's viewport at most, whose edge cuts what shows; never a
    // splitter, which would take it for a pane): drawn over the widget's
    // neighbours, moved, clipped and hidden with the widget. It changes no layout.
    explicit KeyboardFocusRing(QWidget *target);
    static void showOn(QWidget *widget);
    static QWidget *holderFor(QWidget *target);
    void place();
    void watchChain(bool on);

    QPointer<QWidget> m_target;
    // The frame's two lines in the ring's coordinates.
    QRegion m_dark;
    QRegion m_light;
};
