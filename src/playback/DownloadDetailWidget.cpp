/*
 * Presents the unfinished downloads of a task list that it reads but cannot change. The model
 * takes its rows straight from that list, so whoever edits the list must wrap each single
 * insertion or removal in the begin and end calls here, or reload the rows after a larger change.
 * A click on a row button goes through that row's operator widget, which keeps a copy of its task,
 * to a slot that sends the copy out as a signal. Each notice about the rows also schedules one
 * delayed update of the overall bar, which counts the finished downloads of the batch besides the
 * rows still listed.
 */
#include "playback/DownloadDetailWidget.h"

#include "playback/DownloadFolder.h"
#include "playback/ListTableLook.h"
#include "playback/VisibleRowWidgets.h"
#include "widgets/PushButton.h"
#include "widgets/RowFocus.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The order is the order on screen. ColumnCount has to stay last, as columnCount() and
// rowChanged() take the number of columns from it.
enum Column { IconColumn, NameColumn, ProgressColumn, OperatorColumn, ColumnCount };
// Positions in the list that waitingStates() returns. A change of order here needs the same change
// there, or rows show each other's text.
enum WaitingState { PausedState, QueuedBehindState, AwaitingStartState };
// What a cell's text needs beside it: the view's margins around an item's text.
constexpr int kStateTextRoom = 16;

const char kProgressStyle[] =
    "QProgressBar{ color:solid #343434;border:1px solid b5b5b5;border-radius:1px;background:transparent;"
    "padding:0px;text-align:center; }QProgressBar::chunk{ background:#60b90d;border:0px solid b5b5b5; }";
const char kHeaderButtonStyle[] =
    "QPushButton{ width:74px;height:26px;background:#ffffff;border:1px solid #c8c9cd;border-radius:3px; }"
    "QPushButton::hover{ color:#ff0000; }";
const char kTableStyle[] =
    "QTableView{border:none;border-top:1px solid #c8c9cd;selection-background-color:#228833;"
    "selection-color:#ffffff;}QTableView::item{border-bottom:1px solid #c8c9cd;}"
    "QHeaderView::section{min-height:33px;background:#f2f5fc;border:none;border-right:1px solid #c8c9cd;}"
    "QScrollBar:vertical{width:16px;background:#dddddd;}QScrollBar::handle:vertical{background:#cdcdcd;}";

// Draws a running row's progress as a bar and a waiting row's state as text
// over the whole cell, on two lines where one does not hold it: a bar's text is
// cut at the bar's ends. No widget per row.
class ProgressDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The model answers through its two own roles what to write and whether a bar is due, so
        // the painting needs no knowledge of task states.
        const QString text = index.data(DownloadTaskModel::StateTextRole).toString();
        if (!index.data(DownloadTaskModel::ShowsBarRole).toBool()) {
            // The cell as the view draws any text, in its colours, wrapped.
            QStyleOptionViewItem cell(option);
            // Fills in font, colours and selection from the index, and with them the display text,
            // which in this column is the bare progress number. The state text must therefore be
            // set after this call.
            initStyleOption(&cell, index);
            cell.text = text;
            cell.displayAlignment = Qt::AlignCenter;
            cell.features |= QStyleOptionViewItem::WrapText;
            // An option may come without a widget. The application's style then stands in, so the
            // cell is still drawn.
            QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
            return;
        }
        QStyleOptionProgressBar bar;
        // The inset keeps the bar off the cell's edges and the row line: a cell 30 pixels high
        // leaves 18 for the bar.
        bar.rect = option.rect.adjusted(4, 6, -4, -6);
        bar.minimum = 0;
        bar.maximum = 100;
        // Without a role, data() asks for the display role, which is the task's progress as a
        // plain number from the list.
        bar.progress = index.data().toInt();
        bar.text = text;
        bar.textVisible = true;
        bar.textAlignment = Qt::AlignCenter;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
    }
};

// The button shows only an image, so its tip serves as the accessible name too; without it a
// screen reader would have no text to read out.
PushButton *imageButton(const QString &image, const QString &tip, QWidget *parent)
{
    auto *button = new PushButton(parent);
    button->setImageName(image);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setHoldsRowAction(true);
    return button;
}

} // namespace

