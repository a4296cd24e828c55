/*
 * Forwards each click with the stored value as an int; a value that does not convert is sent as 0.
 */
#include "widgets/ToggleButton.h"

#include "widgets/RowFocus.h"

ToggleButton::ToggleButton(QWidget *parent) : SinglePressButton(parent)
{
    RowFocus::keepWherePlaced(this);
    setCheckable(true);
    setChecked(false);
    // clicked stays silent on setChecked, so setting the mark from code sends nothing.
    connect(this, &QPushButton::clicked, this, &ToggleButton::onSlotToggled);
}

void ToggleButton::setData(const QVariant &value)
{
    m_data = value;
}

void ToggleButton::onSlotToggled(bool checked)
{
    emit onSignalFavorate(m_data.toInt(), checked);
}
