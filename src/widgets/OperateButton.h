#pragma once
// One of the three buttons of OperatorGroupButton: a caption and a 16x16
// picture that are a single control. A click, the hover look and the tool tip
// belong to the whole of it, word and picture alike, and it is reached with
// Tab like any button. On a selected table row it draws itself in the row's
// selection colours, so that word and picture read on the selection; its
// focus frame is drawn in the colour of its word, which reads there too.
// A double click presses it once: the second press of a double click is no
// second press, even when the row under the pointer changed in between.

#include <QAbstractButton>
#include <QPixmap>

class OperateButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Reads "system/netprofile" for the caption size.
    OperateButton(const QString &text, QWidget *parent = nullptr);
    // With the setting already read by the table that fills its rows.
    OperateButton(const QString &text, int netProfile, QWidget *parent = nullptr);

    // The picture and its "_hover", "_press" and "_selected" forms.
    void setImage(const QString &image);

    // The caption's box as the network profile sizes it: 40 x 30 for 0,
    // 25 x 30 for 1, the text's own size otherwise.
    QSize captionSize() const { return m_captionSize; }
    // Where the word and the picture are drawn, in the button's coordinates.
    QRect captionRect() const;
    QRect pictureRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    enum Look { Normal, Hovered, Pressed, Selected, LookCount };

    int captionWidth() const;
    int contentLeft() const;

    QSize m_captionSize;
    QPixmap m_pictures[LookCount];
};
