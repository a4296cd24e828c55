/*
 * Lists the kept copies that the store returns in a four-column table and acts on the buttons of
 * each row. freshData reads the store, appends each record to m_rows and builds its table row in
 * the same order, so table row i and m_rows[i] describe the same copy. A click in an operator cell
 * arrives queued, rowOf finds its row from the sender, and the slot plays, shows or deletes that
 * file. After a deletion the list is read from the store again rather than patched. The
 * constructor leaves the table empty until freshData first runs.
 */
#include "playback/VideoKeepToWidget.h"

#include "db/SqlNlogDatabase.h"
#include "playback/DownloadFolder.h"
#include "playback/KeepOperatorWidget.h"
#include "playback/ListTableLook.h"
#include "playback/LocalFileRules.h"
#include "playback/SearchPanelLayout.h"
#include "playback/VideoDisplayWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const kTableStyle =
    "QHeaderView { min-height:33px;background:#f2f5fc; }QHeaderView::section{ border:none;border-right:1px solid "
    "#c8c9cd;border-bottom:1px solid #c8c9cd;background:#f2f5fc;color:#333333; }QHeaderView::section:first{ "
    "border-left:none; }QHeaderView::section:last{ border-right:none; }QTableView{ border:1px solid #dddddd; "
    "}QTableView::Item{ alternate-background-color:#eeeff1;selection-background-color:#228833;selection-color:"
    "#ffffff; }QScrollBar:vertical{ width:16px;background:#ffffff;margin:16px 0 16px 0; }QScrollBar::handle:"
    "vertical{ width:16px;background:#cdcdcd; }QScrollBar::handle:horizontal{ height:16px;background:#cdcdcd; "
    "}QScrollBar::add-line:vertical{ height:16px;background:#dddddd;subcontrol-position:bottom;subcontrol-origin:"
    "margin; }QScrollBar::sub-line:vertical{ height:16px;background: #dddddd;subcontrol-position:top;"
    "subcontrol-origin:margin; }QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{ background:none; "
    "}QScrollBar:up-arrow:vertical, QScrollBar:down-arrow:vertical{ width:6px;height:6px;background:#ffffff; }";

// The label is made without a parent; setCellWidget hands it to the table, which deletes it with
// its row.
QLabel *centredLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

VideoKeepToWidget::VideoKeepToWidget(QWidget *parent)
    : AreaWindowFrame(parent), m_icon(new QLabel),
      m_total(new QLabel), m_cleanAll(new QPushButton), m_table(new QTableWidget), m_player(nullptr)
{
    setDialogStrip({Qt::white, QColor(0xb5, 0xb5, 0xb5), true, 10});
    setFixedSize(640, 450);
    WindowPlacement::centreOnFirstShow(this);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_NativeWindow);
    setStyleSheet(QStringLiteral(
        "QWidget{ background:transparent; }QProgressBar{ color:solid #343434;border:1px solid "
        "b5b5b5;border-radius:1px;background:transparent;padding:0px;text-align:center; }QProgressBar::chunk{ "
        "background:#60b90d;border:0px solid b5b5b5; }"));

    m_icon->setPixmap(QPixmap(QStringLiteral(":/download/ok")));
    m_cleanAll->setStyleSheet(QStringLiteral(
        "QPushButton{ width:94px;height:26px;background:#ffffff;border:1px solid #c8c9cd;border-radius:3px; "
        "}QPushButton::hover{ color:#ff0000; }"));

    // Flag, name, time and operator buttons. The operator cell has to stay in column 3, where
    // operatorOf and rowOf look for it.
    m_table->setColumnCount(4);
    ListTableLook::apply(m_table, QString::fromLatin1(kTableStyle), true);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(10, 0, 10, 0);
    bar->addWidget(m_icon);
    bar->addWidget(m_total);
    bar->addStretch();
    bar->addWidget(m_cleanAll);
    layout->addLayout(bar);
    layout->addWidget(m_table);
    // The list starts one spacing below the strip.
    const QMargins margins(10, kDialogStripHeight + layout->spacing(), 10, 5);
    setPageLayout(layout, margins, margins);

    m_player = new VideoDisplayWidget(this);
    m_player->setFixedSize(640, 480);
    m_player->hide();

    connect(m_cleanAll, &QPushButton::clicked, this, &VideoKeepToWidget::onSlotClearAllDownloaded);
    // The player can ask for a reload at a time of its own, so freshData may run while one of the
    // slots below has a question open.
    connect(m_player, &VideoDisplayWidget::signalUpdateList, this, &VideoKeepToWidget::freshData);
    // Comes last because it writes to the close button, the clean-all button and the total label,
    // which must exist by then.
    retranslate();
}

