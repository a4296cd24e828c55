#pragma once
// The record time line under the playback grid: a tool bar, the hour ruler and
// one row of recording segments per playback window. It sends no request of its
// own; the playback work area feeds it and hears the operator's choices.

#include "records/SharedRecords.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>

class OperatorToolwidget;
class PlayTimeAxisWidget;
class WindowChannelSource;
class WindowLogInfoWidget;

class YKTimeLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit YKTimeLineWidget(QWidget *parent = nullptr);

    void setMarkMode(bool on);
    bool markMode() const { return m_markMode; }
    // Cut mode ends without a cut: its handles go.
    void endCutMode();
    void showPlayLine(bool on);
    void setPlayLineAllRows(bool on);
    void setPlayPosition(int row, const QDateTime &time);
    bool hasRecordAt(int row, const QDateTime &time) const;
    void selectRow(int row);
    void resetZoom();
    void setDateText(const QString &text);
    QDate currentDate() const;
    // Where the name popup learns what a window plays; not owned.
    void setWindowChannelSource(const WindowChannelSource *source);

    OperatorToolwidget *toolBar() const { return m_toolBar; }
    PlayTimeAxisWidget *axis() const { return m_axis; }
    WindowLogInfoWidget *rows() const { return m_rows; }

signals:
    void rowSelected(int row);
    void timeSelected(QDateTime tm);
    void signalCutTimeLine(QDateTime tmStart, QDateTime tmStop);
    void signalEnableCutTimeLine(bool bEnable);
    void signalMarkTimeMake(int row, QDateTime markTime, bool bAdd);
    void resetSearchLogInfo(int row);
    void signalSelectPrevDay();
    void signalSelectNextDay();
    void signalRefreshMarkInfo(int row, QList<QDateTime> markList);

public slots:
    void zoom_in();
    void zoom_out();
    void left_shift();
    void right_shift();
    void mark_flag();
    void scrollBarValue(int pos);
    void refreshTimeLineRecord(int row, const QList<RecordAttribute *> &recordList);
    void onSlotWheelAxis(double delta);
    void onSlotGetTimeSelected(QDateTime &tm);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void zoomBoth(int step);
    // The rows take the ruler's width and divisions: one scale for ticks and bars.
    void copyScaleToRows();

    OperatorToolwidget *m_toolBar = nullptr;
    PlayTimeAxisWidget *m_axis = nullptr;
    WindowLogInfoWidget *m_rows = nullptr;
    bool m_markMode = false;
};
