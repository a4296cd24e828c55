#pragma once
// The segment area of the record time line: 36 window rows with their recording
// bars, marks, the play line, the selection and the two cut handles.

#include "playback/CutHandles.h"
#include "playback/SearchLogInfo.h"
#include "playback/SegmentIndex.h"

#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QPointF>
#include <QTime>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <vector>
#include <functional>

class QLabel;

class ChannelWindowWidget : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;
    using AttentionBox = std::function<void(const QString &title, const QString &text)>;

    struct RecordTimes
    {
        int64_t start = 0;   // seconds since 1970, UTC
        int64_t end = 0;
    };

    explicit ChannelWindowWidget(QWidget *parent = nullptr);

    void addRecord(int row, const SearchLogInfo &info);
    // Replaces a whole row at once (the reload of a search result).
    void setRowRecords(int row, QVector<RecordTimes> records);
    // Adds records to a row that holds heldCount records; false, adding
    // nothing, when it holds another number (it was changed meanwhile).
    bool appendRowRecords(int row, int heldCount, const QVector<RecordTimes> &records);
    // The records a row holds, on every day.
    int rowRecordCount(int row) const;
    void sortRow(int row);
    // The day the rows show; segments are clipped to it.
    void setViewedDay(const QDate &day);
    QDate viewedDay() const { return m_day; }

    void setPlayPosition(int row, const QDateTime &time);
    void showPlayLine(bool on);
    void setPlayLineAllRows(bool on);
    bool hasRecordAt(int row, const QDateTime &time) const;
    // Whether a recording bar fills any pixel of the rectangle.
    bool probeRecordColour(double x, double y, double w, double h) const;
    // Whether the selected row records anywhere between the times of a and b.
    bool overlapsRecord(const QPointF &a, const QPointF &b) const;
    void setDivision(int count);
    int division() const { return m_divisions; }
    void setMarkMode(bool on);
    // Leaves cut mode and hides the handles without cutting anything.
    void endCutMode();

    double xOfTime(const QDateTime &time) const;
    QDateTime timeAtX(double x) const;

    // The segments of a row (window 1 to 36); empty for other rows.
    const SegmentIndex &rowIndex(int row) const;
    bool hasAnyRow() const { return !m_rows.isEmpty(); }
    int selectedRow() const { return m_selectedRow; }
    int clickedColumn() const { return m_clickedColumn; }
    QPointF playPoint() const { return m_playPoint; }
    QPointF cutStartPoint() const { return m_cut.start(); }
    QPointF cutEndPoint() const { return m_cut.end(); }
    QPointF markPoint() const { return m_markPoint; }
    bool isCutShown() const { return m_cut.isShown(); }
    QMap<int, QList<QDateTime>> marks() const { return m_marks; }
    QMenu *markMenu() { return &m_markMenu; }
    QLabel *timeLabel() const { return m_timeLabel; }

    // Milliseconds of a steady clock; the counted end-handle release reads it.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Shows the "No records here!" notice; the attention box by default.
    void setAttentionBox(AttentionBox box) { m_attention = std::move(box); }

signals:
    void rowSelected(int row);
    void columnSelected(int column);
    void timeSelected(QDateTime tm);
    void signalEnableCutTimeLine(bool bEnable);
    void signalCutTimeLine(QDateTime tmStart, QDateTime tmStop);
    void signalSelectedMarkTime(int row, QDateTime markTm, bool bAdd);

public slots:
    void setSelectedRow(int row);
    void resetSearchLogInfo(int row);
    void onSlotGetTimeSelected(QDateTime &tm);
    void onSlotEnableCutTimeLine(bool bEnable);
    void onSlotMenuNewFlag();
    void onSlotMenuDeleteFlag();
    void onSlotWindMarkInfo(int row, QList<QDateTime> info);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Row
    {
        // In the blocks they were given in: a row of many thousand records
        // grows without moving what it holds.
        std::vector<QVector<RecordTimes>> blocks;
        int recordCount = 0;
        SegmentIndex index;
        bool indexed = false;
    };

    int columnAtX(double x) const;
    bool columnValid(int column) const { return column >= 0 && column <= m_divisions; }
    // The second of the day under x, or -1 off the day.
    int secondAt(double x) const;
    void buildIndex(Row &row) const;
    // The spans on the viewed day of the row's records from block firstBlock on.
    QVector<DaySpan> spansOf(const Row &row, size_t firstBlock) const;
    void showNoRecords();
    void placeTimeLabel(const QPointF &at);
    void showHandleTime(const QDateTime &time, const QPointF &at);
    QRect visibleRect() const;
    void retranslate();

    int m_divisions = 24;
    int m_selectedRow = -1;
    int m_clickedColumn = -1;
    QDate m_day = QDate::currentDate();
    mutable QMap<int, Row> m_rows;
    QPointF m_doubleClickPoint{-10, 0};
    QPointF m_playPoint{0, 0};
    QDateTime m_playTime;
    bool m_allRows = false;
    int m_playRow = -1;

    CutHandles m_cut;
    bool m_leftDown = false;
    // The release since the last press picked a time: the double click that
    // follows that press and release is the same gesture and picks it no more.
    bool m_releasePicked = false;
    // A cut handle moved since the last left press: its release places no mark.
    bool m_handleMoved = false;
    QLabel *m_timeLabel = nullptr;

    bool m_markMode = false;
    QPointF m_markPoint{-10, 0};
    QMap<int, QList<QDateTime>> m_marks;
    QMenu m_markMenu;
    QAction *m_addMarkAction = nullptr;
    QAction *m_deleteMarkAction = nullptr;

    QImage m_band;   // the bar band of one row, reused from paint to paint
    QCursor m_cutOpenCursor;
    QCursor m_cutDownCursor;
    Clock m_clock;
    AttentionBox m_attention;
};

// A plain value: the rows' growing vectors are moved by realloc.
Q_DECLARE_TYPEINFO(ChannelWindowWidget::RecordTimes, Q_PRIMITIVE_TYPE);

