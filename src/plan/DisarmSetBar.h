#pragma once
// One day of the week schedule editor: caption, the slot bar and the button that
// opens the day's period editor.

#include "plan/DaySlots.h"

#include <QByteArray>
#include <QWidget>

class DisarmSetBarBack;
class QLabel;
class QPushButton;

class DisarmSetBar : public QWidget
{
    Q_OBJECT
public:
    explicit DisarmSetBar(QWidget *parent = nullptr);

    // A day's 96 schedule bytes (0xAF armed).
    void setDayTime(const QByteArray &day);
    void setDayName(const QString &caption);
    void setDayIndex(int day) { m_day = day; }
    int dayIndex() const { return m_day; }
    const DaySlots::States &daySlots() const { return m_slots; }

    DisarmSetBarBack *back() const { return m_back; }
    QPushButton *settingButton() const { return m_setting; }

signals:
    void signalSetWeek(int day);

private:
    QLabel *m_caption = nullptr;
    DisarmSetBarBack *m_back = nullptr;
    QPushButton *m_setting = nullptr;
    DaySlots::States m_slots{};
    int m_day = 1;
};
