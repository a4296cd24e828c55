#pragma once
// A date-time editor that is one stop in the Tab order: Tab and Shift+Tab leave
// it instead of walking its six fields. Inside, typing moves on from a full
// field by itself, a typed separator moves to the next field, and the arrow
// keys move the cursor or step the field. A separator typed right after a full
// field moved on is the one that move stood for: the time typed as shown
// ("2026-12-15 01:02:03") is the time entered. F4 or Alt+Down asks for the
// calendar beside it.

#include <QDateTimeEdit>

class SingleTabStopDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit SingleTabStopDateTimeEdit(QWidget *parent = nullptr);

signals:
    void calendarRequested();

protected:
    bool event(QEvent *event) override;

private:
    bool typedKey(QKeyEvent *key);

    // The field a full field moved on to by itself, until a key is typed in it.
    int m_movedOnTo = -1;
};
