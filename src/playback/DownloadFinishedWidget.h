#pragma once
// The "downloaded" page: the finished downloads as the logs store keeps them,
// each with its channel, the span it holds and when it finished, to be played
// in the client's player, shown in its folder or deleted (row and file);
// "clean all" deletes every one. Read once per reload; the row buttons exist
// only for the rows in view.

#include "playback/FinishedFileIndex.h"
#include "playback/RecordingRowButtons.h"

#include <QAbstractTableModel>
#include <QVector>
#include <QWidget>

class PushButton;
class QLabel;
class QPushButton;
class QTableView;
class VideoDisplayWidget;
class VisibleRowWidgets;

struct FinishedDownload
{
    int id = 0;
    int devid = 0;
    int chanid = 0;
    QString name;
    QString time;
    QString path;
    QString channelName;
    // The span of the recording, in seconds since the epoch.
    qint64 start = 0;
    qint64 stop = 0;
};

class FinishedOperatorWidget : public RecordingRowButtons
{
    Q_OBJECT

public:
    FinishedOperatorWidget(const FinishedDownload &download, QWidget *parent = nullptr);
    const FinishedDownload &download() const { return m_download; }

private:
    FinishedDownload m_download;
};

class FinishedDownloadModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Every change of the rows goes through these two (a deletion reloads the
    // rows), and both keep the file index in step.
    void setRows(QVector<FinishedDownload> rows);
    void appendRow(FinishedDownload row);
    const QVector<FinishedDownload> &rows() const { return m_rows; }
    bool listsFile(const QString &path) const { return m_files.contains(path); }

private:
    QVector<FinishedDownload> m_rows;
    FinishedFileIndex m_files;
};

class DownloadFinishedWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DownloadFinishedWidget(QWidget *parent = nullptr);

    void loadDownloaded();
    // Adds the row of a download that has just finished (already stored).
    void appendDownloaded(const FinishedDownload &download);
    // Whether a finished download of the list is that file.
    bool listsFile(const QString &path) const;
    // The channel and span of the listed download of that file, as its row
    // shows them; empty when none is that file.
    QString shownSpanOf(const QString &path) const;
    int rowCount() const { return m_model.rowCount(); }
    const FinishedDownload &rowAt(int row) const { return m_model.rows().at(row); }
    QString countText() const;
    QTableView *table() const { return m_table; }
    QPushButton *cleanAllButton() const { return m_cleanAll; }
    FinishedOperatorWidget *operatorOf(int row) const;
    VideoDisplayWidget *player() const { return m_player; }
    void makeVisibleRowControls();

signals:
    void onSignalFinishedTask();

public slots:
    void onSlotClearAllDownloaded();
    void onSlotUpdateDownloadedNum();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSlotToolPlayButtonClicked();
    void onSlotToolOpenDirButtonClicked();
    void onSlotToolClearButtonClicked();
    QWidget *makeOperator(int row);
    // The readable file of a download, empty (after telling the operator) otherwise.
    QString readableFile(const FinishedDownload &download);
    int rowOf(QObject *sender) const;
    void deleteDownload(const FinishedDownload &download);
    bool confirm(const QString &text);

    FinishedDownloadModel m_model;
    QLabel *m_count;
    QPushButton *m_cleanAll;
    QTableView *m_table;
    VisibleRowWidgets *m_rowControls;
    VideoDisplayWidget *m_player;
};
