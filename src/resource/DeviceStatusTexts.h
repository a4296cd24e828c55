#pragma once
// The status column of the added-devices table. Three places write it, and two
// of them word two failures their own way: the refill from the model, a row
// added from the add signal, and the login reply.

#include <QString>

enum class StatusWriter { Refill, AddedRow, LoginReply };

// libraryState 1 is "Online" for every writer.
QString deviceStatusText(StatusWriter writer, int libraryState, int loginStatus);
