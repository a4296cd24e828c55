#pragma once
// What the fault tests share: a data folder the real program starts in by
// itself (a first user who logs in automatically, one simulated recorder), the
// program as a child process that can be killed, the simulator's control
// socket inside it, the page check of every store, a meter of the GUI thread's
// longest stall, and the figures that scripts/faults.sh prints as a table.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <sys/resource.h>

class ClientSession;
class QTreeWidget;
class QTreeWidgetItem;
class MainWindow;
class TestDataFolder;

namespace Faults {

// The full forms run longer storms and wait longer (TALVEX_FAULTS_FULL=1).
bool fullForm();
// One line of the figures table: the case, what was checked, the figures.
void recordFigures(const QString &caseName, const QString &checked, const QString &figures);

extern const char *const kAddress;
// A site of one recorder with four channels; the scenario steps, when given,
// are a JSON array's items.
QByteArray siteJson(const QByteArray &scenarioSteps = QByteArray());
// An alarm storm: one motion alarm every millisecond on the recorder's channels.
QByteArray stormScenario();

// Fills the current folder as the run command and a first login do: the
// shipped data, user "admin" who logs in automatically, the site's recorder
// in Source.db and the site file "fault-site.json".
void prepareFolder(const QByteArray &site);

// Prepares the folder as the run command prepares a new one with the
// simulated site: whether it did.
bool prepareSiteFolder(const QString &folder);

// Starts the client in the current folder in this process as its program
// does, without a restart: its instance, then its login (a typer the caller
// made answers a login window). Whether the main window came.
bool startSession(ClientSession &session);

// Every SQLite store of a folder (its "*.db" files).
QStringList storeFiles(const QString &folder);
// "ok", or the first problem SQLite's full check reports.
QString integrity(const QString &file);
// Runs one statement on a store.
bool execute(const QString &file, const QString &sql);
// The first column of the first row of a query on a store, -1 when it fails.
qint64 scalar(const QString &file, const QString &sql);

// The channel row of that name in a device tree, or null.
QTreeWidgetItem *channelItem(QTreeWidget *tree, const QString &name);
// How many requests of that code the simulator has logged so far.
int requestCount(int code);
// How many files below the folder end with the suffix.
int filesIn(const QString &folder, const QString &suffix);

} // namespace Faults

// The built program in a data folder of its own, as a child process. The
// output of both channels is kept (and shown when a test fails).
class ClientProcess
{
public:
    ClientProcess(const QString &folder, const char *name);
    ~ClientProcess();

    // Programs and arguments that the program is started through (a lower
    // user, a shell that sets a limit first).
    void setLauncher(const QStringList &launcher) { m_launcher = launcher; }
    void setEnvironment(const QString &name, const QString &value) { m_environment.insert(name, value); }
    bool start();
    // SIGKILL, and waits until the process has gone.
    void kill();
    // SIGTERM, and waits for the process's normal end.
    bool terminate(int timeoutMs = 30000);
    bool waitForFinished(int timeoutMs);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    qint64 processId() const { return m_process.processId(); }
    QString key() const { return m_key; }
    QString output();
    // One command to the simulator inside the running program, through its
    // control socket; an empty object while there is none.
    QJsonObject sim(const QJsonObject &command) const;
    // Waits until the simulator inside the program answers.
    bool waitForSimulator(int timeoutMs = 30000) const;

private:
    QString m_folder;
    QString m_key;
    QStringList m_launcher;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_output;
};

// The longest time the GUI thread's event loop went without running a 1 ms timer.
class StallMeter : public QObject
{
public:
    StallMeter();
    qint64 longestMs() const { return m_longestNs / 1000000; }
    void reset() { m_longestNs = 0; m_clock.restart(); }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_longestNs = 0;
};

// While it lives no file of this process may grow past the given size (a full
// disk as a write sees it), with the signal that raises ignored.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// The client in this process, as main runs it, in a new data folder that the
// run command prepared with the simulated site, logged in with the recorder
// online. Message boxes are answered and counted.
class InProcessClient
{
public:
    InProcessClient();
    ~InProcessClient();
    bool start(const char *name);
    void stop();
    MainWindow *mainWindow() const;
    QStringList boxTitles() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

namespace Faults {

// The alarm store's file name in a data folder.
extern const QString kAlarmStore;
// The environment variable that names the role a case's child process plays.
extern const char *const kChildRole;
// One line to the parent on the child's standard output, flushed at once.
void tell(const QByteArray &line);
// The finished downloads the logs store holds.
int finishedRows();
// Waits until the simulator has sent every notice due by now, and the client a
// moment to take them in. An answer comes after its device's latency, and may
// still be on its way: wait for what it changes, not for a fixed time.
void settleSimulator();

} // namespace Faults
