#pragma once
// The video area of a single-window player: a native window whose handle the
// logic library draws into. Until something plays it shows its own snapshot
// (the frame kept at a pause or step, grey after play and stop, or the area's
// colour before anything played).

#include <QPixmap>
#include <QWidget>

class PlayerVideoArea : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerVideoArea(QWidget *parent = nullptr);

    // The library's handle of this area, 0 when it has none that fits.
    int handle();
    // The handle when the native window exists already, else 0 (never creates one).
    int existingHandle() const;

    // Keeps what the area shows now, the library's picture included.
    void grabSnapshot();
    void fillSnapshot();
    const QPixmap &snapshot() const { return m_snapshot; }

signals:
    void escapePressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_snapshot;
};
