/*
 * Shows the visit log page by page and exports either the page on show or the whole search. A
 * search copies the input fields into m_filter and counts the matches; paging and the full export
 * work from that copy, so later edits of the fields count only from the next search. An export
 * runs on a worker thread that shares just a progress and a result object with the widget: a timer
 * polls the first, and exportDone reads the second. A set m_exportThread means an export is
 * running and keeps another from starting.
 */
#include "visitor/VisitorLogingQueryWidget.h"

#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"
#include "widgets/ExportFileDialog.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/PushButton.h"
#include "widgets/TextByteLimit.h"
#include "widgets/YMessageBox.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char *const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The item has no owner until setItem hands it to the table, which then deletes it.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

// A name or a reason may be longer than its column shows: whole under the pointer.
QTableWidgetItem *freeTextCell(const QString &text, Qt::Alignment alignment = Qt::AlignCenter)
{
    QTableWidgetItem *item = cell(text, alignment);
    item->setToolTip(text);
    return item;
}

} // namespace

// Names a type both in the filter box and in the table. An unknown code gives an empty text, so
// its type cell stays blank, whereas the workbook writes a name for it.
QString VisitorLogingQueryWidget::typeName(int passReason)
{
    switch (passReason) {
    case VisitorMatch::AutoRecognition:
        return tr("AutoRecog");
    case VisitorMatch::ManualRelease:
        return tr("ManuRecog");
    case VisitorMatch::OutsideVisitor:
        return tr("OutsideVisitor");
    case VisitorMatch::Refused:
        return tr("RejectVisit");
    case VisitorMatch::Blacklisted:
        return tr("Blacklist");
    case VisitorMatch::DoorHeld:
        return tr("Door kept shut");
    case VisitorMatch::DoorUnsure:
        return tr("Door may not have opened");
    default:
        return QString();
    }
}

