#pragma once
// The rows of the record time line: the window-name column and the segment area,
// each in a scroll area; the two scroll together vertically, and the segment area
// horizontally with the ruler.

#include "playback/ChannelWindowWidget.h"
#include "playback/TimeScale.h"
#include "records/SharedRecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QElapsedTimer;

class ChannelWindowWidget;
class LeftWindowWidget;
class QScrollArea;
class WindowChannelSource;

class WindowLogInfoWidget : public QWidget
{
    Q_OBJECT

public:
    // Width of the segment area's vertical scroll bar.
    static constexpr int kScrollBarWidth = 10;

    explicit WindowLogInfoWidget(QWidget *parent = nullptr);

    void loadRecords(int row, const QList<RecordAttribute *> &records);
    void setPlayPosition(int row, const QDateTime &time);
    bool hasRecordAt(int row, const QDateTime &time) const;
    void setMarkMode(bool on);
    void endCutMode();
    void selectRow(int row);
    void zoom(int step);
    void setScale(int width, int divisions);
    void resetZoom();
    void showPlayLine(bool on);
    void setPlayLineAllRows(bool on);
    void setViewedDay(const QDate &day);
    void setChannelSource(const WindowChannelSource *source);

    ChannelWindowWidget *segmentArea() const { return m_segments; }
    LeftWindowWidget *nameColumn() const { return m_names; }
    QScrollArea *leftArea() const { return m_leftArea; }
    QScrollArea *rightArea() const { return m_rightArea; }
    int zoomLevel() const { return m_zoom.level(); }

signals:
    void setRowSelected(int row);
    void rowSelected(int row);
    void selectedTime(QDateTime time);
    void signalEnableCutTimeLine(bool bEnable);
    void signalCutTimeLine(QDateTime tmStart, QDateTime tmStop);
    void signalRefreshMarkInfo(int row, QList<QDateTime> markList);
    void selectedMarkTime(int row, QDateTime markTime, bool bAdd);
    void resetSearchLogInfo(int row);
    void hScrollValueChanged(int value);

public slots:
    void onSlotSetHScrollValue(int value);
    void onSlotGetTimeSelected(QDateTime &tm);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // How far a row got in taking the list it was last given: the entries
    // taken, the first and last of them and the records the row took; the
    // entries it has yet to take, from list index pendingFrom on.
    struct LoadedList
    {
        // The entries and their times: an address alone may have been
        // reused for another record since.
        const RecordAttribute *first = nullptr;
        const RecordAttribute *last = nullptr;
        ChannelWindowWidget::RecordTimes firstTimes;
        ChannelWindowWidget::RecordTimes lastTimes;
        int taken = 0;
        int rowSize = 0;
        QVector<const RecordAttribute *> pending;
        int pendingFrom = 0;
    };
    // New entries of a list taken at once; more are taken in slices, within
    // a time budget per turn of the event loop.
    static constexpr int kTakenAtOnce = 16384;
    static constexpr int kSlice = 2048;
    static constexpr qint64 kSliceBudgetNs = 2'000'000;

    // Takes entries [taken, firstIndex + count) of the row's list, given from
    // list index firstIndex on, until the budget is spent (no budget: all of
    // them); true once all are.
    bool takeRecords(int row, const std::function<const RecordAttribute *(int)> &entry, int count, int firstIndex,
                     const QElapsedTimer *spent);
    void takeNextSlices();
    // A reset of one row (or of all, row below 1): what the row still had to
    // take points into records its owner may have let go, and is dropped.
    void resetRows(int row);
    static ChannelWindowWidget::RecordTimes timesOf(const RecordAttribute &record);
    static bool sameTimes(const ChannelWindowWidget::RecordTimes &a, const ChannelWindowWidget::RecordTimes &b)
    {
        return a.start == b.start && a.end == b.end;
    }
    void applyScale();
    int visibleWidth() const;

    LeftWindowWidget *m_names = nullptr;
    ChannelWindowWidget *m_segments = nullptr;
    QScrollArea *m_leftArea = nullptr;
    QScrollArea *m_rightArea = nullptr;
    TimeScale::ZoomState m_zoom;
    QHash<int, LoadedList> m_loaded;
    QTimer m_slices;
};
