/*
 * Shows stored log entries in a table one page at a time and exports either the page or the whole
 * search to a file. A search fixes the filter, the highest id and the total; the pager's buttons
 * then move through that frozen set by way of loadPage, which reads a page into m_page and builds
 * the rows from it. The order cell's label carries the record of its row, and the slots and the
 * page export get it back through rowRecord. The table is emptied before m_page changes, because
 * the labels were handed addresses inside it. Both exports end in runExport, which shows progress
 * and tells the outcome.
 */
#include "event/LeftLogListWidget.h"

#include "db/SqlNlogDatabase.h"
#include "event/EventExport.h"
#include "event/EventMessages.h"
#include "event/ExportProgressDialog.h"
#include "event/ExportWorker.h"
#include "event/LogExport.h"
#include "event/LogItemLabel.h"
#include "event/TablePagerBar.h"
#include "widgets/LayoutPushButton.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The header labels, the cells filled in addLogRow and the width shares in resizeEvent follow this
// count and its column order.
constexpr int kColumns = 4;

// One chooser shared by the widgets of this class, built on first use and returned by reference so
// that setFileChooser can replace it.
LeftLogListWidget::FileChooser &fileChooser()
{
    static LeftLogListWidget::FileChooser chooser;
    return chooser;
}

// The cell has no owner yet; QTableWidget takes it over in setItem.
QTableWidgetItem *item(const QString &text, Qt::Alignment alignment)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setTextAlignment(alignment);
    return cell;
}

} // namespace

LeftLogListWidget::LeftLogListWidget(QWidget *parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{ font-family:\"微软雅黑\"; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    m_table = new QTableWidget(0, kColumns, this);
    TablePagerBar::setUpTable(m_table);
    // Interactive keeps the widths set in resizeEvent in force and still lets the operator drag a
    // column.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(m_table);
    m_pager = new TablePagerBar(this);
    layout->addWidget(m_pager);
    translateLanguage();

    // The four page buttons share two slots and the two export buttons a third; the slots tell
    // them apart by sender().
    connect(pageButton(First), &LayoutPushButton::clicked, this, &LeftLogListWidget::onClickedJumpToPage);
    connect(pageButton(Last), &LayoutPushButton::clicked, this, &LeftLogListWidget::onClickedJumpToPage);
    connect(pageButton(Previous), &LayoutPushButton::clicked, this, &LeftLogListWidget::onClickedChangePage);
    connect(pageButton(Next), &LayoutPushButton::clicked, this, &LeftLogListWidget::onClickedChangePage);
    connect(exportPageButton(), &QPushButton::clicked, this, &LeftLogListWidget::onClickedExportThisPage);
    connect(exportAllButton(), &QPushButton::clicked, this, &LeftLogListWidget::onClickedExportThisPage);
    connect(m_table, &QTableWidget::pressed, this, &LeftLogListWidget::onSlotCurrentChanged);
}

// Empties the table while m_page still exists: members are destroyed after this body, and the
// child widgets later still, with the QWidget base.
LeftLogListWidget::~LeftLogListWidget()
{
    clearTable();
}

// Runs again on a language change, since tr() gives the words of the moment it is called; the
// title is kept for the export messages.
void LeftLogListWidget::translateLanguage()
{
    m_titleText = tr("Notice Message");
    m_table->setHorizontalHeaderLabels({tr("No"), tr("Time"), tr("Type"), tr("Detail")});
}

void LeftLogListWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        translateLanguage();
        // The type column is the one whose cell text is worked out in words, so it is written
        // again from the row's record; number, time and detail stay.
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (SysLogDBInfo *record = rowRecord(row))
                m_table->item(row, 2)->setText(LogExport::typeText(record->type));
        }
    }
    QWidget::changeEvent(event);
}

SysLogDBInfo LeftLogListWidget::filterOf(const SearchEventInfo &condition)
{
    SysLogDBInfo filter;
    copyFixedText(filter.begin, condition.begintime.toLocal8Bit().constData());
    copyFixedText(filter.end, condition.endtime.toLocal8Bit().constData());
    // logtype wins over logtype2, and 0 stands when neither is at least 1: 2 and 3 give 2, 0 and 3
    // give 3.
    filter.type = condition.logtype >= 1 ? condition.logtype : condition.logtype2 >= 1 ? condition.logtype2 : 0;
    return filter;
}

void LeftLogListWidget::onClickedSearchLog(SearchEventInfo &condition)
{
    clearTable();
    m_page.clear();
    m_condition = condition;
    m_filter = filterOf(condition);
    // The search is the rows stored up to now: entries logged later stay off
    // its pages and its Export All, so they agree with the total shown.
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    const qint64 newest = store->newestSystemLogId();
    // The ceiling must be in the filter before the count below uses it. A negative id becomes 0,
    // which loadPage answers with an empty page, and an id too large for int stops at its maximum.
    m_filter.maxid = int(qBound<qint64>(0, newest, std::numeric_limits<int>::max()));
    // A store that cannot be read looks like an empty search (the store logs why).
    m_total = newest > 0 ? qMax<qint64>(0, store->countSystemLog(m_filter)) : 0;
    // A part page counts as a page: were PageRows 50, 101 entries would give 3 pages. No entries
    // give 0 pages, although the current page is still 1.
    m_pages = int(std::ceil(double(m_total) / PageRows));
    m_currentPage = 1;
    loadPage(1);
    m_pager->setPageNumber(1);
    showPageText();
}

