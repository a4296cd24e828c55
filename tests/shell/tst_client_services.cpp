// The session's services: made in one build-up, deleted in one teardown whose
// order holds, and a use after the teardown stops the process naming the object.

#include "services_fixture.h"
#include "shell_fixture.h"
#include "TestDataFolder.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"
#include "db/OperationLog.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlEventDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "shell/LanguageManage.h"
#include "shell/MainWindow.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace {

using Use = std::function<void()>;

// What a part of a work area finds of the services when it goes with its
// window, and the log line it writes then, as an area that logs its end does.
struct PartEnd
{
    bool bridge = false;
    bool logsStore = false;
    bool alarmStore = false;
    int logRow = 0;
};

class AreaPart : public QObject
{
public:
    AreaPart(QObject *parent, PartEnd *end) : QObject(parent), m_end(end) {}
    ~AreaPart() override
    {
        m_end->bridge = CCommon::hasInstance();
        m_end->logsStore = SqlNlogDatabase::hasInstance();
        m_end->alarmStore = SqlEventDatabase::hasInstance();
        if (m_end->logsStore)
            m_end->logRow = OperationLog::write(OperationLog::Shutdown, QStringLiteral("area part"));
    }

private:
    PartEnd *m_end;
};

int storedLogRows(const QString &file, const QString &user)
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("services-check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("select count(*) from table_log where user = ?"));
            query.addBindValue(user);
            if (query.exec() && query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("services-check"));
    return rows;
}

// Runs `use` in a child process; returns how it ended and what it printed.
struct ChildEnd
{
    bool aborted = false;
    int exitCode = -1;
    QByteArray output;
};

ChildEnd runInChild(const Use &use)
{
    ChildEnd end;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return end;
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        // Qt's own handling of a fatal message, without the test log's.
        qInstallMessageHandler(nullptr);
        std::signal(SIGABRT, SIG_DFL);
        use();
        fflush(stdout);
        _exit(0);
    }
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        end.output.append(buffer, int(count));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return end;
    end.aborted = WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

} // namespace

Q_DECLARE_METATYPE(Use)

class ClientServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void teardownTakesTheAreasBeforeTheServices();
    void useAfterTeardownStopsTheProcess_data();
    void useAfterTeardownStopsTheProcess();
    void useOfAServiceTheBuildUpDidNotMakeStopsTheProcess();
    void piecesUsedAloneAreMadeOnFirstUse();

private:
    TestDataFolder *m_folder = nullptr;
};

void ClientServicesTest::init()
{
    m_folder = new TestDataFolder;
    prepareShellTests();
}

void ClientServicesTest::cleanup()
{
    delete m_folder;
    m_folder = nullptr;
}

void ClientServicesTest::teardownTakesTheAreasBeforeTheServices()
{
    PartEnd end;
    QStringList steps;
    MainWindow::setTeardownObserver([&steps](const QString &step) { steps << step; });
    {
        TestServices services;
        auto *window = new MainWindow;
        new AreaPart(window, &end);
        delete window;
        // The window's teardown deleted the services: nothing is left for the helper.
        QVERIFY(!CCommon::hasInstance());
        QVERIFY(!SqlNlogDatabase::hasInstance());
    }
    MainWindow::setTeardownObserver(nullptr);
    // The part went while every service it may use still stood, and its last
    // line reached the logs store before the store was closed.
    QVERIFY(end.bridge);
    QVERIFY(end.logsStore);
    QVERIFY(end.alarmStore);
    QVERIFY(end.logRow > 0);
    QCOMPARE(storedLogRows(m_folder->filePath(QStringLiteral("qellogs.db")), QStringLiteral("area part")), 1);
    QCOMPARE(steps, (QStringList{"pending alarms", "stores", "alarm delivery", "bridge", "settings", "plan engine",
                                 "languages"}));
}

void ClientServicesTest::useAfterTeardownStopsTheProcess_data()
{
    QTest::addColumn<Use>("use");
    QTest::addColumn<QString>("name");
    QTest::newRow("bridge") << Use([] { CCommon::Instance(); }) << QStringLiteral("CCommon");
    QTest::newRow("settings") << Use([] { GlobalDataCenter::instance(); }) << QStringLiteral("GlobalDataCenter");
    QTest::newRow("alarm delivery") << Use([] { MessageCenter::instance(); }) << QStringLiteral("MessageCenter");
    QTest::newRow("logs store") << Use([] { SqlNlogDatabase::instance(); }) << QStringLiteral("SqlNlogDatabase");
    QTest::newRow("device store") << Use([] { SqlDeviceDatabase::instance(); }) << QStringLiteral("SqlDeviceDatabase");
    QTest::newRow("alarm store") << Use([] { SqlEventDatabase::instance(); }) << QStringLiteral("SqlEventDatabase");
    QTest::newRow("plan engine") << Use([] { EventPlanManage::Instance(); }) << QStringLiteral("EventPlanManage");
    QTest::newRow("languages") << Use([] { LanguageManage::instance(); }) << QStringLiteral("LanguageManage");
}

void ClientServicesTest::useAfterTeardownStopsTheProcess()
{
    QFETCH(Use, use);
    QFETCH(QString, name);
    TestServices services;
    services.tearDown();
    QCOMPARE(services.steps, (QStringList{"stores", "alarm delivery", "bridge", "settings", "plan engine", "languages"}));
    const ChildEnd end = runInChild(use);
    QVERIFY2(end.aborted, end.output.constData());
    QVERIFY2(end.output.contains((name + QStringLiteral(" used after the session's teardown")).toUtf8()),
             end.output.constData());
}

void ClientServicesTest::useOfAServiceTheBuildUpDidNotMakeStopsTheProcess()
{
    TestServices services;
    // Gone in the middle of the session: asking for it again does not quietly make a new one.
    SqlDeviceDatabase::release();
    const ChildEnd end = runInChild([] { SqlDeviceDatabase::instance(); });
    QVERIFY2(end.aborted, end.output.constData());
    QVERIFY2(end.output.contains("SqlDeviceDatabase used but not made by the session's build-up"),
             end.output.constData());
}

void ClientServicesTest::piecesUsedAloneAreMadeOnFirstUse()
{
    {
        TestServices services;
    }
    // The helper is gone: a test of one store goes on as before any session.
    const ChildEnd end = runInChild([] {
        SqlDeviceDatabase::instance();
        SqlDeviceDatabase::release();
    });
    QVERIFY2(!end.aborted, end.output.constData());
    QCOMPARE(end.exitCode, 0);
}

QTEST_MAIN(ClientServicesTest)
#include "tst_client_services.moc"
