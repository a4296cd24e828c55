/*
 * Checks how passwords are derived, stored and verified, first with the PasswordHash functions
 * alone and then through the user store. A stored value is text with four fields separated by $:
 * scheme, iteration count, salt and key, the last two in base64. The store hashes what it is given
 * when a user is added or gets a new password, and a successful login replaces a plain text row or
 * one with too few iterations. The store tests therefore read the column by SQL before and after
 * each step to see whether it was rewritten.
 */
#include "db/PasswordHash.h"
#include "db/SqlNlogDatabase.h"

#include "records/SharedRecords.h"
#include "nlog_fixture.h"

#include <QtTest>

class PasswordHashTest : public QObject
{
    Q_OBJECT

private slots:
    void derivesKnownKeys_data();
    void derivesKnownKeys();
    void verifiesHashStoredByEarlierClient();
    void storedFormFitsTheColumn_data();
    void storedFormFitsTheColumn();
    void verifiesOnlyTheSamePassword();
    void recognisesOnlyWellFormedHashes_data();
    void recognisesOnlyWellFormedHashes();
    void storeRoundTrip();
    void typedHashFormIsHashed_data();
    void typedHashFormIsHashed();
    void plainTextRowIsHashedAtLogin();
    void weakerHashIsUpgradedAtLogin();
};

namespace {

// Reads the column past the store's own methods, so a test sees exactly what the row holds. A
// missing row gives an empty array, which does not pass as a hash.
QByteArray storedPasswordOf(NlogTestStore &fixture, int id)
{
    QSqlQuery query = fixture.sql(QStringLiteral("select password from table_user where id=%1").arg(id));
    return query.next() ? query.value(0).toString().toUtf8() : QByteArray();
}

} // namespace

