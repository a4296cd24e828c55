// The finished list's file index: every listed file is found however its path
// is spelled, through reloads and appended rows, and no other file is.

#include "playback/FinishedFileIndex.h"

#include <QtTest>

// The paths are text alone: no test creates these files on disk, so a match has to come from
// comparing spellings. Each test builds its own index, so nothing carries over from one to the
// next.
class TestFinishedFileIndex : public QObject
{
    Q_OBJECT

private slots:
    void spellingsOfOneFile_data();
    void spellingsOfOneFile();
    void everyRowOfALongListIsFound();
    void reloadForgetsTheRowsBefore();
};

void TestFinishedFileIndex::spellingsOfOneFile_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("listed");
    QTest::newRow("same") << "/data/down/1_0_a.dav" << "/data/down/1_0_a.dav" << true;
    QTest::newRow("doubled slash") << "/data//down/1_0_a.dav" << "/data/down/1_0_a.dav" << true;
    QTest::newRow("dot folder asked") << "/data/down/1_0_a.dav" << "/data/./down/1_0_a.dav" << true;
    // The folder "old" and the ".." after it cancel out, so the stored path names
    // /data/down/1_0_a.dav.
    QTest::newRow("parent folder stored") << "/data/old/../down/1_0_a.dav" << "/data/down/1_0_a.dav" << true;
    QTest::newRow("other folder") << "/data/down/1_0_a.dav" << "/data/old/1_0_a.dav" << false;
    QTest::newRow("other name") << "/data/down/1_0_a.dav" << "/data/down/1_0_b.dav" << false;
    // The asked path is the stored one without its suffix; matching by the beginning of a path
    // would wrongly find it.
    QTest::newRow("part of the name") << "/data/down/1_0_a.dav" << "/data/down/1_0_a" << false;
}

void TestFinishedFileIndex::spellingsOfOneFile()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, listed);
    FinishedFileIndex reloaded;
    // The row in question sits between two others, first in a reload and then through append(), so
    // both ways of filling the index must give the same answer.
    reloaded.rebuild({QStringLiteral("/data/down/first.dav"), stored, QStringLiteral("/data/down/last.dav")});
    QCOMPARE(reloaded.contains(asked), listed);
    FinishedFileIndex appended;
    appended.rebuild({QStringLiteral("/data/down/first.dav")});
    appended.append(stored);
    appended.append(QStringLiteral("/data/down/last.dav"));
    QCOMPARE(appended.contains(asked), listed);
}

void TestFinishedFileIndex::everyRowOfALongListIsFound()
{
    // Row 17 gives /data/down/1_1_20200501080000_17.dav. The paths do not arrive in text order:
    // row 10, "1_10_", sorts before row 2, "1_2_".
    const auto path = [](int row) { return QStringLiteral("/data/down/1_%1_20200501080000_%2.dav").arg(row % 16).arg(row); };
    QVector<QString> paths;
    for (int row = 0; row < 5000; row += 2)
        paths.append(path(row));
    FinishedFileIndex index;
    index.rebuild(paths);
    // Rows finished since the reload join in between the others.
    for (int row = 1; row < 5000; row += 4)
        index.append(path(row));
    for (int row = 0; row < 5000; ++row) {
        // Even rows came with the reload and rows 1, 5, 9 and so on were appended; rows 3, 7, 11
        // and so on were never added and must not be found.
        const bool listed = row % 2 == 0 || row % 4 == 1;
        QVERIFY2(index.contains(path(row)) == listed, qPrintable(path(row)));
    }
}

void TestFinishedFileIndex::reloadForgetsTheRowsBefore()
{
    FinishedFileIndex index;
    index.rebuild({QStringLiteral("/data/down/deleted.dav"), QStringLiteral("/data/down/kept.dav")});
    index.append(QStringLiteral("/data/down/appended.dav"));
    // Has to drop the appended row as well as the reloaded ones.
    index.rebuild({QStringLiteral("/data/down/kept.dav")});
    QVERIFY(!index.contains(QStringLiteral("/data/down/deleted.dav")));
    QVERIFY(!index.contains(QStringLiteral("/data/down/appended.dav")));
    QVERIFY(index.contains(QStringLiteral("/data/down/kept.dav")));
    index.rebuild({});
    QVERIFY(!index.contains(QStringLiteral("/data/down/kept.dav")));
}

QTEST_MAIN(TestFinishedFileIndex)
#include "tst_finished_file_index.moc"
