/*
 * Shows the basic settings and moves them between the controls and the "system/" keys of the
 * configuration. The form is loaded at construction and again at each show; saving writes the
 * settings together and can then offer a restart, while a reset selects defaults and saves without
 * one. Most boxes carry the stored value as item data, so their texts can be translated without
 * changing the selection. A timer refreshes the clock field, and a separate round asks the devices
 * to set their clocks and reports the answers.
 */
#include "admin/BasicDeviceWidget.h"

#include "admin/ClockSyncTally.h"
#include "admin/SettingsBoxes.h"
#include "admin/SettingsRestart.h"
#include "admin/StorageRoots.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/ConfigFile.h"
#include "shell/LanguageManage.h"
#include "widgets/YMessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// In these tables the position is the stored value: 2 in "system/logkeep" means "30 days".
// Inserting or reordering entries would change the meaning of settings already saved.
const char *const kLogKeep[] = {QT_TRANSLATE_NOOP("BasicDeviceWidget", "7 days"),
                                QT_TRANSLATE_NOOP("BasicDeviceWidget", "15 days"),
                                QT_TRANSLATE_NOOP("BasicDeviceWidget", "30 days"),
                                QT_TRANSLATE_NOOP("BasicDeviceWidget", "60 days"),
                                QT_TRANSLATE_NOOP("BasicDeviceWidget", "90 days")};
const char *const kAspect[] = {QT_TRANSLATE_NOOP("BasicDeviceWidget", "Full window"),
                               QT_TRANSLATE_NOOP("BasicDeviceWidget", "Original size"), "16:9", "4:3"};
const char *const kNetProfile[] = {QT_TRANSLATE_NOOP("BasicDeviceWidget", "Low"), "10M", "100M", "1000M"};
const char *const kTimeFormat[] = {QT_TRANSLATE_NOOP("BasicDeviceWidget", "12-Hour"),
                                   QT_TRANSLATE_NOOP("BasicDeviceWidget", "24-Hour")};

// Items carry their index as data: the value the key stores.
template <int N>
void fillIndexed(QComboBox *box, const char *const (&texts)[N])
{
    // The texts go in untranslated, so a translation has to follow each filling.
    box->clear();
    for (int i = 0; i < N; ++i)
        box->addItem(QString::fromUtf8(texts[i]), i);
}

template <int N>
void translateIndexed(QComboBox *box, const char *const (&texts)[N])
{
    for (int i = 0; i < N && i < box->count(); ++i) {
        // An item whose data differs from its position does not come from the table and keeps its
        // text.
        if (box->itemData(i).toInt() == i)
            box->setItemText(i, QCoreApplication::translate("BasicDeviceWidget", texts[i]));
    }
}

int storedValue(const QComboBox *box)
{
    // A box without a selection counts as 0, the first entry.
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

} // namespace