// The controls are created without a parent; they get this widget as parent, and are deleted with
// it, once their layouts are added to the main layout at the end.
VisitorLogingQueryWidget::VisitorLogingQueryWidget(QWidget *parent) : QWidget(parent)
{
    auto *title = new QLabel(tr("Record query:"));
    title->setMinimumHeight(22);
    title->setAlignment(Qt::AlignCenter);
    title->setContentsMargins(10, 0, 10, 0);
    title->setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;"
                                        "border-left-width:2px;border-left-color:#0682ec;"));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addStretch();

    m_nameEdit = new QLineEdit;
    m_nameEdit->setFixedSize(120, 26);
    // The limit comes from the record field that the search writes this text into, so it follows
    // when that field's size changes.
    TextByteLimit::limitBytes(m_nameEdit, VisitorText::bytesOf(&VistorDBInfo::name));
    m_typeBox = new QComboBox;
    m_typeBox->setFixedSize(120, 26);
    // Each entry carries its code as item data, which is what the search reads; order and
    // translation can change freely. There is no entry for all types, so a search is for one type
    // at a time.
    for (int code : {VisitorMatch::AutoRecognition, VisitorMatch::ManualRelease, VisitorMatch::OutsideVisitor,
                     VisitorMatch::Refused, VisitorMatch::Blacklisted, VisitorMatch::DoorHeld,
                     VisitorMatch::DoorUnsure})
        m_typeBox->addItem(typeName(code), code);
    // Read once for both fields, so that the default range is exactly one day.
    const QDateTime now = QDateTime::currentDateTime();
    m_startEdit = new QDateTimeEdit(now.addDays(-1));
    m_stopEdit = new QDateTimeEdit(now);
    for (QDateTimeEdit *edit : {m_startEdit, m_stopEdit}) {
        edit->setFixedSize(145, 26);
        edit->setDisplayFormat(QString::fromLatin1(kDateTimeFormat));
    }
    m_queryButton = new PushButton;
    m_queryButton->setImageName(QStringLiteral(":/common/search"));
    m_queryButton->setToolTip(tr("Query"));
    m_queryButton->setAccessibleName(tr("Query"));
    auto *filters = new QHBoxLayout;
    filters->setSpacing(15);
    const auto group = [](const QString &caption, QWidget *field) {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(5);
        auto *label = new QLabel(caption);
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        pair->addWidget(label);
        pair->addWidget(field);
        return pair;
    };
    filters->addLayout(group(tr("Name:"), m_nameEdit));
    filters->addLayout(group(tr("Type:"), m_typeBox));
    filters->addLayout(group(tr("Start time:"), m_startEdit));
    filters->addLayout(group(tr("Stop time:"), m_stopEdit));
    filters->addWidget(m_queryButton);
    filters->addStretch();

    m_table = new QTableWidget(0, 5);
    m_table->setHorizontalHeaderLabels({tr("No"), tr("Name"), tr("Type"), tr("Time"), tr("Detail")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAlternatingRowColors(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setStyleSheet(QStringLiteral("QHeaderView::section{background-color:#f2f5fc;}"
                                          "QTableWidget{alternate-background-color:#eeeff1;}"
                                          "QTableWidget::item:selected{background-color:#228833;color:white;}"));

    m_pageEdit = new QLineEdit(QStringLiteral("1"));
    m_pageEdit->setFixedSize(32, 26);
    // The upper bound is the largest int, so accepted text always fits toInt. The real limit, the
    // number of pages, changes with each search and is checked in onclickedGotoPage.
    m_pageEdit->setValidator(new QIntValidator(1, 2147483647, m_pageEdit));
    m_gotoButton = new PushButton;
    m_gotoButton->setImageName(QStringLiteral(":/common/gotopage"));
    m_gotoButton->setToolTip(tr("goto"));
    m_gotoButton->setAccessibleName(tr("goto"));
    m_totalLabel = new QLabel(QStringLiteral("0"));
    // Each entry points to the member that the loop below fills with its new button. The loop
    // therefore has to run before the connects, which use those members.
    const struct
    {
        LayoutPushButton **button;
        const char *icon;
        QString tip;
    } pagers[] = {
        {&m_firstButton, ":/common/first-page", tr("First page")},
        {&m_prevButton, ":/common/prev-page", tr("Prev page")},
        {&m_nextButton, ":/common/next-page", tr("Next page")},
        {&m_lastButton, ":/common/last-page", tr("Last page")},
    };
    m_exportButton = new QPushButton(tr("Export"));
    m_exportAllButton = new QPushButton(tr("Export all"));
    auto *paging = new QHBoxLayout;
    paging->setSpacing(15);
    paging->setContentsMargins(20, 0, 20, 0);
    paging->addStretch();
    paging->addWidget(new QLabel(tr("Current page:")));
    paging->addWidget(m_pageEdit);
    paging->addWidget(m_gotoButton);
    paging->addWidget(new QLabel(tr("Total pages:")));
    paging->addWidget(m_totalLabel);
    for (const auto &pager : pagers) {
        auto *button = new LayoutPushButton;
        button->setImages(QStringLiteral(":/common/pageto"), QString::fromLatin1(pager.icon));
        button->setShowIcon(true);
        button->setToolTip(pager.tip);
        button->setAccessibleName(pager.tip);
        *pager.button = button;
        paging->addWidget(button);
    }
    paging->addStretch();
    for (QPushButton *button : {m_exportButton, m_exportAllButton}) {
        button->setFixedSize(74, 26);
        button->setStyleSheet(QStringLiteral("QPushButton{ border:1px solid #c7d5e0; }"
                                             "QPushButton::hover{ border:1px solid #33b332; }"));
        paging->addWidget(button);
    }

    auto *main = new QVBoxLayout(this);
    main->setSpacing(20);
    main->setContentsMargins(18, 10, 18, 10);
    main->addLayout(titleRow);
    main->addLayout(filters);
    main->addWidget(m_table);
    main->addLayout(paging);

    connect(m_queryButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedSearchLoginInfo);
    connect(m_gotoButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedGotoPage);
    connect(m_pageEdit, &QLineEdit::returnPressed, this, &VisitorLogingQueryWidget::onclickedGotoPage);
    connect(m_prevButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedPrevPage);
    connect(m_nextButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedNextPage);
    connect(m_firstButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedFirstPage);
    connect(m_lastButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedLastPage);
    connect(m_exportButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedExportPage);
    connect(m_exportAllButton, &QPushButton::clicked, this, &VisitorLogingQueryWidget::onclickedExportAll);

    // chooseFile asks for the path through this function; an empty answer means that no file was
    // chosen. The suggested name is the current time down to the second.
    m_fileChooser = [this] {
        return ExportFileDialog::ask(
            this, tr("Save File"),
            QStringLiteral("./%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))),
            tr("Save Excel Files (*.xlsx)"), QStringLiteral("xlsx"));
    };
}

VisitorLogingQueryWidget::~VisitorLogingQueryWidget()
{
    // A QThread must not be destroyed while it runs, so the worker is waited for. The cancel comes
    // first: the export loops test it before each row, so the wait covers the row in hand, or a
    // save already begun, and not the rest of the log.
    if (m_exportThread) {
        m_progress->cancel = true;
        m_exportThread->wait();
    }
}

QPushButton *VisitorLogingQueryWidget::queryButton() const
{
    return m_queryButton;
}

// Changes the field only; the table and m_filter keep the last search.
void VisitorLogingQueryWidget::resetStopTime()
{
    m_stopEdit->setDateTime(QDateTime::currentDateTime());
}

void VisitorLogingQueryWidget::onclickedSearchLoginInfo()
{
    m_table->setRowCount(0);
    // Starts from an empty record, so nothing of the previous search remains in the fields not
    // written below.
    m_filter = VistorDBInfo();
    VisitorText::write(m_filter.name, m_nameEdit->text());
    m_filter.passReason = m_typeBox->currentData().toInt();
    // Without an AM/PM mark Qt reads "hh" as 24-hour time, so this gives the same text as the
    // field shows. With the year first and fixed widths, such texts sort in order of time.
    VisitorText::write(m_filter.begin, m_startEdit->dateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    VisitorText::write(m_filter.end, m_stopEdit->dateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Set even when nothing matches, since onclickedExportAll uses it to tell an empty result from
    // no search at all.
    m_searched = true;
    m_recordCount = SqlVistorDatabase::instance()->countVistorRecords(m_filter);
    // Rounds up, so a partly filled last page counts. With a page size of 20, for example, 41
    // records give 60 / 20 = 3 pages, 40 give 59 / 20 = 2, and none give 19 / 20 = 0.
    m_totalPages = (m_recordCount + kPageSize - 1) / kPageSize;
    m_currentPage = 1;
    m_pageEdit->setText(QStringLiteral("1"));
    m_totalLabel->setText(QString::number(m_totalPages));
    if (m_totalPages > 0)
        showPage(1);
}

// Pages count from 1 and the offset from 0: with 20 rows to a page, page 3 starts at offset 40.
// The range is not checked here, so callers must pass a page from 1 to m_totalPages. They also
// update the page box where it needs it.
void VisitorLogingQueryWidget::showPage(int page)
{
    m_table->setRowCount(0);
    QList<VistorDBInfo> rows;
    SqlVistorDatabase::instance()->getVistorRecordPage(m_filter, (page - 1) * kPageSize, kPageSize, rows);
    for (int row = 0; row < rows.size(); ++row)
        addRow(row, rows[row]);
    m_currentPage = page;
}

void VisitorLogingQueryWidget::addRow(int row, const VistorDBInfo &record)
{
    m_table->insertRow(row);
    // The number restarts at 1 on every page; it is the place on the page, not the place in the
    // whole result.
    QTableWidgetItem *number = cell(QString::number(row + 1));
    number->setData(Qt::UserRole, record.id);
    // The type cell shows only a translated name, so the code is kept here for
    // onclickedExportPage, which needs it to find the workbook's name.
    number->setData(Qt::UserRole + 1, record.passReason);
    m_table->setItem(row, 0, number);
    m_table->setItem(row, 1, freeTextCell(VisitorText::read(record.name)));
    m_table->setItem(row, 2, cell(typeName(record.passReason)));
    m_table->setItem(row, 3, cell(VisitorText::read(record.visitTime)));
    m_table->setItem(row, 4, freeTextCell(VisitorText::read(record.visitReason), Qt::AlignLeft | Qt::AlignVCenter));
}

void VisitorLogingQueryWidget::onclickedFirstPage()
{
    if (m_totalPages > 0)
        showPage(1);
    // Written even when no page was loaded, so that a number typed but never gone to is replaced
    // by the page on show.
    m_pageEdit->setText(QString::number(m_currentPage));
}

void VisitorLogingQueryWidget::onclickedLastPage()
{
    if (m_totalPages > 0)
        showPage(m_totalPages);
    m_pageEdit->setText(QString::number(m_currentPage));
}

void VisitorLogingQueryWidget::onclickedNextPage()
{
    // On the last page the target is that page again, which is simply read anew: on page 3 of 3,
    // min(4, 3) = 3. Without results the target is 0 and nothing is loaded.
    const int target = std::min(m_currentPage + 1, m_totalPages);
    if (target > 0)
        showPage(target);
    m_pageEdit->setText(QString::number(m_currentPage));
}

void VisitorLogingQueryWidget::onclickedPrevPage()
{
    // On page 1 the target stays 1. Without results 1 is above the total of 0, so nothing is
    // loaded.
    const int target = std::max(m_currentPage - 1, 1);
    if (target <= m_totalPages)
        showPage(target);
    m_pageEdit->setText(QString::number(m_currentPage));
}

void VisitorLogingQueryWidget::onclickedGotoPage()
{
    // toInt gives 0 for an empty box, which the button can still submit although the Enter key is
    // held back by the validator. Before the first search the total is 0, so any page is refused.
    const int page = m_pageEdit->text().toInt();
    if (page < 1 || page > m_totalPages) {
        YMessageBox::showMessage(this, tr("Notice Title"), tr("Invalid page num!"), YMessageBox::Ok);
        m_pageEdit->setText(QString::number(m_currentPage));
        return;
    }
    showPage(page);
}

QString VisitorLogingQueryWidget::chooseFile()
{
    const QString chosen = m_fileChooser ? m_fileChooser() : QString();
    // Empty has to stay empty: with the suffix added, a cancelled dialog would look like a file
    // named ".xlsx".
    return chosen.isEmpty() ? QString() : VisitExport::withSuffix(chosen);
}

void VisitorLogingQueryWidget::onclickedExportPage()
{
    if (m_exportThread)
        return;
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    // Widgets may be used only on the GUI thread, so the cells are copied here into plain rows
    // that the worker can own. The page is exported as shown, without another query.
    QVector<VisitExport::Row> rows;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *number = m_table->item(row, 0);
        rows.append({number->text().toInt(), m_table->item(row, 1)->text(), number->data(Qt::UserRole + 1).toInt(),
                     m_table->item(row, 3)->text(), m_table->item(row, 4)->text()});
    }
    startExport(path, [path, rows](VisitExport::Progress &progress) {
        return VisitExport::writeRows(path, rows, progress);
    }, rows.size());
}

void VisitorLogingQueryWidget::onclickedExportAll()
{
    if (m_exportThread)
        return;
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    // The table's search is what gets exported; before any search the table
    // holds nothing, and so does the workbook.
    if (!m_searched) {
        startExport(path, [path](VisitExport::Progress &progress) {
            return VisitExport::writeRows(path, {}, progress);
        }, 0);
        return;
    }
    // The worker gets its own copy, so a search made during the export cannot change what is being
    // written.
    const VistorDBInfo filter = m_filter;
    startExport(path, [path, filter](VisitExport::Progress &progress) {
        return VisitExport::writeAll(path, filter, progress);
    }, m_recordCount);
}

// Runs the work on a new thread and returns at once; exportDone does the rest. The expected count
// only scales the progress bar and does not limit what is written. Callers make sure beforehand
// that no export is running, because the members set here belong to a single one.
void VisitorLogingQueryWidget::startExport(const QString &path,
                                           std::function<VisitExport::Result(VisitExport::Progress &)> work,
                                           int expected)
{
    Q_UNUSED(path);
    m_progress = std::make_shared<VisitExport::Progress>();
    m_result = std::make_shared<VisitExport::Result>(VisitExport::Result::Failed);
    // The lambdas capture these shared pointers by value, so the worker needs neither the widget
    // nor its members, and both objects live until the last holder lets go.
    auto progress = m_progress;
    auto result = m_result;
    m_exportThread = QThread::create([work, progress, result] { *result = work(*progress); });
    m_exportThread->setParent(this);
    // The maximum is at least 1, because a range of 0 to 0 would turn the bar into a busy
    // indicator.
    m_progressDialog = new QProgressDialog(tr("Exporting..."), tr("Cancel"), 0, std::max(expected, 1), this);
    m_progressDialog->setWindowModality(Qt::WindowModal);
    m_progressDialog->setMinimumDuration(500);
    // Only raises the flag: the worker stops at its next test of it, and the cleaning up still
    // waits for the thread to finish.
    connect(m_progressDialog, &QProgressDialog::canceled, this, [progress] { progress->cancel = true; });
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        // Kept one below the maximum, since QProgressDialog resets itself on reaching it while the
        // save is still to come: with 50 expected and 50 written, the value is min(50, 49) = 49.
        // It also holds the bar there when more rows than expected turn up.
        if (m_progressDialog)
            m_progressDialog->setValue(std::min(m_progress->written.load(), m_progressDialog->maximum() - 1));
    });
    // Connected before the start so that a short export cannot finish unnoticed. The widget lives
    // on the GUI thread, so exportDone runs there and not on the worker.
    connect(m_exportThread, &QThread::finished, this, &VisitorLogingQueryWidget::exportDone);
    m_progressTimer->start();
    m_exportThread->start();
}

void VisitorLogingQueryWidget::exportDone()
{
    // The thread has finished, so the worker no longer writes to the result.
    const VisitExport::Result result = *m_result;
    m_progressTimer->stop();
    // setValue on a modal progress dialog processes events, so this slot may run from within the
    // timer's own handler. Deleting later keeps the timer and the dialog alive until that handler
    // has returned.
    m_progressTimer->deleteLater();
    m_progressTimer = nullptr;
    m_progressDialog->reset();
    m_progressDialog->deleteLater();
    m_progressDialog = nullptr;
    m_exportThread->deleteLater();
    // Cleared before the message box, whose event loop may run other code: by then the export
    // counts as over and a new one is possible.
    m_exportThread = nullptr;
    if (result == VisitExport::Result::Saved)
        YMessageBox::showMessage(this, tr("Notice Message"), tr("Succeed to export!"), YMessageBox::Ok);
    else if (result == VisitExport::Result::Failed)
        YMessageBox::showMessage(this, tr("Notice Message"), tr("Failed to export!"), YMessageBox::Ok);
    // A cancelled export shows no message, but is reported here as false, just like a failed one.
    emit exportFinished(result == VisitExport::Result::Saved);
}

void VisitorLogingQueryWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void VisitorLogingQueryWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Once the layout has given the table its new size: the shares are of the
    // table's visible width, so the last column ends at the edge.
    QTimer::singleShot(0, this, [this] {
        const double w = m_table->viewport()->width();
        // The shares add up to 1 and are rounded down, so the columns never exceed the visible
        // width. At 1005 pixels they are 100, 100, 100, 201 and 502, together 1003; the stretched
        // last section takes up the other 2.
        const double shares[] = {0.1, 0.1, 0.1, 0.2, 0.5};
        for (int column = 0; column < 5; ++column)
            m_table->setColumnWidth(column, int(std::floor(shares[column] * w)));
    });
}
