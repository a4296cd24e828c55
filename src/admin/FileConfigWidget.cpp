/*
 * Builds the page where alarm sounds and storage folders are chosen, and moves their paths between
 * the form and the configuration. Each setting is tied to its widgets by a row number that runs
 * through the key, label, field and button arrays. Loading fills the fields and remembers the
 * stored sounds; saving first checks folders and changed sounds, then writes all keys together and
 * may offer a restart. Reset puts defaults into the form and goes through the same save. Dialogs
 * and playback are reached through replaceable function members.
 */
#include "admin/FileConfigWidget.h"

#include "admin/SettingsRestart.h"
#include "core/GlobalDataCenter.h"
#include "core/WaveFile.h"
#include "db/ConfigFile.h"
#include "widgets/YMessageBox.h"

#include <QDir>

#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The position here is the row number, so the order has to match kSoundLabels; moving one entry
// alone would store a path under another alarm's key.
const char *const kSoundKeys[FileConfigWidget::SoundRows] = {"videoblock", "motiondetect", "videolost", "linebreak",
                                                            "zonebreak",  "facedetect",   "diskerror", "outalarm"};
// These names serve twice: as the last part of the configuration key and as the argument that asks
// GlobalDataCenter for the default path.
const char *const kFolderKeys[FileConfigWidget::FolderRows] = {"capturefile", "videofile", "downfile", "configfile"};
// The macro only marks the texts for translation extraction; the lookup happens in initText(), so
// the labels can follow a language change at run time.
const char *const kSoundLabels[FileConfigWidget::SoundRows] = {
    QT_TRANSLATE_NOOP("FileConfigWidget", "videoBlocked:"), QT_TRANSLATE_NOOP("FileConfigWidget", "motionDeteced:"),
    QT_TRANSLATE_NOOP("FileConfigWidget", "videoLost:"),    QT_TRANSLATE_NOOP("FileConfigWidget", "lineBreak:"),
    QT_TRANSLATE_NOOP("FileConfigWidget", "zoneBreak:"),    QT_TRANSLATE_NOOP("FileConfigWidget", "faceDetect"),
    QT_TRANSLATE_NOOP("FileConfigWidget", "diskError:"),    QT_TRANSLATE_NOOP("FileConfigWidget", "outAlarm:"),
};
const char *const kFolderLabels[FileConfigWidget::FolderRows] = {
    QT_TRANSLATE_NOOP("FileConfigWidget", "capturePath:"), QT_TRANSLATE_NOOP("FileConfigWidget", "recordPath:"),
    QT_TRANSLATE_NOOP("FileConfigWidget", "downloadPath:"), QT_TRANSLATE_NOOP("FileConfigWidget", "configPath:"),
};

const char kButtonStyle[] = "QPushButton{ min-width:100px; min-height:26px; border:1px solid #bbbbbb; }"
                            "QPushButton::hover{ border:1px solid #32b332; }"
                            "QPushButton::pressed{ border:1px solid #32b332; }";

} // namespace

// Row 1, for example, gives "SoundFile/motiondetect". The row is not range-checked, so callers
// must stay within 0 to SoundRows - 1.
QString FileConfigWidget::soundKey(int row)
{
    return QStringLiteral("SoundFile/") + QLatin1String(kSoundKeys[row]);
}

QString FileConfigWidget::folderKey(int row)
{
    return QStringLiteral("FilePath/") + QLatin1String(kFolderKeys[row]);
}