BasicDeviceWidget::BasicDeviceWidget(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QHBoxLayout(this);
    auto *form = new QWidget(this);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setSpacing(20);
    formLayout->setContentsMargins(0, 50, 0, 0);
    auto *grid = new QGridLayout;
    auto *buttonRow = new QHBoxLayout;
    for (QLabel *&label : m_labels)
        label = new QLabel(form);
    m_logKeep = new QComboBox(form);
    m_logKeep->setObjectName(QStringLiteral("logKeepBox"));
    m_aspect = new QComboBox(form);
    m_aspect->setObjectName(QStringLiteral("aspectBox"));
    m_netProfile = new QComboBox(form);
    m_netProfile->setObjectName(QStringLiteral("netProfileBox"));
    m_fluent = new QRadioButton(form);
    m_fluent->setObjectName(QStringLiteral("fluentButton"));
    m_quality = new QRadioButton(form);
    m_quality->setObjectName(QStringLiteral("qualityButton"));
    m_captureFormat = new QComboBox(form);
    m_captureFormat->setObjectName(QStringLiteral("captureFormatBox"));
    m_timeFormat = new QComboBox(form);
    m_timeFormat->setObjectName(QStringLiteral("timeFormatBox"));
    m_clock = new QLineEdit(QStringLiteral("00:00:00"), form);
    m_clock->setObjectName(QStringLiteral("clockField"));
    m_synchroTime = new QPushButton(form);
    m_synchroTime->setObjectName(QStringLiteral("synchroTimeButton"));
    m_language = new QComboBox(form);
    m_language->setObjectName(QStringLiteral("languageBox"));
    m_storageRoot = new QComboBox(form);
    m_storageRoot->setObjectName(QStringLiteral("storageRootBox"));
    m_reset = new QPushButton(form);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    m_save = new QPushButton(form);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_reset->setFixedWidth(100);
    m_save->setFixedWidth(100);

    auto *playRow = new QHBoxLayout;
    playRow->addWidget(m_quality);
    playRow->addWidget(m_fluent);
    playRow->addStretch();
    auto *clockRow = new QHBoxLayout;
    clockRow->addWidget(m_clock);
    clockRow->addStretch();
    clockRow->addWidget(m_synchroTime);
    // The order matches the labels. Rows 3 and 6 are null because they hold several widgets, and
    // their layouts are added after the loop.
    QWidget *controls[9] = {m_logKeep, m_aspect, m_netProfile, nullptr, m_captureFormat, m_timeFormat,
                            nullptr, m_language, m_storageRoot};
    for (int row = 0; row < 9; ++row) {
        grid->addWidget(m_labels[row], row, 0);
        if (controls[row])
            grid->addWidget(controls[row], row, 1);
    }
    grid->addLayout(playRow, 3, 1);
    grid->addLayout(clockRow, 6, 1);
    buttonRow->addStretch();
    buttonRow->addWidget(m_reset);
    buttonRow->addWidget(m_save);
    formLayout->addLayout(grid);
    formLayout->addLayout(buttonRow);
    formLayout->addStretch();
    outer->addStretch();
    outer->addWidget(form);
    outer->addStretch();
    m_labels[8]->setText(tr("storePath:"));

    // Comes before translateLanguage, which renames only items that are already in the boxes.
    fillBoxes();
    m_fluent->setChecked(true);
    // The field only displays the time; the operator cannot type into it.
    m_clock->setEnabled(false);
    setStyleSheet(QStringLiteral(
        "QWidget{font-size:12px;font-family:\"微软雅黑\";background:#ffffff;}"
        "QPushButton{min-width:100px;min-height:26px;border:1px solid #bbbbbb;}"
        "QPushButton:hover,QPushButton:pressed{border:1px solid #32b332;}"
        "QComboBox{min-width:214px;min-height:26px;border:1px solid #bbbbbb;}"
        "QComboBox::drop-down{width:23px;border:none;}"
        "QComboBox::down-arrow{image:url(:/common/down-arrow);}"
        "QComboBox::down-arrow:hover{image:url(:/common/down-arrow_hover);}"
        "QLineEdit{min-height:26px;border:1px solid #bbbbbb;}"));
    translateLanguage();

    m_timer = new QTimer(this);
    m_clockTally = new ClockSyncTally(this);
    connect(m_synchroTime, &QPushButton::clicked, this, &BasicDeviceWidget::onClickedSynchroTime);
    connect(m_clockTally, &ClockSyncTally::finished, this, &BasicDeviceWidget::reportClockAnswers);
    connect(m_reset, &QPushButton::clicked, this, &BasicDeviceWidget::onClickedReback);
    // Picks the overload without arguments, so that the signal's checked flag is not taken as the
    // reboot argument.
    connect(m_save, &QPushButton::clicked, this, qOverload<>(&BasicDeviceWidget::onClickedSave));
    connect(m_timer, &QTimer::timeout, this, &BasicDeviceWidget::updateTimeNow);
    // The clock reads in the chosen format at once, not a second later.
    connect(m_timeFormat, qOverload<int>(&QComboBox::currentIndexChanged), this, &BasicDeviceWidget::updateTimeNow);
    // clicked comes from the operator and not from setChecked, so a stored profile that matches
    // neither button is given up only by a real choice.
    for (QRadioButton *button : {m_quality, m_fluent})
        connect(button, &QRadioButton::clicked, this, [this] { m_unlistedPlayProfile.reset(); });
    m_timer->start(1000);
    loadConfig();
}

void BasicDeviceWidget::fillBoxes()
{
    fillIndexed(m_logKeep, kLogKeep);
    fillIndexed(m_aspect, kAspect);
    fillIndexed(m_netProfile, kNetProfile);
    m_captureFormat->clear();
    // The single format has the value 0.
    m_captureFormat->addItem(QStringLiteral("JPEG"), 0);
    fillIndexed(m_timeFormat, kTimeFormat);
    m_language->clear();
    LanguageManage::instance()->fillLanguageCombo(m_language);
}

