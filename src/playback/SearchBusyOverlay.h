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
    // The search waits for the device to end a cancelled one, or for that
    // one's give-up: the panel says so instead of "Searching...".
    void setHeldBehindCancelled(bool held);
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
    bool m_heldBehindCancelled = false;
};
