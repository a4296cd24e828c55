#pragma once
// The saved channel searches of the event search panel, one item per row of
// the logs store's search history, named after their channel. Pressing an
// item, or moving onto it with the keyboard, reports its row id so that the
// panel can replay the search.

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
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void loadHistory();

    QTimer *m_refresh = nullptr;
};
