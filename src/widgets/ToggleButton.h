#pragma once
// A checkable button for a table cell (a favourite mark) that carries one value.
// A double click toggles it once: twice would take the mark back.

#include "widgets/SinglePressButton.h"

#include <QVariant>

class ToggleButton : public SinglePressButton
{
    Q_OBJECT
public:
    explicit ToggleButton(QWidget *parent = nullptr);

    void setData(const QVariant &value);

signals:
    void onSignalFavorate(int row, bool checked);

public slots:
    void onSlotToggled(bool checked);

private:
    QVariant m_data;
};