DownOperatorWidget::DownOperatorWidget(const TaskDownInfo &task, QWidget *parent)
    : QWidget(parent), m_task(task), m_stack(new QStackedWidget(this))
{
    RowFocus::keepWherePlaced(this);
    m_start = imageButton(QStringLiteral(":/download/start"), tr("Start"), m_stack);
    m_pause = imageButton(QStringLiteral(":/download/pause"), tr("Pause"), m_stack);
    m_cancel = imageButton(QStringLiteral(":/download/delete"), tr("Cancel"), this);
    m_openDir = imageButton(QStringLiteral(":/download/save"), tr("Open"), this);
    m_stack->setFixedSize(18, 16);
    // The playback page's "QWidget{ background }" rule would paint the stack,
    // a frame, as a light square behind the light button of a selected row.
    m_stack->setStyleSheet(QStringLiteral("QStackedWidget{ background:transparent; }"));
    // The order of these two calls fixes the page numbers that setPage() takes: start becomes 0
    // and pause becomes 1.
    m_stack->addWidget(m_start);
    m_stack->addWidget(m_pause);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(m_stack, 0, Qt::AlignVCenter);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addWidget(m_openDir, 0, Qt::AlignVCenter);
    row->addStretch();
    // Start and pause share one slot, which tells them apart by the sender.
    connect(m_start, &QPushButton::clicked, this, &DownOperatorWidget::onClickedTaskButton);
    connect(m_pause, &QPushButton::clicked, this, &DownOperatorWidget::onClickedTaskButton);
    connect(m_cancel, &QPushButton::clicked, this, &DownOperatorWidget::onClickedCancelButton);
    connect(m_openDir, &QPushButton::clicked, this, &DownOperatorWidget::onClickedOpenDirButton);
}

void DownOperatorWidget::setPage(int page)
{
    m_stack->setCurrentIndex(page);
}

int DownOperatorWidget::page() const
{
    return m_stack->currentIndex();
}

// Turns the page at once, before the owner of the list has acted on the signal. The page is set
// from the task's real state again when the row controls are brought up to date, so a start that
// was not carried out does not keep the pause button for good.
void DownOperatorWidget::onClickedTaskButton()
{
    if (sender() == m_start) {
        setPage(1);
        emit onClickedContinueButton();
    } else {
        setPage(0);
        emit onClickedPauseButton();
    }
}

int DownloadTaskModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_tasks->count();
}

int DownloadTaskModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DownloadTaskModel::data(const QModelIndex &index, int role) const
{
    // The rows live in a list that others change, so an index a view still holds is checked
    // against the present count before the list is read.
    if (!index.isValid() || index.row() >= m_tasks->count())
        return QVariant();
    const DownloadTaskList::Entry &entry = m_tasks->at(index.row());
    switch (index.column()) {
    case IconColumn:
        if (role == Qt::DecorationRole) {
            // The selected row's green reads only the light form.
            QIcon flag(QStringLiteral(":/download/videoflag"));
            // Qt takes the picture added for the Selected mode when it draws the icon in a
            // selected row, so the model need not know the selection.
            flag.addFile(QStringLiteral(":/download/videoflag_selected"), QSize(), QIcon::Selected);
            return flag;
        }
        break;
    case NameColumn:
        if (role == Qt::DisplayRole)
            return DownloadTaskList::baseName(entry.task);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        break;
    case ProgressColumn:
        if (role == Qt::DisplayRole)
            return entry.progress;
        if (role == StateTextRole)
            return stateText(entry);
        // A finished task keeps its bar for as long as its row is still listed, rather than
        // falling back to a waiting text.
        if (role == ShowsBarRole)
            return entry.state == DownloadTaskList::State::Running || entry.state == DownloadTaskList::State::Finished;
        break;
    default:
        break;
    }
    return QVariant();
}

