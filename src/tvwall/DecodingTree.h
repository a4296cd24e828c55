#pragma once
// Every decoder and its channels, dragged onto wall screens as "Decode-text":
// six digits of decoder id, six of channel (the decoder itself carries its
// channel count), then 0.

#include <QTreeWidget>

class QMimeData;

class DecodingTree : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int KeyRole = 256;

    explicit DecodingTree(QWidget *parent = nullptr);

    static QString itemKey(int deviceId, int channel);
    // What a drag of the item carries; the caller owns it.
    QMimeData *dragData(const QTreeWidgetItem *item) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void fill();

    QTreeWidgetItem *m_pressed = nullptr;
};
