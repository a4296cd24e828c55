// A first start in a data folder that the run command prepared: every file
// the client or the run command leaves in it is the operator's alone (read and
// written by its owner only), whatever the process's default permissions.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"

#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// The group and other bits, octal 077. A file of mode 0644 leaves 044 under this mask and fails;
// one of mode 0600 leaves nothing.
const QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                         | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

// initTestCase() runs the prepare command and one client session in a shared folder; the
// permission tests then only read what was left there. The visitor desk test prepares a folder of
// its own for each row.
class DataFolderFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fileIsOwnerOnly_data();
    void fileIsOwnerOnly();
    void noFileIsOpenToOthers();
    void siteFolderTurnsVisitorDeskOn_data();
    void siteFolderTurnsVisitorDeskOn();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    // The mask umask() returned when the test set its own, put back at the end because it holds
    // for the whole process.
    mode_t m_umask = 0;
};

void DataFolderFilesTest::initTestCase()
{
    // The usual default: new files readable by everybody.
    m_umask = umask(022);
    // Created after the mask is set, so that the folder, the bash child (which inherits the mask)
    // and the client all work under 022. A file created with mode 0666 would come out as 0644,
    // which the tests would catch.
    m_folder = std::make_unique<TestDataFolder>();
    // path() drops the last component: /build/data gives /build. With a trailing slash it would
    // give /build/data instead.
    const QString buildFolder = QFileInfo(qEnvironmentVariable("TALVEX_SHIPPED_DATA")).path();
    QCOMPARE(QProcess::execute(QStringLiteral("bash"),
                               {qEnvironmentVariable("TALVEX_PREPARE_DATA"), buildFolder, m_folder->path()}),
             0);
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("data-folder-files").toUtf8());
    initWidgetResources();

    ClientSession session;
    // Starts no process, only returns true.
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    // Has to exist before login() is called; typed is checked afterwards to show that the
    // credentials were really entered.
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    QVERIFY(typer.typed);
    QVERIFY(session.mainWindow()->isBuilt());
    // An empty pause, so the teardown does not wait here. The session is ended and the stores
    // released before any test looks at the files.
    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

void DataFolderFilesTest::cleanupTestCase()
{
    m_folder.reset();
    umask(m_umask);
}

void DataFolderFilesTest::fileIsOwnerOnly_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"config.ini", "loginconfig.txt", "language.ini", "Theme/tc.ini", "Source.db", "PlanView.db",
                             "PresetPoint.db", "zozarudaz.db", "qellogs.db"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void DataFolderFilesTest::fileIsOwnerOnly()
{
    QFETCH(QString, file);
    const QString path = m_folder->filePath(file);
    // Checked first, so that a file never created fails by its path and not by its permissions.
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    QVERIFY(permissions & QFileDevice::ReadOwner);
    QVERIFY(permissions & QFileDevice::WriteOwner);
    QCOMPARE(permissions & kOthers, QFileDevice::Permissions());
}

void DataFolderFilesTest::noFileIsOpenToOthers()
{
    QStringList open;
    // Hidden brings in dot files and Subdirectories reaches files such as Theme/tc.ini. Only files
    // are listed, so the modes of the folders themselves are not checked.
    QDirIterator files(m_folder->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (QFile::permissions(path) & kOthers)
            open << QDir(m_folder->path()).relativeFilePath(path);
    }
    QCOMPARE(open, QStringList());
}

void DataFolderFilesTest::siteFolderTurnsVisitorDeskOn_data()
{
    QTest::addColumn<bool>("withSite");
    QTest::addColumn<int>("value");
    QTest::newRow("folder with the simulated site") << true << 1;
    QTest::newRow("empty folder keeps the defaults") << false << 0;
}

void DataFolderFilesTest::siteFolderTurnsVisitorDeskOn()
{
    QFETCH(bool, withSite);
    QFETCH(int, value);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString buildFolder = QFileInfo(qEnvironmentVariable("TALVEX_SHIPPED_DATA")).path();
    QStringList arguments{qEnvironmentVariable("TALVEX_PREPARE_DATA"), buildFolder, folder.path()};
    if (withSite)
        arguments << QStringLiteral("--with-site");
    QCOMPARE(QProcess::execute(QStringLiteral("bash"), arguments), 0);
    QSettings config(folder.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    // The fallback is 0, so in the row without the site a missing key and a stored 0 both pass;
    // the row with it needs a stored 1.
    QCOMPARE(config.value(QStringLiteral("system/syslayout"), 0).toInt(), value);
    QCOMPARE(config.value(QStringLiteral("system/enablesmart"), 0).toInt(), value);
}

QTEST_MAIN(DataFolderFilesTest)
#include "tst_data_folder_files.moc"
