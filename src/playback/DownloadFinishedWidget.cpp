/*
 * Lists the downloads recorded in the database and lets the operator play one, show it in its
 * folder or delete it. A full load reads every record and replaces the model's rows, while a newly
 * finished download can be appended without reading the database again. Row buttons keep a copy of
 * their download, and the slots find its present row by the record's id. Deleting takes away the
 * record and its file first and then loads the list anew, so the table follows the database.
 */
#include "playback/DownloadFinishedWidget.h"

#include "core/CCommon.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadFolder.h"
#include "playback/DownloadTaskList.h"
#include "playback/ListTableLook.h"
#include "playback/VideoDisplayWidget.h"
#include "playback/VisibleRowWidgets.h"
#include "widgets/PushButton.h"
#include "widgets/YMessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The span tells one download of a channel from another, as the refusal to
// download a span again names it.
enum Column { IconColumn, ChannelColumn, SpanColumn, TimeColumn, OperatorColumn, ColumnCount };

const char kCleanStyle[] =
    "QPushButton{ width:94px;height:26px;background:#ffffff;border:1px solid #c8c9cd;border-radius:3px; }"
    "QPushButton::hover{ color:#ff0000; }";
const char kTableStyle[] =
    "QTableView{border:1px solid #dddddd;alternate-background-color:#eeeff1;selection-background-color:#228833;"
    "selection-color:#ffffff;}QHeaderView::section{min-height:33px;background:#f2f5fc;border:none;"
    "border-right:1px solid #c8c9cd;}QScrollBar:vertical{width:16px;}";

// Channel names of the listed downloads, one look-up per channel.
class ChannelNames
{
public:
    // Empty names are kept as well, so a channel that is not found is looked up only once. The
    // names last as long as this object; each load makes a new one and so picks up renamed
    // channels.
    QString nameOf(int deviceId, int waynum)
    {
        // Device in the upper 32 bits, channel in the lower: device 2 and channel 5 give
        // 8589934597. The cast to quint32 keeps a negative channel number from spreading its sign
        // over the device half.
        const qint64 key = (qint64(deviceId) << 32) | quint32(waynum);
        auto it = m_names.constFind(key);
        if (it != m_names.constEnd())
            return it.value();
        QString name;
        CHANNEL channel;
        // Instance() is called only where an instance already exists. Without one, or without a
        // matching channel, the name stays empty.
        if (CCommon::hasInstance() && CCommon::Instance()->getChannelByWaynum(&channel, deviceId, waynum))
            name = channel.name;
        m_names.insert(key, name);
        return name;
    }

private:
    QHash<qint64, QString> m_names;
};

} // namespace

FinishedOperatorWidget::FinishedOperatorWidget(const FinishedDownload &download, QWidget *parent)
    // Direct: the page takes the signals queued, after the click has returned.
    : RecordingRowButtons(Placement::Left, Qt::AutoConnection, parent), m_download(download)
{
    playButton()->setToolTip(tr("Play"));
    openDirButton()->setToolTip(tr("Open"));
    clearButton()->setToolTip(tr("Delete"));
}

int FinishedDownloadModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int FinishedDownloadModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FinishedDownloadModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const FinishedDownload &row = m_rows.at(index.row());
    // Answered before the column is looked at, so every column is centred.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (index.column() == IconColumn && role == Qt::DecorationRole) {
        // The selected row's green reads only the light form.
        QIcon flag(QStringLiteral(":/download/videoflag"));
        flag.addFile(QStringLiteral(":/download/videoflag_selected"), QSize(), QIcon::Selected);
        return flag;
    }
    // The tool tip repeats the cell's text, which helps where the column is too narrow for it.
    // Only the finish time gets a wording of its own.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (index.column()) {
    case ChannelColumn:
        return row.channelName;
    case SpanColumn:
        return DownloadTaskList::spanText(row.start, row.stop);
    case TimeColumn:
        return role == Qt::ToolTipRole ? DownloadFinishedWidget::tr("Downloaded %1").arg(row.time) : row.time;
    default:
        return QVariant();
    }
}

// The rows and the path index behind listsFile() have to describe the same downloads, so both are
// replaced inside one reset, before any view reads again.
void FinishedDownloadModel::setRows(QVector<FinishedDownload> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    QVector<QString> paths;
    paths.reserve(m_rows.size());
    // qAsConst keeps the loop from detaching the vector, which would copy all rows if it were
    // shared.
    for (const FinishedDownload &row : qAsConst(m_rows))
        paths.append(row.path);
    m_files.rebuild(std::move(paths));
    endResetModel();
}

void FinishedDownloadModel::appendRow(FinishedDownload row)
{
    // First and last are both the old size, which is the index the new row will have: a table of
    // three rows gains row 3.
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    // The path must be taken before the next line moves the row away and leaves its strings
    // unspecified.
    m_files.append(row.path);
    m_rows.append(std::move(row));
    endInsertRows();
}

