// The client as main runs it, with the simulated site in real time, while a
// download runs and a second one waits behind it on the same channel, and then
// while the first is paused: Enter on the question of the title bar's Close or
// change-user button keeps the client and the downloads, which go on; only a
// Yes ends them.

#include "app_fixture.h"

#include "EnterOnBoxes.h"
#include "ModalBoxWatch.h"
#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/VideoDownloadWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "widgets/PushButton.h"

#include "VellixSim.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class EnterOnEndingQuestionsTest : public QObject
{
    Q_OBJECT

private slots:
    void enterKeepsTheClientAndItsDownloads();
    void downloadStartedWhileAskedIsNamedBeforeItEnds_data();
    void downloadStartedWhileAskedIsNamedBeforeItEnds();
};

void EnterOnEndingQuestionsTest::enterKeepsTheClientAndItsDownloads()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("NVR"), QStringLiteral("192.168.1.10"))}}));
    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("enter-on-ending-questions"));
    QVERIFY(window);

    VideoDownloadWidget *downloads = openDownloadWindow(window);
    QVERIFY(downloads);

    // Two hours of channel 1 take the simulator some twenty seconds; the hour
    // before them waits for the channel.
    TaskDownInfo running = recentDownload(1, 2 * 3600);
    TaskDownInfo waiting = running;
    waiting.end = running.start;
    waiting.start = waiting.end.addSecs(-3600);
    downloads->newDownloadTask(running);
    downloads->newDownloadTask(waiting);
    QCOMPARE(downloads->tasks().count(), 2);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().entries().at(0).progress > 0, 15000);
    const QString partial = downloads->tasks().entries().at(0).file;
    QVERIFY2(QFile::exists(partial), qPrintable(partial));
    QCOMPARE(downloads->tasks().entries().at(1).state, DownloadTaskList::State::Queued);

    QSignalSpy logout(window, &MainWindow::MainWidgetLogout);
    QSignalSpy exitApp(window, &MainWindow::exitApp);
    const auto enterOn = [&](TitleWidget::SystemButton button) {
        EnterOnBoxes enter;
        QTest::mouseClick(window->titleBar()->systemButton(button), Qt::LeftButton);
        QCOMPARE(enter.texts.size(), 1);
        // The question with its lines about the downloads fits the screen, buttons and all.
        QCOMPARE(enter.offScreen, QStringList());
        QVERIFY(window->isVisible());
        QCOMPARE(logout.count(), 0);
        QCOMPARE(exitApp.count(), 0);
    };
    for (TitleWidget::SystemButton button : {TitleWidget::CloseButton, TitleWidget::UserButton}) {
        const int before = downloads->tasks().entries().at(0).progress;
        enterOn(button);
        // The running download goes on writing; the waiting one still waits.
        QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().entries().at(0).progress > before, 15000);
        QCOMPARE(downloads->tasks().entries().at(0).state, DownloadTaskList::State::Running);
        QVERIFY2(QFile::exists(partial), qPrintable(partial));
        QCOMPARE(downloads->tasks().count(), 2);
        QCOMPARE(downloads->tasks().entries().at(1).state, DownloadTaskList::State::Queued);
    }

    // Paused with its partial file, the download is still work in progress;
    // the one waiting behind it starts meanwhile.
    DownloadDetailWidget *rows = downloads->detailWidget();
    QTRY_VERIFY(rows->operatorOf(0) && rows->operatorOf(0)->pauseButton()->isVisible());
    QTest::mouseClick(rows->operatorOf(0)->pauseButton(), Qt::LeftButton);
    QTRY_COMPARE(downloads->tasks().entries().at(0).state, DownloadTaskList::State::Paused);
    QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().entries().at(1).progress > 0, 15000);
    const QString second = downloads->tasks().entries().at(1).file;
    for (TitleWidget::SystemButton button : {TitleWidget::CloseButton, TitleWidget::UserButton}) {
        const int before = downloads->tasks().entries().at(1).progress;
        enterOn(button);
        QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().entries().at(1).progress > before, 15000);
        QCOMPARE(downloads->tasks().entries().at(0).state, DownloadTaskList::State::Paused);
        QVERIFY2(QFile::exists(partial), qPrintable(partial));
        QVERIFY2(QFile::exists(second), qPrintable(second));
    }

    // Only Yes ends them.
    {
        BoxAnswerer yes(QStringLiteral("Yes"));
        QWidget *close = window->titleBar()->systemButton(TitleWidget::CloseButton);
        QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
        QCOMPARE(session.exec(), 0);
        QCOMPARE(yes.texts.size(), 1);
    }
    QVERIFY(downloads->tasks().isEmpty());
    QVERIFY2(!QFile::exists(partial), qPrintable(partial));
    QVERIFY2(!QFile::exists(second), qPrintable(second));

    tearDownSession(session);
    QVERIFY(!CCommon::hasInstance());
    releaseStores();
}

