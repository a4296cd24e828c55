/*
 * Joins a day's caption, slot bar and settings button, and keeps its own copy of the slots for
 * daySlots(). The copy is refreshed when the bar signals the end of a mouse edit, not at each step
 * of a drag.
 */
#include "plan/DisarmSetBar.h"

#include "plan/DisarmSetBarBack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

DisarmSetBar::DisarmSetBar(QWidget *parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_back(new DisarmSetBarBack(this)),
      m_setting(new QPushButton(this))
{
    resize(200, 25);
    m_caption->setFixedWidth(40);
    m_caption->setAlignment(Qt::AlignCenter);
    m_setting->setMaximumSize(16, 16);
    m_setting->setStyleSheet(
        "QPushButton{border-style:hidden;background-image:url(:/planConfig/setting)}"
        "QPushButton:hover{border-style:hidden;background-image:url(:/planConfig/setting_hover)}");
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(30, 0, 30, 0);
    layout->addWidget(m_caption);
    layout->addWidget(m_back);
    layout->addWidget(m_setting);
    m_slots = m_back->getSlots();
    // m_day is read at the click, so setDayIndex may be called after construction.
    connect(m_setting, &QPushButton::clicked, this, [this] { emit signalSetWeek(m_day); });
    connect(m_back, &DisarmSetBarBack::signalMouseRealse, this, [this] { m_slots = m_back->getSlots(); });
}

void DisarmSetBar::setDayTime(const QByteArray &day)
{
    // setSlots emits no signal, so the copy has to be set here as well.
    m_slots = DaySlots::fromBytes(day);
    m_back->setSlots(m_slots);
}

void DisarmSetBar::setDayName(const QString &caption)
{
    m_caption->setText(caption);
    m_setting->setAccessibleName(caption);
    m_setting->setToolTip(caption);
}
