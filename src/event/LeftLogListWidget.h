#pragma once
// The operation log table of the event processing window: the entries of the
// last search, 50 a page, newest first. Only the page on screen is held; the
// logs store counts the search and reads each page, and Export All streams
// every entry from the store on a worker thread.

#include "db/NlogRecords.h"
#include "event/LogExport.h"
#include "records/SharedRecords.h"

#include <QWidget>

#include <functional>
#include <vector>

class LayoutPushButton;
class QModelIndex;
class QPushButton;
class QTableWidget;
class TablePagerBar;

class LeftLogListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LeftLogListWidget(QWidget *parent = nullptr);
    ~LeftLogListWidget() override;

    static constexpr int PageRows = 50;

    void onClickedSearchLog(SearchEventInfo &condition);
    void clearLogList();

    // The two exports; false when nothing was written (the operator has been told why).
    bool exportPage(const QString &path);
    bool exportAll(const QString &path);
    // Who asks for the file name (the save dialog unless a test stands in).
    using FileChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    static void setFileChooser(FileChooser chooser);

    // The filter a search condition makes.
    static SysLogDBInfo filterOf(const SearchEventInfo &condition);

    QTableWidget *table() const { return m_table; }
    QString pageText() const;
    QString pageBoxText() const;
    int currentPage() const { return m_currentPage; }
    int pages() const { return m_pages; }
    qint64 total() const { return m_total; }
    SysLogDBInfo *rowRecord(int row) const;
    // The pager's buttons, in its order.
    enum PageButton { First, Previous, Next, Last };
    LayoutPushButton *pageButton(PageButton button) const;
    QPushButton *exportPageButton() const;
    QPushButton *exportAllButton() const;

public slots:
    void onClickedJumpToPage();
    void onClickedChangePage();
    void onClickedFavorateItem(int row, bool checked);
    void onClickedExportThisPage();
    void onSlotCurrentChanged(const QModelIndex &index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void translateLanguage();
    void clearTable();
    void showPage(int page, int direction);
    void loadPage(int page);
    void addLogRow(int index, SysLogDBInfo *record);
    void showPageText();
    using ExportJob = std::function<bool(const QString &, const LogExport::Progress &, QString *)>;
    bool runExport(const QString &path, qint64 rows, const ExportJob &job);

    QTableWidget *m_table = nullptr;
    TablePagerBar *m_pager = nullptr;
    QString m_titleText;
    SearchEventInfo m_condition;
    SysLogDBInfo m_filter;
    // The entries on screen; the order labels point into it.
    std::vector<SysLogDBInfo> m_page;
    // The page m_page holds.
    int m_shownPage = 0;
    qint64 m_total = 0;
    int m_pages = 0;
    int m_currentPage = 1;
};