QString DownloadTaskModel::stateText(const DownloadTaskList::Entry &entry) const
{
    // A task that is not running says why: nothing starts it but the operator,
    // unless its channel's running download hands over to it.
    switch (entry.state) {
    case DownloadTaskList::State::Running:
    case DownloadTaskList::State::Finished:
        return QStringLiteral("%1%").arg(entry.progress);
    case DownloadTaskList::State::Paused:
        return waitingStates().at(PausedState);
    case DownloadTaskList::State::Queued:
        break;
    }
    // A queued task's text depends on its neighbours: with another task running on the same device
    // and channel it reads as queued behind that one, otherwise as waiting for start. This is
    // looked up at each call, so nothing has to be stored when the other task ends.
    if (m_tasks->runningOf(entry.task.deviceId, entry.task.channel) >= 0)
        return waitingStates().at(QueuedBehindState);
    return waitingStates().at(AwaitingStartState);
}

// The texts come in the order of WaitingState. They are translated in the context of
// DownloadDetailWidget because the model has no Q_OBJECT and so no context of its own. Being
// static, the list also lets setColumnWidths() measure the texts without a model.
QStringList DownloadTaskModel::waitingStates()
{
    return {DownloadDetailWidget::tr("Paused"), DownloadDetailWidget::tr("Queued behind the channel's download"),
            DownloadDetailWidget::tr("Waiting: press start")};
}

// A reset makes the views read everything anew, but they also lose their selection and current
// row. Single insertions and removals therefore have their own bracketed calls.
void DownloadTaskModel::reload()
{
    beginResetModel();
    endResetModel();
}

// The row must be in range, which updateRow() checks. No roles are named in the notice, so views
// take every role as changed, the two private ones included.
void DownloadTaskModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    // The waiting text of the channel's other tasks follows whether one runs.
    if (rowCount() > 1)
        emit dataChanged(index(0, ProgressColumn), index(rowCount() - 1, ProgressColumn));
}

DownloadDetailWidget::DownloadDetailWidget(const DownloadTaskList *tasks, QWidget *parent)
    : QWidget(parent), m_tasks(tasks), m_model(tasks), m_table(new QTableView(this)),
      m_overall(new QProgressBar(this)), m_startAll(new QPushButton(tr("start all"), this)),
      m_cancelAll(new QPushButton(tr("cancel all"), this))
{
    auto *flag = new QLabel(this);
    flag->setPixmap(QPixmap(QStringLiteral(":/download/downflag")));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(10, 0, 10, 0);
    header->addWidget(flag);
    header->addWidget(new QLabel(tr("download progress:"), this));
    header->addWidget(m_overall);
    header->addWidget(m_startAll);
    header->addWidget(m_cancelAll);
    m_overall->setRange(0, 100);
    m_overall->setValue(0);
    m_overall->setStyleSheet(QLatin1String(kProgressStyle));
    m_startAll->setStyleSheet(QLatin1String(kHeaderButtonStyle));
    m_cancelAll->setStyleSheet(QLatin1String(kHeaderButtonStyle));

    m_table->setModel(&m_model);
    // The view does not take ownership of a delegate; the table as parent deletes it.
    m_table->setItemDelegateForColumn(ProgressColumn, new ProgressDelegate(m_table));
    m_table->verticalHeader()->setDefaultSectionSize(30);
    ListTableLook::apply(m_table, QLatin1String(kTableStyle), false);
    // The first function builds the buttons for a row, the second brings an existing set in line
    // with the row it stands for.
    m_rowControls = new VisibleRowWidgets(
        m_table, OperatorColumn, [this](int row) { return makeOperator(row); },
        [this](QWidget *widget, int row) {
            auto *row_ = static_cast<DownOperatorWidget *>(widget);
            const DownloadTaskList::Entry &entry = m_tasks->at(row);
            // The click signals carry this copy, so it has to be renewed with the row; an old copy
            // would start or cancel another task.
            row_->setTask(entry.task);
            row_->setPage(entry.state == DownloadTaskList::State::Running ? 1 : 0);
        });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_table);

    connect(m_startAll, &QPushButton::clicked, this, &DownloadDetailWidget::onSlotStartAllDownTask);
    connect(m_cancelAll, &QPushButton::clicked, this, &DownloadDetailWidget::onSlotCancelAllDownTask);
}

