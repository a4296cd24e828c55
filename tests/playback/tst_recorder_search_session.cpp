// The search rule of one recorder, road by road: each row plays a script of
// asks, answers, cancels, replaced searches, a dropped session and time, and
// compares what the rule says (posts and owners of answers).

#include "playback/RecorderSearchSession.h"

#include <QtTest>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kFirstDay = 1714521600;

// A whole day of the search, day 1 the first.
SearchSpan daySpan(int day)
{
    SearchSpan span;
    span.from = kFirstDay + (day - 1) * 86400;
    span.to = span.from + 86399;
    return span;
}

// Steps, separated by ";":
//   ask <ch> [day <d>] [motion] [open|wide] (asks in a row go out at the
//   same moment; day 1 and all types unless said; open: no start; wide: no
//   start nor end) | batch <ch> [day <d>] (two records of
//   that day, none sent before) | first <ch> (the first batch's records
//   again) | edge <ch> [day <d>] (the day's last two records, one over
//   midnight) | unkept <ch> (a batch that could not be kept) | mark <ch>
//   [q<n>] (two records in the span of marker q<n>, else of the oldest
//   marker not answered so far by a mark step)
//   | end <ch> | cancel | replace | drop | time <ms> (passes, then the rule
//   looks) | elsewhere <ch>
// What happened, one entry per post or answer:
//   "send q<n>", "mark q<n>" (an order marker sent), "release ch<c>",
//   "give up q<n>",
//   "q<n> batch" / "q<n> end" (the owner named), "- batch" / "- end"
//   (dropped), followed by ", also q<m>" for each later query that keeps the
//   batch's records too, ", whole q<m>" for each told whole by the end, and
//   ", untold" for an end that can't be told whole; "elsewhere
//   posted|held back".
QStringList play(const QString &script)
{
    RecorderSearchSession session;
    qint64 now = 10000;
    QList<RecorderSearchSession::QueryId> current;
    QList<RecorderSearchSession::QueryId> everyAsked;
    QStringList happened;
    // The markers' spans, answered in the order they went out.
    QList<SearchSpan> markerSpans;
    QHash<RecorderSearchSession::QueryId, SearchSpan> markerOf;
    const auto posted = [&happened, &markerSpans, &markerOf](const RecorderSearchSession::Posts &posts) {
        for (int channel : posts.releases)
            happened.append(QStringLiteral("release ch%1").arg(channel));
        for (RecorderSearchSession::QueryId query : posts.searches) {
            const bool marker = std::any_of(posts.markers.begin(), posts.markers.end(),
                                            [query](const auto &marker) { return marker.id == query; });
            happened.append((marker ? QStringLiteral("mark q%1") : QStringLiteral("send q%1")).arg(query));
        }
        for (const auto &marker : posts.markers) {
            markerSpans.append(marker.span);
            markerOf.insert(marker.id, marker.span);
        }
        for (RecorderSearchSession::QueryId query : posts.givenUp) {
            happened.append(QStringLiteral("give up q%1").arg(query)
                            + (posts.givenUpEndTaken.contains(query) ? QStringLiteral(", its end maybe taken")
                                                                      : QString()));
        }
    };
    QString previous;
    int batches = 0;
    RecordAttribute firstBatch[2];
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.simplified().split(QLatin1Char(' '));
        const QString verb = words.value(0);
        const int value = words.value(1).toInt();
        const int day = words.value(2) == QLatin1String("day") ? words.value(3).toInt() : 1;
        const int kind = words.contains(QStringLiteral("motion")) ? 1 : 0;
        // Asks in a row are one search's: they go out together.
        if (verb != QLatin1String("ask") || previous != verb)
            now += 10;
        previous = verb;
        if (verb == QLatin1String("ask")) {
            RecorderSearchSession::Posts posts;
            SearchSpan span = daySpan(day);
            if (words.contains(QStringLiteral("open")) || words.contains(QStringLiteral("wide")))
                span.from = std::numeric_limits<qint64>::min();
            if (words.contains(QStringLiteral("wide")))
                span.to = std::numeric_limits<qint64>::max();
            current.append(session.ask(value, span, now, &posts, kind));
            everyAsked.append(current.last());
            posted(posts);
        } else if (QStringList{"batch", "first", "edge", "unkept", "end", "mark"}.contains(verb)) {
            // A recorder lists each record once in one answer: each batch its
            // own records, unless it lists the first batch's again.
            RecordAttribute records[2];
            const qint64 start = daySpan(day).from + 10 * 3600 + 600 * batches++;
            records[0] = RecordAttribute::forRange(start, start + 300);
            records[1] = RecordAttribute::forRange(start + 300, start + 600);
            if (verb == QLatin1String("first")) {
                std::copy(std::begin(firstBatch), std::end(firstBatch), std::begin(records));
            } else if (verb == QLatin1String("edge")) {
                // The last of the day, one of them over midnight.
                records[0] = RecordAttribute::forRange(daySpan(day).from + 22 * 3600, daySpan(day).from + 23 * 3600);
                records[1] = RecordAttribute::forRange(daySpan(day).from + 23 * 3600 + 1800, daySpan(day).to + 1801);
            } else if (verb == QLatin1String("mark")) {
                const QString named = words.value(2);
                SearchSpan markerSpan{0, 0};
                if (named.startsWith(QLatin1Char('q')))
                    markerSpan = markerOf.value(named.mid(1).toULongLong());
                else if (!markerSpans.isEmpty())
                    markerSpan = markerSpans.takeFirst();
                records[0] = RecordAttribute::forRange(markerSpan.from, markerSpan.from + 1);
                records[1] = RecordAttribute::forRange(markerSpan.from + 1, markerSpan.from + 2);
            } else if (batches == 1) {
                std::copy(std::begin(records), std::end(records), std::begin(firstBatch));
            }
            const bool end = verb == QLatin1String("end");
            const RecordAttribute *sent = end || verb == QLatin1String("unkept") ? nullptr : records;
            const RecorderSearchSession::Answer answer = session.answer(value, sent, end ? 0 : 2, now);
            QString line = (answer.query ? QStringLiteral("q%1 ").arg(answer.query) : QStringLiteral("- "))
                           + (end ? QStringLiteral("end") : QStringLiteral("batch"));
            for (RecorderSearchSession::QueryId also : answer.alsoFor)
                line += QStringLiteral(", also q%1").arg(also);
            for (const RecorderSearchSession::Answer::Late &late : answer.late)
                line += QStringLiteral(", late q%1").arg(late.query);
            for (RecorderSearchSession::QueryId whole : answer.wholeAlso)
                line += QStringLiteral(", whole q%1").arg(whole);
            for (RecorderSearchSession::QueryId untold : answer.untoldAlso)
                line += QStringLiteral(", untold q%1").arg(untold);
            if (answer.untold)
                line += QStringLiteral(", untold");
            happened.append(line);
            posted(answer.posts);
        } else if (verb == QLatin1String("cancel")) {
            posted(session.cancel(current, now));
            current.clear();
        } else if (verb == QLatin1String("replace")) {
            posted(session.replaceAll(now));
            current.clear();
        } else if (verb == QLatin1String("drop")) {
            // Every query so far went out on the connection that ended.
            posted(session.dropEndedConnection(everyAsked, now));
            current.clear();
        } else if (verb == QLatin1String("time")) {
            now += value;
            posted(session.advance(now));
        } else if (verb == QLatin1String("elsewhere")) {
            const bool posted = session.mayReleaseFromElsewhere(value);
            if (posted)
                session.releasedFromElsewhere(value);
            happened.append(posted ? QStringLiteral("elsewhere posted") : QStringLiteral("elsewhere held back"));
        }
    }
    return happened;
}

} // namespace

