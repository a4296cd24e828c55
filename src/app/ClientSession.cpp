#include "app/ClientSession.h"

#include "app/AppLogging.h"
#include "app/CrashReport.h"
#include "app/DataFolderCheck.h"
#include "app/RestartLauncher.h"
#include "core/CCommon.h"
#include "records/SharedRecords.h"
#include "db/OperationLog.h"
#include "db/SingletonLife.h"
#include "plan/PlanArchive.h"
#include "shell/ClientServices.h"
#include "shell/LanguageManage.h"
#include "shell/LoginWindow.h"
#include "app/AreaMakers.h"
#include "shell/MainWindow.h"
#include "widgets/PlainTextLabels.h"
#include "widgets/ToolTipLook.h"
#include "widgets/KeyboardFocusRing.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

Q_DECLARE_METATYPE(QTreeWidgetItem)
Q_DECLARE_METATYPE(QTableWidgetItem)

ClientSession::ClientSession() : m_restartLauncher(&RestartLauncher::restartApplication) {}

ClientSession::~ClientSession()
{
    tearDown();
    // The session is over: a piece used alone afterwards (a test between two
    // sessions seeding a store) is made on first use again.
    SingletonLife::loosen();
}

void ClientSession::registerMetaTypes()
{
    registerSharedMetaTypes();
    qRegisterMetaType<QTreeWidgetItem>("QTreeWidgetItem");
    qRegisterMetaType<QTreeWidgetItem>("QTreeWidgetItem&");
    qRegisterMetaType<QTableWidgetItem>("QTableWidgetItem");
    qRegisterMetaType<QTableWidgetItem>("QTableWidgetItem&");
    qRegisterMetaType<QVariant>("QVariant");
}

void ClientSession::prepareApplication(QApplication &application)
{
    registerMetaTypes();
    installFontSubstitutions();
    // The build-up's first part: the settings and sound service, the languages.
    ClientServices::buildUpApplication();
    LanguageManage::instance()->loadLanguage();
    application.setStyleSheet(loadStyleSheet());
    PlainTextLabels::install();
    ToolTipLook::install();
    KeyboardFocusRing::install();
}

bool ClientSession::claimInstance()
{
    m_segment.emplace();
    switch (m_segment->claim()) {
    case InstanceSegment::Outcome::Owner:
        // An alarm-plan import waits beside the stores until no store is open.
        applyStagedPlans();
        return true;
    case InstanceSegment::Outcome::AlreadyRunning:
        YMessageBox::showMessage(nullptr, tr("Notice Message"),
                                 tr("Another VANTOR instance is already running.Wait until it finishes or close it."),
                                 YMessageBox::Ok);
        return false;
    case InstanceSegment::Outcome::Refused:
        break;
    }
    return false;
}

void ClientSession::applyStagedPlans()
{
    QString reason;
    if (PlanArchive::swapStaged(QDir::currentPath(), &reason) != PlanArchive::SwapResult::Failed)
        return;
    // The user was told at the import to restart for it: tell what came of it.
    YMessageBox::showMessage(nullptr, tr("Notice Message"),
                             tr("The imported alarm plans could not be applied (%1). The previous plans are kept.")
                                 .arg(reason),
                             YMessageBox::Ok);
}

void ClientSession::tellPendingCrash()
{
    if (!CrashReport::takePendingReport())
        return;
    YMessageBox::showMessage(nullptr, QStringLiteral("!!!"),
                             QCoreApplication::applicationName() + tr(" Exception!!!"), YMessageBox::Ok);
}

bool ClientSession::login()
{
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // The login reads the users: their store is made now, the rest of the
    // session's services only once someone has logged in.
    ClientServices::buildUpLogin();
    MainWindow *window = &m_mainWindow.emplace();
    g_mainWindow = window;
    registerAreaMakers(*window);
    // A signal during the build-up is served once the event loop runs: the
    // build-up stops at its next step rather than keep the end waiting.
    if (m_termination)
        window->setBuildUpStop(&TerminationSignals::requested);

    m_loginWindow = new LoginWindow; // deletes itself when it closes
    connect(window, &MainWindow::MainWidgetLogout, window,
            [] { QCoreApplication::exit(RestartExitCode); }, Qt::DirectConnection);

    bool loggedIn = m_loginWindow->initLogin() > 0;
    if (!loggedIn && m_loginWindow && !m_terminated)
        loggedIn = m_loginWindow->exec() == 1;
    // An automatic login never showed the dialog: it is done with all the same.
    closeLoginWindow();
    if (!loggedIn || m_terminated)
        return false;
    // The stores, the bridge, the alarm delivery and the plan engine; the main
    // window's build-up adds what its areas own.
    ClientServices::buildUpSession();
    window->showMainWidget();
    ClientServices::endBuildUp();
    return true;
}

int ClientSession::exec()
{
    if (m_terminated)
        return 0;
    const int code = QCoreApplication::exec();
    if (code == RestartExitCode && m_restartLauncher && !m_restartLauncher())
        qCWarning(lcApp) << "The restart program could not be started.";
    return code;
}

void ClientSession::closeLoginWindow()
{
    if (!m_loginWindow)
        return;
    m_loginWindow->close();
    // Outside a running event loop its deletion is only carried out on request.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ClientSession::tearDown()
{
    m_termination.reset();
    closeLoginWindow();
    m_mainWindow.reset();
    g_mainWindow = nullptr;
}

void ClientSession::terminate(int signalNumber)
{
    qCInfo(lcApp) << "Ending on signal" << signalNumber;
    // Ends like the close command, without its question.
    if (m_mainWindow && m_mainWindow->isBuilt()) {
        OperationLog::write(OperationLog::Shutdown,
                            CCommon::hasInstance() ? CCommon::Instance()->getLoginUserName() : QString());
        emit m_mainWindow->exitApp();
    }
    if (m_loginWindow)
        m_loginWindow->reject();
    // The signal may be served inside a nested loop of the build-up, before
    // the event loop runs: remember it, so that the loop is not entered.
    m_terminated = true;
    QCoreApplication::exit(0);
}

bool ClientSession::checkDataFolder()
{
    const QString problem = DataFolderCheck::problem(QDir::currentPath());
    if (problem.isEmpty())
        return true;
    qCWarning(lcApp) << problem;
    YMessageBox::showMessage(nullptr, tr("Notice Message"), problem + QLatin1Char('\n') + tr("The client ends now."),
                             YMessageBox::Ok);
    return false;
}

int ClientSession::run()
{
    prepareApplication(*qApp);
    // Nothing may open a store in a folder the client cannot keep its data in.
    if (!checkDataFolder())
        return 1;
    if (claimInstance()) {
        connect(&m_termination.emplace(), &TerminationSignals::terminationRequested, this, &ClientSession::terminate);
        tellPendingCrash();
        if (login())
            exec();
        tearDown();
    }
    m_segment.reset();
    return 0;
}
