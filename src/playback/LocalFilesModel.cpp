/*
 * Serves an in-memory list of files to a table view, without editing. Rows change only as a whole:
 * setRows swaps the vector inside a model reset, and clear goes through the same path, so a view
 * drops its current index and selection each time. Cell values are worked out on request from the
 * stored entry.
 */
#include "playback/LocalFilesModel.h"

LocalFilesModel::LocalFilesModel(QObject *parent) : QAbstractTableModel(parent) {}

void LocalFilesModel::setRows(QVector<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void LocalFilesModel::clear()
{
    setRows({});
}

QString LocalFilesModel::pathAt(int row) const
{
    // An empty string stands for "no such row", so callers can pass a stale or negative row.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).file.path : QString();
}

int LocalFilesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for children of a cell; a flat table has none.
    return parent.isValid() ? 0 : m_rows.size();
}

int LocalFilesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LocalFilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // The path travels under the user role of the time column only; the other columns answer
    // nothing for that role.
    if (role == Qt::UserRole && index.column() == TimeColumn)
        return row.file.path;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (index.column()) {
    case IndexColumn:
        // Shown from one: row 0 reads 1.
        return index.row() + 1;
    case TimeColumn:
        return row.file.startShown;
    case TypeColumn:
        return row.file.video ? tr("Video") : tr("Picture");
    case ChannelColumn:
        return row.channelName;
    case NameColumn:
        return row.file.baseName;
    case SizeColumn:
        return row.file.sizeKb;
    default:
        return QVariant();
    }
}

QVariant LocalFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case IndexColumn:
        return tr("Index");
    case TimeColumn:
        return tr("time");
    case TypeColumn:
        return tr("Type");
    case ChannelColumn:
        return tr("Channel");
    case NameColumn:
        return tr("Name");
    case SizeColumn:
        return tr("Size(KB)");
    default:
        return QVariant();
    }
}

Qt::ItemFlags LocalFilesModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