// Back to the state before a search: a total of 0 keeps loadPage and exportAll from reading, and
// page 0 of 0 leaves Previous and Next without effect. m_shownPage may stay, as an empty m_page is
// never used as a neighbour.
void LeftLogListWidget::clearLogList()
{
    clearTable();
    m_page.clear();
    m_total = 0;
    m_currentPage = 0;
    m_pages = 0;
    m_filter = SysLogDBInfo();
    m_pager->setPageNumber(1);
    m_pager->showCount(0, 0, 0);
}

void LeftLogListWidget::clearTable()
{
    // The cells and labels go with their rows.
    m_table->setRowCount(0);
}

void LeftLogListWidget::loadPage(int page)
{
    clearTable();
    // Without a ceiling any read would take rows stored after the search.
    if (m_total == 0 || m_filter.maxid <= 0) {
        m_page.clear();
        m_shownPage = page;
        return;
    }
    // Beside the rows on screen or from either end: a page far down costs what
    // the first does. A jump elsewhere reads at its offset.
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    // Widened before the multiplication, so a high page number cannot overflow int.
    const qint64 rowsBefore = qint64(page - 1) * PageRows;
    // The last page is read from the far end, so its exact size matters. With 50 a page and 120
    // entries, page 3 has 100 before it and holds 20; asking for 50 would bring in rows of page 2.
    const int rowsOnPage = int(qBound<qint64>(0, m_total - rowsBefore, PageRows));
    std::vector<SysLogDBInfo> rows;
    // The ends come first because they need no row to start from. With page 4 of 10 shown, page 5
    // is read after the last row on screen, page 3 before the first, and page 7 at its offset.
    if (page == 1)
        rows = store->getSystemLogBeside(m_filter, nullptr, true, PageRows);
    else if (page == m_pages && rowsOnPage > 0)
        rows = store->getSystemLogBeside(m_filter, nullptr, false, rowsOnPage);
    else if (!m_page.empty() && page == m_shownPage + 1)
        rows = store->getSystemLogBeside(m_filter, &m_page.back(), true, PageRows);
    else if (!m_page.empty() && page == m_shownPage - 1)
        rows = store->getSystemLogBeside(m_filter, &m_page.front(), false, PageRows);
    else
        rows = store->getSystemLogPage(m_filter, rowsBefore, PageRows);
    // Replaced only after the read, which may start from the old first or last row. The vector
    // must not grow or shrink once the rows below have been given addresses in it.
    m_page = std::move(rows);
    m_shownPage = page;
    for (size_t index = 0; index < m_page.size(); ++index)
        addLogRow(int(index), &m_page[index]);
}

void LeftLogListWidget::addLogRow(int index, SysLogDBInfo *record)
{
    if (!record || index < 0)
        return;
    m_table->insertRow(index);
    auto *label = new LogItemLabel(QString::number(index + 1));
    label->setRecord(record);
    m_table->setCellWidget(index, 0, label);
    m_table->setItem(index, 1, item(recordText(record->alarmtime), Qt::AlignCenter));
    m_table->setItem(index, 2, item(LogExport::typeText(record->type), Qt::AlignCenter));
    m_table->setItem(index, 3, item(recordText(record->log), Qt::AlignLeft | Qt::AlignVCenter));
    // Numbers follow the position in the table and start at 1 on each page; renumbering the whole
    // table keeps them right when a row goes in above others.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (auto *each = qobject_cast<LogItemLabel *>(m_table->cellWidget(row, 0)))
            each->setText(QString::number(row + 1));
    }
}

// Gives null for a row outside the table or without a label, so callers test the result instead of
// the row number.
SysLogDBInfo *LeftLogListWidget::rowRecord(int row) const
{
    auto *label = qobject_cast<LogItemLabel *>(m_table->cellWidget(row, 0));
    return label ? label->record() : nullptr;
}

LayoutPushButton *LeftLogListWidget::pageButton(PageButton button) const
{
    return m_pager->pageButton(button);
}

QPushButton *LeftLogListWidget::exportPageButton() const
{
    return m_pager->exportPageButton();
}

QPushButton *LeftLogListWidget::exportAllButton() const
{
    return m_pager->exportAllButton();
}

QString LeftLogListWidget::pageText() const
{
    return m_pager->pageText();
}

QString LeftLogListWidget::pageBoxText() const
{
    return m_pager->pageBoxText();
}

void LeftLogListWidget::showPageText()
{
    m_pager->showCount(m_currentPage, m_pages, m_total);
}

