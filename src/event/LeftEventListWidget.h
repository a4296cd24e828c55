#pragma once
// The event table of the event processing window: stored alarm events, 50 a
// page. The pinned view lists the marked events; a search lists the marked,
// then the favourite, then the other matching events, paged as one sequence
// under the highest id the search saw (newer rows wait for the next search).

#include "event/EventPageSlices.h"
#include "records/SharedRecords.h"

#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPair>

#include <functional>
#include <QWidget>

#include <vector>

class DealwithTabWidget;
class ExportProgressDialog;
class ExportWidget;
class LayoutPushButton;
class QPushButton;
class QTableWidget;
class TablePagerBar;

class LeftEventListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LeftEventListWidget(QWidget *parent = nullptr);
    ~LeftEventListWidget() override;

    void refreshPinned();
    void clearEventList();
    void showAndHandleThisEvent(EventDBInfo &info, bool bShowPop);

    // The two exports; false when nothing was written (the operator has been told why).
    bool exportPage(const QString &path);
    bool exportAll(const QString &path);
    // Who asks for the file name (the save dialog unless a test stands in).
    using FileChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    static void setFileChooser(FileChooser chooser);
    QPushButton *exportPageButton() const;
    QPushButton *exportAllButton() const;

    // The channel words of a row (device name for the device's own events).
    static QString channelText(const EventDBInfo &event);

    QTableWidget *table() const { return m_table; }
    QString pageText() const;
    int currentPage() const { return m_currentPage; }
    int pages() const { return m_pages; }
    qint64 total() const { return m_total; }
    int searchMode() const { return m_searchMode; }
    int selectedRow() const { return m_selectedRow; }
    // The event of a row (its order cell's copy); null for none.
    EventDBInfo *rowEvent(int row) const;
    LayoutPushButton *pageButton(int index) const;
    DealwithTabWidget *handlingDialog() const { return m_dialog; }
    // The pager's buttons, in its order.
    enum PageButton { First, Previous, Next, Last };

signals:
    void signalUpdateEventInfo(EventDBInfo &info);
    void signalUpgradeEventInfo(EventDBInfo &info);

public slots:
    void onClickedChangePage();
    void onClickedExportThisPage();
    void onDoubleClickedTableItem(int row, int column);
    void updateSelectedItemInfo(EventDBInfo *info);
    void upgradeSelectedItemInfo(EventDBInfo *info);
    void onClickedSearchLog(SearchEventInfo &condition);
    void onClickedJumpToPage();
    void onClickedFavorateItem(int row, bool checked);
    void TopFixedMarkedAlarm();
    void onSlotUpdateAlarmInfo(EventDBInfo &info);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum Group { Pinned, Favourite, Other, GroupCount };

    void translateLanguage();
    void insertEventRow(int row, const EventDBInfo &event, bool pinned);
    void renumber();
    void removeAllRows();
    void loadPage();
    // Reads a group's rows of the page into its list (newest first).
    int loadGroup(Group group, const EventPageSlices::Slice &slice);
    // The channel words of every row in the lists, from one read per table.
    void nameChannels();
    EventDBInfo groupFilter(Group group) const;
    void showPageText();
    void stepPage(int page, int direction);
    void updateRowInPlace(int row, const EventDBInfo &event);
    void updateLists(const EventDBInfo &event);
    void setStar(int row, bool favourite);
    void openHandling(int row);
    // Runs the job on the worker, then takes the progress down and tells the outcome.
    bool runExport(const QString &path, ExportProgressDialog &progress,
                   const std::function<bool(const QString &, QString *)> &job);

    QTableWidget *m_table = nullptr;
    TablePagerBar *m_pager = nullptr;
    DealwithTabWidget *m_dialog = nullptr;
    ExportWidget *m_exportDialog = nullptr;
    QMutex m_listLock;
    std::vector<EventDBInfo> m_lists[GroupCount];
    qint64 m_total = 0;
    int m_pages = 0;
    int m_currentPage = 0;
    int m_maxId = 0;
    qint64 m_counts[GroupCount] = {};
    // What each group shows on the page now: the next or previous page of a
    // group is read beside these ids, never at an offset.
    struct Shown
    {
        EventPageSlices::Slice slice;
        int newestId = 0;
        int oldestId = 0;
    };
    Shown m_shown[GroupCount];
    // While a page loads: rows are numbered once at its end, and each channel is named once.
    bool m_loading = false;
    QHash<QPair<int, int>, QString> m_channelTexts;
    // The star's looks, loaded once.
    QIcon m_starOn;
    QIcon m_starOff;
    // The empty star of the selected row: light, to read on the selection's green.
    QIcon m_starOffSelected;
    SearchEventInfo m_condition;
    int m_searchMode = 0;
    int m_selectedRow = -1;
};
