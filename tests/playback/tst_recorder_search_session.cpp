// The search order of one recorder, road by road: each row plays a script of
// asks, answers, cancels, replaced searches, a dropped session and time, and
// compares what the rule says (posts and owners of answers).

#include "playback/RecorderSearchSession.h"

#include <QtTest>

namespace {

// Steps, separated by ";":
//   ordered (the recorder first shows that it keeps the order of its
//   channels: queries of channels 1-4 asked together and answered one after
//   the other, two batches and the end each; those and what they posted are
//   not counted)
//   | channels <n> (the recorder's channels are 1..n; 4 unless said)
//   | ask <ch> (asks in a row go out at the same moment) | batch <ch> | end <ch> | cancel | replace | drop
//   | time <ms> (passes, then the rule looks) | elsewhere <ch>
// What happened, one entry per post or answer:
//   "send q<n>", "fence ch<c>", "release ch<c>", "give up q<n>",
//   "q<n> batch" / "q<n> end" (the owner named), "- batch" / "- end"
//   (dropped), "elsewhere posted|held back".
QStringList play(const QString &script)
{
    RecorderSearchSession session;
    session.setChannels({1, 2, 3, 4});
    qint64 now = 10000;
    QList<RecorderSearchSession::QueryId> current;
    QStringList happened;
    // Queries are numbered from the first after the ordered prelude.
    RecorderSearchSession::QueryId base = 0;
    const auto posted = [&happened, &base](const RecorderSearchSession::Posts &posts) {
        for (int channel : posts.releases)
            happened.append(QStringLiteral("release ch%1").arg(channel));
        for (RecorderSearchSession::QueryId query : posts.searches) {
            happened.append(posts.fences.contains(query) ? QStringLiteral("fence ch%1").arg(posts.fences.value(query))
                                                         : QStringLiteral("send q%1").arg(query - base));
        }
        for (RecorderSearchSession::QueryId query : posts.givenUp)
            happened.append(QStringLiteral("give up q%1").arg(query - base));
    };
    QString previous;
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.simplified().split(QLatin1Char(' '));
        const QString verb = words.value(0);
        const int value = words.value(1).toInt();
        // Asks in a row are one search's: they go out together.
        if (verb != QLatin1String("ask") || previous != verb)
            now += 10;
        previous = verb;
        if (verb == QLatin1String("ordered")) {
            RecorderSearchSession::Posts ignored;
            for (int channel = 1; channel <= 4; ++channel)
                base = session.ask(channel, now, &ignored);
            for (int channel = 1; channel <= 4; ++channel) {
                for (const bool end : {false, false, true}) {
                    now += 10;
                    session.answer(channel, end, now);
                }
            }
        } else if (verb == QLatin1String("channels")) {
            QList<int> channels;
            for (int channel = 1; channel <= value; ++channel)
                channels.append(channel);
            session.setChannels(channels);
        } else if (verb == QLatin1String("ask")) {
            RecorderSearchSession::Posts posts;
            current.append(session.ask(value, now, &posts));
            posted(posts);
        } else if (verb == QLatin1String("batch") || verb == QLatin1String("end")) {
            const RecorderSearchSession::Answer answer = session.answer(value, verb == QLatin1String("end"), now);
            happened.append((answer.query ? QStringLiteral("q%1 ").arg(answer.query - base) : QStringLiteral("- ")) + verb);
            posted(answer.posts);
        } else if (verb == QLatin1String("cancel")) {
            posted(session.cancel(current, now));
            current.clear();
        } else if (verb == QLatin1String("replace")) {
            posted(session.replaceAll(now));
            current.clear();
        } else if (verb == QLatin1String("drop")) {
            session.dropSession();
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
        << QStringList{"send q1", "send q2", "q1 end", "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("two channels cancelled: the next of one goes out behind a fence, the old answers before its end dropped")
        << "ordered; ask 1; ask 2; batch 1; cancel; ask 2; batch 1; batch 1; end 1; batch 2; end 2; end 4; end 2"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch1", "release ch2", "fence ch4", "send q3",
                       "- batch", "- batch", "- end", "- batch", "- end", "- end", "release ch4", "q3 end",
                       "release ch2"};
    QTest::newRow("two channels cancelled on a recorder that stops: the fence's end frees the next")
        << "ordered; ask 1; ask 2; batch 1; cancel; ask 2; end 4; end 2"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch1", "release ch2", "fence ch4", "send q3",
                       "- end", "release ch4", "q3 end", "release ch2"};
    QTest::newRow("a pause in a cancelled answer: its rest and end before the fence's end are dropped")
        << "ordered; ask 1; batch 1; cancel; ask 1; time 1000; batch 1; end 1; end 4; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "fence ch4", "send q2", "- batch", "- end", "- end",
                       "release ch4", "q2 end", "release ch1"};
    QTest::newRow("one channel, a pause in a cancelled answer: the next waits for its end")
        << "channels 1; ask 1; batch 1; cancel; ask 1; time 1000; batch 1; end 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "- batch", "- end", "send q2", "q2 end",
                       "release ch1"};
    QTest::newRow("one channel, a cancelled answer silenced: the next waits for its give-up")
        << "channels 1; ask 1; batch 1; cancel; ask 1; time 60000; time 1000; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "q2 end", "release ch1"};
    QTest::newRow("a lost end given up, then a cancel: each next search goes out behind a fence")
        << "ordered; ask 1; batch 1; time 61000; time 1000; replace; ask 1; cancel; ask 1; time 1000; batch 1; end 1; "
           "end 4; end 3; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "give up q1", "fence ch4", "send q2", "release ch1",
                       "fence ch3", "send q4", "- batch", "- end", "- end", "release ch4", "- end", "release ch3",
                       "q4 end", "release ch1"};
    QTest::newRow("given up, then answered late: the late answer is its own, the next search fenced")
        << "ordered; ask 1; time 61000; replace; ask 1; batch 1; end 1; end 4; batch 1; end 1"
        << QStringList{"send q1", "release ch1", "give up q1", "fence ch4", "send q2", "- batch", "- end", "- end",
                       "release ch4", "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("one channel, a lost end given up, then a cancel: the next waits for the cancelled end")
        << "channels 1; ask 1; batch 1; time 61000; time 1000; replace; ask 1; cancel; ask 1; time 1000; "
           "batch 1; end 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "give up q1", "send q2", "release ch1", "- batch",
                       "- end", "send q3", "q3 end", "release ch1"};
    QTest::newRow("cancelled before the recorder began to answer: its late answer is dropped before the fence's end")
        << "ordered; ask 1; cancel; ask 1; time 1000; batch 1; end 1; end 4; end 1"
        << QStringList{"send q1", "release ch1", "fence ch4", "send q2", "- batch", "- end", "- end",
                       "release ch4", "q2 end", "release ch1"};
    QTest::newRow("the fence on a channel another window searches: that window's answer first, whole")
        << "ordered; channels 2; ask 1; batch 1; cancel; ask 2; ask 1; batch 1; end 1; batch 2; end 2; end 2; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "fence ch2", "send q3", "- batch",
                       "- end", "q2 batch", "q2 end", "- end", "release ch2", "q3 batch", "q3 end",
                       "release ch1"};
    QTest::newRow("no channel free for a fence: held until an end frees one, then fenced there")
        << "ordered; channels 2; ask 1; ask 2; cancel; ask 1; ask 2; end 1; end 2; end 1; end 1; end 2"
        << QStringList{"send q1", "send q2", "release ch1", "release ch2", "- end", "send q3", "fence ch1",
                       "send q4", "- end", "q3 end", "- end", "release ch1", "q4 end", "release ch2"};
    QTest::newRow("one fence serves every channel released before it")
        << "ordered; ask 1; ask 2; cancel; ask 1; ask 2; end 4; end 1; end 2"
        << QStringList{"send q1", "send q2", "release ch1", "release ch2", "fence ch4", "send q3", "send q5",
                       "- end", "release ch4", "q3 end", "release ch1", "q5 end", "release ch2"};
    QTest::newRow("a held query cancelled: never sent, its channel not released again")
        << "channels 1; ask 1; batch 1; cancel; ask 1; cancel; batch 1; end 1; time 70000"
        << QStringList{"send q1", "q1 batch", "release ch1", "- batch", "- end"};
    QTest::newRow("unanswered for the give-up time: given up and released, a late answer still reaches it")
        << "ask 1; time 61000; batch 1; end 1"
        << QStringList{"send q1", "release ch1", "give up q1", "q1 batch", "q1 end"};
    QTest::newRow("each query's give-up counts from when it went out")
        << "ask 1; time 30000; ask 2; time 31000; time 30000"
        << QStringList{"send q1", "send q2", "release ch1", "give up q1", "release ch2", "give up q2"};
    QTest::newRow("pauses shorter than the give-up time give nothing up")
        << "ask 1; ask 2; time 60000; batch 1; time 60000; end 1; time 60000; end 2"
        << QStringList{"send q1", "send q2", "q1 batch", "q1 end", "release ch1", "q2 end", "release ch2"};
    QTest::newRow("answered past on a recorder that keeps the order: a wanted query waits for its give-up")
        << "ordered; ask 1; ask 2; end 2; time 61000"
        << QStringList{"send q1", "send q2", "q2 end", "release ch2", "release ch1", "give up q1"};
    QTest::newRow("channels mixed: an answer of another channel ends no wanted query")
        << "ask 1; ask 2; batch 1; batch 2; batch 1; end 2; batch 1; end 1"
        << QStringList{"send q1", "send q2", "q1 batch", "q2 batch", "q1 batch", "q2 end", "release ch2",
                       "q1 batch", "q1 end", "release ch1"};
    QTest::newRow("channels mixed on a recorder that kept the order: no wanted query ended")
        << "ordered; ask 1; ask 2; batch 2; batch 1; end 1; end 2"
        << QStringList{"send q1", "send q2", "q2 batch", "q1 batch", "q1 end", "release ch1", "q2 end",
                       "release ch2"};
    QTest::newRow("channels seen mixed: no fence any more, the next of a cancelled channel held")
        << "ordered; ask 1; ask 2; batch 2; batch 1; end 1; end 2; ask 1; batch 1; cancel; ask 1; end 1; end 1"
        << QStringList{"send q1", "send q2", "q2 batch", "q1 batch", "q1 end", "release ch1", "q2 end",
                       "release ch2", "send q3", "q3 batch", "release ch1", "- end", "send q4", "q4 end",
                       "release ch1"};
    QTest::newRow("order not known: the next of a cancelled channel held until the cancelled end")
        << "ask 1; batch 1; cancel; ask 1; batch 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "- batch", "- end", "send q2", "q2 batch", "q2 end",
                       "release ch1"};
    QTest::newRow("order not known, a recorder that stops: the next waits for the cancelled one's give-up")
        << "ask 1; batch 1; cancel; ask 1; time 61000; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "q2 end", "release ch1"};
    QTest::newRow("order not known: another channel's search goes out at once")
        << "ask 1; batch 1; cancel; ask 2; end 2; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "q2 end", "release ch2", "- end"};
    QTest::newRow("asked together, but answers of one batch show no order")
        << "ask 1; ask 2; ask 3; ask 4; batch 1; end 1; batch 2; end 2; batch 3; end 3; batch 4; end 4; "
           "ask 1; batch 1; cancel; ask 1; end 1; end 1"
        << QStringList{"send q1", "send q2", "send q3", "send q4", "q1 batch", "q1 end", "release ch1", "q2 batch",
                       "q2 end", "release ch2", "q3 batch", "q3 end", "release ch3", "q4 batch", "q4 end",
                       "release ch4", "send q5", "q5 batch", "release ch1", "- end", "send q6", "q6 end",
                       "release ch1"};
    QTest::newRow("answered one after the other, but asked apart: no order shown")
        << "ask 1; time 100; ask 2; time 100; ask 3; time 100; ask 4; batch 1; batch 1; end 1; batch 2; batch 2; "
           "end 2; batch 3; batch 3; end 3; batch 4; end 4; ask 1; batch 1; cancel; ask 1; end 1; end 1"
        << QStringList{"send q1", "send q2", "send q3", "send q4", "q1 batch", "q1 batch", "q1 end", "release ch1",
                       "q2 batch", "q2 batch", "q2 end", "release ch2", "q3 batch", "q3 batch", "q3 end",
                       "release ch3", "q4 batch", "q4 end", "release ch4", "send q5", "q5 batch", "release ch1",
                       "- end", "send q6", "q6 end", "release ch1"};
    QTest::newRow("one whole answer, three slow starts: one proof, the next of a cancelled channel held")
        << "ask 1; ask 2; ask 3; ask 4; batch 1; batch 1; end 1; batch 2; batch 3; batch 4; cancel; ask 2; "
           "batch 2; end 2; batch 2; end 2"
        << QStringList{"send q1", "send q2", "send q3", "send q4", "q1 batch", "q1 batch", "q1 end", "release ch1",
                       "q2 batch", "q3 batch", "q4 batch", "release ch2", "release ch3", "release ch4", "- batch",
                       "- end", "send q5", "q5 batch", "q5 end", "release ch2"};
    QTest::newRow("a new connection shows its order anew")
        << "ordered; ask 1; batch 1; cancel; drop; ask 1; batch 1; cancel; ask 1; end 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "q2 batch", "release ch1", "- end",
                       "send q3", "q3 end", "release ch1"};
    QTest::newRow("a release from elsewhere waits for the search of its channel")
        << "ask 1; elsewhere 1; elsewhere 2; end 1; elsewhere 1"
        << QStringList{"send q1", "elsewhere held back", "elsewhere posted", "q1 end", "release ch1",
                       "elsewhere posted"};
    QTest::newRow("a release from elsewhere waits for a replaced search of its channel")
        << "ask 1; replace; elsewhere 1; end 1; elsewhere 1"
        << QStringList{"send q1", "elsewhere held back", "- end", "release ch1", "elsewhere posted"};
    QTest::newRow("a release from elsewhere waits for a fence of its channel")
        << "ordered; ask 1; cancel; ask 1; elsewhere 4; end 4; elsewhere 4"
        << QStringList{"send q1", "release ch1", "fence ch4", "send q2", "elsewhere held back", "- end", "release ch4",
                       "elsewhere posted"};
    QTest::newRow("a dropped session: nothing released, the next of its channel goes out at once")
        << "ask 1; batch 1; drop; ask 1; ask 2"
        << QStringList{"send q1", "q1 batch", "send q2", "send q3"};
    QTest::newRow("the recorder answered past a replaced query that never ended: it is released")
        << "ordered; ask 1; replace; ask 2; end 2"
        << QStringList{"send q1", "send q2", "q2 end", "release ch1", "release ch2"};
    QTest::newRow("a replaced search answered to its end, the next behind it at once, one release")
        << "ask 1; batch 1; replace; ask 1; batch 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "send q2", "- batch", "- end", "q2 batch", "q2 end", "release ch1"};
}

void TestRecorderSearchSession::roads()
{
    QFETCH(QString, script);
    QFETCH(QStringList, happened);
    QCOMPARE(play(script), happened);
}

QTEST_MAIN(TestRecorderSearchSession)
#include "tst_recorder_search_session.moc"
