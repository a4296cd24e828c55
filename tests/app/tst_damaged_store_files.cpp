// The running client on a data folder whose wall and visitor stores are
// damaged and whose capture folder cannot be made: the operator hears of both
// files in one box, over the main window once it shows, and of the folder in a
// second box once the first is answered; the files stay as they were. With
// only one of them one box tells it; with neither no box shows.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "shell/MainWindow.h"
#include "shell/TitleWidget.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSplashScreen>
#include <QtTest>

namespace {

// Every message box the client shows, with what was on screen as it came.
// It answers each with a mouse click: Ok, or No to a question.
class BoxWitness : public QObject
{
public:
    struct Seen
    {
        QString text;
        bool mainWindowShown = false;
        bool splashShown = false;
        // Another box still open beneath this one.
        bool otherBoxOpen = false;
    };
    QList<Seen> seen;

    BoxWitness()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_answered)
                return;
            Seen entry;
            entry.text = box->text();
            entry.mainWindowShown = g_mainWindow && g_mainWindow->isVisible();
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                entry.splashShown = entry.splashShown || (qobject_cast<QSplashScreen *>(widget) && widget->isVisible());
                entry.otherBoxOpen =
                    entry.otherBoxOpen || (widget != box && qobject_cast<YMessageBox *>(widget) && widget->isVisible());
            }
            seen.append(entry);
            QPushButton *answer = nullptr;
            for (QPushButton *button : box->findChildren<QPushButton *>()) {
                if (button->text() == QLatin1String("Ok") || button->text() == QLatin1String("No"))
                    answer = button;
            }
            if (!answer)
                return;
            // A box answered stays on screen until its event loop ends.
            m_answered = box;
            QTest::mouseClick(answer, Qt::LeftButton);
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
    QPointer<YMessageBox> m_answered;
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
    void damagedStoresAndAMissingFolderAreToldOneAfterTheOther_data();
    void damagedStoresAndAMissingFolderAreToldOneAfterTheOther();
};

void DamagedStoreFilesTest::damagedStoresAndAMissingFolderAreToldOneAfterTheOther_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("missingFolder");
    QTest::newRow("damaged stores and a missing folder") << true << true;
    QTest::newRow("damaged stores only") << true << false;
    QTest::newRow("a missing folder only") << false << true;
    QTest::newRow("neither") << false << false;
}

void DamagedStoreFilesTest::damagedStoresAndAMissingFolderAreToldOneAfterTheOther()
{
    QFETCH(bool, damaged);
    QFETCH(bool, missingFolder);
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
    if (damaged) {
        QVERIFY(writeFile(wallFile, walls));
        QVERIFY(writeFile(visitorFile, visitors));
    }

    // A file where the capture folder should be: the folder cannot be made.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("blocker")), QByteArray("not a folder")));
    const QString unusable = QFileInfo(folder.filePath(QStringLiteral("blocker/capture"))).absoluteFilePath();
    if (missingFolder) {
        QSettings config(folder.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
        config.setValue(QStringLiteral("FilePath/capturefile"), unusable);
    }

    BoxWitness boxes;
    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QVERIFY(window && window->isVisible());

    const int told = int(damaged) + int(missingFolder);
    // Until the start has told what it had to and the operator has answered,
    // the count can still grow: wait for that state, then count.
    QTRY_VERIFY(!window->isTellingAtStart());
    const auto seenTexts = [&boxes] {
        QStringList texts;
        for (const BoxWitness::Seen &box : qAsConst(boxes.seen))
            texts << box.text;
        return texts.join(QStringLiteral("\n--\n"));
    };
    QVERIFY2(boxes.seen.size() == told, qPrintable(seenTexts()));
    // The operator asks to lock the screen (and says No): nothing of the start
    // comes after it.
    QTest::mouseClick(window->titleBar()->systemButton(TitleWidget::LockButton), Qt::LeftButton);
    QTRY_VERIFY2(boxes.seen.size() > told, qPrintable(seenTexts()));
    QVERIFY2(boxes.seen.size() == told + 1, qPrintable(seenTexts()));
    QCOMPARE(boxes.seen.at(told).text, QStringLiteral("Are you sure you want to lock the screen?"));
    for (const BoxWitness::Seen &box : qAsConst(boxes.seen)) {
        QVERIFY2(!box.otherBoxOpen, qPrintable(box.text));
        QVERIFY(box.mainWindowShown);
        QVERIFY(!box.splashShown);
    }
    if (damaged) {
        const QString files = boxes.seen.at(0).text;
        QVERIFY2(files.contains(QDir::toNativeSeparators(wallFile) + QStringLiteral(" is damaged: ")),
                 qPrintable(files));
        QVERIFY2(files.contains(QDir::toNativeSeparators(visitorFile) + QStringLiteral(" is damaged: ")),
                 qPrintable(files));
    }
    if (missingFolder) {
        const QString folders = boxes.seen.at(told - 1).text;
        QVERIFY2(folders.startsWith(QStringLiteral("These folders can not be created")), qPrintable(folders));
        QVERIFY2(folders.contains(unusable), qPrintable(folders));
    }

    tearDownSession(session);
    releaseStores();
    if (damaged) {
        QCOMPARE(readFile(wallFile), walls);
        QCOMPARE(readFile(visitorFile), visitors);
    }
}

QTEST_MAIN(DamagedStoreFilesTest)
#include "tst_damaged_store_files.moc"