void PasswordHashTest::derivesKnownKeys_data()
{
    // Published PBKDF2-HMAC-SHA256 vectors: one and several blocks, a key cut inside
    // a block, NUL bytes in the password and the salt.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("1 round") << QStringLiteral("password") << QByteArray("salt") << 1
                             << QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("2 rounds") << QStringLiteral("password") << QByteArray("salt") << 2
                              << QByteArray::fromHex("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("4096 rounds") << QStringLiteral("password") << QByteArray("salt") << 4096
                                 << QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // SHA-256 gives 32 bytes a block, so a 40-byte key takes one whole block and 8 bytes of a
    // second. The 64-byte case below fills two exactly.
    QTest::newRow("40 bytes, long password and salt")
        << QStringLiteral("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
        << QByteArray::fromHex("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    QTest::newRow("64 bytes") << QStringLiteral("passwd") << QByteArray("salt") << 1
                              << QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                     "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // The lengths are given because a C string would end at the NUL: 4 + 1 + 4 bytes for the
    // password and 2 + 1 + 2 for the salt. The 16-byte key is half a block.
    QTest::newRow("NUL bytes") << QString::fromUtf8("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                               << QByteArray::fromHex("89b69d0516f829893c696226650a8687");
}

void PasswordHashTest::derivesKnownKeys()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, key);
    // The length asked for is that of the expected key. Comparing hex keeps a failure message
    // readable.
    QCOMPARE(PasswordHash::deriveKey(password, salt, iterations, key.size()).toHex(), key.toHex());
}

void PasswordHashTest::verifiesHashStoredByEarlierClient()
{
    // Stored by the client when it hashed with Qt's QPasswordDigestor: rows written
    // then still log in, and the same password and salt give the same row today.
    const QByteArray stored("pbkdf2-sha256$310000$dGFsdmV4LXNhbHQx$wvjZmBhkD1laKos0HTIU2lVq");
    const QString password = QString::fromUtf8("密码$pass word");
    QVERIFY(PasswordHash::verify(password, stored));
    QVERIFY(!PasswordHash::verify(password.left(password.size() - 1), stored));
    QVERIFY(!PasswordHash::needsRehash(stored));
    // With password, salt and count all fixed the result is fixed too, so this compares the whole
    // stored text, its layout included.
    QCOMPARE(PasswordHash::hash(password, QByteArray("talvex-salt1"), PasswordHash::Iterations), stored);
}

void PasswordHashTest::storedFormFitsTheColumn_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    // Two characters of 3 bytes each in UTF-8, the $ and 56 letters make 63 bytes. The $ is also
    // the field separator of the stored form, so it must not disturb the layout.
    QTest::newRow("63 bytes, non-ASCII") << QString::fromUtf8("密码$") + QString(56, QLatin1Char('x'));
}

// The password itself is not part of the stored text, so its length must not matter. The fixed
// hash in the test above shows the sum: 21 characters up to the second $, 16 of salt, a separator
// and 24 of key make 62.
void PasswordHashTest::storedFormFitsTheColumn()
{
    QFETCH(QString, password);
    const QByteArray stored = PasswordHash::hash(password);
    QVERIFY2(stored.size() <= PasswordHash::MaxStoredLength, stored.constData());
    QVERIFY(stored.startsWith("pbkdf2-sha256$310000$"));
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(!PasswordHash::needsRehash(stored));
}

void PasswordHashTest::verifiesOnlyTheSamePassword()
{
    const QString password = QString::fromUtf8("密码$pass word");
    const QByteArray stored = PasswordHash::hash(password);
    // hash was given no salt and chose its own. verify can still repeat the derivation because
    // salt and iteration count are read from the stored text.
    QVERIFY(PasswordHash::verify(password, stored));
    QVERIFY(!PasswordHash::verify(password + QLatin1Char('!'), stored));
    // A fresh salt every time: equal passwords do not give equal rows.
    QVERIFY(PasswordHash::hash(password) != stored);
}

void PasswordHashTest::recognisesOnlyWellFormedHashes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("isHash");
    // Fixed salt and count make the text predictable, so the cases below can replace known pieces
    // of it: three s bytes are c3Nz in base64. A piece that was not found would leave the hash
    // valid and the case would fail.
    const QByteArray valid = PasswordHash::hash(QStringLiteral("pw"), QByteArray(12, 's'), 1000);
    // A low count is still a well-formed hash; whether it is strong enough is for needsRehash to
    // say.
    QTest::newRow("valid, low iterations") << valid << true;
    QTest::newRow("plain password") << QByteArray("907385") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("other scheme") << QByteArray(valid).replace("sha256", "sha1xx") << false;
    QTest::newRow("zero iterations") << QByteArray(valid).replace("$1000$", "$0$") << false;
    // 01000 has the value 1000 but is refused, so each count has only one accepted spelling.
    QTest::newRow("leading zero") << QByteArray(valid).replace("$1000$", "$01000$") << false;
    // The count comes from the row and sets how long a check takes, so it needs an upper limit.
    QTest::newRow("too many iterations") << QByteArray(valid).replace("$1000$", "$99999999$") << false;
    // The * is outside the base64 alphabet; decoding must reject it and not skip over it.
    QTest::newRow("bad base64") << QByteArray(valid).replace("$c3Nz", "$c3*z") << false;
    // Cuts at the last $, which leaves scheme, count and salt without a key.
    QTest::newRow("missing hash") << valid.left(valid.lastIndexOf('$')) << false;
    QTest::newRow("extra field") << valid + "$x" << false;
}

void PasswordHashTest::recognisesOnlyWellFormedHashes()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, isHash);
    QCOMPARE(PasswordHash::isHash(stored), isHash);
    // A malformed value must not even verify against itself. Plain text rows are handled by the
    // store's login check, not by verify.
    if (!isHash)
        QVERIFY(!PasswordHash::verify(QString::fromUtf8(stored), stored));
}

