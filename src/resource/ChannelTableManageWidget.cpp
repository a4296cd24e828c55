/*
 * Keeps a table of channels in which m_ids mirrors the ids stored in the first column, so a
 * duplicate is refused without scanning the rows. Single channels and drops both end in
 * addChannels, which filters the list, grows the table once and fills the new rows. Delete buttons
 * are made late: adding, scrolling and geometry updates call addButtonsInView, which equips the
 * rows then visible. A button carries its channel id and leads to delChannelSlot, which takes out
 * the row and the id together; the two must change together everywhere.
 */
#include "resource/ChannelTableManageWidget.h"

#include "core/CCommon.h"
#include "core/TreeItemKey.h"
#include "widgets/DeleteButton.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>

ChannelTableManageWidget::ChannelTableManageWidget(QWidget *parent) : QTableWidget(parent)
{
    setAcceptDrops(true);
    setColumnCount(3);
    setHeaderLabels();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideLeft);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setStyleSheet(QStringLiteral("QTableWidget{border:1px solid #cccccc;alternate-background-color:#eeeff1;"
                                 "selection-background-color:#228833;}"
                                 "QHeaderView::section{background-color:#edf1f7;color:#3a6888;height:35px;border:none;}"));
}

void ChannelTableManageWidget::setHeaderLabels()
{
    setHorizontalHeaderLabels({tr("Channel"), tr("Name"), tr("Operator")});
}

void ChannelTableManageWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setHeaderLabels();
    QTableWidget::changeEvent(event);
}

bool ChannelTableManageWidget::addChannel(const CHANNEL &channel)
{
    // Takes the block path with a list of one, so the result is 1 when the channel was new and 0
    // when it was listed.
    return addChannels({channel}) == 1;
}

// One block of rows: a table that grows row by row re-lays out every row's
// button each time.
int ChannelTableManageWidget::addChannels(const QList<CHANNEL> &channels)
{
    QList<CHANNEL> fresh;
    for (const CHANNEL &channel : channels) {
        if (m_ids.contains(channel.channelId))
            continue;
        // Entered at once, so a repeat within the same list is dropped too: for ids 4, 4, 9 with 9
        // already listed, only one row is added.
        m_ids.insert(channel.channelId);
        fresh.append(channel);
    }
    if (fresh.isEmpty())
        return 0;
    // The old row count is the index of the first new row: with 3 rows and 2 fresh channels the
    // table grows to 5, and rows 3 and 4 are filled.
    const int first = rowCount();
    setRowCount(first + fresh.size());
    for (int i = 0; i < fresh.size(); ++i)
        fillRow(first + i, fresh.at(i));
    // Must follow the filling, because addButton passes over a row that has no first item yet. A
    // geometry update set off by the growth above would find the rows in that state.
    addButtonsInView();
    return fresh.size();
}

void ChannelTableManageWidget::fillRow(int row, const CHANNEL &channel)
{
    // A channel named Gate with waynum 3 reads "Gate/channel3" when the word is not translated.
    const QString label = channel.name + QLatin1Char('/') + tr("channel") + QString::number(channel.waynum);
    auto *first = new QTableWidgetItem(label);
    first->setToolTip(label);
    // The id travels with the item, so the other methods read it from here and never parse the
    // label.
    first->setData(Qt::UserRole, channel.channelId);
    // ItemIsEditable is left out, so the edit triggers do not open this cell. The name item below
    // keeps the default flags, which allow editing.
    first->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    first->setTextAlignment(Qt::AlignCenter);
    setItem(row, 0, first);
    auto *name = new QTableWidgetItem(channel.name);
    name->setToolTip(channel.name);
    name->setTextAlignment(Qt::AlignCenter);
    setItem(row, 1, name);
    auto *operate = new QTableWidgetItem;
    operate->setFlags(Qt::ItemIsEnabled);
    setItem(row, 2, operate);
}

void ChannelTableManageWidget::addButton(int row)
{
    const QTableWidgetItem *first = item(row, 0);
    // An existing button is kept, which lets addButtonsInView run over the same rows again and
    // again at little cost.
    if (!first || cellWidget(row, 2))
        return;
    auto *remove = new DeleteButton(this);
    remove->setImage(QStringLiteral(":/resourceManage/delete"));
    remove->setLabelText(QString());
    remove->setDeleteMode(true);
    // Bound to the channel id and not to the row, since row numbers shift when a row above is
    // removed.
    remove->setBindData(first->data(Qt::UserRole).toInt());
    remove->pictureButton()->setToolTip(tr("Delete"));
    remove->pictureButton()->setAccessibleName(tr("Delete"));
    connect(remove, &DeleteButton::delBindData, this, &ChannelTableManageWidget::delChannelSlot);
    // The table takes ownership of the button, which goes away with its row.
    setCellWidget(row, 2, remove);
}

