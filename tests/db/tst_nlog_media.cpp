/*
 * Tests storing, filtering and deleting channel marks, video downloads, search history and kept
 * files through the log store. Each test fills a record struct, passes it to an add call, then
 * uses a struct of the same type as the filter for fetching or deleting. Fields left at zero or
 * empty generally do not narrow the result. Duplicates are refused for marks, downloads and
 * searches but accepted for kept files. One further test inspects a query plan to make sure that
 * an index serves the duplicate lookup for downloads.
 */
#include "db/SqlNlogDatabase.h"

#include "records/SharedRecords.h"
#include "nlog_fixture.h"

#include <QtTest>

// Every slot constructs its own NlogTestStore, and the exact row counts hold only if that store
// starts empty.
class NlogMediaTest : public QObject
{
    Q_OBJECT

private slots:
    void marksRoundTripAndFilter();
    void markDeletionTakesOneMinuteEitherSide();
    void downloadsRoundTrip();
    void finishedDownloadIsLookedUpByIndex();
    void searchHistoryRoundTrip();
    void keptFilesRoundTrip();
};

namespace {

// Builds either a row to store or a filter; as a filter, the time may be just a day, such as
// "2024-05-01".
ChanMarkDBInfo mark(double devid, int chanid, const char *time, const char *remark = "")
{
    ChanMarkDBInfo row;
    row.devid = devid;
    row.chanid = chanid;
    copyFixedText(row.time, time);
    copyFixedText(row.mark, remark);
    return row;
}

// Serves as row and filter alike; in a filter, zeros and empty strings leave that field open.
RecordSearchDBInfo search(double devid, int chanid, const char *begin, const char *end, int alarmtype, int dealtype)
{
    RecordSearchDBInfo row;
    row.devid = devid;
    row.chanid = chanid;
    copyFixedText(row.tmbegin, begin);
    copyFixedText(row.tmend, end);
    row.alarmtype = alarmtype;
    row.dealtype = dealtype;
    return row;
}

// Turns rows into sorted text, so comparisons do not depend on fetch order. The device id is cast
// to an integer because a double would print with six significant digits, turning 1234567 into
// 1.23457e+06.
QStringList markTimes(const QVector<ChanMarkDBInfo> &rows)
{
    QStringList times;
    for (const ChanMarkDBInfo &row : rows)
        times << QStringLiteral("%1/%2 %3").arg(qint64(row.devid)).arg(row.chanid).arg(QString::fromUtf8(row.time));
    times.sort();
    return times;
}

} // namespace

// Covers the identity of a mark, an exact round trip including quotes in the remark, and the
// filter rules.
void NlogMediaTest::marksRoundTripAndFilter()
{
    NlogTestStore fixture;
    ChanMarkDBInfo first = mark(3, 2, "2024-05-01 10:00:00", "entrance, \"gate\"");
    QVERIFY(fixture.store->addChanMark(first));
    // Adding fills in the id of the passed struct, which the lookup by id below relies on.
    QVERIFY(first.id > 0);
    // Device, channel and time identify a mark; the missing remark does not make this one
    // different, so it is refused.
    ChanMarkDBInfo same = mark(3, 2, "2024-05-01 10:00:00");
    QVERIFY(!fixture.store->addChanMark(same));
    // The loop copies each row because the elements of an initializer list are const, while adding
    // needs a struct it can modify. Each row differs from the first in just one of day, channel or
    // device, apart from its hour, so each filter part can be told apart.
    for (ChanMarkDBInfo row : {mark(3, 2, "2024-05-02 08:00:00"), mark(3, 1, "2024-05-01 11:00:00"),
                               mark(1234567, 2, "2024-05-01 12:00:00")})
        QVERIFY(fixture.store->addChanMark(row));
    QCOMPARE(fixture.rowCount("table_mark"), 4);

    ChanMarkDBInfo byId;
    byId.id = first.id;
    const QVector<ChanMarkDBInfo> stored = fixture.fetch(&SqlNlogDatabase::getChanMark, byId);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.at(0).devid, 3.0);
    QCOMPARE(stored.at(0).chanid, 2);
    QCOMPARE(QString(stored.at(0).time), QStringLiteral("2024-05-01 10:00:00"));
    QCOMPARE(QString::fromUtf8(stored.at(0).mark), QStringLiteral("entrance, \"gate\""));

    // The day alone matches any time on it, while the row of 2024-05-02 and those of other
    // channels or devices drop out.
    QCOMPARE(markTimes(fixture.fetch(&SqlNlogDatabase::getChanMark, mark(3, 2, "2024-05-01"))),
             QStringList{"3/2 2024-05-01 10:00:00"});
    // With device 0 the channel and day do not narrow the result either: all four rows come back,
    // including the one on channel 1 and the one from the next day.
    QCOMPARE(fixture.fetch(&SqlNlogDatabase::getChanMark, mark(0, 2, "2024-05-01")).size(), 4);
    // Device ids of seven digits match as whole numbers.
    QCOMPARE(markTimes(fixture.fetch(&SqlNlogDatabase::getChanMark, mark(1234567, 0, ""))),
             QStringList{"1234567/2 2024-05-01 12:00:00"});
    QVERIFY(fixture.store->isExistsMark(same));
}

