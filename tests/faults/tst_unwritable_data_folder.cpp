// A data folder the client cannot write: a read-only folder, or a store file
// of another user, ends the start with a message that names what is wrong;
// the client never runs on with an empty site. A damaged config.ini only
// loses its settings: the site is still there.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include "VellixSim.h"

#include <QApplication>
#include <QDirIterator>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Serves as both user and group ID, and is taken on only when the tests run as root.
constexpr uid_t kOtherUser = 65534;

// Runs the client as a user other than the folder's owner would be: as
// root, the process takes a lower user for the time (root writes anywhere).
class LowerUser
{
public:
    // Does nothing unless the process is root; m_lowered remembers this, so the destructor undoes
    // only what was done here.
    LowerUser() : m_lowered(geteuid() == 0)
    {
        if (m_lowered) {
            // The group changes first: once the effective user is no longer root, the process may
            // not switch to this group.
            QVERIFY(setegid(kOtherUser) == 0);
            QVERIFY(seteuid(kOtherUser) == 0);
        }
    }
    ~LowerUser()
    {
        if (m_lowered) {
            // Going back to root is permitted because only the effective user ID was changed, not
            // the real one.
            QVERIFY(seteuid(0) == 0);
            QVERIFY(setegid(0) == 0);
        }
    }

private:
    bool m_lowered;
};

// Everything in the folder belongs to the user the client will run as.
void handToClientUser(const QString &folder)
{
    // Without root, ownership cannot be given away, and the client runs as the current user
    // anyway.
    if (geteuid() != 0)
        return;
    // The iterator below yields only what lies inside the folder, so the folder itself is handed
    // over separately.
    QVERIFY(chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) == 0);
    QDirIterator files(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        QVERIFY(chown(QFile::encodeName(files.next()).constData(), kOtherUser, kOtherUser) == 0);
}

// The message of every box shown.
class BoxReader : public QObject
{
public:
    // Polls by timer because a modal box holds up its caller in a nested event loop, where timers
    // still fire.
    BoxReader()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Read and closed in the same tick, so the box is noted and the code waiting on it can
            // go on.
            boxes << box->text();
            box->close();
        });
        m_poll.start();
    }
    QStringList boxes;

private:
    QTimer m_poll;
};

} // namespace

class UnwritableDataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesToStart_data();
    void refusesToStart();
    void damagedConfigKeepsTheSite();
};

void UnwritableDataFolderTest::initTestCase()
{
    initWidgetResources();
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("unwritable").toUtf8());
}

void UnwritableDataFolderTest::refusesToStart_data()
{
    // An empty "blocked" means the folder itself; an empty "named" means the message must contain
    // the folder's path.
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("named");
    QTest::newRow("read-only folder") << QString() << QString();
    QTest::newRow("device store of another user") << QStringLiteral("Source.db") << QStringLiteral("Source.db");
    QTest::newRow("user store of another user") << QStringLiteral("qellogs.db") << QStringLiteral("qellogs.db");
    QTest::newRow("config.ini of another user") << QStringLiteral("config.ini") << QStringLiteral("config.ini");
}

