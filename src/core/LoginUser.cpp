/*
 * Keeps the login as UTF-8 bytes in fixed arrays and decodes them afresh on each read; set checks
 * both lengths before storing, so a refused call leaves the earlier login intact.
 */
#include "core/LoginUser.h"

#include "records/SharedRecords.h"

bool LoginUser::set(const QString &name, const QString &password, int32_t rights)
{
    const QByteArray nameBytes = name.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    // Sizes are bytes, not characters: a 31-byte name fits, a 32-byte one is refused. An empty
    // password is accepted.
    if (nameBytes.isEmpty() || nameBytes.size() >= kNameField || passwordBytes.size() >= kPasswordField)
        return false;
    copyFixedText(m_name, nameBytes.constData());
    copyFixedText(m_password, passwordBytes.constData());
    m_rights = rights;
    return true;
}

QString LoginUser::name() const
{
    return QString::fromUtf8(m_name, int(strnlen(m_name, kNameField)));
}

QString LoginUser::password() const
{
    return QString::fromUtf8(m_password, int(strnlen(m_password, kPasswordField)));
}

void LoginUser::updateRights(const QString &name, int32_t rights)
{
    if (name == this->name())
        m_rights = rights;
}
