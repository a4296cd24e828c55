#pragma once
// The "Event Details" panel of the alarm push window: plan name, alarm time,
// alarm channel, alarm type and the plan's description.

#include <QStringList>
#include <QWidget>

class QLabel;
class QTextEdit;

class PushDetails : public QWidget
{
    Q_OBJECT
public:
    explicit PushDetails(QWidget *parent = nullptr);

    void setDetails(const QString &name, const QString &time, const QStringList &channels,
                    const QString &description, const QString &typeName);
    void updateAlarm(const QString &channelName, const QString &time);

    QString nameText() const;
    QString timeText() const;
    QString channelText() const;
    QString typeText() const;
    QString descriptionText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void translateLanguage();

    QLabel *m_captions[4] = {};
    QLabel *m_name = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_channel = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_descriptionCaption = nullptr;
    QTextEdit *m_description = nullptr;
};
