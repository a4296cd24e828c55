#pragma once
// The client's life from start to end, in the order main runs it: the
// application set-up, the single-instance check, the login hand-off, the
// event loop, the restart and the teardown. Tests drive the same steps.

#include "app/TerminationSignals.h"
#include "core/InstanceSegment.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QApplication;

class ClientSession : public QObject
{
    Q_OBJECT

public:
    // The event loop's code for "restart me".
    static constexpr int RestartExitCode = 5;

    ClientSession();
    ~ClientSession() override;

    // The whole sequence after the application object exists; returns 0,
    // or 1 when the data folder cannot be used (after telling the user).
    int run();

    // Meta types, fonts, the configured language and the style sheet.
    static void prepareApplication(QApplication &application);
    // The record types that travel in queued signals.
    static void registerMetaTypes();

    // False (after a message naming what is wrong) when the client could not
    // keep its data in the working folder.
    bool checkDataFolder();
    // False when another client runs ("AAA": after the message) or is
    // restarting ("BBB": silently): the program then ends.
    // The owner also puts a staged alarm-plan import in place, before any store opens.
    bool claimInstance();
    // Tells the user once when the previous run crashed.
    void tellPendingCrash();
    // Main window, login window and the logout relay; then the automatic
    // login or the login dialog. True when the main window was built.
    bool login();
    // The event loop; a restart request starts the restart program before it returns.
    int exec();
    // The main window goes, and with it every process-wide service.
    void tearDown();

    MainWindow *mainWindow() { return m_mainWindow ? &*m_mainWindow : nullptr; }
    LoginWindow *loginWindow() const { return m_loginWindow; }
    // How the restart program is started (tests count the starts).
    void setRestartLauncher(std::function<bool()> launcher) { m_restartLauncher = std::move(launcher); }

private:
    // Puts a staged alarm-plan import in place; tells the user when it fails.
    void applyStagedPlans();
    void terminate(int signalNumber);
    void closeLoginWindow();

    // Made when their step comes, gone at the teardown.
    std::optional<InstanceSegment> m_segment;
    std::optional<TerminationSignals> m_termination;
    std::optional<MainWindow> m_mainWindow;
    // The login window deletes itself when it closes; this only watches it.
    QPointer<LoginWindow> m_loginWindow;
    std::function<bool()> m_restartLauncher;
    bool m_terminated = false;
};
