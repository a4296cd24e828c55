#pragma once
// The page's "searching" indicator: a small panel over the page (not a modal
// window, so the rest of the client stays usable) with turning dots and Cancel.

#include <QPixmap>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;

class SearchBusyOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit SearchBusyOverlay(QWidget *parent);

    void start();
    void stop();
    bool isRunning() const { return m_turn.isActive(); }
    // What the search waits for, beyond its answers: a search held until the
    // device ends a cancelled one of its channel (or that one's give-up), or
    // a search whose records show while its end can't yet be told from a
    // cancelled one's. The panel says so instead of "Searching...".
    enum class Wait { Answers, CancelledEnd, OwnEnd };
    void setWait(Wait wait);
    QString text() const;
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelled();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void centre();
    void showText();
    void nextPicture();

    QLabel *m_picture;
    QLabel *m_text;
    QPushButton *m_cancel;
    QTimer m_turn;
    QVector<QPixmap> m_frames;
    int m_pictureNumber = 1;
    Wait m_wait = Wait::Answers;
};