// All buttons of all rows lead to the same four slots, which find the row's widget through
// sender() and take the task from it. No row number is bound into the connections, as it would be
// wrong once a row above is removed.
QWidget *DownloadDetailWidget::makeOperator(int row)
{
    auto *widget = new DownOperatorWidget(m_tasks->at(row).task);
    // Queued: a row action runs after the click that caused it has returned.
    connect(widget, &DownOperatorWidget::onClickedContinueButton, this,
            &DownloadDetailWidget::onSlotToolContinueButtonClicked, Qt::QueuedConnection);
    connect(widget, &DownOperatorWidget::onClickedPauseButton, this,
            &DownloadDetailWidget::onSlotToolPauseButtonClicked, Qt::QueuedConnection);
    connect(widget, &DownOperatorWidget::onClickedCancelButton, this,
            &DownloadDetailWidget::onSlotToolCancelButtonClicked, Qt::QueuedConnection);
    connect(widget, &DownOperatorWidget::onClickedOpenDirButton, this,
            &DownloadDetailWidget::onSlotToolOpenDirButtonClicked, Qt::QueuedConnection);
    return widget;
}

DownOperatorWidget *DownloadDetailWidget::operatorOf(int row) const
{
    // The cast holds because makeOperator() builds every widget that the row controls keep.
    return static_cast<DownOperatorWidget *>(m_rowControls->widgetOf(row));
}

void DownloadDetailWidget::makeVisibleRowControls()
{
    m_rowControls->refresh();
}

void DownloadDetailWidget::reloadRows()
{
    // An emptied list ends the batch; otherwise its finished downloads would go on weighing in the
    // next one's mean.
    if (m_tasks->isEmpty())
        m_finishedInBatch = 0;
    m_model.reload();
    onSlotCountProgressRate();
}

void DownloadDetailWidget::endRowInsert()
{
    // The first task of an empty list begins a new batch.
    if (m_tasks->count() == 1)
        m_finishedInBatch = 0;
    // The list itself must have grown between beginRowInsert() and this call, because rowCount()
    // reads it directly and views compare the count with the announced row.
    m_model.endInsert();
    onSlotCountProgressRate();
}

// The finished count is left alone, even if the last row goes. After three finished downloads and
// no row left the bar thus stands at 300 / 3 = 100 percent, until a new task begins the next
// batch.
void DownloadDetailWidget::endRowRemove()
{
    m_model.endRemove();
    onSlotCountProgressRate();
}

// A row out of range is not passed to the model, but the overall bar is still brought up to date.
void DownloadDetailWidget::updateRow(int row)
{
    if (row >= 0 && row < m_tasks->count())
        m_model.rowChanged(row);
    onSlotCountProgressRate();
}

int DownloadDetailWidget::overallProgress() const
{
    // Downloads finished since the list was last empty count as whole: the bar
    // tells how far the operator's batch has come, not only the rows left. A
    // paused download counts what its partial file holds until it runs again.
    const int rows = m_tasks->count() + m_finishedInBatch;
    // With no rows and nothing finished there is no mean to form, and the division below would be
    // by zero.
    if (rows == 0)
        return 0;
    qint64 sum = qint64(m_finishedInBatch) * 100;
    // The larger of the two values counts: a paused task with progress 0 that had reached 40 adds
    // 40, so the bar does not drop on a pause.
    for (const DownloadTaskList::Entry &entry : m_tasks->entries())
        sum += qMax(entry.progress, entry.reachedBeforePause);
    // Whole-number rounding with halves up. Two rows at 50 and 25 give a sum of 75, and (7500 +
    // 100) / 200 = 38 for a mean of 37.5.
    return int((sum * 100 + rows * 50) / (qint64(rows) * 100));
}

// Schedules no update of the bar by itself; the removal of the row, which follows, does that
// through endRowRemove().
void DownloadDetailWidget::countFinished()
{
    ++m_finishedInBatch;
}

