/*
 * Prepares data folders with a simulated recorder, runs the client against them, and reads back
 * what it left in its stores and in the simulator's request log. The client runs either as a child
 * process, which can be killed and is reached over a local socket, or inside the test process,
 * where the session and the singletons have to be taken down in a fixed order. Further helpers
 * measure event loop stalls and limit file sizes in the current process. Paths to the program, the
 * shipped data and the preparing script come from environment variables, which have to be set
 * beforehand.
 */
#include "faults_fixture.h"

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "plan/EventPlanManage.h"
#include "widgets/WidgetSetup.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "shell/LoginAuthenticator.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QtTest>

#include "VellixSim.h"

#include <csignal>
#include <cstdio>

namespace Faults {

const char *const kAddress = "192.168.1.40";

// Only the exact value "1" counts; an unset variable or "true" gives false.
bool fullForm()
{
    return qEnvironmentVariable("TALVEX_FAULTS_FULL") == QLatin1String("1");
}

// The line always goes to the log, and also to a file when the variable names one. The file is
// opened for appending, so figures from several cases collect there. A file that cannot be opened
// does not fail the test.
void recordFigures(const QString &caseName, const QString &checked, const QString &figures)
{
    const QString line = caseName + QLatin1Char('|') + checked + QLatin1Char('|') + figures;
    qInfo().noquote() << "figures:" << line;
    const QString target = qEnvironmentVariable("TALVEX_FAULTS_FIGURES");
    if (target.isEmpty())
        return;
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}

// The steps are put between the brackets as they are, so they have to be JSON objects separated by
// commas. An empty argument gives an empty scenario.
QByteArray siteJson(const QByteArray &scenarioSteps)
{
    return QByteArray("{\"seed\":5,\"clock\":{\"mode\":\"realtime\"},\"devices\":[{\"address\":\"") + kAddress
           + "\",\"port\":8000,\"user\":\"admin\",\"password\":\"907385\",\"serial\":\"SIM-NVR-0040\","
             "\"style\":1,\"channels\":4,\"online\":true,\"recording\":{\"days\":2,\"continuous\":true}}],"
             "\"scenario\":["
           + scenarioSteps + "]}";
}

QByteArray stormScenario()
{
    // Four steps every 4 ms, one per channel: a thousand alarms a second.
    QByteArray steps;
    for (int channel = 1; channel <= 4; ++channel) {
        if (!steps.isEmpty())
            steps += ',';
        // The start offsets keep the channels apart: channel 1 fires at 1, 5, 9 ms, channel 2 at
        // 2, 6, 10 ms, and so on, which spreads the load to one alarm per millisecond.
        steps += "{\"at\":\"+" + QByteArray::number(channel) + "ms\",\"every\":\"4ms\",\"alarm\":{\"device\":\""
                 + kAddress + "\",\"channel\":" + QByteArray::number(channel) + ",\"type\":2}}";
    }
    return steps;
}

// Works on relative names, so the current folder has to be the one to prepare. A failed QVERIFY
// returns from here only, and the caller carries on unless it checks for failure.
void prepareFolder(const QByteArray &site)
{
    seedDataFolder();
    const LoginAuthenticator::Result first =
        LoginAuthenticator::login(QStringLiteral("admin"), QStringLiteral("secret"), false);
    QVERIFY(first.accepted());
    // The login ran in this process; releasing both singletons keeps its state from carrying over
    // into what runs next.
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    QFile loginConfig(QStringLiteral("loginconfig.txt"));
    QVERIFY(loginConfig.open(QIODevice::WriteOnly));
    loginConfig.write("11admin");
    loginConfig.close();

    // The stored recorder has the address that siteJson() gives the simulated device; with
    // different ones the client would look for a recorder the site does not have.
    QVERIFY(storeSiteRecorder(QString::fromLatin1(kAddress)));

    // ClientProcess points the simulator at this same file name, so the two have to change
    // together.
    QFile siteFile(QStringLiteral("fault-site.json"));
    QVERIFY(siteFile.open(QIODevice::WriteOnly));
    siteFile.write(site);
}

bool prepareSiteFolder(const QString &folder)
{
    // The build folder is the parent of the shipped data: "/b/data" gives "/b". A trailing slash
    // in the variable would give "/b/data" instead.
    const QString build = QFileInfo(qEnvironmentVariable("TALVEX_SHIPPED_DATA")).path();
    return QProcess::execute(QStringLiteral("bash"), {qEnvironmentVariable("TALVEX_PREPARE_DATA"), build, folder,
                                                      QStringLiteral("--with-site")})
           == 0;
}

bool startSession(ClientSession &session)
{
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    return session.claimInstance() && session.login();
}

QStringList storeFiles(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

namespace {

// Runs work on a connection of its own and returns the result as a plain value. The work opens the
// database itself and must not return anything still tied to the connection, such as a query.
template<typename Work>
auto withStore(const QString &file, Work work)
{
    // Each kind of work counts for itself, so two callers may both use the name fault_reader_1.
    // That holds because the connection is removed before returning, so calls must not be nested.
    static int serial = 0;
    const QString name = QStringLiteral("fault_reader_%1").arg(++serial);
    decltype(work(std::declval<QSqlDatabase &>())) result;
    {
        // The inner block ends the life of this handle before removeDatabase(), which otherwise
        // warns that the connection is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        // Waits up to 10 s for a lock, since the client may be writing to the same store.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        result = work(database);
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

// SQLite answers "ok" for a sound database; otherwise this gives the first problem reported or one
// of the two texts here. Callers should compare with "ok".
QString integrity(const QString &file)
{
    return withStore(file, [](QSqlDatabase &database) {
        if (!database.open())
            return QStringLiteral("cannot open");
        QSqlQuery check(database);
        if (!check.exec(QStringLiteral("pragma integrity_check")) || !check.next())
            return QStringLiteral("check failed");
        return check.value(0).toString();
    });
}

bool execute(const QString &file, const QString &sql)
{
    return withStore(file, [&sql](QSqlDatabase &database) {
        QSqlQuery query(database);
        return database.open() && query.exec(sql);
    });
}

// Gives -1 when the store does not open, the statement fails or no row comes back, which a count
// cannot be. The casts keep the lambda's return type the same on each path.
qint64 scalar(const QString &file, const QString &sql)
{
    return withStore(file, [&sql](QSqlDatabase &database) {
        if (!database.open())
            return qint64(-1);
        QSqlQuery query(database);
        if (!query.exec(sql) || !query.next())
            return qint64(-1);
        return query.value(0).toLongLong();
    });
}

// Compares the kind as well as the text, so an item of another kind with the same name is passed
// over. The first match in tree order wins; without one the result is null.
QTreeWidgetItem *channelItem(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == name
            && TreeItemKey::kind((*it)->data(0, TreeItemKey::Role).toString()) == TreeItemKey::Channel)
            return *it;
    }
    return nullptr;
}

int requestCount(int code)
{
    // The first call only asks for the size; the second fills a buffer one byte larger, for the
    // terminator, which truncate() then drops. Each line is read as one JSON object. A blank line
    // yields code 0, so the count is meaningful for other codes.
    const int size = VellixSim_requestLog(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_requestLog(text.data(), text.size());
    text.truncate(size);
    int found = 0;
    for (const QByteArray &line : text.split('\n'))
        found += QJsonDocument::fromJson(line).object().value(QStringLiteral("code")).toInt() == code;
    return found;
}

int filesIn(const QString &folder, const QString &suffix)
{
    int count = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        count += files.next().endsWith(suffix);
    return count;
}

} // namespace Faults

// One key, with the test's process id in it, serves as instance key and as socket name, so test
// programs running side by side stay apart. For "storm" in process 4321 it is
// "talvex-fault-storm-4321".
ClientProcess::ClientProcess(const QString &folder, const char *name)
    : m_folder(folder),
      m_key(QStringLiteral("talvex-fault-%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid())),
      m_environment(QProcessEnvironment::systemEnvironment())
{
    m_environment.insert(QStringLiteral("TALVEX_INSTANCE_KEY"), m_key);
    m_environment.insert(QStringLiteral("VELLIX_SIM_SITE"), QDir(folder).filePath(QStringLiteral("fault-site.json")));
    m_environment.insert(QStringLiteral("VELLIX_SIM_SOCKET"), m_key);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setWorkingDirectory(folder);
}

ClientProcess::~ClientProcess()
{
    if (isRunning())
        kill();
    // A killed client cannot give up its instance itself, so this is done for it once the process
    // has ended.
    releaseKilledClientInstance(m_key);
    if (QTest::currentTestFailed())
        qWarning().noquote() << "output of the client:\n" << output();
}

bool ClientProcess::start()
{
    m_process.setProcessEnvironment(m_environment);
    // With a launcher set, its first word becomes the program, and the client's path follows as
    // the last argument. Without one, takeFirst() yields the client itself and no arguments
    // remain.
    QStringList arguments = m_launcher;
    arguments << qEnvironmentVariable("TALVEX_PROGRAM");
    const QString program = arguments.takeFirst();
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

// Call this only while the process runs: without one, processId() is 0, and kill() with 0 signals
// the caller's own process group. SIGKILL gives the client no chance to flush or close anything.
void ClientProcess::kill()
{
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(10000);
}

bool ClientProcess::terminate(int timeoutMs)
{
    m_process.terminate();
    return waitForFinished(timeoutMs);
}

bool ClientProcess::waitForFinished(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // Waits in short turns of the event loop, so timers and signals in the test keep working
    // meanwhile.
    while (isRunning() && waited.elapsed() < timeoutMs)
        QTest::qWait(20);
    return !isRunning();
}

QString ClientProcess::output()
{
    // readAll() empties the process buffer, so the bytes are gathered in a member and each call
    // returns the whole output so far. Decoding the whole also keeps a character split between two
    // reads intact.
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

// Sends one command as a single line over a new connection and reads one line back. The result is
// an empty object when no connection is made within 2 s or no readable answer comes within about
// 10 s.
QJsonObject ClientProcess::sim(const QJsonObject &command) const
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && waited.elapsed() < 10000)
        socket.waitForReadyRead(100);
    return QJsonDocument::fromJson(socket.readLine()).object();
}

bool ClientProcess::waitForSimulator(int timeoutMs) const
{
    QElapsedTimer waited;
    waited.start();
    // The time is checked between tries only, so a try that waits for its answer can run past
    // timeoutMs.
    while (waited.elapsed() < timeoutMs) {
        if (sim({{QStringLiteral("cmd"), QStringLiteral("now")}}).value(QStringLiteral("ok")).toBool())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// A timer due every millisecond fires late when the event loop is held up, so the longest gap
// between two ticks is the longest stall: work that blocks for 300 ms shows as about 300 ms. A
// stall counts once the next tick arrives.
StallMeter::StallMeter()
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(1);
    m_clock.start();
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_longestNs = qMax(m_longestNs, m_clock.nsecsElapsed());
        m_clock.restart();
    });
    m_tick.start();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // By default a write past the limit ends the process with SIGXFSZ. With the signal ignored the
    // write fails with an error instead, which the code under test can handle. Limit and handler
    // apply to the whole process.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    // Only the soft limit is lowered; an ordinary process could not raise a lowered hard limit
    // again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back before the handler, so the default action is never in force together
    // with the low limit.
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

// Members are destroyed from the last to the first, so the folder outlives the session that uses
// it.
struct InProcessClient::Parts
{
    TestDataFolder folder;
    BoxAnswerer boxes;
    std::unique_ptr<LoginTyper> typer;
    std::unique_ptr<ClientSession> session;
};

InProcessClient::InProcessClient() : m_parts(std::make_unique<Parts>()) {}

InProcessClient::~InProcessClient()
{
    stop();
}

bool InProcessClient::start(const char *name)
{
    if (!Faults::prepareSiteFolder(m_parts->folder.path()))
        return false;
    // The key has to be in the environment before the session claims its instance, and the typer
    // has to exist before startSession() reaches the login.
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey(name).toUtf8());
    initWidgetResources();
    m_parts->typer = std::make_unique<LoginTyper>(QStringLiteral("admin"), QStringLiteral("first-secret"));
    m_parts->session = std::make_unique<ClientSession>();
    if (!Faults::startSession(*m_parts->session))
        return false;
    QElapsedTimer waited;
    waited.start();
    // Polls while the event loop runs, for up to 20 s. The status is read once more at the end, so
    // running out of time gives false.
    while (CCommon::Instance()->getDeviceStatus(1) != 1 && waited.elapsed() < 20000)
        QTest::qWait(50);
    return CCommon::Instance()->getDeviceStatus(1) == 1;
}

void InProcessClient::stop()
{
    // Without a session there is nothing to take down, which lets the destructor call this after
    // an explicit stop().
    if (!m_parts->session)
        return;
    CCommon::Instance()->setTeardownPause([](int) {});
    m_parts->session->tearDown();
    EventPlanManage::Release();
    // Objects marked with deleteLater() are deleted here, while the session and both singletons
    // still exist, rather than at some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_parts->session.reset();
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

MainWindow *InProcessClient::mainWindow() const
{
    return m_parts->session ? m_parts->session->mainWindow() : nullptr;
}

QStringList InProcessClient::boxTitles() const
{
    return m_parts->boxes.titles;
}

namespace Faults {

const QString kAlarmStore = QStringLiteral("zozarudaz.db");
const char *const kChildRole = "TALVEX_FAULT_CHILD";

void tell(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not see
    // the line yet.
    std::fflush(stdout);
}

int finishedRows()
{
    VideoDownDBInfo filter;
    VideoDownDBInfo *rows = nullptr;
    int count = 0;
    SqlNlogDatabase::instance()->getVideoDownload(filter, &rows, count);
    // The rows come in a buffer handed out by the database class and go back to it with the same
    // count; only the count is kept.
    SqlNlogDatabase::instance()->freeBuffer(rows, count);
    return count;
}

void settleSimulator()
{
    QVERIFY(VellixSim_waitIdle(5000) == 1);
    // Idle on the simulator's side does not mean its events were handled here, so the loop runs a
    // little longer to deliver those already posted.
    QTest::qWait(100);
}

} // namespace Faults
