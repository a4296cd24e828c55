#pragma once
// The repeating timer of one channel's preset tour; it names its channel id.

#include <QTimer>

class CruiseTimer : public QTimer
{
    Q_OBJECT

public:
    explicit CruiseTimer(QObject *parent = nullptr);

    void setId(int id) { m_id = id; }
    int id() const { return m_id; }

signals:
    void timeout(int id);

public slots:
    void timeoutSlot();

private:
    int m_id = 0;
};
