#pragma once
// The tool bar of the record time line: day stepping, the viewed day, and the
// pan, zoom and mark buttons.

#include <QDate>
#include <QWidget>

class PushButton;
class QLabel;
class QPushButton;

class OperatorToolwidget : public QWidget
{
    Q_OBJECT

public:
    explicit OperatorToolwidget(QWidget *parent = nullptr);

    void setDateText(const QString &text);
    QDate currentDate() const;
    // Writes the viewed day into date when the label is not empty.
    void getDate(QDate &date) const;

    QPushButton *prevDayButton() const { return m_prevDay; }
    QPushButton *nextDayButton() const { return m_nextDay; }
    PushButton *shiftLeftButton() const { return m_shiftLeft; }
    PushButton *shiftRightButton() const { return m_shiftRight; }
    PushButton *zoomInButton() const { return m_zoomIn; }
    PushButton *zoomOutButton() const { return m_zoomOut; }
    PushButton *markButton() const { return m_mark; }
    QLabel *dateLabel() const { return m_dateLabel; }

signals:
    void select_prevday();
    void select_nextday();
    void zoomin_axis();
    void zoomout_axis();
    void left_axis();
    void right_axis();
    void mark_axis();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QPushButton *m_prevDay = nullptr;
    QPushButton *m_nextDay = nullptr;
    QLabel *m_dateLabel = nullptr;
    PushButton *m_shiftLeft = nullptr;
    PushButton *m_shiftRight = nullptr;
    PushButton *m_zoomIn = nullptr;
    PushButton *m_zoomOut = nullptr;
    PushButton *m_mark = nullptr;
};
