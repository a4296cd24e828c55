/*
 * Scans a name once and collects its refused characters, repeats included: "a:b/c:" gives ":/:",
 * and an empty name gives an empty string.
 */
#include "shell/AccountNames.h"

namespace AccountNames {

QString forbiddenCharacters(const QString &name)
{
    static const QString forbidden = QStringLiteral("':;\"\\/*?<>|!@#$%^&()");
    QString found;
    for (const QChar c : name) {
        if (forbidden.contains(c))
            found.append(c);
    }
    return found;
}

bool hasForbiddenCharacter(const QString &name)
{
    return !forbiddenCharacters(name).isEmpty();
}

} // namespace AccountNames
