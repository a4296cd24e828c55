/*
 * Plays save-as copies through a DownloadProgressDialog and its work thread, then checks the files
 * on disk, the list of kept paths and what the user sees. Every test works in a fresh data folder
 * made by init(). Spies are attached before startSaveAs(), and the QTRY_ macros run the event loop
 * until copyEnded arrives. Only a completed copy may add its target to the kept paths; a
 * cancelled, failed, refused or abandoned one must leave them empty.
 */
#include "TestDataFolder.h"
#include "db/NlogRecords.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadProgressDialog.h"
#include "playback/WorkThread.h"
#include "players_fixture.h"
#include "records_fixture.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

using PlaybackRecords::keptPaths;
using PlaybackRecords::readFile;

// The same size always gives the same bytes, so a test may rebuild the expected contents instead
// of storing them. Neighbouring bytes differ and the sequence shifts by one from one 4096-byte
// block to the next: bytes 0, 1 and 2 are 0, 131 and 6, and byte 4096 is 1.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(int(size), '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + i / 4096) & 0xff);
    return bytes;
}

// A failed check returns from this helper alone: the test is marked failed, but its caller runs
// on. The file is closed on return, so the contents are flushed before a copy reads them.
void writeContents(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

class TestSaveAsCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void completedCopy_data();
    void completedCopy();
    void cancelKeepsNothing();
    void unreadableSource();
    void unwritableTarget();
    void targetIsSource();
    void destroyedWhileCopying();

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestSaveAsCopy::init()
{
    m_folder = std::make_unique<TestDataFolder>();
}

void TestSaveAsCopy::cleanup()
{
    // The database is released while the folder still exists; keep this order.
    SqlNlogDatabase::release();
    m_folder.reset();
}

void TestSaveAsCopy::completedCopy_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<qint64>>("chunks");
    const qint64 mib = WorkThread::kChunkBytes;
    // The list holds the size of each step, not a running total: three full chunks and a half make
    // 3.5. An exact multiple must not end with an empty step, and an empty file reports no step at
    // all.
    QTest::newRow("3.5 MiB") << 7 * mib / 2 << QList<qint64>{mib, mib, mib, mib / 2};
    QTest::newRow("exactly 1 MiB") << mib << QList<qint64>{mib};
    QTest::newRow("zero bytes") << qint64(0) << QList<qint64>{};
}

void TestSaveAsCopy::completedCopy()
{
    QFETCH(qint64, size);
    QFETCH(QList<qint64>, chunks);
    const QString source = m_folder->filePath("1_0_20240101080000.dav");
    const QString target = m_folder->filePath("1_0_copy.dav");
    const QByteArray bytes = pattern(size);
    writeContents(source, bytes);

    DownloadProgressDialog dialog;
    QSignalSpy progress(dialog.workThread(), &WorkThread::progress);
    QSignalSpy refreshed(&dialog, &DownloadProgressDialog::signalRefreshKeepFileList);
    QSignalSpy ended(&dialog, &DownloadProgressDialog::copyEnded);
    dialog.startSaveAs(source, target);
    // This holds for the zero-byte row too, so even an empty copy may not end before startSaveAs()
    // returns.
    QVERIFY(dialog.progressDialog()->isVisible());
    QCOMPARE(dialog.progressDialog()->labelText(), QStringLiteral("Saveas: 1_0_copy.dav"));
    QTRY_COMPARE(ended.count(), 1);

    QList<qint64> written;
    for (const QList<QVariant> &step : qAsConst(progress))
        written << step.first().toLongLong();
    QCOMPARE(written, chunks);
    QCOMPARE(refreshed.count(), 1);
    QVERIFY(!dialog.progressDialog()->isVisible());
    QCOMPARE(readFile(target), bytes);
    QCOMPARE(keptPaths(), QStringList{target});
}

