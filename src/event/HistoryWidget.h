#pragma once
// The saved channel searches of the event search panel, one item per row of
// the logs store's search history, named after their channel. Pressing an
// item, or moving onto it with the keyboard, reports its row id so that the
// panel can replay the search. The delete actions are in a context menu that
// the right button, the menu key and Shift+F10 open; Delete deletes the row.

#include "db/NlogRecords.h"

#include <QTreeWidget>

#include <functional>

class QTimer;

class HistoryWidget : public QTreeWidget
{
    Q_OBJECT

public:
    enum { HistoryItemType = 1001 };

    explicit HistoryWidget(QWidget *parent = nullptr);

    // Copies the current item's row into out; without a usable item the
    // operator is told and out stays as it was.
    void getSelectedHistory(RecordSearchDBInfo *out);
    void refreshHistory();
    // Rebuilds once the present event-loop turn is over, however often asked.
    void scheduleRefresh();

    // The two menu actions (asking the operator first).
    void deleteItem();
    void deleteAllItems();
    // Who answers the questions (a Yes/No box unless a test stands in).
    using Question = std::function<bool(QWidget *parent, const QString &title, const QString &text)>;
    static void setQuestion(Question question);

signals:
    void currentSelectHistoryId(int id);

public slots:
    void itemDoubleClickedSlot(QTreeWidgetItem *item, int column);
    void itemPressedSlot(QTreeWidgetItem *item, int column);
    void onSlotDeleteDevice(int devId);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void loadHistory();
    // The row the keyboard is on, when the operator can see it.
    QTreeWidgetItem *shownCurrentItem() const;
    void runMenu(const QPoint &globalPos);
    // Below the current row, or at the list's corner without one.
    QPoint keyboardMenuPos() const;

    QTimer *m_refresh = nullptr;
};
