#pragma once
// The body of an event card: the event's snapshot with its time, channel and
// type written over it.

#include "records/SharedRecords.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>

class LayoutLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LayoutLabel(QWidget *parent = nullptr);

    void setEventInfo(EventDBInfo &info);

    // The sub-type tables of the intelligent families (a code outside its table
    // gets the plan engine's alarm-type name).
    static void atmTypeName(int code, QString *text);
    static void ssbTypeName(int code, QString *text);
    static void bzsTypeName(int code, QString *text);
    static void faceTypeName(int code, QString *text);
    static void plateTypeName(int code, QString *text);
    static void staffCountTypeName(int code, QString *text);

    QString typeText() const { return m_typeText; }
    QString timeText() const { return m_timeText; }
    QString channelText() const { return m_channelText; }
    QString picturePath() const { return m_picturePath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture at m_picturePath, within the picture limit.
    QImage readPictureFile();

    EventDBInfo m_event;
    QString m_picturePath;
    QString m_typeText;
    QString m_timeText = QStringLiteral("13:19");
    QString m_channelText;
    bool m_pictureRefused = false;
};
