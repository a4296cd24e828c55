#pragma once
// A date-time editor that is one stop in the Tab order: Tab and Shift+Tab leave
// it instead of walking its six fields. Inside, typing moves on from a full
// field by itself, a typed separator moves to the next field, and the arrow
// keys move the cursor or step the field.

#include <QDateTimeEdit>

class SingleTabStopDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit SingleTabStopDateTimeEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};