void BasicDeviceWidget::translateLanguage()
{
    // The order must follow the rows of the grid. The ninth label, the store path, is set apart
    // below.
    const char *const labels[8] = {
        QT_TR_NOOP("Log Keep Time:"), QT_TR_NOOP("Display Aspect:"), QT_TR_NOOP("Net Capable:"),
        QT_TR_NOOP("Play Capable:"),  QT_TR_NOOP("Capture Format:"), QT_TR_NOOP("Time Format:"),
        QT_TR_NOOP("Time Setting:"),  QT_TR_NOOP("System Language:"),
    };
    for (int row = 0; row < 8; ++row)
        m_labels[row]->setText(tr(labels[row]));
    m_labels[8]->setText(tr("storePath:"));
    // The network row is hidden, but its box is still loaded and saved, so saving other settings
    // writes this key as well.
    m_labels[2]->hide();
    m_netProfile->hide();
    m_fluent->setText(tr("Fluent Priority"));
    m_quality->setText(tr("Quality Priority"));
    translateIndexed(m_logKeep, kLogKeep);
    translateIndexed(m_aspect, kAspect);
    translateIndexed(m_netProfile, kNetProfile);
    translateIndexed(m_timeFormat, kTimeFormat);
    m_synchroTime->setText(tr("Synchro Time"));
    m_reset->setText(tr("reset"));
    m_save->setText(tr("save"));
}

void BasicDeviceWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}

void BasicDeviceWidget::loadConfig()
{
    const ConfigFile config;
    // Refilling drops unsaved choices and any item that is not in the tables. The texts are
    // translated again before the stored values are selected.
    fillBoxes();
    translateLanguage();
    SettingsBoxes::selectStoredIndex(m_logKeep, config.readInt(QStringLiteral("system/logkeep")));
    SettingsBoxes::selectStoredIndex(m_aspect, config.readInt(QStringLiteral("system/aspect")));
    SettingsBoxes::selectStoredIndex(m_netProfile, config.readInt(QStringLiteral("system/netprofile")));
    SettingsBoxes::selectStoredIndex(m_captureFormat, config.readInt(QStringLiteral("system/capfmt")));
    SettingsBoxes::selectStoredIndex(m_timeFormat, config.readInt(QStringLiteral("system/timefmt")));
    SettingsBoxes::selectStoredIndex(m_language, config.readInt(QStringLiteral("system/syslang")));
    const int playProfile = config.readInt(QStringLiteral("system/playprofile"));
    // Cleared first, so that a value remembered from an earlier load cannot outlive a stored 0 or
    // 1.
    m_unlistedPlayProfile.reset();
    // 0 is quality and 1 is fluent. Another value, say 5, leaves the buttons as they are and is
    // written back as 5 unless the operator clicks one of them.
    if (playProfile == 0)
        m_quality->setChecked(true);
    else if (playProfile == 1)
        m_fluent->setChecked(true);
    else
        m_unlistedPlayProfile = playProfile;

    const QString storePath = config.readText(QStringLiteral("system/storepath"));
    // mkdir creates the last folder alone, so nothing happens when the store path itself is
    // missing. A folder that is already there is left as it is.
    if (!storePath.isEmpty())
        QDir().mkdir(storePath + QLatin1String("/alarmpic"));
    m_storageRoot->clear();
    m_storageRoot->addItems(StorageRoots::available(GlobalDataCenter::instance()->programFolder()));
    // Here the data is the path itself, not an index as in the other boxes.
    for (int i = 0; i < m_storageRoot->count(); ++i)
        m_storageRoot->setItemData(i, m_storageRoot->itemText(i));
    SettingsBoxes::selectStoredText(m_storageRoot, storePath);
}

QString BasicDeviceWidget::clockText(const QTime &time) const
{
    // Index 0 of the format box is the 12-hour clock, as stored in "system/timefmt".
    if (storedValue(m_timeFormat) != 0)
        return time.toString(QStringLiteral("hh:mm:ss"));
    // Hours 0 and 12 both read as 12: 00:05:00 becomes "12:05:00 AM" and 15:04:05 becomes
    // "03:04:05 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.toString(QStringLiteral("mm:ss")), time.hour() < 12 ? tr("AM") : tr("PM"));
}

void BasicDeviceWidget::updateTimeNow()
{
    // Runs on the timer's tick and on a change of the time format.
    m_clock->setText(clockText(QTime::currentTime()));
}

