#pragma once
// The local files list: the recordings, downloads or captures of one channel
// found in the media folders of config.ini. The folders are scanned off the
// GUI thread behind the busy indicator; a double click plays a file and "Save"
// copies it under a name the operator chooses.

#include "playback/LocalFileRules.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class BusyWidget;
class DownloadProgressDialog;
class LocalFileScanner;
class LocalFilesModel;
class LocalTableWidget;

class LocalInfoWidget : public QWidget
{
    Q_OBJECT
public:
    // Asks for the copy's file name: (caption, proposed name, filter) -> chosen path or empty.
    using SaveNameChooser = std::function<QString(const QString &, const QString &, const QString &)>;

    explicit LocalInfoWidget(QWidget *parent = nullptr);
    ~LocalInfoWidget() override;

    void updateLocalRecord(QStringList fileList);
    void clearTable();
    QString getSelectedFilePath() const;
    int rowCount() const;
    bool isSearching() const;

    void setSaveNameChooser(SaveNameChooser chooser) { m_chooseName = std::move(chooser); }
    LocalTableWidget *table() const { return m_table; }
    LocalFilesModel *model() const { return m_model; }
    DownloadProgressDialog *progressDialog() const { return m_progress; }
    BusyWidget *busyWidget() const { return m_busy; }

signals:
    void signalShowSelectFileInfo(QString filePath);
    void signalRefreshKeepFileList();
    // A search has filled the list (after its message, when it found nothing).
    void searchFinished(int rows);

public slots:
    void onSlotSearchRecord(QVariant cond);
    void onSlotDoubleClicked(int row, int column);
    void onSlotSaveRecord();
    void onSlotDownloadRecord();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showFiles(const QVector<LocalFileRules::Entry> &files);
    void onScanFinished(const QVector<LocalFileRules::Entry> &files);

    LocalTableWidget *m_table;
    LocalFilesModel *m_model;
    DownloadProgressDialog *m_progress;
    LocalFileScanner *m_scanner;
    BusyWidget *m_busy;
    SaveNameChooser m_chooseName;
};
