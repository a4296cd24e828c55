#pragma once
// The devices the online search found, for one device page. A search is five
// passes of command 414 (the pass becomes the manufacturer code of what it
// finds); one search runs at a time over both pages, only the table that
// started it takes the replies, and a pass left unanswered ends it.

#include "records/SharedRecords.h"

#include <QList>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

class BusyWidget;
class CheckBox;
class YHeaderView;

class OnlineDeviceTable : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int kPasses = 5;
    static constexpr int kReplyTimeoutMs = 30000;

    explicit OnlineDeviceTable(QWidget *parent = nullptr);
    ~OnlineDeviceTable() override;

    void setPageKind(int kind) { m_pageKind = kind; }
    int pageKind() const { return m_pageKind; }
    bool isSearching() const { return s_searching == this; }
    int searchPass() const { return m_searchPass; }
    QList<DEVICE> selectedDevices() const { return m_selectedDevices; }
    YHeaderView *checkHeader() const { return m_header; }
    // How long a pass may wait for its reply (tests shorten it).
    void setReplyTimeoutMs(int ms) { m_replyTimer.setInterval(ms); }
    // The control after which Tab reaches the rows' tick boxes (the table
    // itself takes no keyboard; its boxes are made long after the page).
    void setTabPredecessor(QWidget *widget) { m_tabPredecessor = widget; }

signals:
    void refreshSuccessful();
    void addDeviceSignal();
    void addDeviceSignal(DEVICE device);

public slots:
    // False when another search is running: nothing starts.
    bool refreshSlot();
    void ReceiveNoticeSlot(void *p);
    void selectItemListSlot(int index, bool checked);
    void selectAllItemSlot(Qt::CheckState state, int section);
    void selectAllItem(int section, bool checked);
    void addSelectedDeviceSlot();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void requestPass();
    void finishSearch();
    void passUnanswered();
    void addRecords(const char *records, int count);
    DEVICE deviceOfRow(int row) const;
    void updateHeaderState();
    void placeInTabOrder(CheckBox *box);
    void uncheckAll();
    void setHeaderLabels();

    static OnlineDeviceTable *s_searching;

    int m_pageKind = 0;
    int m_searchKind = 0;
    int m_searchPass = 1;
    QList<CheckBox *> m_rowBoxes;
    QPointer<QWidget> m_tabPredecessor;
    QList<DEVICE> m_selectedDevices;
    BusyWidget *m_busy = nullptr;
    YHeaderView *m_header = nullptr;
    QTimer m_replyTimer;
};
