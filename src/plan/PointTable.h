#pragma once
// The chosen-channel table of the wizard's first step: number, channel, event
// type and the row's Delete button.

#include <QTableWidget>

class PointTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit PointTable(QWidget *parent = nullptr);

    // The thin scroll bar the plan pages share.
    static const char *thinScrollBarStyle();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
