// The search order of one recorder, road by road: each row plays a script of
// asks, answers, cancels, replaced searches, a dropped session and time, and
// compares what the rule says (posts and owners of answers).

#include "playback/RecorderSearchSession.h"

#include <QtTest>

namespace {

// Steps, separated by ";":
//   channels <n> (the recorder's channels are 1..n; 4 unless said)
//   | ask <ch> | batch <ch> | end <ch> | cancel | replace | drop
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
    const auto posted = [&happened](const RecorderSearchSession::Posts &posts) {
        for (int channel : posts.releases)
            happened.append(QStringLiteral("release ch%1").arg(channel));
        for (RecorderSearchSession::QueryId query : posts.searches) {
            happened.append(posts.fences.contains(query) ? QStringLiteral("fence ch%1").arg(posts.fences.value(query))
                                                         : QStringLiteral("send q%1").arg(query));
        }
        for (RecorderSearchSession::QueryId query : posts.givenUp)
            happened.append(QStringLiteral("give up q%1").arg(query));
    };
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.simplified().split(QLatin1Char(' '));
        const QString verb = words.value(0);
        const int value = words.value(1).toInt();
        now += 10;
        if (verb == QLatin1String("channels")) {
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
            happened.append((answer.query ? QStringLiteral("q%1 ").arg(answer.query) : QStringLiteral("- ")) + verb);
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
            happened.append(session.releaseFromElsewhere(value) ? QStringLiteral("elsewhere posted")
                                                                      : QStringLiteral("elsewhere held back"));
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
        << "ask 1; ask 2; batch 1; cancel; ask 2; batch 1; batch 1; end 1; batch 2; end 2; end 4; end 2"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch1", "release ch2", "fence ch4", "send q3",
                       "- batch", "- batch", "- end", "- batch", "- end", "- end", "release ch4", "q3 end",
                       "release ch2"};
    QTest::newRow("two channels cancelled on a recorder that stops: the fence's end frees the next")
        << "ask 1; ask 2; batch 1; cancel; ask 2; end 4; end 2"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch1", "release ch2", "fence ch4", "send q3",
                       "- end", "release ch4", "q3 end", "release ch2"};
    QTest::newRow("a pause in a cancelled answer: its rest and end before the fence's end are dropped")
        << "ask 1; batch 1; cancel; ask 1; time 1000; batch 1; end 1; end 4; end 1"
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
        << "ask 1; batch 1; time 61000; time 1000; replace; ask 1; cancel; ask 1; time 1000; batch 1; end 1; "
           "end 4; end 3; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "give up q1", "fence ch4", "send q2", "release ch1",
                       "fence ch3", "send q4", "- batch", "- end", "- end", "release ch4", "- end", "release ch3",
                       "q4 end", "release ch1"};
    QTest::newRow("given up, then answered late: the late answer is its own, the next search fenced")
        << "ask 1; time 61000; replace; ask 1; batch 1; end 1; end 4; batch 1; end 1"
        << QStringList{"send q1", "release ch1", "give up q1", "fence ch4", "send q2", "- batch", "- end", "- end",
                       "release ch4", "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("one channel, a lost end given up, then a cancel: the next waits for the cancelled end")
        << "channels 1; ask 1; batch 1; time 61000; time 1000; replace; ask 1; cancel; ask 1; time 1000; "
           "batch 1; end 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "give up q1", "send q2", "release ch1", "- batch",
                       "- end", "send q3", "q3 end", "release ch1"};
    QTest::newRow("cancelled before the recorder began to answer: its late answer is dropped before the fence's end")
        << "ask 1; cancel; ask 1; time 1000; batch 1; end 1; end 4; end 1"
        << QStringList{"send q1", "release ch1", "fence ch4", "send q2", "- batch", "- end", "- end",
                       "release ch4", "q2 end", "release ch1"};
    QTest::newRow("the fence on a channel another window searches: that window's answer first, whole")
        << "channels 2; ask 1; batch 1; cancel; ask 2; ask 1; batch 1; end 1; batch 2; end 2; end 2; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "fence ch2", "send q3", "- batch",
                       "- end", "q2 batch", "q2 end", "- end", "release ch2", "q3 batch", "q3 end",
                       "release ch1"};
    QTest::newRow("no channel free for a fence: held until an end frees one, then fenced there")
        << "channels 2; ask 1; ask 2; cancel; ask 1; ask 2; end 1; end 2; end 1; end 1; end 2"
        << QStringList{"send q1", "send q2", "release ch1", "release ch2", "- end", "send q3", "fence ch1",
                       "send q4", "- end", "q3 end", "- end", "release ch1", "q4 end", "release ch2"};
    QTest::newRow("one fence serves every channel released before it")
        << "ask 1; ask 2; cancel; ask 1; ask 2; end 4; end 1; end 2"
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
    QTest::newRow("answered past: the recorder is through with a query that never ended")
        << "ask 1; ask 2; end 2"
        << QStringList{"send q1", "send q2", "q2 end", "release ch1", "release ch2", "give up q1"};
    QTest::newRow("a release from elsewhere waits for the search of its channel")
        << "ask 1; elsewhere 1; elsewhere 2; end 1; elsewhere 1"
        << QStringList{"send q1", "elsewhere held back", "elsewhere posted", "q1 end", "release ch1",
                       "elsewhere posted"};
    QTest::newRow("a release from elsewhere waits for a replaced search of its channel")
        << "ask 1; replace; elsewhere 1; end 1; elsewhere 1"
        << QStringList{"send q1", "elsewhere held back", "- end", "release ch1", "elsewhere posted"};
    QTest::newRow("a release from elsewhere waits for a fence of its channel")
        << "ask 1; cancel; ask 1; elsewhere 4; end 4; elsewhere 4"
        << QStringList{"send q1", "release ch1", "fence ch4", "send q2", "elsewhere held back", "- end", "release ch4",
                       "elsewhere posted"};
    QTest::newRow("a dropped session: nothing released, the next of its channel goes out at once")
        << "ask 1; batch 1; drop; ask 1; ask 2"
        << QStringList{"send q1", "q1 batch", "send q2", "send q3"};
    QTest::newRow("the recorder answered past a replaced query that never ended: it is released")
        << "ask 1; replace; ask 2; end 2"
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
