#pragma once
// The one rule for the names of users and roles, wherever a name is typed:
// the first login as well as the user and role dialogs.

#include <QString>

namespace AccountNames {

// Characters refused in names (passwords take every character: they are
// bound values and stored hashed).
bool hasForbiddenCharacter(const QString &name);

// The refused characters the name holds, in its order.
QString forbiddenCharacters(const QString &name);

} // namespace AccountNames
