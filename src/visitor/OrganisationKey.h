#pragma once
// The key of an organisation in the person library's trees and menus:
// "%04d%04d%01d" of (parent id, organisation id, kind), kind 0 marking an
// organisation. Ids above 9999 do not fit four digits; such keys are written
// ten digits wide instead. Keys live only in memory, so both forms can coexist.

#include <QString>

namespace OrganisationKey {

QString make(int parentId, int orgId, int kind = 0);
// The organisation id a key carries; 0 for a text that is no key (such as the
// empty key of a press outside any organisation).
int orgId(const QString &key);
int parentId(const QString &key);
// The kind digit; -1 for a text that is no key.
int kind(const QString &key);

} // namespace OrganisationKey
