// "language.ini" as found in the data folder, read as the language chooser reads it.

#include "FuzzSupport.h"

#include "shell/LanguageList.h"

#include <QStringList>

// Reads each input as the language file, then checks that no comment line became an entry and that
// every entry can be rebuilt from its parts.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral("language.ini");
    FuzzSupport::writeFile(name, data, size);
    QStringList entries;
    FuzzSupport::require(LanguageList::read(FuzzSupport::path(name), &entries), "an existing file was not read");
    for (const QString &entry : qAsConst(entries)) {
        FuzzSupport::require(!entry.startsWith(QLatin1Char('#')), "a comment line became an entry");
        const QString display = LanguageList::displayName(entry);
        const QStringList files = LanguageList::translationFiles(entry);
        // An entry "A-b-c" split into the name "A" and the files "b" and "c" joins back to
        // "A-b-c"; a lost or doubled part would show here.
        FuzzSupport::require((QStringList(display) + files).join(QLatin1Char('-')) == entry,
                             "name and files do not make up the entry");
    }
    return 0;
}
