#pragma once
// The period editor of one day: up to six start and end times, and the days of
// the week that get this day plan. Its result travels as byte arrays.

#include "plan/ArmPeriods.h"

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTimeEdit;

class SelectTimeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SelectTimeWidget(QWidget *parent = nullptr);

    void setCurrentDay(int day); // 1 Monday ... 7 Sunday
    int currentDay() const { return m_day; }
    // Fills the period rows from a day's 96 schedule bytes.
    void setTime(const QByteArray &day);
    QList<ArmPeriods::Period> periods() const;
    // The OK action: 0 when the result was emitted, -1 when a period was refused.
    int applyPeriods();

    QTimeEdit *startEdit(int row) const { return m_starts.value(row); }
    QTimeEdit *endEdit(int row) const { return m_ends.value(row); }
    QCheckBox *dayBox(int day) const { return m_dayBoxes.value(day - 1); }
    QPushButton *okButton() const { return m_ok; }

signals:
    // Seven day flags (index 0 Monday; 0xAF gets the plan) and the day's 96 bytes.
    void signalSelectWeekTime(const QByteArray &dayFlags, const QByteArray &day);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initUi();

    QList<QTimeEdit *> m_starts;
    QList<QTimeEdit *> m_ends;
    QList<QCheckBox *> m_dayBoxes;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_day = 0;
    QPixmap m_shadow;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
