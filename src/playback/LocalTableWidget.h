#pragma once
// The six-column table of the local files list: whole-row single selection,
// read-only, column widths shared out by the table's width.

#include <QTableView>

class LocalTableWidget : public QTableView
{
    Q_OBJECT
public:
    explicit LocalTableWidget(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
