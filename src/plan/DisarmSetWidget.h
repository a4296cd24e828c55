#pragma once
// The week arm schedule editor: seven day bars, Sunday on top and Monday at the
// bottom, while the stored 672 bytes start with Monday.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

class DisarmSetBar;
class SelectTimeWidget;

class DisarmSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DisarmSetWidget(QWidget *parent = nullptr);
    ~DisarmSetWidget() override;

    // The bars' 672 bytes, also handed to the edit buffer.
    QByteArray saveSchedule();
    DisarmSetBar *bar(int day) const; // 1 Monday ... 7 Sunday
    SelectTimeWidget *periodEditor() const;

public slots:
    void openPeriodEditor(int day);
    // Day flags (index 0 Monday) and one day's 96 bytes.
    void applyWeekTime(const QByteArray &dayFlags, const QByteArray &day);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initBars();

    QByteArray m_schedule;
    QList<DisarmSetBar *> m_bars; // Monday first
    QPointer<SelectTimeWidget> m_periodEditor;
};
