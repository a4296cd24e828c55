#pragma once
// The link table of the wizard's second step: channel, "Live", "Record" and the row's Delete.

#include <QTableWidget>

class LinkageSetTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit LinkageSetTable(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
