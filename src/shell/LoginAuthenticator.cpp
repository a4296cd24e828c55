/*
 * Decides whether a name and password may log in, and creates the first account when the user
 * table is empty. login runs the cheap checks on the input first, then counts the users, and from
 * that count either calls createFirstUser or looks the account up. It only returns a Result; the
 * session begins when the caller passes that Result to handOver, which records the user in CCommon
 * and writes the log entry. checkUnlock later compares against that recorded user.
 */
#include "shell/LoginAuthenticator.h"

#include "core/CCommon.h"
#include "db/OperationLog.h"
#include "db/SqlNlogDatabase.h"
#include "db/StoreStatements.h"
#include "records/SharedRecords.h"
#include "shell/AccountNames.h"
#include "shell/ShellLogging.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

LoginAuthenticator::Result rejected(LoginAuthenticator::Outcome outcome)
{
    LoginAuthenticator::Result result;
    result.outcome = outcome;
    return result;
}

// The first user whose stored name equals `name` exactly.
bool findUser(const QString &name, UserDBInfo *found)
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    UserDBInfo filter;
    // The filter only narrows the rows; the exact comparison below decides, so a row that differs
    // in any character does not count.
    copyFixedText(filter.name, name);
    UserDBInfo *rows = nullptr;
    int count = 0;
    store->getUser(filter, &rows, count);
    bool exists = false;
    for (int i = 0; i < count && !exists; ++i) {
        if (recordText(rows[i].name) == name) {
            exists = true;
            if (found)
                *found = rows[i];
        }
    }
    // The rows belong to the store and go back to it here; *found is a copy and stays usable
    // afterwards.
    if (rows)
        store->freeUserBuffer(rows, count);
    return exists;
}

} // namespace

int LoginAuthenticator::countUsers()
{
    SqlNlogDatabase::instance();
    // The false keeps Qt from opening the connection itself; a closed one is reported as -1.
    const QSqlDatabase database = QSqlDatabase::database(QStringLiteral("sqlite_logs"), false);
    if (!database.isValid() || !database.isOpen())
        return -1;
    QSqlQuery query(database);
    if (!StoreStatements::exec(query, QStringLiteral("select count(*) from table_user")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool LoginAuthenticator::userExists(const QString &name)
{
    return !name.isEmpty() && findUser(name, nullptr);
}

LoginAuthenticator::Result LoginAuthenticator::login(const QString &name, const QString &password,
                                                     bool rememberedPassword)
{
    if (name.isEmpty())
        return rejected(Outcome::EmptyName);
    if (!fitsBytes(name, MaxNameBytes))
        return rejected(Outcome::NameTooLong);
    // A remembered password is not measured, since its text is not used further on.
    if (!rememberedPassword && !fitsBytes(password, MaxPasswordBytes))
        return rejected(Outcome::PasswordTooLong);

    const int users = countUsers();
    // Failure has to be kept apart from 0: an unreadable table taken for an empty one would lead
    // to creating a first user.
    if (users < 0)
        return rejected(Outcome::StoreFailure);
    if (users == 0) {
        // A mask stands for nobody's password once the table is empty.
        if (rememberedPassword || password.isEmpty())
            return rejected(Outcome::FirstPasswordEmpty);
        // The name is made here: the rule of the user dialog holds. Stored
        // names log in as they are.
        if (AccountNames::hasForbiddenCharacter(name))
            return rejected(Outcome::FirstNameRefused);
        return createFirstUser(name, password);
    }

    UserDBInfo user;
    // A remembered login looks up the name alone; a typed one goes through checkUserPassword,
    // which also fills in the user.
    if (rememberedPassword) {
        if (!findUser(name, &user))
            return rejected(Outcome::UnknownUser);
    } else {
        switch (SqlNlogDatabase::instance()->checkUserPassword(name, password, &user)) {
        case SqlNlogDatabase::PasswordCheck::Accepted:
            break;
        case SqlNlogDatabase::PasswordCheck::UnknownUser:
            return rejected(Outcome::UnknownUser);
        case SqlNlogDatabase::PasswordCheck::WrongPassword:
            return rejected(Outcome::WrongPassword);
        case SqlNlogDatabase::PasswordCheck::StoreError:
            return rejected(Outcome::StoreFailure);
        }
    }
    Result result;
    result.outcome = Outcome::LoggedIn;
    // The stored spelling of the name is passed on, not the typed one.
    result.userName = recordText(user.name);
    result.rights = user.right;
    return result;
}

LoginAuthenticator::Result LoginAuthenticator::createFirstUser(const QString &name, const QString &password)
{
    SqlNlogDatabase *store = SqlNlogDatabase::instance();
    RoleDBInfo role;
    copyFixedText(role.name, firstRoleName());
    role.right = FirstUserRights;
    role.org = 0;
    copyFixedText(role.mark, "demo");
    // The role is written before the user because the user's record needs role.id.
    if (!store->addRole(role)) {
        // Left over from a first start whose user could not be written.
        RoleDBInfo filter;
        copyFixedText(filter.name, firstRoleName());
        RoleDBInfo *rows = nullptr;
        int count = 0;
        store->getRole(filter, &rows, count);
        // If no such role is found either, the user is written with role 0.
        role.id = count > 0 ? rows[0].id : 0;
        if (rows)
            store->freeRoleBuffer(rows, count);
    }

    UserDBInfo user;
    copyFixedText(user.name, name);
    copyFixedText(user.password, password);
    user.role = role.id;
    user.right = FirstUserRights;
    // When this fails the role stays behind, and the next attempt finds it again through the
    // lookup above.
    if (!store->addUser(user))
        return rejected(Outcome::StoreFailure);

    Result result;
    result.outcome = Outcome::FirstUserCreated;
    result.userName = name;
    result.rights = FirstUserRights;
    return result;
}

void LoginAuthenticator::handOver(const Result &result)
{
    // The outcome is not looked at here, so call this only with LoggedIn or FirstUserCreated.
    CCommon::Instance()->setLoginUser(result.userName, QString(), result.rights);
    OperationLog::write(OperationLog::Login, result.userName);
}

QString LoginAuthenticator::loggedInUserName()
{
    // Asking hasInstance first avoids creating CCommon just to learn that nobody is logged in.
    return CCommon::hasInstance() ? CCommon::Instance()->getLoginUserName() : QString();
}

bool LoginAuthenticator::checkUnlock(const QString &name, const QString &password)
{
    const QString loggedIn = loggedInUserName();
    // Only the user who is logged in can unlock, with the name matched in case too. The empty test
    // comes first because, with nobody logged in, an empty name would otherwise count as equal.
    if (loggedIn.isEmpty() || name != loggedIn)
        return false;
    return SqlNlogDatabase::instance()->checkUserPassword(name, password)
           == SqlNlogDatabase::PasswordCheck::Accepted;
}
