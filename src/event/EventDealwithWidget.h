/*
 * Keeps a private copy of one event and edits it through the form. Callers load it with
 * setEventInfo, follow the two record signals for stored changes, and close the surrounding dialog
 * on closeMe.
 */
#pragma once
// The handling form of the alarm handling dialog: where, when and what, the
// snapshot, and the result, person, contact and opinion of the handling.

#include "records/SharedRecords.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class EventDealwithWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EventDealwithWidget(QWidget *parent = nullptr);
    ~EventDealwithWidget() override;

    // Takes a copy of the record; null is ignored.
    void setEventInfo(EventDBInfo *info);

    // Gives the last loaded or stored record. Text typed into the fields appears in it only after
    // handling was stored.
    const EventDBInfo &eventInfo() const { return *m_event; }
    QLabel *channelValue() const { return m_channel; }
    QLabel *deviceValue() const { return m_device; }
    QLabel *typeValue() const { return m_type; }
    QLabel *detailsValue() const { return m_details; }
    QLineEdit *personEdit() const { return m_person; }
    QLineEdit *contactEdit() const { return m_contact; }
    QComboBox *resultBox() const { return m_result; }
    QTextEdit *opinionEdit() const { return m_opinion; }
    QPushButton *updateButton() const { return m_update; }
    QPushButton *alarmButton() const { return m_alarm; }
    QPushButton *handleButton() const { return m_handle; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void closeMe();
    // Sent after the level was raised and stored; the pointer belongs to the form and must not be
    // deleted.
    void upgradeEventInfo(EventDBInfo *info);
    // Sent after a stored mark, alarm or handling, followed by closeMe; the pointer again belongs
    // to the form.
    void updateEventInfo(EventDBInfo *info);

public slots:
    void onClickedToggledMark(bool checked);
    void onClickedMark(bool checked);
    void onClickedUpdate();
    void onClickedAlarm();
    void onClickedDealwith();
    void onClickedCancel();

private:
    // Returns false when the write was refused, with m_event unchanged.
    bool store(const EventDBInfo &changed);

    // Created in the constructor and never reset, so it can be dereferenced before the first
    // setEventInfo.
    std::unique_ptr<EventDBInfo> m_event;
    QLabel *m_channel = nullptr;
    QLabel *m_device = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_details = nullptr;
    QLineEdit *m_person = nullptr;
    QLineEdit *m_contact = nullptr;
    QComboBox *m_result = nullptr;
    QTextEdit *m_opinion = nullptr;
    QPushButton *m_markButton = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_alarm = nullptr;
    QPushButton *m_handle = nullptr;
    QPushButton *m_cancel = nullptr;
};