DownloadFinishedWidget::DownloadFinishedWidget(QWidget *parent)
    : QWidget(parent), m_count(new QLabel(tr("complete downloaded"), this)),
      m_cleanAll(new QPushButton(tr("clean all"), this)), m_table(new QTableView(this)),
      m_player(new VideoDisplayWidget(this))
{
    // A child widget appears together with its parent unless it was hidden explicitly; the player
    // is to wait for a click on play.
    m_player->hide();
    auto *flag = new QLabel(this);
    flag->setPixmap(QPixmap(QStringLiteral(":/download/ok")));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(10, 0, 10, 0);
    header->addWidget(flag);
    header->addWidget(m_count);
    header->addStretch();
    header->addWidget(m_cleanAll);
    m_cleanAll->setStyleSheet(QLatin1String(kCleanStyle));

    m_table->setModel(&m_model);
    ListTableLook::apply(m_table, QLatin1String(kTableStyle), true);
    // Two lines a row: a span and a finish time break after their dates where
    // one line of their cell does not hold them.
    m_table->setWordWrap(true);
    // Room for two lines of text and 6 pixels, but never under 30: a line spacing of 15 gives 36,
    // one of 11 would give 28 and is raised to 30.
    m_table->verticalHeader()->setDefaultSectionSize(qMax(30, 2 * m_table->fontMetrics().lineSpacing() + 6));
    m_rowControls = new VisibleRowWidgets(m_table, OperatorColumn, [this](int row) { return makeOperator(row); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_table);

    connect(m_cleanAll, &QPushButton::clicked, this, &DownloadFinishedWidget::onSlotClearAllDownloaded);
    // Whoever emits this signal makes the page read the database again.
    connect(this, &DownloadFinishedWidget::onSignalFinishedTask, this, &DownloadFinishedWidget::onSlotUpdateDownloadedNum);
}

QString DownloadFinishedWidget::countText() const
{
    return m_count->text();
}

// Rebuilds the whole list, in the order in which the database hands out the records. The reset
// clears the table's selection.
void DownloadFinishedWidget::loadDownloaded()
{
    QVector<FinishedDownload> rows;
    // Shared by all records of this load, so many downloads of one channel cost a single look-up.
    ChannelNames names;
    SqlNlogDatabase::instance()->forEachVideoDownload([&](const VideoDownDBInfo &record) {
        FinishedDownload row;
        row.id = record.id;
        row.devid = record.devid;
        row.chanid = record.chanid;
        row.name = QString::fromLocal8Bit(record.name);
        row.time = QString::fromLocal8Bit(record.time);
        row.path = recordText(record.path);
        row.channelName = names.nameOf(record.devid, record.chanid);
        row.start = record.start;
        row.stop = record.stop;
        rows.append(std::move(row));
    });
    m_model.setRows(std::move(rows));
    // The count comes from the model, because the local vector has been moved from.
    m_count->setText(tr("downloaded %1").arg(m_model.rowCount()));
}

// Adds the download as the last row and leaves the other rows and the selection alone. The channel
// name is looked up here, so one set by the caller is overwritten. The database is not written to.
void DownloadFinishedWidget::appendDownloaded(const FinishedDownload &download)
{
    FinishedDownload row = download;
    row.channelName = ChannelNames().nameOf(row.devid, row.chanid);
    m_model.appendRow(std::move(row));
    m_count->setText(tr("downloaded %1").arg(m_model.rowCount()));
}

bool DownloadFinishedWidget::listsFile(const QString &path) const
{
    return m_model.listsFile(path);
}

QString DownloadFinishedWidget::shownSpanOf(const QString &path) const
{
    // The path index settles the common case of an unlisted file, and the rows are searched only
    // after a hit.
    if (!m_model.listsFile(path))
        return QString();
    const QString file = QDir::cleanPath(path);
    for (const FinishedDownload &row : m_model.rows()) {
        // Both sides are cleaned, so /videos//a.dav and /videos/./a.dav count as the same file.
        // Trimming removes the leading blank that an empty channel name leaves before the span.
        if (QDir::cleanPath(row.path) == file)
            return QStringLiteral("%1 %2").arg(row.channelName, DownloadTaskList::spanText(row.start, row.stop)).trimmed();
    }
    return QString();
}

void DownloadFinishedWidget::onSlotUpdateDownloadedNum()
{
    loadDownloaded();
}

// The buttons carry a copy of the row's download, whose id leads back to the row later. The
// connections do not name the row number, which changes as rows above are deleted.
QWidget *DownloadFinishedWidget::makeOperator(int row)
{
    auto *widget = new FinishedOperatorWidget(m_model.rows().at(row));
    connect(widget, &FinishedOperatorWidget::onClickedPlayButton, this,
            &DownloadFinishedWidget::onSlotToolPlayButtonClicked, Qt::QueuedConnection);
    connect(widget, &FinishedOperatorWidget::onClickedOpenDirButton, this,
            &DownloadFinishedWidget::onSlotToolOpenDirButtonClicked, Qt::QueuedConnection);
    connect(widget, &FinishedOperatorWidget::onClickedClearButton, this,
            &DownloadFinishedWidget::onSlotToolClearButtonClicked, Qt::QueuedConnection);
    return widget;
}

FinishedOperatorWidget *DownloadFinishedWidget::operatorOf(int row) const
{
    return static_cast<FinishedOperatorWidget *>(m_rowControls->widgetOf(row));
}

void DownloadFinishedWidget::makeVisibleRowControls()
{
    m_rowControls->refresh();
}

// Gives -1 if the sender is null or no row widget, and also if the record has left the list since
// the buttons were made. Callers must check for it before they read the model.
int DownloadFinishedWidget::rowOf(QObject *sender) const
{
    auto *widget = qobject_cast<FinishedOperatorWidget *>(sender);
    if (!widget)
        return -1;
    const QVector<FinishedDownload> &rows = m_model.rows();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).id == widget->download().id)
            return row;
    }
    return -1;
}

