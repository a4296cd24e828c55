// Which device-information reply is the door's answer after an off, and which
// of those prove the off heard: a reply answers the oldest request of its
// device, but one that may be an earlier page request's proves nothing.

#include "core/DeviceQueries.h"

#include <QtTest>

class TestDeviceQueries : public QObject
{
    Q_OBJECT

private slots:
    void repliesInTheOrderAsked_data();
    void repliesInTheOrderAsked();
};

void TestDeviceQueries::repliesInTheOrderAsked_data()
{
    // Requests in order, "p" a page's, "d" the door's question after an off
    // (of device 1 unless "@2"); then what each reply of device 1 is taken for:
    // "page", "proof" (the door's, proving) or "door" (the door's, proving nothing).
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("taken");
    QTest::newRow("the door's alone") << QStringList{"d"} << QStringList{"proof"};
    QTest::newRow("a page's alone") << QStringList{"p"} << QStringList{"page"};
    QTest::newRow("a page's asked after the question")
        << QStringList{"d", "p"} << QStringList{"proof", "page"};
    QTest::newRow("the question behind a page's unanswered request")
        << QStringList{"p", "d"} << QStringList{"page", "door"};
    QTest::newRow("behind a page's request already answered")
        << QStringList{"p", "reply", "d"} << QStringList{"page", "proof"};
    QTest::newRow("another device's page request")
        << QStringList{"p@2", "d"} << QStringList{"proof"};
    QTest::newRow("a reply to nothing asked") << QStringList{} << QStringList{"page"};
}

void TestDeviceQueries::repliesInTheOrderAsked()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, taken);
    DeviceQueries queries;
    QStringList seen;
    auto word = [](DeviceQueries::Reply reply) {
        return !reply.door ? QStringLiteral("page") : reply.proves ? QStringLiteral("proof") : QStringLiteral("door");
    };
    for (const QString &step : asked) {
        if (step == QLatin1String("reply")) {
            seen << word(queries.answered(1));
            continue;
        }
        const int device = step.contains(QLatin1Char('@')) ? step.section(QLatin1Char('@'), 1).toInt() : 1;
        queries.posted(device, step.startsWith(QLatin1Char('d')));
    }
    while (seen.size() < taken.size())
        seen << word(queries.answered(1));
    QCOMPARE(seen, taken);
}

QTEST_MAIN(TestDeviceQueries)
#include "tst_device_queries.moc"