// Takes one user through adding, logging in, editing and a password change. addUser reads the
// password from the record, while updateUser takes a new one only as its second argument.
void PasswordHashTest::storeRoundTrip()
{
    NlogTestStore fixture;
    UserDBInfo admin;
    copyFixedText(admin.name, "admin");
    copyFixedText(admin.password, "s3cret");
    admin.right = 40951;
    QVERIFY(fixture.store->addUser(admin));

    const QByteArray stored = storedPasswordOf(fixture, admin.id);
    QVERIFY(PasswordHash::isHash(stored));
    QVERIFY(!stored.contains("s3cret"));
    // The record now holds the hash, so the typed text does not stay behind in the caller's copy.
    QCOMPARE(QByteArray(admin.password), stored);

    UserDBInfo loggedIn;
    QCOMPARE(fixture.store->checkUserPassword("admin", "s3cret", &loggedIn),
             SqlNlogDatabase::PasswordCheck::Accepted);
    QCOMPARE(loggedIn.id, admin.id);
    QCOMPARE(loggedIn.right, 40951);
    QCOMPARE(fixture.store->checkUserPassword("admin", "s3cret!"), SqlNlogDatabase::PasswordCheck::WrongPassword);
    // Knowing the stored text is not enough to log in; typed as a password it is hashed like any
    // other and does not match.
    QCOMPARE(fixture.store->checkUserPassword("admin", QString(stored)), SqlNlogDatabase::PasswordCheck::WrongPassword);
    // Names are case-sensitive, so this is an unknown user and not a wrong password.
    QCOMPARE(fixture.store->checkUserPassword("Admin", "s3cret"), SqlNlogDatabase::PasswordCheck::UnknownUser);
    // The hash was already at the current count, so neither the accepted login nor the refused
    // ones rewrote the row.
    QCOMPARE(storedPasswordOf(fixture, admin.id), stored);

    // A row read back and saved again keeps its hash, whatever its record holds;
    // a new password is hashed.
    UserDBInfo edited = loggedIn;
    edited.remix = 1;
    QVERIFY(fixture.store->updateUser(edited));
    QCOMPARE(storedPasswordOf(fixture, admin.id), stored);
    // Text put into the record's password field is ignored on update, and the stored hash stays.
    // Only the call with the extra argument below changes it.
    copyFixedText(edited.password, "n3w");
    QVERIFY(fixture.store->updateUser(edited));
    QCOMPARE(storedPasswordOf(fixture, admin.id), stored);
    QVERIFY(fixture.store->updateUser(edited, QStringLiteral("n3w")));
    QVERIFY(PasswordHash::isHash(storedPasswordOf(fixture, admin.id)));
    QCOMPARE(QByteArray(edited.password), storedPasswordOf(fixture, admin.id));
    QCOMPARE(fixture.store->checkUserPassword("admin", "n3w"), SqlNlogDatabase::PasswordCheck::Accepted);
    QCOMPARE(fixture.store->checkUserPassword("admin", "s3cret"), SqlNlogDatabase::PasswordCheck::WrongPassword);
}

void PasswordHashTest::typedHashFormIsHashed_data()
{
    QTest::addColumn<bool>("onModify");
    QTest::newRow("new user") << false;
    QTest::newRow("new password of a user") << true;
}

// The store must not judge by form. If it took such a text for a finished hash it would save it
// unchanged, and the user could not log in with what was typed.
void PasswordHashTest::typedHashFormIsHashed()
{
    // A password may take the form of a stored hash; it is still a password.
    QFETCH(bool, onModify);
    const QString typed = QStringLiteral("pbkdf2-sha256$1000$c2FsdHNhbHQxMjM0$tLZsRZ44F9IViR6HN81HAe+T");
    QVERIFY(PasswordHash::isHash(typed.toUtf8()));
    NlogTestStore fixture;
    UserDBInfo user;
    copyFixedText(user.name, "desk");
    // The hash-like text enters through addUser in one case and through updateUser in the other,
    // and both end in the same checks below.
    copyFixedText(user.password, onModify ? QStringLiteral("old-pass") : typed);
    QVERIFY(fixture.store->addUser(user));
    if (onModify) {
        // value(0) gives a default record if nothing was fetched, so the id check fails cleanly
        // instead of an index running past the end.
        UserDBInfo row = fixture.fetch(&SqlNlogDatabase::getUser).value(0);
        QCOMPARE(row.id, user.id);
        QVERIFY(fixture.store->updateUser(row, typed));
        QCOMPARE(fixture.store->checkUserPassword("desk", "old-pass"), SqlNlogDatabase::PasswordCheck::WrongPassword);
    }

    const QByteArray stored = storedPasswordOf(fixture, user.id);
    QVERIFY(stored != typed.toUtf8());
    QVERIFY(PasswordHash::isHash(stored));
    // The typed text names 1000 iterations and would be due for a re-hash, so this also shows that
    // the row holds a fresh hash.
    QVERIFY(!PasswordHash::needsRehash(stored));
    QVERIFY(PasswordHash::verify(typed, stored));
    QCOMPARE(fixture.store->checkUserPassword("desk", typed), SqlNlogDatabase::PasswordCheck::Accepted);
    // No re-hash was due at the login: the fresh hash stays.
    QCOMPARE(storedPasswordOf(fixture, user.id), stored);
}

