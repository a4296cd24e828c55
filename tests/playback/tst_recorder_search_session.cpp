// The search order of one recorder, road by road: each row plays a script of
// asks, answers, cancels, give-ups, replaced searches, a dropped session and
// time, and compares what the rule says (posts and owners of answers).

#include "playback/RecorderSearchSession.h"

#include <QtTest>

namespace {

// Steps, separated by ";":
//   ask <ch> | batch <ch> | end <ch> | cancel | giveup | replace | drop
//   | time <ms> (passes, then the rule looks) | elsewhere <ch>
// What happened, one entry per post or answer:
//   "send q<n>", "release ch<c>", "q<n> batch" / "q<n> end" (the owner
//   named), "- batch" / "- end" (dropped), "elsewhere posted|held back".
QStringList play(const QString &script)
{
    RecorderSearchSession session;
    qint64 now = 10000;
    QList<RecorderSearchSession::QueryId> current;
    QStringList happened;
    const auto posted = [&happened](const RecorderSearchSession::Posts &posts) {
        for (int channel : posts.releases)
            happened.append(QStringLiteral("release ch%1").arg(channel));
        for (RecorderSearchSession::QueryId query : posts.searches)
            happened.append(QStringLiteral("send q%1").arg(query));
    };
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.simplified().split(QLatin1Char(' '));
        const QString verb = words.value(0);
        const int value = words.value(1).toInt();
        now += 10;
        if (verb == QLatin1String("ask")) {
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
        } else if (verb == QLatin1String("giveup")) {
            posted(session.giveUp(current, now));
        } else if (verb == QLatin1String("replace")) {
            posted(session.replaceAll(now));
            current.clear();
        } else if (verb == QLatin1String("drop")) {
            session.dropSession(now);
            current.clear();
        } else if (verb == QLatin1String("time")) {
            now += value;
            posted(session.advance(now));
        } else if (verb == QLatin1String("elsewhere")) {
            happened.append(session.releaseFromElsewhere(value, now) ? QStringLiteral("elsewhere posted")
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
    QTest::newRow("two channels cancelled: the next of one waits for the other's answers, then the recorder's end of it")
        << "ask 1; ask 2; batch 1; cancel; ask 2; time 600; batch 1; time 600; batch 1; end 1; batch 2; end 2; end 2"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch1", "release ch2", "- batch", "- batch",
                       "- end", "- batch", "- end", "send q3", "q3 end", "release ch2"};
    QTest::newRow("two channels cancelled on a recorder that stops: the next goes out after a quiet second")
        << "ask 1; ask 2; batch 1; cancel; ask 2; time 900; time 100; end 2"
        << QStringList{"send q1", "send q2", "q1 batch", "release ch1", "release ch2", "send q3", "q3 end",
                       "release ch2"};
    QTest::newRow("a replaced search answered to its end, the next behind it at once, one release")
        << "ask 1; batch 1; replace; ask 1; batch 1; end 1; batch 1; end 1"
        << QStringList{"send q1", "q1 batch", "send q2", "- batch", "- end", "q2 batch", "q2 end", "release ch1"};
    QTest::newRow("a replaced search and its successor given up: one release, the next waits a quiet second")
        << "ask 1; replace; ask 1; time 61000; giveup; ask 1; replace; ask 1; time 1000; end 1"
        << QStringList{"send q1", "send q2", "release ch1", "send q4", "q4 end", "release ch1"};
    QTest::newRow("cancelled before the recorder began to answer: the next waits for the late answer, not a quiet second")
        << "ask 1; cancel; ask 1; time 1000; time 1000; batch 1; end 1; end 1"
        << QStringList{"send q1", "release ch1", "- batch", "- end", "send q2", "q2 end", "release ch1"};
    QTest::newRow("a recorder seen to fall silent on a release: the next one cancelled unanswered waits a quiet second")
        << "ask 1; batch 1; cancel; ask 1; time 1000; cancel; ask 1; time 1000; end 1"
        << QStringList{"send q1", "q1 batch", "release ch1", "send q2", "release ch1", "send q3", "q3 end",
                       "release ch1"};
    QTest::newRow("a held query cancelled: never sent, its channel not released again")
        << "ask 1; batch 1; cancel; ask 1; cancel; batch 1; end 1; time 2000"
        << QStringList{"send q1", "q1 batch", "release ch1", "- batch", "- end"};
    QTest::newRow("a given-up search still takes its late answer")
        << "ask 1; giveup; batch 1; end 1"
        << QStringList{"send q1", "release ch1", "q1 batch", "q1 end"};
    QTest::newRow("a release from elsewhere waits for the search of its channel")
        << "ask 1; elsewhere 1; elsewhere 2; end 1; elsewhere 1"
        << QStringList{"send q1", "elsewhere held back", "elsewhere posted", "q1 end", "release ch1",
                       "elsewhere posted"};
    QTest::newRow("a dropped session: nothing released, the next of its channel waits a quiet second")
        << "ask 1; drop; ask 1; time 500; ask 2; time 500"
        << QStringList{"send q1", "send q3", "send q2"};
    QTest::newRow("the recorder answered past a replaced query that never ended: it is released")
        << "ask 1; replace; ask 2; end 2"
        << QStringList{"send q1", "send q2", "q2 end", "release ch1", "release ch2"};
}

void TestRecorderSearchSession::roads()
{
    QFETCH(QString, script);
    QFETCH(QStringList, happened);
    QCOMPARE(play(script), happened);
}

QTEST_MAIN(TestRecorderSearchSession)
#include "tst_recorder_search_session.moc"