FileConfigWidget::FileConfigWidget(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QHBoxLayout(this);
    auto *form = new QWidget(this);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setSpacing(10);
    formLayout->setContentsMargins(0, 0, 0, 0);
    auto *soundGrid = new QGridLayout;
    auto *folderGrid = new QGridLayout;
    m_soundHeader = new QLabel(form);
    m_folderHeader = new QLabel(form);
    for (int row = 0; row < SoundRows; ++row) {
        m_soundLabels[row] = new QLabel(form);
        m_soundFields[row] = new QLineEdit(form);
        m_soundFields[row]->setObjectName(QStringLiteral("soundField%1").arg(row));
        m_browseButtons[row] = new QPushButton(form);
        m_playButtons[row] = new QPushButton(form);
        m_playButtons[row]->setObjectName(QStringLiteral("playButton%1").arg(row));
        m_playButtons[row]->setStyleSheet(QStringLiteral("QPushButton{ min-width:30px; image:url(:/common/wav-sound); }"));
        soundGrid->addWidget(m_soundLabels[row], row, 0);
        soundGrid->addWidget(m_soundFields[row], row, 1);
        soundGrid->addWidget(m_browseButtons[row], row, 2);
        soundGrid->addWidget(m_playButtons[row], row, 3);
    }
    for (int row = 0; row < FolderRows; ++row) {
        m_folderLabels[row] = new QLabel(form);
        m_folderFields[row] = new QLineEdit(form);
        m_folderFields[row]->setObjectName(QStringLiteral("folderField%1").arg(row));
        // A disabled field takes no typing, so a folder path changes only through the chooser,
        // Reset or a reload.
        m_folderFields[row]->setEnabled(false);
        // Sound and folder rows share one button array: sounds take 0 to 7 and folders 8 to 11.
        // onClickedFileDialog() relies on this split to tell which kind was clicked.
        m_browseButtons[SoundRows + row] = new QPushButton(form);
        folderGrid->addWidget(m_folderLabels[row], row, 0);
        folderGrid->addWidget(m_folderFields[row], row, 1);
        folderGrid->addWidget(m_browseButtons[SoundRows + row], row, 2);
    }
    m_reset = new QPushButton(form);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    m_save = new QPushButton(form);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_reset->setFixedWidth(100);
    m_save->setFixedWidth(100);

    auto *soundHeaderRow = new QHBoxLayout;
    soundHeaderRow->addWidget(m_soundHeader);
    soundHeaderRow->addStretch();
    auto *folderHeaderRow = new QHBoxLayout;
    folderHeaderRow->addWidget(m_folderHeader);
    folderHeaderRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_reset);
    buttonRow->addWidget(m_save);
    formLayout->addLayout(soundHeaderRow);
    formLayout->addLayout(soundGrid);
    formLayout->addLayout(folderHeaderRow);
    formLayout->addLayout(folderGrid);
    formLayout->addLayout(buttonRow);
    formLayout->addStretch();
    outer->addStretch();
    outer->addWidget(form, 0, Qt::AlignHCenter);
    outer->addStretch();

    // Has to come after all labels and buttons exist, because it sets their texts without null
    // checks.
    initText();
    setStyleSheet(QStringLiteral(
        "QWidget{ font-size:12px; font-family:\"微软雅黑\"; color:#343434; background:#ffffff; }"
        "QPushButton{ min-width:68px; min-height:26px; border:1px solid #bbbbbb; }"
        "QPushButton::hover{ border:1px solid #32b332; }QPushButton::pressed{ border:1px solid #32b332; }"
        "QLineEdit{ min-width:485px; min-height:26px; border:1px solid #bbbbbb; }"));
    const QString header = QStringLiteral(
        "QLabel{ background:#c6e6fd; min-height:20px;padding:0 6px 0 6px; border-left:5px solid #0582ec; }");
    // A style sheet set on the child itself takes precedence over the page's, which is how the
    // headers and the two bottom buttons get a look of their own.
    m_soundHeader->setStyleSheet(header);
    m_folderHeader->setStyleSheet(header);
    m_reset->setStyleSheet(QLatin1String(kButtonStyle));
    m_save->setStyleSheet(QLatin1String(kButtonStyle));

    m_folderChooser = [](QWidget *parent, const QString &title) {
        return QFileDialog::getExistingDirectory(parent, title, QStringLiteral("."));
    };
    m_fileChooser = [](QWidget *parent, const QString &title) {
        return QFileDialog::getOpenFileName(parent, title, QStringLiteral("."), QStringLiteral("Image Files(*.wav)"));
    };
    m_player = [](const QString &path) { GlobalDataCenter::instance()->runAlarmSoundPlay(path); };

    // All browse buttons share one slot, which finds its row through sender(). The queued
    // connection lets the button finish its click handling before a modal dialog opens.
    for (QPushButton *button : m_browseButtons)
        connect(button, &QPushButton::clicked, this, &FileConfigWidget::onClickedFileDialog, Qt::QueuedConnection);
    for (QPushButton *button : m_playButtons)
        connect(button, &QPushButton::clicked, this, &FileConfigWidget::onClickedPlaySound, Qt::QueuedConnection);
    connect(m_reset, &QPushButton::clicked, this, &FileConfigWidget::onClickedReback);
    // The overload without arguments is picked on purpose: clicked() carries a checked flag, which
    // would otherwise arrive as the reboot argument, false for these buttons.
    connect(m_save, &QPushButton::clicked, this, qOverload<>(&FileConfigWidget::onClickedSave), Qt::QueuedConnection);
    loadConfig();
}

