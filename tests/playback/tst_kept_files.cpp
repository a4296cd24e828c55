/*
 * Drives the list of kept files through its own buttons and checks the result in three places: the
 * rows shown, the rows in the keep history and the files on disk. A test first puts rows in the
 * store with keep() and, where the file matters, writes it with writeKeptFile(); the list shows
 * them after freshData(). Play opens the list's player or gives a message, while the delete
 * buttons ask first. A BoxAnswerer has to exist before the click that opens a box, as it collects
 * the texts and gives the answer.
 */
#include "db/NlogRecords.h"
#include "db/SqlNlogDatabase.h"
#include "playback/KeepOperatorWidget.h"
#include "playback/PlayFileVideoWidget.h"
#include "playback/PlayerVideoArea.h"
#include "playback/VideoDisplayWidget.h"
#include "playback/VideoKeepToWidget.h"
#include "players_fixture.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"
#include "row_buttons_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The name stored is the file name without its last suffix, so "1_1_x.dav" is kept as "1_1_x".
// qstrncpy cuts a text that is too long for its field and still ends it with a zero.
void keep(const QString &path, const char *time = "2024-03-01 08:00:00")
{
    VideoKeepDBInfo row;
    qstrncpy(row.name, QFileInfo(path).completeBaseName().toUtf8().constData(), sizeof(row.name));
    qstrncpy(row.time, time, sizeof(row.time));
    qstrncpy(row.path, path.toUtf8().constData(), sizeof(row.path));
    QVERIFY(SqlNlogDatabase::instance()->addKeepHistory(row));
}

// Truncate replaces what an earlier file of that name held. The size is cast because QCOMPARE
// wants both sides of one type and write() returns qint64.
void writeKeptFile(const QString &path, int size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(QByteArray(size, 'k')), qint64(size));
}

// Counts in the store itself, so a test can tell a row deleted there from one that merely left the
// table. The rows come back in a buffer that freeBuffer() has to release with the same count.
int keptRows()
{
    VideoKeepDBInfo filter;
    VideoKeepDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase::instance()->getKeepHistory(filter, &rows, count);
    SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return count;
}

} // namespace

class TestKeptFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyListShowsTotalZero();
    void rowsInRecordedOrder();
    void playsAKeptRecording();
    void picturesAreNotPlayed_data();
    void picturesAreNotPlayed();
    void deleteAsksFirst();
    void cleanAllAsksFirst();
    void keysActOnTheClickedRow();

private:
    QString file(const QString &name) const { return m_fixture->dataFolder() + QLatin1Char('/') + name; }

    // Members are destroyed in reverse order, so the list goes before the fixture here too, as in
    // cleanup().
    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<VideoKeepToWidget> m_list;
};

void TestKeptFiles::init()
{
    m_fixture = std::make_unique<PlayersFixture>();
    m_list = std::make_unique<VideoKeepToWidget>();
}

void TestKeptFiles::cleanup()
{
    m_list.reset();
    m_fixture.reset();
}

void TestKeptFiles::emptyListShowsTotalZero()
{
    // The label keeps this text until the first load, even though there is nothing to count.
    QCOMPARE(m_list->totalLabel()->text(), QStringLiteral("complete downloaded"));
    m_list->freshData();
    QCOMPARE(m_list->rowCount(), 0);
    QCOMPARE(m_list->totalLabel()->text(), QStringLiteral("total 0"));
}

void TestKeptFiles::rowsInRecordedOrder()
{
    // "b" is recorded first but has the later time, so a list sorted upwards by name or by time
    // would put "a" in row 0 and fail.
    keep(file("b.dav"), "2024-03-02 08:00:00");
    keep(file("a.dav"), "2024-03-01 08:00:00");
    m_list->freshData();
    QCOMPARE(m_list->rowCount(), 2);
    QCOMPARE(qobject_cast<QLabel *>(m_list->table()->cellWidget(0, 1))->text(), QStringLiteral("b"));
    QCOMPARE(qobject_cast<QLabel *>(m_list->table()->cellWidget(1, 2))->text(), QStringLiteral("2024-03-01 08:00:00"));
    QCOMPARE(m_list->totalLabel()->text(), QStringLiteral("total 2"));
    // A second load replaces the rows.
    m_list->freshData();
    QCOMPARE(m_list->rowCount(), 2);
}

void TestKeptFiles::playsAKeptRecording()
{
    const QString recording = m_fixture->recordFile(m_fixture->dataFolder(), 2, 20);
    QVERIFY(!recording.isEmpty());
    keep(recording);
    m_list->freshData();
    m_list->show();
    m_list->operatorOf(0)->playButton()->click();
    VideoDisplayWidget *player = m_list->player();
    QTRY_VERIFY(player->isVisible());
    QTRY_VERIFY(player->isRunning());
    QCOMPARE(player->currentPage(), 2);
    PlayerVideoArea *area = player->filePlayer()->videoArea();
    // The area's picture sink appears some time after the player starts, so wait for it before
    // asking about the window.
    QTRY_VERIFY(PlayersFixture::sinkOf(area));
    const VellixSimWindowInfo info = PlayersFixture::windowInfo(area->handle());
    QCOMPARE(QString::fromUtf8(info.file), recording);
    const QImage expected = PlayersFixture::simulatorPicture(area->handle(), area->size());
    // Two null images compare equal, so without this check an empty grab could pass for the
    // recording's picture.
    QVERIFY(!expected.isNull());
    QTRY_COMPARE(PlayersFixture::grabOf(area), expected);
}

