#pragma once
// The control API as JSON lines: one command object in, one answer object out.
// Command names are the VellixSim_ function names without the prefix.

#include <QByteArray>

namespace SimCommandInterpreter {

QByteArray execute(const QByteArray &line);

} // namespace SimCommandInterpreter