int VideoKeepToWidget::rowCount() const
{
    return m_table->rowCount();
}

// Null for a row outside the table, as the cast of a missing cell widget gives null; callers need
// a row that rowOf has found.
KeepOperatorWidget *VideoKeepToWidget::operatorOf(int row) const
{
    return qobject_cast<KeepOperatorWidget *>(m_table->cellWidget(row, 3));
}

void VideoKeepToWidget::retranslate()
{
    closeButton()->setToolTip(tr("close"));
    closeButton()->setAccessibleName(tr("close"));
    m_cleanAll->setText(tr("clean all"));
    // Before the first load there is no count to show, so a general text stands there; after it,
    // three kept copies read "total 3" and an empty store "total 0".
    m_total->setText(m_loaded ? tr("total %1").arg(m_rows.size()) : tr("complete downloaded"));
}

void VideoKeepToWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    AreaWindowFrame::changeEvent(event);
}

// Empties the table and m_rows together, since the slots use a table row number as an index into
// m_rows.
void VideoKeepToWidget::clearRows()
{
    // Cell widgets go with their rows.
    m_table->setRowCount(0);
    m_rows.clear();
}

// Builds the widgets of one record at the given row. freshData passes rows in rising order from 0,
// right after appending the record to m_rows, which keeps the two aligned.
void VideoKeepToWidget::addKeepRow(const VideoKeepDBInfo &keep, int row)
{
    m_table->insertRow(row);
    auto *flag = new QLabel;
    flag->setAlignment(Qt::AlignCenter);
    flag->setPixmap(QPixmap(QStringLiteral(":/download/videoflag")));
    m_table->setCellWidget(row, 0, flag);
    m_table->setCellWidget(row, 1, centredLabel(recordText(keep.name)));
    m_table->setCellWidget(row, 2, centredLabel(recordText(keep.time)));
    auto *cell = new KeepOperatorWidget(keep);
    // Queued, because the clear slot ends in freshData, which removes the very cell that sent the
    // click; the cell's own signal handling has to be over by then. The other two buttons are
    // connected the same way.
    connect(cell, &KeepOperatorWidget::onClickedPlayButton, this, &VideoKeepToWidget::onSlotToolPlayButtonClicked,
            Qt::QueuedConnection);
    connect(cell, &KeepOperatorWidget::onClickedOpenDirButton, this,
            &VideoKeepToWidget::onSlotToolOpenDirButtonClicked, Qt::QueuedConnection);
    connect(cell, &KeepOperatorWidget::onClickedClearButton, this, &VideoKeepToWidget::onSlotToolClearButtonClicked,
            Qt::QueuedConnection);
    m_table->setCellWidget(row, 3, cell);
}

// Rebuilds the whole list from the store. Selection is lost with the old rows, and the total is
// written here directly as well as in retranslate.
void VideoKeepToWidget::freshData()
{
    clearRows();
    VideoKeepDBInfo filter;
    VideoKeepDBInfo *array = nullptr;
    int count = 0;
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    store->getKeepHistory(filter, &array, count);
    for (int i = 0; i < count; ++i) {
        m_rows.append(array[i]);
        addKeepRow(array[i], i);
    }
    // The store allocated the array, so it goes back to the store with its count, and only after
    // the loop has finished reading it. With no array there is nothing to return.
    if (array)
        store->freeBuffer(array, count);
    m_loaded = true;
    m_total->setText(tr("total %1").arg(m_rows.size()));
}

// Searches column 3 from the top. The pointer is compared and never followed, because a queued
// click may be delivered after freshData has removed the cell that sent it; such a click finds no
// row.
int VideoKeepToWidget::rowOf(const QObject *cell) const
{
    if (!cell)
        return -1;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->cellWidget(row, 3) == cell)
            return row;
    }
    return -1;
}