bool BasicDeviceWidget::onClickedSave(bool reboot)
{
    // The remembered play profile wins over the buttons while it is set. The store path is taken
    // from the box's text, not from its data.
    const ConfigFile::Values values = {
        {QStringLiteral("system/logkeep"), storedValue(m_logKeep)},
        {QStringLiteral("system/aspect"), storedValue(m_aspect)},
        {QStringLiteral("system/netprofile"), storedValue(m_netProfile)},
        {QStringLiteral("system/playprofile"), m_unlistedPlayProfile.value_or(m_quality->isChecked() ? 0 : 1)},
        {QStringLiteral("system/capfmt"), storedValue(m_captureFormat)},
        {QStringLiteral("system/timefmt"), storedValue(m_timeFormat)},
        {QStringLiteral("system/syslang"), storedValue(m_language)},
        {QStringLiteral("system/storepath"), m_storageRoot->currentText()},
    };
    // No restart after a failed write: it would start with the old settings.
    if (!SettingsRestart::write(this, values))
        return false;
    // The reset passes false here and so saves without asking for a restart.
    if (reboot)
        SettingsRestart::askAndRestart(this);
    // True tells that the values were written; it says nothing about the restart.
    return true;
}

void BasicDeviceWidget::onClickedReback()
{
    SettingsBoxes::selectStoredIndex(m_logKeep, 0);
    SettingsBoxes::selectStoredIndex(m_aspect, 0);
    // Entry 3 is "1000M", the last of the network table; the other boxes here go back to their
    // first entry.
    SettingsBoxes::selectStoredIndex(m_netProfile, 3);
    SettingsBoxes::selectStoredIndex(m_captureFormat, 0);
    SettingsBoxes::selectStoredIndex(m_timeFormat, 0);
    m_quality->setChecked(true);
    // setChecked does not emit clicked, so the remembered profile has to be dropped here, or the
    // save below would write it again.
    m_unlistedPlayProfile.reset();
    // Reads "12:00:00 AM", as the 12-hour format has just been selected, until the next tick
    // brings the current time back.
    m_clock->setText(clockText(QTime(0, 0)));
    SettingsBoxes::selectStoredIndex(m_language, 0);
    // The storage root is not reset, so the path now selected is saved with the defaults.
    onClickedSave(false);
}

void BasicDeviceWidget::onClickedSynchroTime()
{
    // One round at a time: answers of an earlier round would be counted twice.
    if (m_clockTally->isRunning())
        return;
    QList<QPair<QString, QString>> asked;
    // The call fills asked with the id and name of the devices it addressed. The returned names
    // are the devices left out, kept for the report.
    m_clocksNotAsked = CCommon::Instance()->synchronizeDeviceClocks(&asked);
    m_askedNames.clear();
    QStringList ids;
    for (const auto &device : qAsConst(asked)) {
        ids << device.first;
        // The tally works with ids alone, so the names are kept here for the message.
        m_askedNames.insert(device.first, device.second);
    }
    // Stays disabled until reportClockAnswers ends the round.
    m_synchroTime->setEnabled(false);
    m_clockTally->start(ids, m_clockAnswerTimeoutMs);
}

void BasicDeviceWidget::reportClockAnswers(const QStringList &confirmed, const QStringList &refused,
                                           const QStringList &silent)
{
    m_synchroTime->setEnabled(true);
    const auto names = [this](const QStringList &ids) {
        QStringList out;
        // An id without a known name is shown as the id itself.
        for (const QString &id : ids)
            out << m_askedNames.value(id, id);
        return out.join(QStringLiteral(", "));
    };
    // This line always appears, also with a count of 0; the others are added only when their list
    // has entries.
    QString text = tr("Clocks set: %1 device(s).").arg(confirmed.size());
    if (!refused.isEmpty())
        text += QLatin1Char('\n') + tr("Refused: %1").arg(names(refused));
    if (!silent.isEmpty())
        text += QLatin1Char('\n') + tr("No answer: %1").arg(names(silent));
    if (!m_clocksNotAsked.isEmpty())
        text += QLatin1Char('\n') + tr("Not set (not logged in): %1").arg(m_clocksNotAsked.join(QStringLiteral(", ")));
    YMessageBox::showMessage(this, tr("Tip"), text, YMessageBox::Ok);
}

void BasicDeviceWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // A plain QWidget subclass does not draw its style sheet background by itself, so the white is
    // painted here.
    painter.fillRect(rect(), Qt::white);
}

void BasicDeviceWidget::showEvent(QShowEvent *event)
{
    // Loads on each show, so changes left unsaved earlier are gone and settings written elsewhere
    // appear.
    loadConfig();
    QWidget::showEvent(event);
}
