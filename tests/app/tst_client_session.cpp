/*
 * Tests a client session from the claim of its instance key through login and build-up to its
 * teardown. The key is put into TALVEX_INSTANCE_KEY before the claim and differs from test to
 * test, so that one test does not meet the segment of another. Modal boxes and dialogs would block
 * the test, so a helper or timer that answers them is set up before the call that may open them.
 * The tests share one process, and cleanup() releases the global stores between them.
 */
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "app/CrashReport.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/InstanceSegment.h"
#include "plan/PlanArchive.h"
#include "db/SqlNlogDatabase.h"
#include "shell/LoginAuthenticator.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include <QSet>
#include <QSplashScreen>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The build-up's splash screen as it shows: the steps it names, and the
// operator's system ending the client the moment it names the chosen one.
class SplashWatch : public QObject
{
public:
    // Installed on the application, the filter meets the splash screen when it is shown, though
    // run() creates it and hands out no pointer. The watch therefore has to exist before run() is
    // called.
    explicit SplashWatch(const QString &stopAt) : m_stopAt(stopAt) { qApp->installEventFilter(this); }
    ~SplashWatch() override { qApp->removeEventFilter(this); }
    bool terminated = false;
    QStringList steps;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *splash = qobject_cast<QSplashScreen *>(watched);
        // A splash screen can be shown more than once. Connecting again would record each message
        // twice, so the set remembers the ones already connected; its pointers are only compared,
        // not followed.
        if (splash && event->type() == QEvent::Show && !m_watched.contains(splash)) {
            m_watched.insert(splash);
            // With this object as context, the connection ends with the watch, so the lambda
            // cannot run on destroyed members.
            connect(splash, &QSplashScreen::messageChanged, this, [this](const QString &message) {
                // QSplashScreen::clearMessage also emits messageChanged, with an empty text that
                // names no step.
                if (message.isEmpty())
                    return;
                steps << message;
                if (message == m_stopAt && !terminated) {
                    terminated = true;
                    // raise() returns only after the handler has run, so the signal has arrived
                    // before the build-up goes on from this message. It relies on the session
                    // having installed a handler: the default action would end the test process.
                    raise(SIGTERM);
                }
            });
        }
        // The events are only watched; returning true would keep them from their receivers.
        return false;
    }

private:
    QString m_stopAt;
    QSet<QObject *> m_watched;
};

// The steps of the build-up as its splash screen names them, in their order.
const QStringList &buildUpSteps()
{
    // Texts and order must match the splash messages exactly: a step's index here is the test's
    // data, and a text that is not shown would leave the signal unraised.
    static const QStringList steps{"Loading Database...",      "Create RealMonitorWidget",
                                   "Create EventCenter",       "Create QueryRecordWidget",
                                   "Create EventDealwithMainWidget", "Create ResourceManege",
                                   "Create EMap"};
    return steps;
}

} // namespace

class ClientSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void singleInstance_data();
    void singleInstance();
    void closingTheLoginDialogEndsWithoutRestart();
    void pendingCrashIsToldOnce();
    void failedPlanImportIsToldOnce();
    void metaTypesTravelQueued();
    void signalDuringTheBuildUpEndsItAtItsNextStep_data();
    void signalDuringTheBuildUpEndsItAtItsNextStep();
};

void ClientSessionTest::initTestCase()
{
    initWidgetResources();
}

// Qt Test calls this after each test function and each data row, failed ones included, so stores
// left open by an early return do not reach the next one.
void ClientSessionTest::cleanup()
{
    GlobalDataCenter::release();
    SqlNlogDatabase::release();
}

void ClientSessionTest::singleInstance_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("no segment") << QString() << true << QStringList();
    QTest::newRow("running client") << QStringLiteral("AAA") << false << QStringList{"Notice Message"};
    // Refused like the running client, but without a box: the client that is restarting will take
    // the key itself.
    QTest::newRow("restarting client") << QStringLiteral("BBB") << false << QStringList();
    QTest::newRow("killed client") << QStringLiteral("killed") << true << QStringList();
}

void ClientSessionTest::singleInstance()
{
    QFETCH(QString, existing);
    QFETCH(bool, starts);
    QFETCH(QStringList, boxes);
    TestDataFolder folder;
    const QString key = uniqueInstanceKey(QTest::currentDataTag());
    qputenv("TALVEX_INSTANCE_KEY", key.toUtf8());

    // Declared before the session, so it outlives it and still stands for the other client while
    // the session makes its claim.
    InstanceSegment holder(key);
    if (existing == QLatin1String("AAA")) {
        QCOMPARE(holder.claim(), InstanceSegment::Outcome::Owner);
    } else if (existing == QLatin1String("BBB")) {
        QCOMPARE(holder.claim(), InstanceSegment::Outcome::Owner);
        QVERIFY(InstanceSegment::markRestart(key));
    } else if (existing == QLatin1String("killed")) {
        // The child claims the key and dies by SIGKILL, which runs no destructor, so its segment
        // stays behind. The _exit keeps the child from ever running on into the rest of the test.
        const pid_t child = fork();
        if (child == 0) {
            InstanceSegment segment(key);
            segment.claim();
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        // Reaping the child makes sure that it is dead before the claim. The segment still reads
        // AAA, as with a running client, so the claim has to tell the two apart by more than the
        // mark.
        QCOMPARE(waitpid(child, &status, 0), child);
        QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));
    }

    BoxAnswerer answerer;
    ClientSession session;
    QCOMPARE(session.claimInstance(), starts);
    QCOMPARE(answerer.titles, boxes);
    // A successful claim leaves AAA under the key; a refused one must not overwrite the BBB of the
    // restarting client.
    if (starts)
        QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));
    else if (existing == QLatin1String("BBB"))
        QCOMPARE(InstanceSegment::read(key), QByteArray("BBB"));
}