// Plays the file of the row whose button was clicked. The path comes from the record held by the
// operator cell itself, not from m_rows.
void VideoKeepToWidget::onSlotToolPlayButtonClicked()
{
    const int row = rowOf(sender());
    if (row < 0)
        return;
    m_table->selectRow(row);
    const QString path = recordText(operatorOf(row)->keep().path);
    // Checked by the path before the file itself is looked at, so a picture gets its own message
    // even when it is gone from the disk.
    if (LocalFileRules::isPictureFile(path)) {
        YMessageBox::showMessage(nullptr, tr("Kept videos"), tr("File is not a video!"), YMessageBox::Ok);
        return;
    }
    // False both for a missing file and for one that may not be read; the operator sees the same
    // message for either.
    if (!QFileInfo(path).isReadable()) {
        YMessageBox::showMessage(nullptr, tr("Kept videos"), tr("File is not exists!"), YMessageBox::Ok);
        return;
    }
    m_player->setPlayMode(2);
    m_player->playLocalFile(path);
    // Placed before it is shown, so the player does not appear elsewhere first and then jump.
    SearchPanelLayout::centreOverMainWindow(m_player, this);
    m_player->show();
}

void VideoKeepToWidget::onSlotToolOpenDirButtonClicked()
{
    const int row = rowOf(sender());
    // The row comes from the table but indexes m_rows, so it is checked against both ends before
    // use.
    if (row < 0 || row >= m_rows.size())
        return;
    m_table->selectRow(row);
    const QString path = recordText(m_rows.at(row).path);
    if (!QFileInfo(path).isReadable()) {
        YMessageBox::showMessage(nullptr, tr("Kept videos"), tr("File is not exists!"), YMessageBox::Ok);
        return;
    }
    DownloadFolder::showInFileManager(path);
}

// Removes the record from the store and then the file from the disk. The table and m_rows are left
// alone here, so a caller has to run freshData afterwards, as both callers do.
void VideoKeepToWidget::deleteKept(const VideoKeepDBInfo &keep)
{
    VideoKeepDBInfo filter = keep;
    SqlNlogDatabase::instance()->delKeepHistory(filter);
    DownloadFolder::removeFile(recordText(keep.path));
}

void VideoKeepToWidget::onSlotToolClearButtonClicked()
{
    const int row = rowOf(sender());
    if (row >= 0 && row < m_rows.size()) {
        m_table->selectRow(row);
        // A copy, not a reference: the list may be reloaded while the question is open, and the
        // record deleted must be the one the question named.
        const VideoKeepDBInfo keep = m_rows.at(row);
        if (YMessageBox::showMessage(nullptr, tr("Kept videos"),
                                     tr("Delete %1?").arg(QFileInfo(recordText(keep.path)).fileName()),
                                     YMessageBox::Yes | YMessageBox::No)
            != YMessageBox::Yes)
            return;
        deleteKept(keep);
    }
    // Reached after a deletion and also when the sender no longer has a row, where reloading
    // brings the table up to date. Answering no leaves the list as it was.
    freshData();
}

void VideoKeepToWidget::onSlotClearAllDownloaded()
{
    // With nothing listed there is nothing to ask about.
    if (m_rows.isEmpty())
        return;
    if (YMessageBox::showMessage(nullptr, tr("Kept videos"), tr("Delete every kept file?"),
                                 YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // The loop works on its own copy, so it does not depend on m_rows staying unchanged. The table
    // is emptied first, so no row stands for a file that is already deleted.
    const QVector<VideoKeepDBInfo> rows = m_rows;
    m_table->setRowCount(0);
    for (const VideoKeepDBInfo &keep : rows)
        deleteKept(keep);
    freshData();
}

// Shares the table's width out as 10, 30 and 30 percent, leaving the rest to the operator column.
// Multiplying before dividing keeps the integer result close: a table 655 wide gives 65 for the
// first column, where dividing first would give 60. At 620 the columns are 62, 186 and 186, with
// 186 left over.
void VideoKeepToWidget::setColumnWidths()
{
    const int width = m_table->width();
    m_table->setColumnWidth(0, width * 10 / 100);
    m_table->setColumnWidth(1, width * 30 / 100);
    m_table->setColumnWidth(2, width * 30 / 100);
}

void VideoKeepToWidget::resizeEvent(QResizeEvent *event)
{
    AreaWindowFrame::resizeEvent(event);
    setColumnWidths();
}

