#pragma once
// The "downloading" page: one row per unfinished download with its file name,
// progress and row buttons (start, pause, cancel, open folder), the overall
// progress and "start all" / "cancel all". It shows the download window's task
// list and turns clicks into signals; the window decides what runs.

#include "playback/DownloadTaskList.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>

class PushButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class VisibleRowWidgets;

class DownOperatorWidget : public QWidget
{
    Q_OBJECT

public:
    DownOperatorWidget(const TaskDownInfo &task, QWidget *parent = nullptr);

    const TaskDownInfo &task() const { return m_task; }
    void setTask(const TaskDownInfo &task) { m_task = task; }
    // 0 shows start (not running), 1 pause (running).
    void setPage(int page);
    int page() const;

    PushButton *startButton() const { return m_start; }
    PushButton *pauseButton() const { return m_pause; }
    PushButton *cancelButton() const { return m_cancel; }
    PushButton *openDirButton() const { return m_openDir; }

signals:
    void onClickedContinueButton();
    void onClickedPauseButton();
    void onClickedCancelButton();
    void onClickedOpenDirButton();

private:
    void onClickedTaskButton();

    TaskDownInfo m_task;
    QStackedWidget *m_stack;
    PushButton *m_start;
    PushButton *m_pause;
    PushButton *m_cancel;
    PushButton *m_openDir;
};

class DownloadTaskModel : public QAbstractTableModel
{
public:
    explicit DownloadTaskModel(const DownloadTaskList *tasks, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_tasks(tasks)
    {}

    // The progress column's text: the percentage of a running task, else its
    // waiting state; and whether the column shows a bar (a running task) or the text alone.
    enum { StateTextRole = Qt::UserRole + 1, ShowsBarRole };

    // The texts of the tasks that do not run: paused, queued behind the
    // channel's download, waiting for Start.
    static QStringList waitingStates();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void reload();
    void rowChanged(int row);
    void beginInsert(int row) { beginInsertRows(QModelIndex(), row, row); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int row) { beginRemoveRows(QModelIndex(), row, row); }
    void endRemove() { endRemoveRows(); }

private:
    QString stateText(const DownloadTaskList::Entry &entry) const;

    const DownloadTaskList *m_tasks;
};

class DownloadDetailWidget : public QWidget
{
    Q_OBJECT

public:
    DownloadDetailWidget(const DownloadTaskList *tasks, QWidget *parent = nullptr);

    // The list changed as a whole (added, removed or regrouped tasks).
    void reloadRows();
    // The window brackets each single insertion or removal of its list.
    void beginRowInsert(int row) { m_model.beginInsert(row); }
    void endRowInsert();
    void beginRowRemove(int row) { m_model.beginRemove(row); }
    void endRowRemove();
    // One task's state or progress changed.
    void updateRow(int row);
    // The mean progress of all rows in whole percent (halves up); the bar shows
    // it once the current batch of notices is handled.
    int overallProgress() const;
    // A download of the current batch reached 100 % (its row goes next).
    void countFinished();
    int overallBarValue() const;

    QTableView *table() const { return m_table; }
    QPushButton *startAllButton() const { return m_startAll; }
    QPushButton *cancelAllButton() const { return m_cancelAll; }
    DownOperatorWidget *operatorOf(int row) const;
    void makeVisibleRowControls();

signals:
    // start true starts the task alone on its channel; false pauses it.
    void onSignalSingleStartTask(const TaskDownInfo &task, bool start);
    void onSignalCancelTask(const TaskDownInfo &task);
    void onSignalStartAll();
    // Asked and confirmed: every task goes.
    void onSignalCancelAll();

public slots:
    void onSlotStartAllDownTask();
    void onSlotCancelAllDownTask();
    void onSlotCountProgressRate();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSlotToolContinueButtonClicked();
    void onSlotToolPauseButtonClicked();
    void onSlotToolCancelButtonClicked();
    void onSlotToolOpenDirButtonClicked();
    QWidget *makeOperator(int row);
    void setColumnWidths();

    const DownloadTaskList *m_tasks;
    DownloadTaskModel m_model;
    QTableView *m_table;
    QProgressBar *m_overall;
    QPushButton *m_startAll;
    QPushButton *m_cancelAll;
    VisibleRowWidgets *m_rowControls;
    bool m_overallPending = false;
    int m_finishedInBatch = 0;
};
