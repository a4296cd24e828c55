#pragma once
// Stored form of user passwords: salted PBKDF2-HMAC-SHA256 in one
// self-describing text, "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and
// hash in base64), short enough for the 63 bytes of the users table's buffer.

#include <QByteArray>
#include <QString>

class PasswordHash
{
public:
    static constexpr int Iterations = 310000;
    static constexpr int SaltBytes = 12;
    // 144 bits of derived key: the strength lies in the salt and the
    // iterations, and a longer key would not fit the column.
    static constexpr int HashBytes = 18;
    static constexpr int MaxStoredLength = 63;

    // A fresh random salt from the system generator and the current iterations.
    static QByteArray hash(const QString &password);
    static QByteArray hash(const QString &password, const QByteArray &salt, int iterations);
    // The PBKDF2-HMAC-SHA256 key of the password's UTF-8 bytes.
    static QByteArray deriveKey(const QString &password, const QByteArray &salt, int iterations, int bytes);

    // True when the text is a well-formed stored hash (anything else is a
    // password kept in plain text by an older client).
    static bool isHash(const QByteArray &stored);
    // True when the stored hash was made with weaker settings than today's.
    static bool needsRehash(const QByteArray &stored);
    // Checks a password against a stored hash; false for a malformed hash.
    static bool verify(const QString &password, const QByteArray &stored);
    // Compares in a time that depends on the length only, not on where the
    // texts first differ.
    static bool equalInConstantTime(const QByteArray &left, const QByteArray &right);

private:
    struct Parts
    {
        int iterations = 0;
        QByteArray salt;
        QByteArray hash;
    };
    static bool parse(const QByteArray &stored, Parts *parts);
};
