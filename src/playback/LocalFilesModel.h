#pragma once
// The rows of the local files list: index, start, type, channel name, name and
// size in KB; the start cell carries the file's path under the user role.

#include "playback/LocalFileRules.h"

#include <QAbstractTableModel>
#include <QVector>

class LocalFilesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IndexColumn, TimeColumn, TypeColumn, ChannelColumn, NameColumn, SizeColumn, ColumnCount };

    struct Row
    {
        LocalFileRules::Entry file;
        QString channelName;
    };

    explicit LocalFilesModel(QObject *parent = nullptr);

    void setRows(QVector<Row> rows);
    void clear();
    QString pathAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVector<Row> m_rows;
};