void FileConfigWidget::initText()
{
    m_soundHeader->setText(tr("Alarm Sound"));
    m_folderHeader->setText(tr("File KeepPath"));
    for (int row = 0; row < SoundRows; ++row) {
        m_soundLabels[row]->setText(tr(kSoundLabels[row]));
        m_playButtons[row]->setToolTip(tr("Play"));
        m_playButtons[row]->setAccessibleName(tr("Play"));
    }
    for (int row = 0; row < FolderRows; ++row)
        m_folderLabels[row]->setText(tr(kFolderLabels[row]));
    for (QPushButton *button : m_browseButtons)
        button->setText(tr("Browser"));
    m_reset->setText(tr("Reset"));
    m_save->setText(tr("Save"));
}

void FileConfigWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        initText();
    QWidget::changeEvent(event);
}

void FileConfigWidget::loadConfig()
{
    const ConfigFile config;
    for (int row = 0; row < SoundRows; ++row) {
        // The loaded path is kept beside the field so that unplayableSounds() can tell a changed
        // sound from one that was already stored.
        m_storedSounds[row] = config.readText(soundKey(row), QString());
        m_soundFields[row]->setText(m_storedSounds[row]);
    }
    GlobalDataCenter *settings = GlobalDataCenter::instance();
    for (int row = 0; row < FolderRows; ++row) {
        m_folderFields[row]->setText(
            config.readText(folderKey(row), settings->defaultFilePath(QLatin1String(kFolderKeys[row]))));
    }
}

void FileConfigWidget::onClickedFileDialog()
{
    // If the sender is none of the buttons, std::find yields the end and the index becomes 12,
    // which the range check rejects. Index 9 is a folder button and leads to folder row 9 - 8 = 1,
    // "videofile".
    const int index = int(std::find(std::begin(m_browseButtons), std::end(m_browseButtons), sender())
                          - std::begin(m_browseButtons));
    if (index < 0 || index >= SoundRows + FolderRows)
        return;
    const bool folder = index >= SoundRows;
    const QString chosen = folder ? m_folderChooser(this, tr("Select a directory"))
                                  : m_fileChooser(this, tr("Select a wav file!"));
    // A cancelled chooser keeps what the field had.
    if (chosen.isEmpty())
        return;
    if (folder)
        m_folderFields[index - SoundRows]->setText(chosen);
    else
        m_soundFields[index]->setText(chosen);
}

void FileConfigWidget::onClickedPlaySound()
{
    const int row = int(std::find(std::begin(m_playButtons), std::end(m_playButtons), sender())
                        - std::begin(m_playButtons));
    if (row < 0 || row >= SoundRows)
        return;
    // Plays what the field shows now, so a sound can be tried before it is saved.
    m_player(m_soundFields[row]->text());
}

