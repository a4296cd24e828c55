#pragma once
// What every fuzz target needs: a Qt application, a data folder of its own as the
// working folder (the client reads its files from there), quiet logging, and a
// check that turns a broken promise into a finding.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace FuzzSupport {

// Widgets: for readers that are widgets themselves (offscreen).
enum class Application { Core, Gui, Widgets };

// Call from LLVMFuzzerInitialize: makes the application and the data folder, then
// runs the target once on an empty input.
void start(int *argc, char ***argv, Application application = Application::Core);

// Path of a file in the data folder.
QString path(const QString &name);
// Replaces the file with the bytes; aborts when it cannot.
void writeFile(const QString &name, const uint8_t *data, size_t size);
QByteArray readFile(const QString &name);
void removeFile(const QString &name);

// Aborts with the message when the condition does not hold.
void require(bool condition, const char *what);

} // namespace FuzzSupport