// Returns the path of a file that can be opened, or an empty string after telling the operator.
// Callers just stop on an empty result and need no message of their own.
QString DownloadFinishedWidget::readableFile(const FinishedDownload &download)
{
    const QString file = DownloadFolder::finishedFile(download.name, download.path);
    if (!file.isEmpty() && QFileInfo(file).isReadable())
        return file;
    YMessageBox::showMessage(this, tr("Downloaded videos"), tr("File is not exists!"), YMessageBox::Ok);
    return QString();
}

void DownloadFinishedWidget::onSlotToolPlayButtonClicked()
{
    auto *widget = qobject_cast<FinishedOperatorWidget *>(sender());
    if (!widget)
        return;
    // The row serves only to select it. Playback takes the download from the button's own copy, so
    // it does not depend on the row still being listed.
    const int row = rowOf(widget);
    if (row >= 0)
        m_table->selectRow(row);
    const QString file = readableFile(widget->download());
    if (file.isEmpty())
        return;
    m_player->setPlayMode(2);
    m_player->playLocalFile(file);
    // Puts the player's middle on the window's middle before it is shown, so that it does not
    // jump. With the window's centre at 960, 540 and a player of 640 by 480, whose own centre is
    // 319, 239, it goes to 641, 301.
    if (QWidget *top = window())
        m_player->move(top->geometry().center() - m_player->rect().center());
    m_player->show();
}

void DownloadFinishedWidget::onSlotToolOpenDirButtonClicked()
{
    const int row = rowOf(sender());
    if (row < 0)
        return;
    m_table->selectRow(row);
    const QString file = readableFile(m_model.rows().at(row));
    if (!file.isEmpty())
        DownloadFolder::showInFileManager(file);
}

// Every answer but Yes counts as a refusal.
bool DownloadFinishedWidget::confirm(const QString &text)
{
    return YMessageBox::showMessage(this, tr("Downloaded videos"), text, YMessageBox::Yes | YMessageBox::No)
           == YMessageBox::Yes;
}

// Removes the record by its id and then the file. The list is not reloaded here, so that deleting
// many downloads needs one reload at the end; callers have to do it.
void DownloadFinishedWidget::deleteDownload(const FinishedDownload &download)
{
    VideoDownDBInfo filter;
    filter.id = download.id;
    SqlNlogDatabase::instance()->delVideoDownload(filter);
    // A name that is no plain file name deletes no file.
    DownloadFolder::removeFile(DownloadFolder::finishedFile(download.name, download.path));
}

void DownloadFinishedWidget::onSlotToolClearButtonClicked()
{
    const int row = rowOf(sender());
    if (row < 0) {
        // The button belongs to a download that is no longer listed, so the table is refreshed and
        // nothing is deleted.
        loadDownloaded();
        return;
    }
    m_table->selectRow(row);
    if (!confirm(tr("Are you sure to delete this download?")))
        return;
    deleteDownload(m_model.rows().at(row));
    loadDownloaded();
}

void DownloadFinishedWidget::onSlotClearAllDownloaded()
{
    // An empty list ends the check before the question is put.
    if (m_model.rowCount() == 0 || !confirm(tr("Are you sure to delete all downloads?")))
        return;
    // A copy of the rows, cheap because Qt shares the data until one side changes. The loop thus
    // works on a fixed set, whatever happens to the model meanwhile.
    const QVector<FinishedDownload> rows = m_model.rows();
    for (const FinishedDownload &download : rows)
        deleteDownload(download);
    loadDownloaded();
}

void DownloadFinishedWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = m_table->width();
    // The four shares add up to 82 percent, and the rest is left for the buttons: at a width of
    // 1000 the columns get 60, 180, 380 and 200, with 180 remaining.
    m_table->setColumnWidth(IconColumn, width * 6 / 100);
    m_table->setColumnWidth(ChannelColumn, width * 18 / 100);
    m_table->setColumnWidth(SpanColumn, width * 38 / 100);
    m_table->setColumnWidth(TimeColumn, width * 20 / 100);
}
