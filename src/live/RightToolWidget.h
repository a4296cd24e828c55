#pragma once
// The right-hand tool area of the live page: a frame drawn along its left,
// right and bottom edges around the tab widget.

#include <QWidget>

class RightToolWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RightToolWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
