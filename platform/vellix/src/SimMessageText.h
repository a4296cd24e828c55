#pragma once
// Readable forms of blocks for the request log and the JSON-lines log. Never
// carries a password.

#include "Vellix.h"

#include <QJsonObject>

namespace SimMessageText {

const char *codeName(int code);
QJsonObject request(const LogicMessage &block);
QJsonObject notice(const LogicMessage &block);

} // namespace SimMessageText
