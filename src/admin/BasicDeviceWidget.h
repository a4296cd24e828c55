#pragma once
// The basic settings page: log keeping, display aspect, network and play
// profiles, capture and time formats, language and storage root of
// config.ini's "system" group, a live clock with "Synchro Time" that sets
// every logged-in device's clock, and "reset" and "save".

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class ClockSyncTally;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTime;
class QTimer;

class BasicDeviceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BasicDeviceWidget(QWidget *parent = nullptr);

    QComboBox *logKeepBox() const { return m_logKeep; }
    QComboBox *aspectBox() const { return m_aspect; }
    QComboBox *netProfileBox() const { return m_netProfile; }
    QRadioButton *fluentButton() const { return m_fluent; }
    QRadioButton *qualityButton() const { return m_quality; }
    QComboBox *captureFormatBox() const { return m_captureFormat; }
    QComboBox *timeFormatBox() const { return m_timeFormat; }
    QComboBox *languageBox() const { return m_language; }
    QComboBox *storageRootBox() const { return m_storageRoot; }
    QLineEdit *clockField() const { return m_clock; }
    QPushButton *synchroTimeButton() const { return m_synchroTime; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *saveButton() const { return m_save; }

    // How long "Synchro Time" waits for the devices' answers before it reports
    // the silent ones.
    void setClockAnswerTimeout(int ms) { m_clockAnswerTimeoutMs = ms; }

    // Reads the form from config.ini (also on every show).
    void loadConfig();

public slots:
    void translateLanguage();
    void onClickedReback();
    // True when the keys were written.
    bool onClickedSave(bool reboot);
    void onClickedSave() { onClickedSave(true); }
    void onClickedSynchroTime();
    void updateTimeNow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillBoxes();
    // The clock's text for a time in the format the box shows.
    QString clockText(const QTime &time) const;
    void reportClockAnswers(const QStringList &confirmed, const QStringList &refused, const QStringList &silent);

    QLabel *m_labels[9] = {};
    QComboBox *m_logKeep = nullptr;
    QComboBox *m_aspect = nullptr;
    QComboBox *m_netProfile = nullptr;
    QRadioButton *m_fluent = nullptr;
    QRadioButton *m_quality = nullptr;
    QComboBox *m_captureFormat = nullptr;
    QComboBox *m_timeFormat = nullptr;
    QLineEdit *m_clock = nullptr;
    QPushButton *m_synchroTime = nullptr;
    QComboBox *m_language = nullptr;
    QComboBox *m_storageRoot = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_save = nullptr;
    QTimer *m_timer = nullptr;
    // A stored play profile that neither button stands for, kept until one is clicked.
    std::optional<int> m_unlistedPlayProfile;
    ClockSyncTally *m_clockTally = nullptr;
    int m_clockAnswerTimeoutMs = 5000;
    QStringList m_clocksNotAsked;
    QHash<QString, QString> m_askedNames;
};