void UnwritableDataFolderTest::refusesToStart()
{
    QFETCH(QString, blocked);
    QFETCH(QString, named);
    TestDataFolder folder;
    Faults::prepareFolder(Faults::siteJson());
    // The config.ini row needs a file whose access can be taken away, so one is written if the
    // preparation left none.
    if (!QFileInfo::exists(folder.filePath(QStringLiteral("config.ini")))) {
        QFile config(folder.filePath(QStringLiteral("config.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[system]\n");
    }
    // Must come before the blocking below, since handing over everything afterwards would give the
    // blocked store back to the client's user.
    handToClientUser(folder.path());
    const QByteArray target = QFile::encodeName(blocked.isEmpty() ? folder.path() : folder.filePath(blocked));
    if (blocked.isEmpty()) {
        // Entries can still be listed and opened, but none can be created, renamed or deleted in
        // the folder.
        QVERIFY(chmod(target.constData(), 0555) == 0);
    } else if (geteuid() == 0) {
        QVERIFY(chown(target.constData(), 0, 0) == 0);
        QVERIFY(chmod(target.constData(), 0600) == 0);
    } else {
        // An ordinary user cannot give a file to someone else, so dropping every permission bit
        // brings about the refusal instead.
        QVERIFY(chmod(target.constData(), 0) == 0);
    }
    // Taken before the user is lowered: root can read the store even in the row that closes it to
    // the client.
    const QByteArray sourceBefore = [&] {
        QFile source(folder.filePath(QStringLiteral("Source.db")));
        return source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    }();

    BoxReader boxes;
    int code = 0;
    bool built = false;
    {
        // Declared before the session, so the session is destroyed first, still under the lowered
        // user.
        LowerUser lower;
        ClientSession session;
        session.setRestartLauncher([] { return true; });
        // A start that went on would log in by itself; end it then.
        QTimer watch;
        watch.setInterval(50);
        // Runs inside the session's event loop. A main window that gets built sets the flag and
        // ends the loop with code 0, so a start that wrongly succeeds fails the checks below
        // instead of hanging.
        QObject::connect(&watch, &QTimer::timeout, [&session, &built] {
            if (session.mainWindow() && session.mainWindow()->isBuilt()) {
                built = true;
                CCommon::Instance()->setTeardownPause([](int) {});
                QCoreApplication::exit(0);
            }
        });
        watch.start();
        code = session.run();
        EventPlanManage::Release();
        SqlNlogDatabase::release();
        GlobalDataCenter::release();
    }
    // Gives the owner write access again, without which a non-root run could not delete the
    // folder's contents.
    QVERIFY(chmod(QFile::encodeName(folder.path()).constData(), 0700) == 0);
    QVERIFY(!built);
    QVERIFY(code != 0);
    QCOMPARE(boxes.boxes.size(), 1);
    const QString shown = boxes.boxes.first();
    QVERIFY2(shown.contains(named.isEmpty() ? folder.path() : named), qPrintable(shown));
    QFile source(folder.filePath(QStringLiteral("Source.db")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(source.readAll(), sourceBefore);

    Faults::recordFigures(QStringLiteral("data folder not writable: ") + QLatin1String(QTest::currentDataTag()),
                          QStringLiteral("message at start and a clean exit, no main window, stores untouched"),
                          QStringLiteral("exit code %1; message \"%2\"").arg(code).arg(shown.simplified()));
}

void UnwritableDataFolderTest::damagedConfigKeepsTheSite()
{
    TestDataFolder folder;
    Faults::prepareFolder(Faults::siteJson());
    QCOMPARE(VellixSim_configure(Faults::siteJson().constData()), 0);
    QFile config(folder.filePath(QStringLiteral("config.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // 131 is odd, so the pattern runs through all 256 byte values before repeating: 7, 138, 13 and
    // so on, 16 rounds in 4096 bytes, zero bytes and line breaks included.
    QByteArray garbage(4096, '\0');
    for (int index = 0; index < garbage.size(); ++index)
        garbage[index] = char((index * 131 + 7) % 256);
    // The section header lacks its closing bracket, so even the first line is malformed.
    config.write("[system\n" + garbage);
    config.close();

    // Closes a box that would otherwise hold up the start; the number of boxes is only reported,
    // not checked.
    BoxReader boxes;
    ClientSession session;
    QVERIFY(Faults::startSession(session));
    QVERIFY(session.mainWindow()->isBuilt());
    // The recorder of Source.db is there and logs in.
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    tearDownSession(session);
    releaseStores();
    Faults::recordFigures(QStringLiteral("data folder: damaged config.ini"),
                          QStringLiteral("starts with default settings, the site's recorder logs in"),
                          QStringLiteral("device online; boxes %1").arg(boxes.boxes.size()));
}

QTEST_MAIN(UnwritableDataFolderTest)
#include "tst_unwritable_data_folder.moc"