QStringList FileConfigWidget::unusableFolders() const
{
    QStringList unusable;
    for (QLineEdit *field : m_folderFields) {
        const QString path = field->text();
        // mkpath() also succeeds when the folder already exists. Missing folders are created here,
        // during the check, and remain even if the save is then turned down for another reason.
        bool usable = !path.isEmpty() && QDir().mkpath(path);
        if (usable) {
            // Really creating a file is the test for write access. QTemporaryFile fills in the X
            // characters with a unique name and removes the file when probe leaves this block.
            QTemporaryFile probe(QDir(path).filePath(QStringLiteral("write-check-XXXXXX")));
            usable = probe.open();
        }
        if (!usable)
            unusable << path;
    }
    return unusable;
}

QStringList FileConfigWidget::unplayableSounds() const
{
    QStringList unplayable;
    for (int row = 0; row < SoundRows; ++row) {
        const QString path = m_soundFields[row]->text();
        // An empty field means no sound and passes. An unchanged path is skipped too, so a missing
        // stored file does not block saving the other settings.
        if (path.isEmpty() || path == m_storedSounds[row])
            continue;
        const QString refused = WaveFile::refusal(path);
        if (!refused.isEmpty())
            unplayable << QStringLiteral("%1 (%2)").arg(path, refused);
    }
    return unplayable;
}

// Works in the order check, write, remember, restart. A failed check or write returns false early
// and leaves the form and m_storedSounds as they were.
bool FileConfigWidget::onClickedSave(bool reboot)
{
    // Every problem of the form in one message: the operator mends them all
    // before the next Save, instead of meeting them one Save at a time.
    QStringList problems;
    const QStringList unusable = unusableFolders();
    if (!unusable.isEmpty())
        problems << tr("These folders cannot be created or written: %1").arg(unusable.join(QStringLiteral(", ")));
    const QStringList unplayable = unplayableSounds();
    if (!unplayable.isEmpty())
        problems << tr("These alarm sounds are no WAV files that can be played: %1")
                        .arg(unplayable.join(QStringLiteral(", ")));
    if (!problems.isEmpty()) {
        YMessageBox::showMessage(this, tr("Tip"), problems.join(QLatin1Char('\n')), YMessageBox::Ok);
        return false;
    }
    ConfigFile::Values values;
    for (int row = 0; row < SoundRows; ++row)
        values.append({soundKey(row), m_soundFields[row]->text()});
    for (int row = 0; row < FolderRows; ++row)
        values.append({folderKey(row), m_folderFields[row]->text()});
    if (!SettingsRestart::write(this, values))
        return false;
    // The written paths become the new baseline, so the next Save checks only sounds changed after
    // this one.
    for (int row = 0; row < SoundRows; ++row)
        m_storedSounds[row] = m_soundFields[row]->text();
    if (reboot)
        SettingsRestart::askAndRestart(this);
    return true;
}

// Takes effect at once, since it saves as well, but passes false so that no restart is offered.
// The default folders still go through the folder check; if that fails, they stay in the form
// unsaved.
void FileConfigWidget::onClickedReback()
{
    for (QLineEdit *field : m_soundFields)
        field->clear();
    GlobalDataCenter *settings = GlobalDataCenter::instance();
    for (int row = 0; row < FolderRows; ++row)
        m_folderFields[row]->setText(settings->defaultFilePath(QLatin1String(kFolderKeys[row])));
    onClickedSave(false);
}

void FileConfigWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    // A QWidget subclass does not draw its style sheet background by itself, so the white is
    // painted here.
    painter.fillRect(rect(), Qt::white);
}

void FileConfigWidget::showEvent(QShowEvent *event)
{
    // Rereading on each show drops edits that were left unsaved when the page was hidden.
    loadConfig();
    QWidget::showEvent(event);
}