void EnterOnEndingQuestionsTest::downloadStartedWhileAskedIsNamedBeforeItEnds_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("close") << int(TitleWidget::CloseButton) << "Exit the program?";
    QTest::newRow("change user") << int(TitleWidget::UserButton) << "Logout current user?";
}

// The close or change-user question names a running download and one waiting
// behind it. The first finishes while the question is open and the waiting
// one starts: the Yes was given to a question that called it waiting, so the
// question comes again with what is pending now, and its Enter keeps the
// client and the download that began.
void EnterOnEndingQuestionsTest::downloadStartedWhileAskedIsNamedBeforeItEnds()
{
    QFETCH(int, button);
    QFETCH(QString, question);
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSite({{addedDevice(1, QStringLiteral("NVR"), QStringLiteral("192.168.1.10"))}}));
    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("download-started-while-asked") + QLatin1Char('-')
                                                           + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY(window);
    VideoDownloadWidget *downloads = openDownloadWindow(window);
    QVERIFY(downloads);

    // Ten minutes take the simulator two seconds; the two hours before them
    // wait for the channel, then take some twenty.
    TaskDownInfo first = recentDownload(1, 600);
    TaskDownInfo next = first;
    next.end = first.start;
    next.start = next.end.addSecs(-2 * 3600);
    downloads->newDownloadTask(first);
    downloads->newDownloadTask(next);
    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().entries().at(0).progress > 0, 15000);
    QCOMPARE(finished.count(), 0);

    QSignalSpy exitApp(window, &MainWindow::exitApp);
    QSignalSpy logout(window, &MainWindow::MainWidgetLogout);
    QStringList texts;
    QString partial;
    {
        const ModalBoxWatch hand([&](YMessageBox *box) {
            if (!texts.isEmpty() && texts.last() == box->text())
                return;
            texts << box->text();
            if (texts.size() == 1) {
                // The first download ends and the next one writes while the question waits.
                const bool nextWrites = QTest::qWaitFor(
                    [&] {
                        return finished.count() == 1 && downloads->tasks().count() == 1
                               && downloads->tasks().entries().at(0).progress > 0;
                    },
                    30000);
                partial = nextWrites ? downloads->tasks().entries().at(0).file : QString();
                for (QPushButton *button : box->findChildren<QPushButton *>()) {
                    if (button->text() == QLatin1String("Yes"))
                        button->click();
                }
                return;
            }
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused && focused->window() == box ? focused : box, Qt::Key_Return);
        });
        QTest::mouseClick(window->titleBar()->systemButton(TitleWidget::SystemButton(button)), Qt::LeftButton);
    }
    const QString exit = question;
    QCOMPARE(texts,
             QStringList({QStringLiteral("1 download is not finished. It will be stopped and its partial file "
                                         "deleted.\n1 download is waiting to start. It will be removed from the "
                                         "download list.\n")
                              + exit,
                          QStringLiteral("The downloads changed while the question was open.\n1 download is not "
                                         "finished. It will be stopped and its partial file deleted.\n")
                              + exit}));
    QCOMPARE(exitApp.count(), 0);
    QCOMPARE(logout.count(), 0);
    QVERIFY(window->isVisible());
    QCOMPARE(downloads->tasks().count(), 1);
    QCOMPARE(downloads->tasks().entries().at(0).state, DownloadTaskList::State::Running);
    QVERIFY2(QFile::exists(partial), qPrintable(partial));

    {
        BoxAnswerer yes(QStringLiteral("Yes"));
        QWidget *close = window->titleBar()->systemButton(TitleWidget::CloseButton);
        QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
        QCOMPARE(session.exec(), 0);
    }
    QVERIFY2(!QFile::exists(partial), qPrintable(partial));
    tearDownSession(session);
    QVERIFY(!CCommon::hasInstance());
    releaseStores();
}

QTEST_MAIN(EnterOnEndingQuestionsTest)
#include "tst_enter_on_ending_questions.moc"
