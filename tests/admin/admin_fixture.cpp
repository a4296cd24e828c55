/*
 * Gives the administration tests a temporary data folder, a timer that answers message boxes, and
 * shortcuts that write and read users and roles in the logs store. AdminFolder has to exist before
 * the store helpers run, because its folder becomes the working folder, and its destructor
 * releases the singletons before the folder goes. The timers work while a modal box or dialog
 * blocks the test, since its nested event loop still delivers their ticks. Query helpers copy the
 * rows they need and then hand the buffer back to the store.
 */
#include "admin_fixture.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlDeviceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include "TestDataFolder.h"

#include <QApplication>
#include <QHash>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstring>

BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    m_poll.setInterval(5);
    QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        // Dialogs of other types fail the cast and are left alone, so a test can drive them
        // itself.
        if (!box || !box->isVisible())
            return;
        // The text is kept before the click, which may close the box.
        texts.append(box->text());
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (!m_button.isEmpty() && button->text() == m_button) {
                button->click();
                return;
            }
        }
        // No button carries the wanted text, or the text is empty: the box is dismissed, so the
        // test does not hang in it.
        box->reject();
    });
    m_poll.start();
}

AdminFolder::AdminFolder()
{
    // The static initialiser runs the resource setup once per process, however many folders the
    // tests make.
    static const bool resources = (initWidgetResources(), true);
    Q_UNUSED(resources);
    m_folder = new TestDataFolder;
    CCommon::Instance()->setTeardownPause([](int) {});
}

AdminFolder::~AdminFolder()
{
    // The singletons go while the folder still exists; deleting m_folder first would remove the
    // directory under them.
    SqlNlogDatabase::release();
    SqlDeviceDatabase::release();
    CCommon::destroyInstance();
    GlobalDataCenter::release();
    delete m_folder;
}

QString AdminFolder::filePath(const QString &name) const
{
    return m_folder->filePath(name);
}

namespace AdminFixture {

namespace {
// Cuts at N - 1 bytes and ends with a zero: 32 ASCII characters put into a char[32] keep 31. The
// cut counts bytes, so it can split a multi-byte character.
template <int N>
void copy(char (&field)[N], const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    qstrncpy(field, bytes.constData(), N);
}
} // namespace

int addRole(const QString &name, int rights)
{
    RoleDBInfo record;
    copy(record.name, name);
    record.right = rights;
    return SqlNlogDatabase::instance()->addRole(record) ? record.id : 0;
}

namespace {

// A user row with a stored hash taken as it stands; 0 when the name is taken
// or the row is refused.
int insertHashedUser(const QString &name, const QByteArray &stored, int role, int rights)
{
    if (SqlNlogDatabase::instance()->isExistsUserName(name))
        return 0;
    QSqlQuery insert(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
    // This insert goes past addUser(), so the stored text lands in the password column without
    // being hashed again.
    insert.prepare(QStringLiteral("insert into table_user (name, password, remix, role, right, org, mark) "
                                  "values (?, ?, 0, ?, ?, 0, '')"));
    insert.addBindValue(name);
    insert.addBindValue(QString::fromUtf8(stored));
    insert.addBindValue(role);
    insert.addBindValue(rights);
    return insert.exec() ? insert.lastInsertId().toInt() : 0;
}

} // namespace

int addUser(const QString &name, const QString &password, int role, int rights)
{
    // A hash takes a tenth of a second by design: the first user with a
    // password is added the client's own way, and later ones, in any store of
    // the run, take that stored hash, which verifies the same password.
    static QHash<QString, QByteArray> storedHashes;
    const auto known = storedHashes.constFind(password);
    if (known != storedHashes.cend())
        return insertHashedUser(name, known.value(), role, rights);
    UserDBInfo record;
    copy(record.name, name);
    copy(record.password, password);
    record.role = role;
    record.right = rights;
    if (!SqlNlogDatabase::instance()->addUser(record))
        return 0;
    // The record's password is read after addUser(), when it has to hold the hash. A refused user
    // returned earlier, so nothing is remembered for it.
    storedHashes.insert(password, QByteArray(record.password));
    return record.id;
}

bool addUsers(const QStringList &names, int role, int rights)
{
    for (const QString &name : names) {
        if (addUser(name, QStringLiteral("pw"), role, rights) == 0)
            return false;
    }
    return true;
}

UserDBInfo user(const QString &name)
{
    UserDBInfo filter;
    copy(filter.name, name);
    UserDBInfo *rows = nullptr;
    int count = 0;
    UserDBInfo found;
    // Without a match the default-constructed record is returned.
    if (SqlNlogDatabase::instance()->getUser(filter, &rows, count) > 0)
        found = rows[0];
    if (rows)
        SqlNlogDatabase::instance()->freeUserBuffer(rows, count);
    return found;
}

RoleDBInfo role(const QString &name)
{
    RoleDBInfo filter;
    copy(filter.name, name);
    RoleDBInfo *rows = nullptr;
    int count = 0;
    RoleDBInfo found;
    if (SqlNlogDatabase::instance()->getRole(filter, &rows, count) > 0)
        found = rows[0];
    if (rows)
        SqlNlogDatabase::instance()->freeRoleBuffer(rows, count);
    return found;
}

int userCount()
{
    UserDBInfo filter;
    UserDBInfo *rows = nullptr;
    int count = 0;
    const int read = SqlNlogDatabase::instance()->getUser(filter, &rows, count);
    if (rows)
        SqlNlogDatabase::instance()->freeUserBuffer(rows, count);
    return read;
}

} // namespace AdminFixture

#include <QDialog>

namespace AdminFixture {

// `ran` is set before whileOpen() so that ticks arriving in a nested event loop do not start it
// again. A message box on top of the dialog postpones it, as the dialog is then not the active
// modal widget. If the dialog does not show, whileOpen() is not called.
void whileDialogOpen(QDialog *dialog, const std::function<void()> &start, const std::function<void()> &whileOpen)
{
    QTimer poll;
    poll.setInterval(5);
    bool ran = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        ran = true;
        whileOpen();
    });
    poll.start();
    start();
}

} // namespace AdminFixture