// A row with plain text still logs in, by comparison with that text, and is replaced by a hash as
// soon as a login succeeds. A wrong password leaves it as it was.
void PasswordHashTest::plainTextRowIsHashedAtLogin()
{
    NlogTestStore fixture;
    // Written by raw SQL because addUser would hash the password. It is the first row of an empty
    // table, so its id is 1.
    QVERIFY(fixture.sql("insert into table_user (name, password, role, right) values ('old', '907385', 1, 7)")
                .isActive());
    QCOMPARE(fixture.store->checkUserPassword("old", "90738"), SqlNlogDatabase::PasswordCheck::WrongPassword);
    QCOMPARE(storedPasswordOf(fixture, 1), QByteArray("907385"));

    UserDBInfo user;
    QCOMPARE(fixture.store->checkUserPassword("old", "907385", &user), SqlNlogDatabase::PasswordCheck::Accepted);
    const QByteArray stored = storedPasswordOf(fixture, 1);
    QVERIFY(PasswordHash::isHash(stored));
    // The record handed out already carries the new hash, in step with the row.
    QCOMPARE(QByteArray(user.password), stored);
    QCOMPARE(user.right, 7);

    // From now on the hash answers: the same password again, a wrong one refused.
    QCOMPARE(fixture.store->checkUserPassword("old", "907385"), SqlNlogDatabase::PasswordCheck::Accepted);
    // Each new hash gets a new salt, so an unchanged value proves that the second login did not
    // hash again.
    QCOMPARE(storedPasswordOf(fixture, 1), stored);
    QCOMPARE(fixture.store->checkUserPassword("old", "wrong"), SqlNlogDatabase::PasswordCheck::WrongPassword);
}

// A row hashed with 1000 iterations instead of the current 310000 still logs in and is then stored
// again at the current count. That can happen only at login, when the password itself is at hand.
void PasswordHashTest::weakerHashIsUpgradedAtLogin()
{
    NlogTestStore fixture;
    const QByteArray weak = PasswordHash::hash(QStringLiteral("pw"), QByteArray(12, 's'), 1000);
    QVERIFY(PasswordHash::needsRehash(weak));
    // Inserted directly, because addUser would treat the weak hash as a password and hash it
    // again.
    QSqlQuery insert(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
    QVERIFY(insert.prepare(QStringLiteral("insert into table_user (name, password) values ('u', ?)")));
    insert.addBindValue(QString::fromUtf8(weak));
    QVERIFY(insert.exec());

    QCOMPARE(fixture.store->checkUserPassword("u", "pw"), SqlNlogDatabase::PasswordCheck::Accepted);
    const QByteArray upgraded = storedPasswordOf(fixture, 1);
    QVERIFY(upgraded != weak);
    QVERIFY(!PasswordHash::needsRehash(upgraded));
    // The new hash is made from the password and not from the old hash, so the password verifies
    // against it directly.
    QVERIFY(PasswordHash::verify(QStringLiteral("pw"), upgraded));
}

QTEST_GUILESS_MAIN(PasswordHashTest)
#include "tst_password_hash.moc"
