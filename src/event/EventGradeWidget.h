#pragma once
// The level badge of an event row: a coloured dot, the level word and the
// row's number ("alarm#3"), with the marked flag at the right.

#include "records/SharedRecords.h"

#include <QString>
#include <QWidget>

#include <memory>

class EventGradeWidget : public QWidget
{
    Q_OBJECT

public:
    EventGradeWidget(int number, int level, QWidget *parent = nullptr);

    EventDBInfo *eventInfo() { return m_event.get(); }
    void setEventInfo(EventDBInfo &info);
    void setMarked(bool marked);
    void setLevel(int level);
    void setNumber(int number);

    bool isMarked() const { return m_marked; }
    // The badge's text and colour for its level and number.
    QString badgeText() const;
    QColor badgeColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_number;
    int m_level;
    QString m_alarm;
    QString m_important;
    QString m_notice;
    QString m_normal;
    std::unique_ptr<EventDBInfo> m_event;
    bool m_marked = false;
};