class TestRecorderSearchSession : public QObject
{
    Q_OBJECT

private slots:
    void roads_data();
    void roads();
    void historiesStayFew();
};

void TestRecorderSearchSession::roads_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("happened");

    QTest::newRow("one channel: its answers, then its release")
        << "ask 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "q1 end", "release ch1"};
    QTest::newRow("a channel in two windows: released once, after the second's end")
        << "ask 1; ask 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "send q2", "q1 end, whole q2", "q2 batch, also q1", "q2 end", "release ch1"};
    QTest::newRow("cancelled, another day, the device answers on: out at once, the cancelled rest dropped")
        << "ask 1; batch 1; cancel; ask 1 day 2; batch 1; batch 1; end 1; batch 1 day 2; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "- batch", "- batch", "- end", "q2 batch",
                       "q2 end", "release ch1"};
    QTest::newRow("cancelled, another day, the device stops: its records known by their times, the end after them its own")
        << "ask 1; batch 1; cancel; ask 1 day 2; batch 1 day 2; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("cancelled, another day, the device stops and finds nothing: a marker tells its one end its own")
        << "ask 1; batch 1; cancel; ask 1 day 2; end 1; time 300; mark 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "- end", "mark q3", "- batch, whole q2",
                       "release ch1", "- end"};
    QTest::newRow("cancelled, another day, the device stops and finds nothing, the marker lost: given up, its end maybe taken")
        << "ask 1; batch 1; cancel; ask 1 day 2; end 1; time 300; time 61000"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "- end", "mark q3", "release ch1",
                       "give up q2, its end maybe taken"};
    QTest::newRow("cancelled, another day, channels mixed: another channel's answers change nothing")
        << "ask 1; ask 2; batch 1; cancel; ask 1 day 2; batch 2; end 2; batch 1 day 2; end 1"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch1", "release ch2", "send q3", "- batch", "- end",
                       "q3 batch", "q3 end", "release ch1"};
    QTest::newRow("two cancelled before, another day each: their ends first, then its own")
        << "ask 1; cancel; ask 1 day 2; cancel; ask 1 day 3; end 1; end 1; end 1"
        << QStringList{"send q1", "release ch1", "send q2", "release ch1", "send q3", "- end", "- end", "q3 end",
                       "release ch1"};
    QTest::newRow("the device ignores one release and honours the next")
        << "ask 1; batch 1; cancel; ask 1 day 2; batch 1; end 1; batch 1 day 2; cancel; ask 1 day 3; batch 1 day 3; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "- batch", "- end", "q2 batch", "release ch1",
                       "send q3", "q3 batch", "q3 end", "release ch1"};
    // The same day and types: the records are the same, so it goes out at
    // once. Its answer lists first what the cancelled one took: that batch
    // proves the recorder past the cancelled query, and an end before it is
    // not its own.
    QTest::newRow("cancelled, the same day, the device answers on: out at once, the cancelled rest its records too")
        << "ask 1; batch 1; cancel; ask 1; batch 1; end 1; first 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "- batch, also q2", "- end", "q2 batch",
                       "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("cancelled, the same day, the device stops: its answer repeats the cancelled one's first batch")
        << "ask 1; batch 1; cancel; ask 1; first 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "q2 batch", "q2 batch", "q2 end",
                       "release ch1"};
    // Whoever's the end, the answer before it was a whole one of its records.
    QTest::newRow("cancelled before any answer, the same day: whole at the one end, released at its give-up")
        << "ask 1; cancel; ask 1; batch 1; end 1; time 61000"
        << QStringList{"send q1", "release ch1", "send q2", "- batch, also q2", "q2 end", "release ch1"};
    // An order marker ahead of it, over a moment clear of both spans: the
    // first record there that meets neither is the marker's answer, so what
    // came before was the cancelled one's and what follows its end is its own.
    QTest::newRow("cancelled, the same day, other types, the device stops: the marker's answer, then its own end, whole")
        << "ask 1; batch 1; cancel; ask 1 motion; mark 1; end 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "mark q3", "send q2", "- batch", "- end", "q2 end",
                       "release ch1"};
    QTest::newRow("cancelled, the same day, other types, the device answers on: the cancelled rest, the marker's, its own")
        << "ask 1; batch 1; cancel; ask 1 motion; batch 1; end 1; mark 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "mark q3", "send q2", "- batch", "- end", "- batch",
                       "- end", "q2 batch", "q2 end", "release ch1"};
    // The batch may be the marker's, its end lost: the end may be the
    // search's own of an empty answer. Given up, saying its end may have been
    // taken.
    QTest::newRow("cancelled, the same day, other types, the marker's answer lost: given up")
        << "ask 1; batch 1; cancel; ask 1 motion; batch 1; end 1; time 61000"
        << QStringList{"send q1", "q1 batch", "release ch1", "mark q3", "send q2", "- batch", "- end",
                       "release ch1", "give up q2, its end maybe taken"};
    QTest::newRow("cancelled twice, other types each time: the last marker's answer tells them all")
        << "ask 1; batch 1; cancel; ask 1 motion; cancel; ask 1; batch 1; mark 1; end 1; mark 1; end 1; first 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "mark q3", "send q2", "release ch1", "mark q5",
                       "send q4", "- batch", "- batch, late q4", "- end", "- batch", "- end", "q4 batch", "q4 end",
                       "release ch1"};
    // A span with no start leaves a moment after it.
    QTest::newRow("cancelled over a span with no start, other types: a marker after the spans")
        << "ask 1 open; batch 1; cancel; ask 1 motion; batch 1; end 1; mark 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "mark q3", "send q2", "- batch", "- end", "- batch",
                       "- end", "q2 batch", "q2 end", "release ch1"};
    // A span with neither leaves no moment clear of it: no marker tells, it waits.
    QTest::newRow("cancelled over a span with no start nor end, other types: no marker, held until the cancelled end")
        << "ask 1 wide; batch 1; cancel; ask 1 motion; batch 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "- batch", "- end", "send q2", "q2 batch", "q2 end",
                       "release ch1"};
    // Given up, it holds no later search: no marker can tell its answer
    // from the next one's, yet the next goes out at once.
    QTest::newRow("given up over a span with no start nor end, other types: no marker, the next out at once")
        << "ask 1 wide; batch 1; time 61000; ask 1 motion"
        << QStringList{"send q1", "q1 batch", "release ch1", "give up q1", "send q2"};
    // A batch with a record of the cancelled day alone is not the next day's.
    QTest::newRow("cancelled, the next day's motion: a batch over midnight leaves it told")
        << "ask 1; batch 1; cancel; ask 1 day 2 motion; edge 1; batch 1 day 2; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "- batch", "q2 batch", "q2 end",
                       "release ch1"};
    QTest::newRow("a batch that could not be kept, then silence: given up saying it can't be told whole")
        << "ask 1; unkept 1; time 61000"
        << QStringList{"send q1", "q1 batch", "release ch1", "give up q1, its end maybe taken"};
    // A reply may come after its connection ended, in no order with the next
    // connection's answers.
    // A marker tells where the live answers stand, whatever the ended one does.
    QTest::newRow("an ended connection's query beside one of other types: a marker tells the end, the late answer fills nothing")
        << "ask 1; drop; ask 1 motion; end 1; time 300; mark 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "send q2", "- end", "mark q3", "- batch, whole q2", "release ch1", "- end",
                       "- batch", "- end"};
    // Its batch may have been the live query's of other types: not shown,
    // and the window says so.
    QTest::newRow("an ended connection's batch beside one of other types over its span: may be incomplete")
        << "ask 1; drop; ask 1 motion; batch 1; end 1; end 1"
        << QStringList{"send q1", "send q2", "- batch", "- end", "q2 end, untold", "release ch1"};
    // Among themselves too: a late end may be either's, so neither is over,
    // and a batch of the first still fills no window of other types.
    QTest::newRow("two ended queries, one late end: either's, the other's batch fills nothing")
        << "ask 1; ask 1 day 2; drop; end 1; ask 1 motion; batch 1; end 1; time 300; mark 1; end 1"
        << QStringList{"send q1", "send q2", "- end", "send q3", "- batch", "- end", "mark q4", "- batch, untold q3",
                       "release ch1", "- end"};
    // An end of the new connection says nothing of where an ended one's
    // answer stands: one it had begun may go on after it.
    // Its own answer lists the records the ended one listed before it went
    // out: an end before them is not its own.
    QTest::newRow("an ended connection's begun answer, an end, then the same search: whole at its own end")
        << "ask 1; batch 1; drop; ask 1; batch 1; end 1; first 1; end 1"
        << QStringList{"send q1", "q1 batch", "send q2", "- batch, also q2", "- end", "q2 batch", "q2 end",
                       "release ch1"};
    // Behind a marker still to answer, a batch that may be an ended
    // connection's is kept by none, but the recorder is busy on the channel.
    QTest::newRow("behind a marker, a batch that may be an ended connection's: nobody given up while it is busy")
        << "ask 1; batch 1; drop; ask 1 motion; cancel; ask 1; time 50000; batch 1; time 50000"
        << QStringList{"send q1", "q1 batch", "send q2", "release ch1", "mark q4", "send q3", "- batch"};
    // Whoever's the end, the answer before it was a whole one of its records;
    // its own end may still come, and its release then.
    QTest::newRow("an ended connection's query beside one of the same types: whole at the one end")
        << "ask 1; drop; ask 1; batch 1; end 1; end 1"
        << QStringList{"send q1", "send q2", "- batch, also q2", "q2 end", "q2 end", "release ch1"};
    QTest::newRow("given up and replaced: the same day goes out at once, a late answer's records are its own too")
        << "ask 1; batch 1; time 62000; replace; ask 1; batch 1; end 1; first 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "give up q1", "send q2", "- batch, also q2", "- end",
                       "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("a replaced search's end lost: the next one's records pass it, one release")
        << "ask 1; batch 1; replace; ask 1 day 2; batch 1 day 2; end 1"
        << QStringList{"send q1", "q1 batch", "send q2", "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("a replaced search answered to its end, the next behind it at once, one release")
        << "ask 1; batch 1; replace; ask 1; batch 1; end 1; first 1; end 1"
        << QStringList{"send q1", "q1 batch", "send q2", "- batch, also q2", "- end", "q2 batch", "q2 end",
                       "release ch1"};
    QTest::newRow("a held query cancelled: never sent, its channel not released again")
        << "ask 1 wide; batch 1; cancel; ask 1 motion; cancel; batch 1; end 1; time 70000"
        << QStringList{"send q1", "q1 batch", "release ch1", "- batch", "- end"};
    QTest::newRow("another channel's search goes out at once")
        << "ask 1; batch 1; cancel; ask 2; end 2; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "q2 end", "release ch2", "- end"};
    QTest::newRow("unanswered for the give-up time: given up and released, a late answer still reaches it")
        << "ask 1; time 61000; batch 1; end 1"
        << QStringList{"send q1", "release ch1", "give up q1", "q1 batch", "q1 end"};
    QTest::newRow("each query's give-up counts from when it went out")
        << "ask 1; time 30000; ask 2; time 31000; time 30000"
        << QStringList{"send q1", "send q2", "release ch1", "give up q1", "release ch2", "give up q2"};
    QTest::newRow("pauses shorter than the give-up time give nothing up")
        << "ask 1; ask 1; time 60000; batch 1; time 60000; end 1; time 60000; end 1"
        << QStringList{"send q1", "send q2", "- batch, also q1, also q2", "q1 end, whole q2", "q2 end", "release ch1"};
    QTest::newRow("an answer of one channel restarts no other channel's give-up")
        << "ask 1; ask 2; time 60000; batch 1; time 1000; end 1"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch2", "give up q2", "q1 end", "release ch1"};
    QTest::newRow("channels mixed: an answer of another channel ends no wanted query")
        << "ask 1; ask 2; batch 1; batch 2; batch 1; end 2; batch 1; end 1"
        << QStringList{"send q1", "send q2", "q1 batch", "q2 batch", "q1 batch", "q2 end", "release ch2",
                       "q1 batch", "q1 end", "release ch1"};
    QTest::newRow("a release from elsewhere waits for the search of its channel")
        << "ask 1; elsewhere 1; elsewhere 2; end 1; elsewhere 1"
        << QStringList{"send q1", "elsewhere held back", "elsewhere posted", "q1 end", "release ch1",
                       "elsewhere posted"};
    QTest::newRow("a release from elsewhere waits for a replaced search of its channel")
        << "ask 1; replace; elsewhere 1; end 1; elsewhere 1"
        << QStringList{"send q1", "elsewhere held back", "- end", "release ch1", "elsewhere posted"};
    // A given-up motion search whose end may have been taken for a marker's,
    // on the channel's first recorded day: a marker after the spans settles
    // it, and nothing of it holds the next search of the day.
    QTest::newRow("cancelled, motion on the first recorded day: a marker after the spans tells it whole, then All whole")
        << "ask 1; batch 1; cancel; ask 1 motion; end 1; end 1; time 300; mark 1 q4; end 1; ask 1; first 1; batch 1; "
           "end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "mark q3", "send q2", "- end", "- end", "mark q4",
                       "- batch, whole q2", "release ch1", "- end", "send q5", "q5 batch", "q5 batch", "q5 end",
                       "release ch1"};
    QTest::newRow("cancelled, motion on the first recorded day, no marker answers: given up, then All still whole")
        << "ask 1; batch 1; cancel; ask 1 motion; end 1; end 1; time 300; time 61000; ask 1; end 1; first 1; batch 1; "
           "end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "mark q3", "send q2", "- end", "- end", "mark q4",
                       "release ch1", "give up q2, its end maybe taken", "mark q6", "send q5", "q2 end, untold",
                       "q5 batch", "q5 batch", "q5 end", "release ch1"};
    // A search lost with its connection and never answered: a marker tells
    // each later search of the channel whole, any day, any types.
    QTest::newRow("a search lost with its connection, never answered: later searches of the channel end whole")
        << "ask 1 day 2; drop; ask 1; batch 1; end 1; time 300; mark 1; end 1; replace; ask 1 day 3 motion; end 1; "
           "time 300; mark 1; end 1"
        << QStringList{"send q1", "send q2", "q2 batch", "- end", "mark q3", "- batch, whole q2", "release ch1",
                       "- end", "send q4", "- end", "mark q5", "- batch, whole q4", "release ch1", "- end"};
    QTest::newRow("a dropped session: nothing released, the next of its channel goes out at once")
        << "ask 1; batch 1; drop; ask 1; ask 2"
        << QStringList{"send q1", "q1 batch", "send q2", "send q3"};
}

void TestRecorderSearchSession::roads()
{
    QFETCH(QString, script);
    QFETCH(QStringList, happened);
    QCOMPARE(play(script), happened);
}

// Ends the channel can't place: one history for each place the recorder may
// stand among the queries due, times the ended connection's strays owed.
void TestRecorderSearchSession::historiesStayFew()
{
    RecorderSearchSession session;
    qint64 now = 10000;
    RecorderSearchSession::Posts posts;
    QList<RecorderSearchSession::QueryId> ended;
    for (int day = 1; day <= 3; ++day)
        ended.append(session.ask(1, daySpan(day), now, &posts));
    session.dropEndedConnection(ended, now);
    session.ask(1, daySpan(4), now, &posts);
    session.ask(1, daySpan(5), now, &posts);
    for (int i = 0; i < 40; ++i) {
        session.answer(1, nullptr, 0, now += 10);
        // Two live queries (three places), three strays (eight subsets).
        QVERIFY(session.histories(1).size() <= 3 * 8);
    }
    QVERIFY(!session.histories(1).empty());
}

QTEST_MAIN(TestRecorderSearchSession)
#include "tst_recorder_search_session.moc"
