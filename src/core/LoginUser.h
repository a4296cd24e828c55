#pragma once
// The operator logged in to this process: name and password as UTF-8 in fixed
// fields of 32 and 64 bytes (terminator included), and the rights mask.

#include <QString>

#include <cstdint>

class LoginUser
{
public:
    static constexpr int kNameField = 32;
    static constexpr int kPasswordField = 64;

    // False, storing nothing, for an empty name or a name or password whose UTF-8
    // form leaves no room for the terminator in its field.
    bool set(const QString &name, const QString &password, int32_t rights);
    QString name() const;
    QString password() const;
    int32_t rights() const { return m_rights; }
    // Changes the rights only when name is the stored user's.
    void updateRights(const QString &name, int32_t rights);

private:
    char m_name[kNameField] = {};
    char m_password[kPasswordField] = {};
    int32_t m_rights = 0;
};
