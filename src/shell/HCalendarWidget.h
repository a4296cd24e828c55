#pragma once
// The date-and-time picker that the search panels open next to the pointer: a
// month calendar, a time field, "Ok" and "Cancel". "Ok" hands the chosen date
// and time on through `clicked` and closes the popup. The keyboard works it
// too: the days take the keys when it opens, Enter is "Ok", Escape closes it.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QPushButton;
class QTimeEdit;
class QVBoxLayout;

class HCalendarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HCalendarWidget(QWidget *parent = nullptr);

    void setDateTime(const QDateTime &dateTime);
    void movePopup(const QPoint &position);

    // The date a move to another month stands for: today's day of the month,
    // or the month's last day when the month is shorter.
    static QDate dateOnPage(int year, int month, const QDate &today);

    QCalendarWidget *calendar() const { return m_calendar; }
    QTimeEdit *timeField() const { return m_timeField; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    bool isDatePicked() const { return m_datePicked; }
    QDate pickedDate() const { return m_pickedDate; }
    void setTodaySource(std::function<QDate()> today) { m_today = std::move(today); }

signals:
    void clicked(QDateTime datetime);

public slots:
    void clickedCalendar(const QDate &date);
    void onSlotClickedOk();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onPageChanged(int year, int month);
    void forgetPickedDate();

    QVBoxLayout *m_layout = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QTimeEdit *m_timeField = nullptr;
    QDate m_pickedDate;
    QTime m_pickedTime;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_datePicked = false;
    // While setDateTime moves the calendar, its page change is not a pick.
    bool m_settingDate = false;
    std::function<QDate()> m_today;
};
