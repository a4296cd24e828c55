/*
 * Checks that LocalTimeZone::readOnce() sets TZ to ":/etc/localtime" when the variable is unset,
 * keeps a value already there, even an empty one, and shifts no local time by doing so. TZ belongs
 * to the whole process, so setZone() puts the wanted start state in place before readOnce() runs.
 * Qt Test calls cleanup() after each test function, which brings back what the process inherited.
 */
#include "core/LocalTimeZone.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

class LocalTimeZoneTest : public QObject
{
    Q_OBJECT

private slots:
    void namesTheSystemZoneOnlyWhenUnset_data();
    void namesTheSystemZoneOnlyWhenUnset();
    void keepsEveryLocalTime();
    void cleanup();

private:
    // Read while the test object is built, before a test changes TZ. qgetenv() gives an empty
    // array for an unset variable as for an empty one, hence the flag beside it.
    QByteArray m_inherited = qgetenv("TZ");
    bool m_wasSet = qEnvironmentVariableIsSet("TZ");
};

namespace {

void setZone(bool set, const QByteArray &value)
{
    if (set)
        qputenv("TZ", value);
    else
        qunsetenv("TZ");
    // Makes the C library take up the changed TZ.
    tzset();
}

// Local wall times of instants around the year, a change of daylight saving time in
// both halves of the world among them.
QStringList localTimes()
{
    QStringList shown;
    for (qint64 day = 0; day < 366; day += 7) {
        // Weekly steps at changing hours: day 7 adds 7 hours, day 28 adds 28 % 24 = 4.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1767225600 + day * 86400 + 3600 * (day % 24));
        shown << at.toLocalTime().toString(Qt::ISODate) << QString::number(at.offsetFromUtc());
    }
    return shown;
}

} // namespace

void LocalTimeZoneTest::namesTheSystemZoneOnlyWhenUnset_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("unset") << false << QByteArray() << QByteArray(":/etc/localtime");
    QTest::newRow("a zone") << true << QByteArray("Pacific/Auckland") << QByteArray("Pacific/Auckland");
    QTest::newRow("empty: UTC") << true << QByteArray() << QByteArray();
}

void LocalTimeZoneTest::namesTheSystemZoneOnlyWhenUnset()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    if (!set && !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        QSKIP("this machine has no /etc/localtime");
    setZone(set, before);
    LocalTimeZone::readOnce();
    QVERIFY(qEnvironmentVariableIsSet("TZ"));
    QCOMPARE(qgetenv("TZ"), after);
}

void LocalTimeZoneTest::keepsEveryLocalTime()
{
    setZone(false, QByteArray());
    const QStringList unset = localTimes();
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    LocalTimeZone::readOnce();
    tzset();
    QCOMPARE(localTimes(), unset);
    // And Qt's name of it.
    QCOMPARE(QTimeZone::systemTimeZoneId(), zone);
}

void LocalTimeZoneTest::cleanup()
{
    setZone(m_wasSet, m_inherited);
}

QTEST_GUILESS_MAIN(LocalTimeZoneTest)
#include "tst_local_time_zone.moc"
