// The running client on a data folder whose wall and visitor stores are
// damaged: the operator hears of both files, in one box, over the main window
// once it shows, and the files stay as they were.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSplashScreen>
#include <QtTest>

namespace {

// Every message box the client shows, with what was on screen as it came.
class BoxWitness : public QObject
{
public:
    struct Seen
    {
        QString text;
        bool mainWindowShown = false;
        bool splashShown = false;
    };
    QList<Seen> seen;

    BoxWitness()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Seen entry;
            entry.text = box->text();
            entry.mainWindowShown = g_mainWindow && g_mainWindow->isVisible();
            for (QWidget *widget : QApplication::topLevelWidgets())
                entry.splashShown = entry.splashShown || (qobject_cast<QSplashScreen *>(widget) && widget->isVisible());
            seen.append(entry);
            for (QPushButton *button : box->findChildren<QPushButton *>())
                button->click();
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class DamagedStoreFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void damagedWallAndVisitorStoresAreNamedOnceTheWindowShows();
};

void DamagedStoreFilesTest::damagedWallAndVisitorStoresAreNamedOnceTheWindowShows()
{
    TestDataFolder folder;
    seedDataFolder();
    initWidgetResources();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("damaged-stores").toUtf8());

    // The wall store as the fuzz run found it: a wall missing from its key
    // index, which only the index check sees; a visitor store whose pages are gone.
    const QByteArray walls =
        readFile(QFINDTESTDATA("../../fuzz/regressions/sqlite_stores/wall_row_missing_from_index")).mid(1);
    QVERIFY(!walls.isEmpty());
    const QByteArray visitors = QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01') + QByteArray(412, '\0');
    const QString wallFile = QFileInfo(folder.filePath(QStringLiteral("tvwall.db"))).absoluteFilePath();
    const QString visitorFile = QFileInfo(folder.filePath(QStringLiteral("vistorsystem.db"))).absoluteFilePath();
    QVERIFY(writeFile(wallFile, walls));
    QVERIFY(writeFile(visitorFile, visitors));

    BoxWitness boxes;
    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QVERIFY(window && window->isVisible());

    QTRY_COMPARE(boxes.seen.size(), 1);
    // No second box follows.
    QTest::qWait(500);
    QCOMPARE(boxes.seen.size(), 1);
    const BoxWitness::Seen box = boxes.seen.first();
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(wallFile) + QStringLiteral(" is damaged: ")),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(visitorFile) + QStringLiteral(" is damaged: ")),
             qPrintable(box.text));
    QVERIFY(box.mainWindowShown);
    QVERIFY(!box.splashShown);

    tearDownSession(session);
    releaseStores();
    QCOMPARE(readFile(wallFile), walls);
    QCOMPARE(readFile(visitorFile), visitors);
}

QTEST_MAIN(DamagedStoreFilesTest)
#include "tst_damaged_store_files.moc"
