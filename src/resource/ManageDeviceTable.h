#pragma once
// The table of added devices on the device management page. The bridge fills its
// rows (one per device of the kind the table lists); the table keeps which rows
// are ticked, keeps the status column current from the login and offline
// notices, and passes the row buttons on. The tick boxes and buttons are drawn
// by ManageDeviceRowDelegate; a row's tick is the check state of its first item.
// The keyboard reaches every row action: the table takes the focus, Up and Down
// pick the row, Left and Right pick its word (tick box, Delete, Modify,
// Operate; framed), Space or Enter presses it.

#include "core/DeviceTableRows.h"
#include "records/SharedRecords.h"
#include "resource/ManageDeviceRowDelegate.h"

#include <QHash>
#include <QList>
#include <QTableWidget>
#include <QTimer>

class YHeaderView;

class ManageDeviceTable : public QTableWidget, public DeviceTableRows
{
    Q_OBJECT
public:
    explicit ManageDeviceTable(QWidget *parent = nullptr);

    // 0 until the page sets it, 1 encoders, 2 decoders.
    int deviceType() const { return m_deviceType; }
    void setDeviceType(int type) { m_deviceType = type; }
    int selectedCount() const { return m_selectedIds.size(); }
    QList<int> selectedIds() const { return m_selectedIds; }
    YHeaderView *checkHeader() const { return m_header; }

    int deviceKind() const override { return m_deviceType; }
    // None: the delegate draws both.
    QWidget *createRowCheckBox(int row) override;
    QWidget *createRowButtons(int deviceId) override;

    // Where a row's tick box, buttons, their captions and pictures are drawn, in viewport coordinates.
    QRect tickRect(int row) const;
    QRect buttonRect(int row, ManageDeviceRowDelegate::Button button) const;
    QRect captionRect(int row, ManageDeviceRowDelegate::Button button) const;
    QRect pictureRect(int row, ManageDeviceRowDelegate::Button button) const;
    bool isTicked(int row) const;
    // The word of the current row that Space presses.
    ManageDeviceRowDelegate::Word keyWord() const { return m_delegate.keyWord(); }

    // Rows from the model; the ticks go with the old rows.
    void refill();
    // One refill for any number of requests before the event loop runs again.
    void scheduleRefill();
    // The row of a device; -1 when it is not listed.
    int rowOfDevice(int deviceId) const;

signals:
    void modify(int deviceId);
    void deleteRequested(int deviceId);
    void operateRequested(int deviceId);
    void deviceTableChanged();

public slots:
    void selectItemListSlot(int index, bool checked);
    void selectAllItemSlot(Qt::CheckState state, int section);
    void deleteSelectRow(int deviceId);
    void modifySelectRow(int deviceId);
    void ivsc(int deviceid);
    void receiceDeviceSlot(void *p);
    void addDeviceSlot(DEVICE device);
    void deviceTableChangedSlot();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void setStatus(int row, const QString &text, bool withTip);
    void updateHeaderState();
    void appendRow(const DEVICE &device);
    void toggleTick(int row);
    void setTick(int row, bool ticked);
    void onButtonClicked(int row, ManageDeviceRowDelegate::Button button);
    void setKeyWord(ManageDeviceRowDelegate::Word word);
    void pressKeyWord();
    void retranslateKeysHelp();
    int deviceIdOfRow(int row) const;

    int m_deviceType = 0;
    QList<int> m_selectedIds;
    ManageDeviceRowDelegate m_delegate;
    // Device id to row, rebuilt after the rows changed: notices look rows up one by one.
    mutable QHash<int, int> m_rows;
    mutable bool m_rowsStale = true;
    YHeaderView *m_header = nullptr;
    QTimer m_refillTimer;
};
