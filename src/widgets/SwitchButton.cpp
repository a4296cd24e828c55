/*
 * A two-state switch built on one flat button whose style sheet shows the picture for the current
 * state. A click flips the state and announces the new one, while setSwitchStatus changes state
 * and picture silently.
 */
#include "widgets/SwitchButton.h"

#include "widgets/RowFocus.h"
#include "widgets/SinglePressButton.h"

#include <QHBoxLayout>

SwitchButton::SwitchButton(QWidget *parent) : QWidget(parent)
{
    RowFocus::keepWherePlaced(this);
    m_button = new SinglePressButton(this);
    m_button->setGeometry(0, 0, 38, 24);
    m_button->setFixedSize(38, 24);
    m_button->setAccessibleName(tr("Switch"));
    m_layout = new QHBoxLayout(this);
    m_layout->addStretch();
    m_layout->addWidget(m_button);
    m_layout->addStretch();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    showPicture();
    connect(m_button, &QPushButton::clicked, this, &SwitchButton::clickedSlot);
}

void SwitchButton::showPicture()
{
    m_button->setStyleSheet(
        QStringLiteral("QPushButton{background-color:transparent;border:none;background-repeat:no-repeat;"
                       "background-position:center;background-image:url(%1);}")
            .arg(m_on ? QStringLiteral(":/planConfig/switch_on") : QStringLiteral(":/planConfig/switch_off")));
}

void SwitchButton::setSwitchStatus(bool on)
{
    m_on = on;
    showPicture();
}

void SwitchButton::clickedSlot()
{
    m_on = !m_on;
    if (m_on)
        emit signalturnOn();
    else
        emit signalturnOff();
    // Drawn after the signal: when a directly connected receiver puts the state back through
    // setSwitchStatus, the picture follows that final state.
    showPicture();
}