// Deleting takes a click time rather than an exact mark: marks of the same device and channel
// within 60 seconds go, both ends included.
void NlogMediaTest::markDeletionTakesOneMinuteEitherSide()
{
    NlogTestStore fixture;
    for (ChanMarkDBInfo row : {mark(3, 2, "2024-05-01 09:59:29"), mark(3, 2, "2024-05-01 09:59:30"),
                               mark(3, 2, "2024-05-01 10:00:30"), mark(3, 2, "2024-05-01 10:01:30"),
                               mark(3, 2, "2024-05-01 10:01:31"), mark(3, 1, "2024-05-01 10:00:30"),
                               mark(4, 2, "2024-05-01 10:00:30")})
        QVERIFY(fixture.store->addChanMark(row));

    // The window runs from 09:59:30 to 10:01:30, so three of the seven marks go. Those one second
    // outside it stay, as do the marks at the click time on channel 1 and on device 4.
    ChanMarkDBInfo click = mark(3, 2, "2024-05-01 10:00:30");
    QVERIFY(fixture.store->delChanMark(click));
    QCOMPARE(markTimes(fixture.fetch(&SqlNlogDatabase::getChanMark, mark(0, 0, ""))),
             (QStringList{"3/1 2024-05-01 10:00:30", "3/2 2024-05-01 09:59:29", "3/2 2024-05-01 10:01:31",
                          "4/2 2024-05-01 10:00:30"}));

    // A time that cannot be parsed gives no window: the call still succeeds but removes nothing.
    ChanMarkDBInfo unreadable = mark(3, 2, "10 o'clock");
    QVERIFY(fixture.store->delChanMark(unreadable));
    QCOMPARE(fixture.rowCount("table_mark"), 4);
}

