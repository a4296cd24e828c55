#pragma once
// The file settings page: the WAV file of each alarm family ("SoundFile") with
// a test play, and the four folders of "FilePath", each with "Browser", then
// "Reset" and "Save".

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class FileConfigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FileConfigWidget(QWidget *parent = nullptr);

    static constexpr int SoundRows = 8;
    static constexpr int FolderRows = 4;
    // "SoundFile/..." and "FilePath/..." keys, in the order of the rows.
    static QString soundKey(int row);
    static QString folderKey(int row);

    // What the choosers return; empty when cancelled. Tests stand in for the dialogs.
    using Chooser = std::function<QString(QWidget *parent, const QString &title)>;
    void setFolderChooser(Chooser chooser) { m_folderChooser = std::move(chooser); }
    void setFileChooser(Chooser chooser) { m_fileChooser = std::move(chooser); }
    // Where a test play goes; the settings service's sound player by default.
    void setSoundPlayer(std::function<void(const QString &)> player) { m_player = std::move(player); }

    QLineEdit *soundField(int row) const { return m_soundFields[row]; }
    QLineEdit *folderField(int row) const { return m_folderFields[row]; }
    QPushButton *soundBrowseButton(int row) const { return m_browseButtons[row]; }
    QPushButton *folderBrowseButton(int row) const { return m_browseButtons[SoundRows + row]; }
    QPushButton *playButton(int row) const { return m_playButtons[row]; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *saveButton() const { return m_save; }

    void loadConfig();

public slots:
    void onClickedFileDialog();
    void onClickedPlaySound();
    void onClickedReback();
    // True when the keys were written.
    bool onClickedSave(bool reboot);
    void onClickedSave() { onClickedSave(true); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initText();
    // Creates every folder with its parents and checks that it takes files;
    // the ones that fail, for one message.
    QStringList unusableFolders() const;
    // The sounds set on this page since they were read or saved that the alarm
    // player would refuse, each with the reason. A sound already stored is
    // left to the player: the defaults name files an installation may lack.
    QStringList unplayableSounds() const;

    QLabel *m_soundHeader = nullptr;
    QLabel *m_folderHeader = nullptr;
    QLabel *m_soundLabels[SoundRows] = {};
    QLabel *m_folderLabels[FolderRows] = {};
    QPushButton *m_playButtons[SoundRows] = {};
    QLineEdit *m_soundFields[SoundRows] = {};
    QString m_storedSounds[SoundRows];
    QLineEdit *m_folderFields[FolderRows] = {};
    QPushButton *m_browseButtons[SoundRows + FolderRows] = {};
    QPushButton *m_reset = nullptr;
    QPushButton *m_save = nullptr;

    Chooser m_folderChooser;
    Chooser m_fileChooser;
    std::function<void(const QString &)> m_player;
};
