#include "db/PasswordHash.h"

#include <QList>
#include <QRandomGenerator>

#include <openssl/evp.h>

namespace {

constexpr char Scheme[] = "pbkdf2-sha256";
// A stored iteration count above this is refused, so that a damaged row cannot
// stall the login for minutes.
constexpr int MaxIterations = 10000000;

constexpr int decimalDigits(int value)
{
    return value < 10 ? 1 : 1 + decimalDigits(value / 10);
}

constexpr int base64Length(int bytes)
{
    return 4 * ((bytes + 2) / 3);
}

constexpr int StoredLength = int(sizeof(Scheme) - 1) + 1 + decimalDigits(PasswordHash::Iterations) + 1
    + base64Length(PasswordHash::SaltBytes) + 1 + base64Length(PasswordHash::HashBytes);
static_assert(StoredLength <= PasswordHash::MaxStoredLength, "the stored hash must fit the password buffer");

bool decodeBase64(const QByteArray &text, QByteArray *bytes)
{
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *bytes = result.decoded;
    return true;
}

} // namespace

// By libcrypto: its rounds take about a third of the time of Qt's QPasswordDigestor
// (the same bytes), which the login waits for.
QByteArray PasswordHash::deriveKey(const QString &password, const QByteArray &salt, int iterations, int bytes)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(bytes, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(),
                                       reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(),
                                       iterations, EVP_sha256(), bytes, reinterpret_cast<unsigned char *>(key.data()));
    // Only an allocation can fail here; an empty key then matches no stored hash.
    return done == 1 ? key : QByteArray();
}

QByteArray PasswordHash::hash(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    static_assert(SaltBytes % 4 == 0, "the salt is filled in whole 32-bit words");
    return hash(password, salt, Iterations);
}

QByteArray PasswordHash::hash(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray key = deriveKey(password, salt, iterations, HashBytes);
    return QByteArray(Scheme) + '$' + QByteArray::number(iterations) + '$' + salt.toBase64() + '$' + key.toBase64();
}

bool PasswordHash::parse(const QByteArray &stored, Parts *parts)
{
    if (stored.size() > MaxStoredLength)
        return false;
    const QList<QByteArray> fields = stored.split('$');
    if (fields.size() != 4 || fields.at(0) != Scheme)
        return false;
    const QByteArray &count = fields.at(1);
    if (count.isEmpty() || count.size() > decimalDigits(MaxIterations) || count.startsWith('0'))
        return false;
    for (char digit : count) {
        if (digit < '0' || digit > '9')
            return false;
    }
    parts->iterations = count.toInt();
    if (parts->iterations < 1 || parts->iterations > MaxIterations)
        return false;
    if (!decodeBase64(fields.at(2), &parts->salt) || parts->salt.size() < 8)
        return false;
    if (!decodeBase64(fields.at(3), &parts->hash) || parts->hash.size() < 16)
        return false;
    return true;
}

bool PasswordHash::isHash(const QByteArray &stored)
{
    Parts parts;
    return parse(stored, &parts);
}

bool PasswordHash::needsRehash(const QByteArray &stored)
{
    Parts parts;
    return !parse(stored, &parts) || parts.iterations < Iterations || parts.salt.size() < SaltBytes
        || parts.hash.size() < HashBytes;
}

bool PasswordHash::verify(const QString &password, const QByteArray &stored)
{
    Parts parts;
    if (!parse(stored, &parts))
        return false;
    return equalInConstantTime(deriveKey(password, parts.salt, parts.iterations, parts.hash.size()), parts.hash);
}

bool PasswordHash::equalInConstantTime(const QByteArray &left, const QByteArray &right)
{
    if (left.size() != right.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left.at(i) ^ right.at(i));
    return difference == 0;
}