void NlogMediaTest::downloadsRoundTrip()
{
    NlogTestStore fixture;
    // The prefix has 11 characters, so 289 more make 300; the comparison further down shows that a
    // path this long is not cut on the way in or out.
    const QByteArray longPath = "/downloads/" + QByteArray(289, 'p');
    QCOMPARE(longPath.size(), 300);

    VideoDownDBInfo download;
    copyFixedText(download.name, "Lobby 1");
    copyFixedText(download.time, "2024-05-01 10:05:00");
    download.start = 1714550000;
    download.stop = 1714550600;
    download.devid = 7;
    download.chanid = 2;
    copyFixedText(download.path, longPath.constData());
    QVERIFY(fixture.store->addVideoDownload(download));

    // Device, channel, start and stop decide whether a download is a duplicate, so a new name and
    // path do not help, while another channel does.
    VideoDownDBInfo samePeriod = download;
    copyFixedText(samePeriod.name, "other name");
    copyFixedText(samePeriod.path, "/elsewhere.mp4");
    QVERIFY(!fixture.store->addVideoDownload(samePeriod));
    VideoDownDBInfo otherChannel = samePeriod;
    otherChannel.chanid = 3;
    QVERIFY(fixture.store->addVideoDownload(otherChannel));

    const QVector<VideoDownDBInfo> all = fixture.fetch(&SqlNlogDatabase::getVideoDownload);
    QCOMPARE(all.size(), 2);
    // Relies on rows coming back in the order they were added; the reference stays valid because
    // the vector is const and lives to the end of the test.
    const VideoDownDBInfo &stored = all.at(0);
    QCOMPARE(QString(stored.name), QStringLiteral("Lobby 1"));
    QCOMPARE(QString(stored.time), QStringLiteral("2024-05-01 10:05:00"));
    QCOMPARE(stored.start, 1714550000);
    QCOMPARE(stored.stop, 1714550600);
    QCOMPARE(stored.pos, 0);
    QCOMPARE(stored.devid, 7);
    QCOMPARE(stored.chanid, 2);
    QCOMPARE(QByteArray(stored.path), longPath);

    VideoDownDBInfo channelThree;
    channelThree.devid = 7;
    channelThree.chanid = 3;
    QCOMPARE(fixture.fetch(&SqlNlogDatabase::getVideoDownload, channelThree).size(), 1);

    // Deletes using a fetched row, and only that one goes: the download on channel 3 shares its
    // device and period but remains.
    VideoDownDBInfo removal = stored;
    QVERIFY(fixture.store->delVideoDownload(removal));
    const QVector<VideoDownDBInfo> left = fixture.fetch(&SqlNlogDatabase::getVideoDownload);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).chanid, 3);
}

void NlogMediaTest::finishedDownloadIsLookedUpByIndex()
{
    // Before each finished download is stored, the store looks for the same
    // channel and span: on a long finished list that look must not read every row.
    NlogTestStore fixture;
    // Explaining returns plan steps instead of downloads, so the table needs no rows and the
    // compared numbers are arbitrary.
    QSqlQuery plan = fixture.sql(QStringLiteral("explain query plan select * from table_download where chanid=1 "
                                                "and devid=2 and start=3 and stop=4"));
    QStringList steps;
    // Column 3 of SQLite's plan output holds the readable description of the step.
    while (plan.next())
        steps << plan.value(3).toString();
    // Exactly one step that names an index is accepted; on failure, the joined steps are printed
    // to show the plan chosen.
    QVERIFY2(steps.size() == 1 && steps.first().contains(QLatin1String("USING INDEX")), qPrintable(steps.join('|')));
}

