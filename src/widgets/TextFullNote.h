#pragma once
// The short note a text box shows beside itself when it refused text: a tip of
// its own, since Qt's tool tip goes at the next key, the very key that was
// refused. It stays while the operator types on, and goes when the box loses
// the keyboard, hides, moves (its window too), or after a while.
//
// It lies inside the box's window and never over the window's buttons, so
// that OK and Cancel stay in reach while it shows, nor over words the window
// keeps clear (keepClear), and over none of the
// window's other fields where it can help it: under the box where there is
// room, else over it, else at the nearest place clear of the buttons, the box
// and the fields, wrapped to the window's width.

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QTimer>

class TextFullNote : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kShownMs = 5000;
    // Between the note and the box it speaks of.
    static constexpr int kGap = 2;

    // Shows the text beside the box, with the box's own note (made on first use).
    static void showUnder(QWidget *box, const QString &text);
    // Where a note of that size goes, all in global coordinates: inside the
    // window, clear of the buttons (and of the other fields where there is
    // room for that), as near the box as there is room.
    static QPoint placeFor(const QSize &note, const QRect &box, const QRect &window, const QList<QRect> &buttons,
                           const QList<QRect> &fields = {});
    // The height of a note of that text at most that wide: the room a window
    // too small for the note elsewhere leaves for it under its box.
    static int heightFor(const QString &text, int width);
    // The note the box shows now; empty when none is shown.
    static QString shownAt(const QWidget *box);
    // Words of the window the note never covers, as it never covers a button
    // (a line the operator must read while she types).
    static void keepClear(QWidget *words);
    static bool keptClear(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TextFullNote(QWidget *box);
    static TextFullNote *of(const QWidget *box);
    // Sizes the note within the window's width and puts it in its place.
    void place();

    QWidget *m_box = nullptr;
    QPointer<QWidget> m_window;
    QTimer m_hideTimer;
};
