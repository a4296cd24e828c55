#pragma once
// The checks behind the login dialog and the lock screen, without widgets: the
// typed name and password against the users of the logs store, the first start
// that creates the first role and user, and the hand-over of the user who
// logged in to the bridge and the operation log.

#include <QString>

class LoginAuthenticator
{
public:
    // What the users table keeps of a name and a password (UTF-8, terminator excluded).
    static constexpr int MaxNameBytes = 31;
    static constexpr int MaxPasswordBytes = 63;
    // Every rights bit from 0x1 to 0x1000 except 0x8, plus 0x8000.
    static constexpr int FirstUserRights = 40951;
    static QString firstRoleName() { return QStringLiteral("sysmanage"); }

    enum class Outcome {
        LoggedIn,
        FirstUserCreated,
        EmptyName,
        NameTooLong,
        PasswordTooLong,
        FirstPasswordEmpty,
        // The first user's name holds a character names may not hold.
        FirstNameRefused,
        StoreFailure,
        UnknownUser,
        WrongPassword,
    };

    struct Result
    {
        Outcome outcome = Outcome::StoreFailure;
        QString userName; // the stored name of the user who logged in
        int rights = 0;
        bool accepted() const { return outcome == Outcome::LoggedIn || outcome == Outcome::FirstUserCreated; }
    };

    // With rememberedPassword the password box still holds the mask of a kept
    // password: the user must exist, and the password is not checked.
    static Result login(const QString &name, const QString &password, bool rememberedPassword);

    // Bridge and operation log after a successful login. The bridge gets no
    // password: the lock screen checks against the stored hash instead.
    static void handOver(const Result &result);

    // Number of users; -1 when the users table cannot be read (the store's own
    // read answers 0 rows for a failed read and an empty table alike).
    static int countUsers();
    // Whether a user of exactly this name exists (false when the store fails).
    static bool userExists(const QString &name);

    // The lock screen: the name of the user who is logged in, and the typed
    // password against that user's stored hash.
    static bool checkUnlock(const QString &name, const QString &password);
    static QString loggedInUserName();

    static bool fitsBytes(const QString &text, int maxBytes) { return text.toUtf8().size() <= maxBytes; }

private:
    static Result createFirstUser(const QString &name, const QString &password);
};