void TestSaveAsCopy::cancelKeepsNothing()
{
    const QString source = m_folder->filePath("1_0_big.dav");
    const QString target = m_folder->filePath("1_0_cancelled.dav");
    writeContents(source, pattern(16 * WorkThread::kChunkBytes));
    DownloadProgressDialog dialog;
    QSignalSpy refreshed(&dialog, &DownloadProgressDialog::signalRefreshKeepFileList);
    QSignalSpy ended(&dialog, &DownloadProgressDialog::copyEnded);
    dialog.startSaveAs(source, target);
    // The operator presses Cancel.
    QPushButton *cancel = dialog.progressDialog()->findChild<QPushButton *>();
    QVERIFY(cancel);
    // The test runs no event loop between startSaveAs() and this click.
    cancel->click();
    // copyEnded comes after a cancel or a failure as well; signalRefreshKeepFileList is what marks
    // success.
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(refreshed.count(), 0);
    QVERIFY(!QFile::exists(target));
    // No temporary file is left behind either.
    QCOMPARE(QDir(m_folder->path()).entryList({"1_0_*"}, QDir::Files), QStringList{"1_0_big.dav"});
    QVERIFY(keptPaths().isEmpty());
    QVERIFY(!dialog.progressDialog()->isVisible());
}

void TestSaveAsCopy::unreadableSource()
{
    BoxAnswerer boxes;
    const QString target = m_folder->filePath("1_0_copy.dav");
    DownloadProgressDialog dialog;
    QSignalSpy ended(&dialog, &DownloadProgressDialog::copyEnded);
    const QString missing = m_folder->filePath("1_0_missing.dav");
    dialog.startSaveAs(missing, target);
    QTRY_COMPARE(ended.count(), 1);
    // Waited for separately, as the box may come after copyEnded.
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().startsWith(QStringLiteral("Cannot read file %1:\n").arg(missing)));
    QVERIFY(!dialog.progressDialog()->isVisible());
    QVERIFY(!QFile::exists(target));
    QVERIFY(keptPaths().isEmpty());
}

void TestSaveAsCopy::unwritableTarget()
{
    BoxAnswerer boxes;
    const QString source = m_folder->filePath("1_0_source.dav");
    writeContents(source, pattern(5000));
    // The folder is never created, so the target can't be opened although the source is readable.
    const QString target = m_folder->filePath("no-such-folder/1_0_copy.dav");
    DownloadProgressDialog dialog;
    QSignalSpy ended(&dialog, &DownloadProgressDialog::copyEnded);
    dialog.startSaveAs(source, target);
    QTRY_COMPARE(ended.count(), 1);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().startsWith(QStringLiteral("Cannot write file %1:\n").arg(target)));
    QVERIFY(!dialog.progressDialog()->isVisible());
    QVERIFY(keptPaths().isEmpty());
    QCOMPARE(readFile(source), pattern(5000));
}

void TestSaveAsCopy::targetIsSource()
{
    BoxAnswerer boxes;
    const QString source = m_folder->filePath("1_0_same.dav");
    const QByteArray bytes = pattern(3000);
    writeContents(source, bytes);
    DownloadProgressDialog dialog;
    // The "/./" names the same file by another string, so comparing the two paths as text would
    // miss it.
    dialog.startSaveAs(source, m_folder->path() + QStringLiteral("/./1_0_same.dav"));
    // Compared without waiting: the refusal must come before startSaveAs() returns.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(!dialog.isCopying());
    QVERIFY(!dialog.progressDialog()->isVisible());
    // Opening the target for writing would have truncated the source.
    QCOMPARE(readFile(source), bytes);
    QVERIFY(keptPaths().isEmpty());
}

void TestSaveAsCopy::destroyedWhileCopying()
{
    const QString source = m_folder->filePath("1_0_big.dav");
    const QString target = m_folder->filePath("1_0_abandoned.dav");
    writeContents(source, pattern(64 * WorkThread::kChunkBytes));
    {
        DownloadProgressDialog dialog;
        dialog.startSaveAs(source, target);
        // Without a running copy, the destruction below would prove nothing.
        QVERIFY(dialog.isCopying());
    }
    // The thread was cancelled and waited for: no half copy under the target's name.
    QVERIFY(!QFile::exists(target));
    // Delivers what is still queued, so a late event that lists the target would show in the next
    // check.
    QCoreApplication::processEvents();
    QVERIFY(keptPaths().isEmpty());
}

QTEST_MAIN(TestSaveAsCopy)
#include "tst_save_as_copy.moc"