// Checks the target page before moving, which showPage relies on; a call that comes from neither
// button does nothing.
void LeftLogListWidget::onClickedChangePage()
{
    if (sender() == pageButton(Next) && m_currentPage < m_pages)
        showPage(m_currentPage, +1);
    else if (sender() == pageButton(Previous) && m_currentPage > 1)
        showPage(m_currentPage, -1);
}

// Takes the page being left, not the one wanted: 3 and +1 load page 4. The range check here covers
// the page being left.
void LeftLogListWidget::showPage(int page, int direction)
{
    if (page > m_pages || page < 1)
        return;
    m_currentPage = page + direction;
    loadPage(m_currentPage);
    m_pager->setPageNumber(m_currentPage);
    showPageText();
}

void LeftLogListWidget::onClickedJumpToPage()
{
    const bool last = sender() == pageButton(Last);
    const int target = last ? m_pages : 1;
    // Last has nowhere to go when there are no pages; First still goes to page 1 and shows an
    // empty table.
    if (target < 1 && last)
        return;
    m_currentPage = qMax(1, target);
    if (m_total > 0)
        loadPage(m_currentPage);
    else
        clearTable();
    m_pager->setPageNumber(m_currentPage);
    showPageText();
}

void LeftLogListWidget::onClickedFavorateItem(int row, bool checked)
{
    if (row < 0 || row > PageRows)
        return;
    m_table->selectRow(row);
    SysLogDBInfo *record = rowRecord(row);
    if (!record)
        return;
    // The flag changes only when a signal brought the call; a direct call stores the record as it
    // stands.
    if (sender())
        record->favorite = checked ? 1 : 0;
    SqlNlogDatabase::instance()->updateSystemLog(*record);
}

void LeftLogListWidget::onSlotCurrentChanged(const QModelIndex &index)
{
    if (index.row() < 0)
        return;
    // The order labels are widgets laid over the cells and do not take the selection's text
    // colour, so it is set by hand; going through the rows also turns the previously pressed one
    // dark again.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (auto *label = qobject_cast<LogItemLabel *>(m_table->cellWidget(row, 0)))
            label->setStyleSheet(row == index.row() ? QStringLiteral("QLabel{ color:#ffffff; }")
                                                    : QStringLiteral("QLabel{ color:#343434; }"));
    }
}

void LeftLogListWidget::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void LeftLogListWidget::onClickedExportThisPage()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // An empty path ends the export here, before either kind starts.
    const QString path = TablePagerBar::askExportPath(this, fileChooser());
    if (path.isEmpty())
        return;
    if (button == exportPageButton())
        exportPage(path);
    else if (button == exportAllButton())
        exportAll(path);
}

bool LeftLogListWidget::exportPage(const QString &path)
{
    if (m_table->rowCount() == 0)
        return false;
    // The job works on copies taken from the rows beforehand, so it does not touch the table's
    // widgets while it runs.
    std::vector<SysLogDBInfo> entries;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (SysLogDBInfo *record = rowRecord(row))
            entries.push_back(*record);
    }
    return runExport(path, qint64(entries.size()),
                     [&](const QString &file, const LogExport::Progress &progress, QString *error) {
        return LogExport::writeLogs(file, entries, progress, error);
    });
}

bool LeftLogListWidget::exportAll(const QString &path)
{
    if (m_total == 0)
        return false;
    // The job is given the store's name, not its connection, because a Qt SQL connection may only
    // be used in the thread that created it. The filter is copied with its ceiling, so the rows
    // match m_total.
    const QString store = SqlNlogDatabase::instance()->database().databaseName();
    const SysLogDBInfo filter = m_filter;
    return runExport(path, m_total, [&](const QString &file, const LogExport::Progress &progress, QString *error) {
        return LogExport::writeStoredLogs(file, store, filter, progress, error);
    });
}

bool LeftLogListWidget::runExport(const QString &path, qint64 rows,
                                  const ExportJob &job)
{
    ExportProgressDialog progress(this, tr("Exporting logs..."), tr("Cancel"), 0, [rows](int written) {
        return tr("%1 of %2 entries written").arg(written).arg(rows);
    });
    bool ok = false;
    QString error;
    // The job writes to locals of this method by reference, so run must not return before the job
    // has ended.
    ExportWorker::run([&] { ok = job(path, progress.progress(), &error); });
    progress.close();
    // The progress is closed before a message appears. A failure that leaves no error text is
    // reported through the return value alone.
    if (ok)
        EventMessages::show(this, m_titleText, tr("Succeed to export!"));
    else if (!error.isEmpty())
        EventMessages::show(this, m_titleText, error);
    return ok;
}

void LeftLogListWidget::paintEvent(QPaintEvent *event)
{
    // The base paints first, so that the outline lies on top.
    QWidget::paintEvent(event);
    m_pager->paintOutline(this);
}

void LeftLogListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // The shares add up to 0.9 of the widget's width: at 1000 the columns get 100, 200, 200 and
    // 400, and 100 is left over.
    const double shares[kColumns] = {0.1, 0.2, 0.2, 0.4};
    for (int column = 0; column < kColumns; ++column)
        m_table->setColumnWidth(column, int(std::floor(w * shares[column])));
}