void TestKeptFiles::picturesAreNotPlayed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("jpg") << "1_0_20240301080000.jpg" << "File is not a video!";
    QTest::newRow("JPG") << "1_0_20240301080000.JPG" << "File is not a video!";
    QTest::newRow("bmp") << "1_0_20240301080000.bmp" << "File is not a video!";
    QTest::newRow("missing dav") << "gone.dav" << "File is not exists!";
}

void TestKeptFiles::picturesAreNotPlayed()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The "gone" file is never written: its row is in the store but there is nothing on disk to
    // open.
    if (!name.startsWith(QLatin1String("gone")))
        writeKeptFile(file(name), 100);
    keep(file(name));
    m_list->freshData();
    BoxAnswerer answerer;
    m_list->operatorOf(0)->playButton()->click();
    QTRY_COMPARE(answerer.texts, QStringList{message});
    QVERIFY(!m_list->player()->isVisible());
}

void TestKeptFiles::deleteAsksFirst()
{
    const QString kept = file("1_1_x.dav");
    const QString other = file("1_1_y.dav");
    writeKeptFile(kept, 100);
    writeKeptFile(other, 100);
    // A read-only copy is deleted all the same.
    QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner));
    keep(kept);
    keep(other);
    m_list->freshData();
    {
        // The block ends this answerer before the one that says "Yes" is made, so the two never
        // answer the same box.
        BoxAnswerer answerer(QStringLiteral("No"));
        m_list->operatorOf(0)->clearButton()->click();
        QTRY_COMPARE(answerer.texts, QStringList{QStringLiteral("Delete 1_1_x.dav?")});
    }
    // Lets events still queued after the "No" run first, so a deletion that was merely delayed
    // would show in the checks below.
    QCoreApplication::processEvents();
    QCOMPARE(m_list->rowCount(), 2);
    QVERIFY(QFileInfo::exists(kept));
    QCOMPARE(keptRows(), 2);

    BoxAnswerer answerer(QStringLiteral("Yes"));
    m_list->operatorOf(0)->clearButton()->click();
    QTRY_COMPARE(m_list->rowCount(), 1);
    QVERIFY(!QFileInfo::exists(kept));
    QVERIFY(QFileInfo::exists(other));
    QCOMPARE(keptRows(), 1);
    // The row left over moves up to row 0, and it has to be the other file's.
    QCOMPARE(recordText(m_list->rows().first().path), other);
    QCOMPARE(m_list->totalLabel()->text(), QStringLiteral("total 1"));
}

void TestKeptFiles::cleanAllAsksFirst()
{
    const QString first = file("1_1_a.dav");
    const QString second = file("1_1_b.dav");
    writeKeptFile(first, 100);
    writeKeptFile(second, 100);
    QVERIFY(QFile::setPermissions(second, QFileDevice::ReadOwner));
    keep(first);
    keep(second);
    // A row whose file is already gone leaves the store too.
    keep(file("gone.dav"));
    m_list->freshData();
    {
        BoxAnswerer answerer(QStringLiteral("No"));
        m_list->cleanAllButton()->click();
        // Compared without waiting, unlike the single delete: this box has to be answered by the
        // time click() returns.
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Delete every kept file?")});
    }
    QCOMPARE(m_list->rowCount(), 3);
    QVERIFY(QFileInfo::exists(first));

    BoxAnswerer answerer(QStringLiteral("Yes"));
    m_list->cleanAllButton()->click();
    QCOMPARE(m_list->rowCount(), 0);
    QCOMPARE(keptRows(), 0);
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(second));
    QCOMPARE(m_list->totalLabel()->text(), QStringLiteral("total 0"));
}

// Six kept files under the client's style sheet: a click on a row's name
// brings the keyboard to that row's first button; Tab walks its buttons and
// Space on Delete asks about that file.
void TestKeptFiles::keysActOnTheClickedRow()
{
    for (int i = 1; i <= 6; ++i) {
        writeKeptFile(file(QStringLiteral("1_%1_k.dav").arg(i)), 100);
        // File 1 is kept at 08:01:00 and file 6 at 08:06:00. The temporary byte array lives until
        // keep() returns, and keep() copies the text.
        keep(file(QStringLiteral("1_%1_k.dav").arg(i)), QStringLiteral("2024-03-01 08:0%1:00").arg(i).toLatin1().constData());
    }
    qApp->setStyleSheet(loadStyleSheet());
    m_list->freshData();
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    QApplication::setActiveWindow(m_list.get());
    // Puts the focus outside the table first, so that it can reach row 3 through the mouse click
    // alone.
    m_list->cleanAllButton()->setFocus();
    QTRY_VERIFY(m_list->cleanAllButton()->hasFocus());
    QTableWidget *table = m_list->table();
    // Row 3 is the fourth row, as rows count from 0. The click goes to the viewport because
    // visualRect() gives viewport coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(3, 1)).center());
    QCOMPARE(RowButtons::selectedRow(table), 3);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_list->operatorOf(3)->playButton()));
    // Two Tabs lead from the play button to the delete button, so one more stop lies between them.
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Tab));
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_list->operatorOf(3)->clearButton()));
    BoxAnswerer answerer(QStringLiteral("No"));
    QVERIFY(RowButtons::keyOnFocus(Qt::Key_Space));
    // The name is read from the row itself, so the check does not depend on the order in which the
    // six files are listed.
    const QString name = QFileInfo(recordText(m_list->rows().at(3).path)).fileName();
    QTRY_COMPARE(answerer.texts, QStringList{QStringLiteral("Delete %1?").arg(name)});
    // The style sheet belongs to the whole application and would otherwise stay on for later
    // tests.
    qApp->setStyleSheet(QString());
}

QTEST_MAIN(TestKeptFiles)
#include "tst_kept_files.moc"
