#include "app/ClientSession.h"

#include "app/CrashReport.h"
#include "app/RestartLauncher.h"
#include "app/TerminationSignals.h"
#include "core/CCommon.h"
#include "core/SharedRecords.h"
#include "db/OperationLog.h"
#include "shell/LanguageManage.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "widgets/ToolTipLook.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

Q_DECLARE_METATYPE(QTreeWidgetItem)
Q_DECLARE_METATYPE(QTableWidgetItem)

ClientSession::ClientSession() : m_restartLauncher(&RestartLauncher::restartApplication) {}

ClientSession::~ClientSession()
{
    tearDown();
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
    // Reading the language creates the settings and sound service.
    LanguageManage::instance()->loadLanguage();
    application.setStyleSheet(loadStyleSheet());
    ToolTipLook::install();
}

bool ClientSession::claimInstance()
{
    m_segment = std::make_unique<InstanceSegment>();
    switch (m_segment->claim()) {
    case InstanceSegment::Outcome::Owner:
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
    m_mainWindow = new MainWindow;
    g_mainWindow = m_mainWindow;

    m_loginWindow = new LoginWindow;
    connect(m_mainWindow, &MainWindow::MainWidgetLogout, m_mainWindow,
            [] { QCoreApplication::exit(RestartExitCode); }, Qt::DirectConnection);

    bool loggedIn = m_loginWindow->initLogin() > 0;
    if (!loggedIn && m_loginWindow && !m_terminated)
        loggedIn = m_loginWindow->exec() == 1;
    if (!loggedIn || m_terminated)
        return false;
    m_mainWindow->showMainWidget();
    return true;
}

int ClientSession::exec()
{
    if (m_terminated)
        return 0;
    const int code = QCoreApplication::exec();
    if (code == RestartExitCode && m_restartLauncher)
        m_restartLauncher();
    return code;
}

void ClientSession::tearDown()
{
    delete m_termination;
    m_termination = nullptr;
    if (m_loginWindow)
        delete m_loginWindow.data();
    delete m_mainWindow;
    m_mainWindow = nullptr;
    g_mainWindow = nullptr;
}

void ClientSession::terminate(int)
{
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

int ClientSession::run()
{
    prepareApplication(*qApp);
    if (claimInstance()) {
        m_termination = new TerminationSignals;
        connect(m_termination, &TerminationSignals::terminationRequested, this, &ClientSession::terminate);
        tellPendingCrash();
        if (login())
            exec();
        tearDown();
    }
    m_segment.reset();
    return 0;
}
