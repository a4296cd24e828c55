#pragma once
// The playback page over the simulator, for the page tests of every road
// (search, search order, cut, downloads, time line): a page shown on a
// logged-in bridge, the operator's gestures on it and what they read back.

#include "players_fixture.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "playback/PlaybackRecordModel.h"
#include "playback/PlaybackWidget.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace PlaybackPage {

// A search condition of these (device, channel) pairs over the span.
QVariant channelSearch(const QList<QPair<int, int>> &channels, const QDateTime &begin, const QDateTime &end,
                       int recordType = 0);
QDateTime simulatedNow();

// The whole double click a user makes: in Qt 5 mouseDClick sends only the
// double-click event, while the bars act on its press and releases too.
void operatorDoubleClick(QWidget *widget, const QPoint &at);

// An item no refill from the model would make: it stands for what the tree
// showed before the devices changed.
QTreeWidgetItem *addStaleMark(QTreeWidget *tree);
bool hasStaleMark(QTreeWidget *tree);

// Every record window 1 holds lies in [begin, end].
bool recordsWithin(const PlaybackRecordModel &records, const QDateTime &begin, const QDateTime &end);
// The recorder records in whole hours: the records a search of whole hours finds.
int hoursIn(const QDateTime &begin, const QDateTime &end);
// The rows of a search that follows another of its channel: the device
// ignores or honours the release of a query object, and the later search asks
// for another day or for the earlier one's span again.
void addReleaseAndSpanRows(const char *ignores, const char *honours);
// The test site again, with channels 1 and 2 of the recorder holding `count`
// two-second records on the day, four seconds apart.
bool recordBusyDay(const QDate &day, int count);
// The test site again, its recorder's channels holding only these records on
// the day: (channel, count) two-second records four seconds apart, and the
// spanned channel these spans.
bool recordDay(const QDate &day, const QList<QPair<int, int>> &channelRecords, int spannedChannel = 0,
               const QList<QPair<QTime, QTime>> &spans = {});

// Closes whatever modal box opens (the time line's own notices are not ours).
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++closed;
                modal->close();
            }
        });
        m_poll.start();
    }
    int closed = 0;

private:
    QTimer m_poll;
};

// Reads and closes the attention boxes (MsgBox) that open.
class AttentionReader : public QObject
{
public:
    AttentionReader()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<MsgBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->textLabel()->text());
            if (const QLabel *title = box->findChild<QLabel *>(QStringLiteral("labelOne")))
                titles.append(title->text().trimmed());
            box->reject();
        });
        m_poll.start();
    }
    QStringList texts;
    QStringList titles;

private:
    QTimer m_poll;
};

// An earlier search of the three days before today, and the later one: the
// same span again, or three hours of five days ago.
struct EarlierAndLaterSpans
{
    explicit EarlierAndLaterSpans(bool sameSpan) : EarlierAndLaterSpans(simulatedNow().date(), sameSpan) {}
    EarlierAndLaterSpans(const QDate &today, bool sameSpan)
        : earlierBegin(today.addDays(-3), QTime(0, 0))
        , earlierEnd(today.addDays(-1), QTime(23, 59, 59))
        , begin(sameSpan ? earlierBegin : QDateTime(today.addDays(-5), QTime(10, 0)))
        , end(sameSpan ? earlierEnd : QDateTime(today.addDays(-5), QTime(13, 0)))
    {
    }

    const QDateTime earlierBegin;
    const QDateTime earlierEnd;
    const QDateTime begin;
    const QDateTime end;
};

// Counts the ends of the record answers the bridge hands to the page.
class RecordAnswerEnds : public QObject
{
public:
    RecordAnswerEnds()
    {
        connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, [this](void *data) {
            const auto *notice = static_cast<const DEVICENOTICE *>(data);
            if (notice->subType == 1010 && notice->count <= 0)
                ++count;
        });
    }

    int count = 0;
};

// Opens the page's download window with its button when it is hidden, starts
// every task and lets the simulator run until one more download has finished.
bool downloadAll(PlaybackWidget *page, PlayersFixture &fixture);

} // namespace PlaybackPage

// The base of the page test classes: each calls initPage() from its init()
// and cleanupPage() from its cleanup().
class PlaybackPageCase : public QObject
{
protected:
    void initPage();
    void cleanupPage();

    void search(const QVariant &cond);
    // The operator's cut of window 1's bar: a double click at the point, then Cut twice.
    void cutAt(const QPoint &onBar);
    // Opens the download window with its button, starts every task and lets the
    // simulator run until one more download has finished.
    bool downloadAll();
    // Lets the simulator answer and waits for the end of the search.
    void answer();
    // Lets simulated time pass in steps of 100 ms, the page taking each
    // step's answers and looking at the time, until done() or maxMs.
    bool runUntil(const std::function<bool()> &done, int maxMs, int stepMs = 100);
    // Stores the view plan (window, channel of device 1) unless it is stored,
    // picks it in the view list, sets the last three hours and presses Search.
    void searchViewPlan(int planviewId, const QList<QPair<int, int>> &windowChannels);
    // The point of window 1's bar two hours ago.
    QPoint pointOnFirstBar() const;
    // Puts channels 1-4 of device 1 into a group, so that the search panel's
    // tree lists them.
    void listChannelsInPanel();
    // Makes the group and puts these channels of device 1, named "channel
    // <n>", into it; the panel's tree lists them on its next refill.
    static void groupChannels(int groupId, const QString &groupName, const QList<int> &waynums, int firstBindId);
    // Ticks exactly these channels in the panel's tree, sets the span and
    // presses Search.
    void searchInPanel(const QList<int> &channels, const QDateTime &begin, const QDateTime &end);
    // The recorder shows that it answers its channels one after the other: a
    // search of channels 1-4 over three days, answered whole. The log is
    // cleared after it.
    void showChannelOrder();
    // The record searches (501) and releases (502) sent so far, as their codes.
    static QList<int> searchRequests();

    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<PlaybackWidget> m_page;
};