// What the bar shows now, which lags behind overallProgress() while an update is pending.
int DownloadDetailWidget::overallBarValue() const
{
    return m_overall->value();
}

void DownloadDetailWidget::onSlotCountProgressRate()
{
    // A progress bar repaints at once when its text changes; one update after a
    // batch of notices is enough.
    if (m_overallPending)
        return;
    m_overallPending = true;
    // The zero timer fires when control is back in the event loop, so a run of notices ends in one
    // update with the final figures. With this widget as its context, the call is dropped if the
    // widget is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the bar is set, so a notice that comes in while the bar repaints
        // schedules an update of its own.
        m_overallPending = false;
        m_overall->setValue(overallProgress());
    });
}

void DownloadDetailWidget::onSlotStartAllDownTask()
{
    emit onSignalStartAll();
}

void DownloadDetailWidget::onSlotCancelAllDownTask()
{
    // With nothing to cancel the question is not asked and no signal goes out.
    if (m_tasks->isEmpty())
        return;
    // Yes cannot be taken back: a hasty Enter answers No.
    const QString text = tr("Every download is removed from the list, and the partial files of those begun are "
                            "deleted. They cannot be got back.")
                         + QLatin1Char('\n') + tr("Are you sure to cancel all downloads?");
    if (YMessageBox::showMessage(this, tr("Video download"), text, YMessageBox::Yes | YMessageBox::No,
                                 YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // The signal names no tasks: it stands for whatever the list holds by the time the operator
    // has answered.
    emit onSignalCancelAll();
}

void DownloadDetailWidget::onSlotToolContinueButtonClicked()
{
    // The call is queued, so the row's widget may be gone when it arrives. sender() is then null
    // and the click is dropped; the other row slots rely on the same.
    if (auto *row = qobject_cast<DownOperatorWidget *>(sender()))
        emit onSignalSingleStartTask(row->task(), true);
}

void DownloadDetailWidget::onSlotToolPauseButtonClicked()
{
    if (auto *row = qobject_cast<DownOperatorWidget *>(sender()))
        emit onSignalSingleStartTask(row->task(), false);
}

// Sends the request on without a question; only cancelling everything asks first.
void DownloadDetailWidget::onSlotToolCancelButtonClicked()
{
    if (auto *row = qobject_cast<DownOperatorWidget *>(sender()))
        emit onSignalCancelTask(row->task());
}

void DownloadDetailWidget::onSlotToolOpenDirButtonClicked()
{
    auto *row = qobject_cast<DownOperatorWidget *>(sender());
    if (!row)
        return;
    // Looked up by task rather than by row number, since rows may have moved since the click.
    const int index = m_tasks->indexOf(row->task());
    QString file;
    // The list's own file is preferred, as it keeps the folder the task was begun in even if the
    // current folder has changed since. A task without one gets the path built from its name:
    // folder /videos and name cam1 give /videos/cam1.dav.
    if (index >= 0 && !m_tasks->at(index).file.isEmpty())
        file = m_tasks->at(index).file;
    else
        file = DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(row->task())
               + QLatin1String(".dav");
    DownloadFolder::showInFileManager(file);
}

void DownloadDetailWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setColumnWidths();
}

void DownloadDetailWidget::setColumnWidths()
{
    const int width = m_table->width();
    // The progress column holds the longest waiting state on one line; the
    // name column, wider than its names, gives the room.
    int widestState = 0;
    for (const QString &state : DownloadTaskModel::waitingStates())
        widestState = qMax(widestState, m_table->fontMetrics().horizontalAdvance(state));
    // Progress and name share 75 percent of the width, icon takes 5, and 20 remain for the
    // buttons. At a width of 800 the progress column gets 280 and the name 320; a state text 330
    // wide raises progress to 346 and leaves the name 254.
    const int progress = qMax(width * 35 / 100, widestState + kStateTextRoom);
    m_table->setColumnWidth(IconColumn, width * 5 / 100);
    m_table->setColumnWidth(NameColumn, width * 75 / 100 - progress);
    m_table->setColumnWidth(ProgressColumn, progress);
}
