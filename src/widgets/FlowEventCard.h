#pragma once
// What a card container needs of an event card: its record, its selection and
// the four action requests. The event views make the cards; the container in
// this library lays them out and carries the actions out on the alarm store.

#include "records/SharedRecords.h"

#include <QWidget>

class FlowEventCard : public QWidget
{
    Q_OBJECT

public:
    explicit FlowEventCard(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void setEventInfo(EventDBInfo &info) = 0;
    virtual void getEventInfo(EventDBInfo *out) const = 0;
    virtual int eventId() const = 0;
    // Rebuilds the texts that depend on the device model (channel names).
    virtual void refreshBody() = 0;
    virtual bool isSelected() const = 0;

signals:
    void clicked();
    void improveEventLevel();
    void gotoDealwithList();
    void markEventFlag();
    void ignoreEventInfo();

public slots:
    virtual void clearSelected() = 0;
};