void ClientSessionTest::closingTheLoginDialogEndsWithoutRestart()
{
    TestDataFolder folder;
    seedDataFolder();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("login-closed").toUtf8());
    int restarts = 0;
    ClientSession session;
    // Counts and reports success in one expression: the first call makes restarts 1 and returns
    // true.
    session.setRestartLauncher([&restarts] { return ++restarts > 0; });
    QVERIFY(session.claimInstance());
    QTimer closer;
    // login() blocks in the dialog's own event loop, where this timer still fires. The cast gives
    // null until the login window is the active modal widget, so early ticks do nothing.
    connect(&closer, &QTimer::timeout, [] {
        if (auto *login = qobject_cast<LoginWindow *>(QApplication::activeModalWidget()))
            login->closeWindow();
    });
    closer.start(10);
    QVERIFY(!session.login());
    // The main window object exists even when the login fails, but it has not been built.
    QVERIFY(!session.mainWindow()->isBuilt());
    // Nobody logged in: the session's devices and stores were never started.
    QVERIFY(!CCommon::hasInstance());
    // Checked again after the teardown, because a teardown that asked for the CCommon instance
    // could create it just to close it.
    session.tearDown();
    QCOMPARE(g_mainWindow, nullptr);
    QVERIFY(!CCommon::hasInstance());
    QCOMPARE(restarts, 0);
}

void ClientSessionTest::pendingCrashIsToldOnce()
{
    TestDataFolder folder;
    QFile marker(folder.filePath(QString::fromLatin1(CrashReport::kPendingMarker)));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    BoxAnswerer answerer;
    ClientSession session;
    // Called twice on purpose: the single title below shows that the second call stays silent.
    session.tellPendingCrash();
    session.tellPendingCrash();
    QCOMPARE(answerer.titles, QStringList{"!!!"});
}

void ClientSessionTest::failedPlanImportIsToldOnce()
{
    TestDataFolder folder;
    const auto writeFile = [&folder](const char *name, const QByteArray &bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(writeFile("EPDB.db", "old plans"));
    QVERIFY(writeFile("Source.db", "old devices"));
    QString error;
    // Staging leaves the present stores as they are; the claim at the next start tries to apply
    // the new ones.
    QVERIFY(PlanArchive::stage({QByteArray("new plans"), QByteArray("new devices")}, folder.path(), &error));
    // The device store cannot be moved aside: a folder stands in the way.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Source.db.replaced/blocked")));
    const auto contents = [&folder](const char *name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // Each start has its own key, so the second cannot be refused over the segment of the first.
    for (int start = 0; start < 2; ++start) {
        qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey(start == 0 ? "plan-import-1" : "plan-import-2").toUtf8());
        BoxAnswerer answerer;
        {
            ClientSession session;
            QVERIFY(session.claimInstance());
        }
        // Told at the first start only, with the reason; the old plans stay.
        QCOMPARE(answerer.titles, start == 0 ? QStringList{"Notice Message"} : QStringList());
        if (start == 0) {
            QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("could not be applied")),
                     qPrintable(answerer.texts.value(0)));
            QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("Source.db")), qPrintable(answerer.texts.value(0)));
        }
        // Only Source.db is blocked, yet EPDB.db must keep its old content too: plans and devices
        // are replaced together or not at all.
        QCOMPARE(contents("EPDB.db"), QByteArray("old plans"));
        QCOMPARE(contents("Source.db"), QByteArray("old devices"));
    }
}

void ClientSessionTest::metaTypesTravelQueued()
{
    // A queued connection finds its argument types by name, so a signal with a non-const reference
    // needs the name with the ampersand registered as well.
    ClientSession::registerMetaTypes();
    for (const char *name : {"DEVICE", "GROUP&", "PRESETPOINTBIND", "EventDBInfo&", "QTreeWidgetItem", "MapDevDBInfo",
                             "MapDBInfo&", "SearchEventInfo", "QTableWidgetItem&", "PLAYDATA", "RecordAttribute&",
                             "TaskDownInfo", "QVariant"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
}

void ClientSessionTest::signalDuringTheBuildUpEndsItAtItsNextStep_data()
{
    QTest::addColumn<int>("step");
    for (int step = 0; step < buildUpSteps().size(); ++step)
        QTest::newRow(qPrintable(buildUpSteps().at(step))) << step;
}

void ClientSessionTest::signalDuringTheBuildUpEndsItAtItsNextStep()
{
    // For step 2 the signal comes at "Create EventCenter", and mid(0, 3) expects the first three
    // steps and nothing after them.
    QFETCH(int, step);
    TestDataFolder folder;
    seedDataFolder();
    // With the automatic login stored, run() reaches the build-up without a dialog to answer.
    QVERIFY(storeAutomaticFirstUser());
    const QString key = uniqueInstanceKey(qPrintable(QStringLiteral("signal-in-build-up-%1").arg(step)));
    qputenv("TALVEX_INSTANCE_KEY", key.toUtf8());

    SplashWatch watch(buildUpSteps().at(step));
    {
        ClientSession session;
        // run() has to return by itself with 0, and the block then destroys the session before the
        // segment and the log are checked.
        QCOMPARE(session.run(), 0);
    }
    QVERIFY(watch.terminated);
    // The step under way when the signal came was the last: nothing was built
    // after it, and the client ended as on the close command.
    QCOMPARE(watch.steps, buildUpSteps().mid(0, step + 1));
    QCOMPARE(InstanceSegment::read(key), QByteArray());
    QVERIFY(storedLogTypes().contains(1003));
}

QTEST_MAIN(ClientSessionTest)
#include "tst_client_session.moc"
