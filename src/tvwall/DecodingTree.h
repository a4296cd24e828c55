#pragma once
// The decoders a wall screen can be bound to, dragged onto wall screens as
// "Decode-text": six digits of decoder id, six of its channel count, then 0.
// A wall binds a screen to a whole decoder, and a decoder to one screen, so the
// list holds the decoders alone and shows which screen each is bound to.

#include <QTreeWidget>

class QMimeData;

class DecodingTree : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int KeyRole = 256;

    explicit DecodingTree(QWidget *parent = nullptr);

    static QString itemKey(int deviceId, int channel);
    // The screen of the wall being edited the decoder is bound to; -1 when free.
    static int boundScreen(const QTreeWidgetItem *item);
    // What a drag of the item carries; the caller owns it.
    QMimeData *dragData(const QTreeWidgetItem *item) const;

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void fill();
    void showBoundScreens();

    QTreeWidgetItem *m_pressed = nullptr;
};