void NlogMediaTest::searchHistoryRoundTrip()
{
    NlogTestStore fixture;
    RecordSearchDBInfo first = search(5, 1, "2024-05-01 00:00:00", "2024-05-01 23:59:59", 2, 1);
    copyFixedText(first.mark, "night shift");
    QVERIFY(fixture.store->addSearchHistory(first));
    // Matches the first search in all but its remark and is still refused, so the remark plays no
    // part in spotting duplicates.
    RecordSearchDBInfo repeat = search(5, 1, "2024-05-01 00:00:00", "2024-05-01 23:59:59", 2, 1);
    QVERIFY(!fixture.store->addSearchHistory(repeat));
    for (RecordSearchDBInfo row : {search(5, 2, "2024-05-01 00:00:00", "2024-05-01 23:59:59", 2, 1),
                                   search(6, 1, "2024-05-01 00:00:00", "2024-05-01 23:59:59", 2, 1)})
        QVERIFY(fixture.store->addSearchHistory(row));

    RecordSearchDBInfo byId;
    byId.id = first.id;
    const QVector<RecordSearchDBInfo> stored = fixture.fetch(&SqlNlogDatabase::getSearchHistory, byId);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.at(0).devid, 5.0);
    QCOMPARE(stored.at(0).chanid, 1);
    QCOMPARE(QString(stored.at(0).tmbegin), QStringLiteral("2024-05-01 00:00:00"));
    QCOMPARE(QString(stored.at(0).tmend), QStringLiteral("2024-05-01 23:59:59"));
    QCOMPARE(stored.at(0).alarmtype, 2);
    QCOMPARE(stored.at(0).dealtype, 1);
    QCOMPARE(QString(stored.at(0).mark), QStringLiteral("night shift"));

    // All three stored searches share this begin time, and the open fields exclude none of them.
    RecordSearchDBInfo beginOnly = search(0, 0, "2024-05-01 00:00:00", "", 0, 0);
    QCOMPARE(fixture.fetch(&SqlNlogDatabase::getSearchHistory, beginOnly).size(), 3);

    // The same filter is used for fetching and deleting: it matches both channels of device 5,
    // leaving only the search of device 6.
    RecordSearchDBInfo deviceFive = search(5, 0, "", "", 0, 0);
    QCOMPARE(fixture.fetch(&SqlNlogDatabase::getSearchHistory, deviceFive).size(), 2);
    QVERIFY(fixture.store->delSearchHistory(deviceFive));
    QCOMPARE(fixture.rowCount("table_searchlog"), 1);

    QVERIFY(fixture.store->clearSearchHistory());
    QCOMPARE(fixture.rowCount("table_searchlog"), 0);
}

void NlogMediaTest::keptFilesRoundTrip()
{
    NlogTestStore fixture;
    VideoKeepDBInfo keep;
    // Single and double quotes together would break a statement with the text pasted in unescaped;
    // the name and path must come back unchanged.
    copyFixedText(keep.name, "clip's \"best\".mp4");
    copyFixedText(keep.time, "2024-05-01 10:00:00");
    copyFixedText(keep.path, "/media/clip's \"best\".mp4");
    // Copied before the first add, so it does not carry over the id given to that row.
    VideoKeepDBInfo twice = keep;
    QVERIFY(fixture.store->addKeepHistory(keep));
    // Unlike marks, downloads and searches, the same file may be recorded twice, which makes three
    // rows with the other file.
    QVERIFY(fixture.store->addKeepHistory(twice));
    VideoKeepDBInfo other;
    copyFixedText(other.name, "other.mp4");
    copyFixedText(other.path, "/media/other.mp4");
    QVERIFY(fixture.store->addKeepHistory(other));

    VideoKeepDBInfo byId;
    byId.id = keep.id;
    const QVector<VideoKeepDBInfo> stored = fixture.fetch(&SqlNlogDatabase::getKeepHistory, byId);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(QString(stored.at(0).name), QStringLiteral("clip's \"best\".mp4"));
    QCOMPARE(QString(stored.at(0).time), QStringLiteral("2024-05-01 10:00:00"));
    QCOMPARE(QString(stored.at(0).path), QStringLiteral("/media/clip's \"best\".mp4"));
    QCOMPARE(fixture.fetch(&SqlNlogDatabase::getKeepHistory).size(), 3);

    // Deleting by path removes both entries for that file at once, and the quotes must match here
    // as well.
    VideoKeepDBInfo byPath;
    copyFixedText(byPath.path, "/media/clip's \"best\".mp4");
    QVERIFY(fixture.store->delKeepHistory(byPath));
    const QVector<VideoKeepDBInfo> left = fixture.fetch(&SqlNlogDatabase::getKeepHistory);
    QCOMPARE(left.size(), 1);
    QCOMPARE(QString(left.at(0).name), QStringLiteral("other.mp4"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_GUILESS_MAIN(NlogMediaTest)
#include "tst_nlog_media.moc"
