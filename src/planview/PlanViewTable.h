#pragma once
// The window table of the view-plan editor: one row per grid window with the
// names of the channels bound to it and its switching interval (5 to 99 s).
// Intervals are kept for all 64 windows, so a split that shrinks and grows
// again shows, and saves, what each window had.

#include "records/PlanViewRecords.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QTableWidget>

class SpinBox;

class PlanViewTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit PlanViewTable(QWidget *parent = nullptr);

    int windowCount() const { return m_windows; }
    int currentWindow() const { return m_current; }
    SpinBox *intervalEditor(int window) const;
    // Select the window's row; nothing is emitted (the grid's own selection).
    void selectWindow(int wndIndex);
    // 0 empties every row.
    void clearBinding(int wndIndex);
    void appendBinding(int wndIndex, int channelId);
    void setBindings(const QMap<int, QList<CHANNELBIND>> &binds);
    // The intervals of windows 1..rows in order; returns the row count.
    int playTimes(QList<int> &out) const;
    // Every row gone, every interval back to 20: the next row count rebuilds.
    void resetTable();

signals:
    void selectCurIndex(int wndIndex);

public slots:
    void setRowCountSlot(int rows);
    void selectCurIndexSlot(int wndIndex);
    void cellClickedSlot(int row, int column);
    void modifyPlayTime(int wndIndex, int seconds);
    void deleteDeviceMapResetSlot(int deviceId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildRow(int window);
    void showNames(int window, const QList<int> &channelIds);
    QTableWidgetItem *centred(const QString &text = QString()) const;
    void retranslate();

    int m_windows = 0;
    int m_current = 1;
    int m_intervals[64];
    QList<SpinBox *> m_editors;
    QFont m_font;
};
