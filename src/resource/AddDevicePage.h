#pragma once
// The frameless dialog in which the operator adds a device or modifies an
// added one: the form, the query to the device ("Get Device Info", 401 or 402
// through the bridge) and the two saves. A save writes the device, its group,
// channels and bindings to Source.db as one piece; the model and the signals
// follow only when the store has taken it.

#include "db/PlanViewDatabase.h"
#include "db/SourceDatabase.h"
#include "records/SharedRecords.h"

#include <QFont>
#include <QPoint>
#include <QWidget>

class BusyWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AddDevicePage : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Idle = 0, Adding = 1, Modifying = 2 };

    explicit AddDevicePage(QWidget *parent = nullptr);

    void resetForm();
    void setMode(int mode);
    int mode() const { return m_mode; }
    void prepareAdd(int nextDeviceId);
    void setModifyDeviceId(int deviceId);
    void loadDevice(int deviceId);
    void setDeviceStyle(int style);
    void setSaveAndContinueVisible(bool visible);
    void setFormEnabled(bool on);
    void setStatusText(const QString &text);
    void fillDevice(DEVICE *out) const;

    // The state a caller or a test may read.
    int loggedInDeviceId() const { return m_loggedInDeviceId; }
    bool isWaitingForReply() const { return m_waitingForReply; }
    bool hasPendingSave() const { return m_pendingSave || m_pendingSaveAndContinue; }
    QString statusText() const;
    BusyWidget *busyIndicator() const { return m_busy; }

signals:
    void deviceTableChanged();
    void signalAddDevice(DEVICE device);
    void signalChangedDevice(int deviceId);

public slots:
    void cancelSlot();
    void getDeviceMsgSlot();
    void receiveDeviceNoticeSlot(void *p);
    void connectTimeOutSlot();
    void saveSlot();
    void saveAndAddContinueSlot();
    void add_style_boxChangedSlot(int row);
    void manufactory_editChangedSlot(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Return or Enter presses the button that has the keyboard, elsewhere
    // "save"; Escape presses "cancel".
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initUi();
    void retranslateUi();
    QLineEdit *makeEdit(const QString &objectName);
    // Shows the form check's message; false when the form is refused.
    bool passesFormChecks(bool checkPortRange);
    // Shows the duplicate message; false when refused.
    bool passesDuplicateChecks(const DEVICE &form, bool modifying);
    // Asks the device the form names: a 402 over a session already logged in
    // at the form's address, otherwise a login (401) at what was typed.
    void startQuery(const DEVICE &form);
    // Logs out the login a modification's query made under a spare id.
    void endProbe();
    void clearCounts();
    // The address, port, login style and manufacturer in the form.
    DEVICE typedConnection() const;
    // The serial number and counts shown are another address's answer.
    bool countsFromAnotherAddress(const DEVICE &typed) const;
    // The note under the counts that names the address whose answer they are,
    // shown while the form names another one.
    void showCountsOrigin();
    void finishPendingSave();
    // Stores the device a waiting save asked for, then hides the page (Save) or
    // clears the form (Save and continue; also after Save when resetAfterClose).
    // False, the operator told, when nothing could be stored.
    bool commitPendingSave(bool resetAfterClose);
    bool commitDevice();
    bool commitNameAndGroup();
    bool commitModification(bool replyCounts);
    void showWriteFailure();
    void enableAfterTimeout();

    int m_deviceStyle = 0;
    QLabel *m_statusLabel = nullptr;
    int m_mode = Idle;
    bool m_dragging = false;
    QPoint m_pressWindowPos;
    QPoint m_pressGlobalPos;
    QFont m_formFont;
    SourceDatabase m_sourceDatabase;
    PlanViewDatabase m_planViewDatabase;
    bool m_pendingSaveAndContinue = false;
    bool m_pendingSave = false;
    int m_loggedInDeviceId = 0;
    int m_modifyDeviceId = 0;
    bool m_waitingForReply = false;
    bool m_queried = false;
    bool m_wasGrouped = false;
    // The last reply succeeded: its input counts stand in the form.
    bool m_replySucceeded = false;
    DEVICE m_newDevice;
    DEVICE m_loadedDevice;
    DEVICE m_saveDevice;
    DEVICE m_queryDevice;
    // What the dialog's own 401 logged in (cancel logs exactly this out).
    DEVICE m_loginDevice;
    // The outstanding query: its code and the id it went under. Only that
    // code's reply for that id answers it (the login loop's replies for the
    // same device id are not the dialog's).
    int m_queryCode = 0;
    int m_queryId = 0;
    // A modification's query of an address the device is not logged in at:
    // a login under the next free id, logged out once answered or given up.
    DEVICE m_probeDevice;
    bool m_probing = false;
    // The connection whose reply filled the serial number and counts; unset
    // while they are the stored device's, typed, or empty.
    DEVICE m_countsFrom;
    bool m_countsFromReply = false;
    int m_lastReplyOption = -1;

    QLabel *m_background = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_styleLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_portLabel = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_manufacturerLabel = nullptr;
    QLabel *m_deviceStyleLabel = nullptr;
    QLabel *m_serialLabel = nullptr;
    QLabel *m_videoInLabel = nullptr;
    QLabel *m_alarmInLabel = nullptr;
    QLabel *m_alarmOutLabel = nullptr;
    QLabel *m_intelligentLabel = nullptr;
    QLabel *m_countsOriginLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_loginStyleBox = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QComboBox *m_manufacturerBox = nullptr;
    QPushButton *m_getInfoButton = nullptr;
    QComboBox *m_deviceStyleBox = nullptr;
    QLineEdit *m_serialEdit = nullptr;
    QLineEdit *m_videoInEdit = nullptr;
    QLineEdit *m_alarmInEdit = nullptr;
    QLineEdit *m_alarmOutEdit = nullptr;
    QLineEdit *m_intelligentEdit = nullptr;
    QCheckBox *m_groupByDevice = nullptr;
    QPushButton *m_saveAndContinueButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    BusyWidget *m_busy = nullptr;
};
