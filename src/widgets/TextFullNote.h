#pragma once
// The short note a text box shows under itself when it refused text: a tip of
// its own, since Qt's tool tip goes at the next key, the very key that was
// refused. It stays while the operator types on, and goes when the box loses
// the keyboard, hides, or after a while.

#include <QLabel>
#include <QTimer>

class TextFullNote : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kShownMs = 5000;

    // Shows the text under the box, with the box's own note (made on first use).
    static void showUnder(QWidget *box, const QString &text);
    // The note the box shows now; empty when none is shown.
    static QString shownAt(const QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TextFullNote(QWidget *box);
    static TextFullNote *of(const QWidget *box);

    QWidget *m_box = nullptr;
    QTimer m_hideTimer;
};