void ChannelTableManageWidget::addButtonsInView()
{
    if (rowCount() == 0)
        return;
    // rowAt gives -1 where there is no row. At the top that becomes row 0; at the bottom it means
    // the rows end above the viewport's edge, so with 4 rows in a tall view the last one is 3.
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rowCount() - 1;
    for (int row = first; row <= last; ++row)
        addButton(row);
}

void ChannelTableManageWidget::updateGeometries()
{
    // The base class goes first, so that rowAt answers for the new layout.
    QTableWidget::updateGeometries();
    addButtonsInView();
}

void ChannelTableManageWidget::scrollContentsBy(int dx, int dy)
{
    // Scrolled first, so the rows that have just come into view are the ones that get buttons.
    QTableWidget::scrollContentsBy(dx, dy);
    addButtonsInView();
}

int ChannelTableManageWidget::dropData(const QMimeData *data)
{
    if (!data || !data->hasFormat(QStringLiteral("Drag-text")))
        return 0;
    const QString key = QString::fromUtf8(data->data(QStringLiteral("Drag-text")));
    CCommon *bridge = CCommon::Instance();
    int added = 0;
    // The last character of the key chooses the kind, 2 for a channel and 1 for a device, and the
    // id is the six characters from index 6. The key 0000010000422 thus means channel 42. Another
    // ending adds nothing.
    if (key.endsWith(QLatin1Char('2'))) {
        CHANNEL channel;
        const int channelId = key.mid(6, 6).toInt();
        // The set is asked first to spare the bridge a lookup for a channel that is already
        // listed.
        if (!m_ids.contains(channelId) && bridge->getChannel(&channel, channelId))
            added += addChannel(channel) ? 1 : 0;
    } else if (key.endsWith(QLatin1Char('1'))) {
        QList<CHANNEL> channels;
        bridge->getChannelsOfDevice(channels, key.mid(6, 6).toInt());
        added = addChannels(channels);
    }
    return added;
}

void ChannelTableManageWidget::clearRows()
{
    clearContents();
    setRowCount(0);
    // The set has to be emptied with the rows, or the same channels would be refused when added
    // again.
    m_ids.clear();
}

// Appends the ids in row order; what the caller's list already holds stays in it.
void ChannelTableManageWidget::channelIds(QList<int> &out) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (const QTableWidgetItem *first = item(row, 0))
            out.append(first->data(Qt::UserRole).toInt());
    }
}

QHash<int, QString> ChannelTableManageWidget::channelNames() const
{
    QHash<int, QString> names;
    names.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *first = item(row, 0);
        const QTableWidgetItem *name = item(row, 1);
        // Taken from the cell, so an edited name is returned and not the one the channel came
        // with.
        if (first && name)
            names.insert(first->data(Qt::UserRole).toInt(), name->text());
    }
    return names;
}

void ChannelTableManageWidget::delChannelSlot(int channelId)
{
    // Runs from the bottom up, so a removal does not shift the rows still to be visited.
    for (int row = rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem *first = item(row, 0);
        if (!first || first->data(Qt::UserRole).toInt() != channelId)
            continue;
        removeRow(row);
        m_ids.remove(channelId);
        // Selects the row that moved into the gap, or the new last row: removing row 4 of rows 0
        // to 4 selects row 3.
        if (rowCount() > 0)
            selectRow(qMin(row, rowCount() - 1));
    }
}

void ChannelTableManageWidget::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    setColumnWidth(0, 220);
    setColumnWidth(1, 120);
    setColumnWidth(2, 100);
}

void ChannelTableManageWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepted whatever is carried; the format is looked at during the move and at the drop.
    event->acceptProposedAction();
}

void ChannelTableManageWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("grouptree/nodekey")) ||
        event->mimeData()->hasFormat(QStringLiteral("Drag-text")))
        event->acceptProposedAction();
    else
        QTableWidget::dragMoveEvent(event);
}

void ChannelTableManageWidget::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QStringLiteral("Drag-text")))
        return;
    event->acceptProposedAction();
    // The base class is not called, so the table's own item dropping does not run and the rows
    // come from addChannels alone.
    dropData(event->mimeData());
}
