// A recording picked in the file player: the type written in its trailer, read
// by the player before it opens the file.

#include "FuzzSupport.h"

#include "playback/PlayerRules.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::writeFile(QStringLiteral("picked.dav"), data, size);
    int type = -1;
    const bool read = PlayerRules::readFileType(FuzzSupport::path(QStringLiteral("picked.dav")), &type);
    // A type is read exactly when the last 16 bytes, up to their first NUL, hold a ":".
    bool expected = false;
    if (size >= 16) {
        const QByteArray trailer(reinterpret_cast<const char *>(data) + size - 16, 16);
        expected = trailer.left(trailer.indexOf('\0') < 0 ? 16 : trailer.indexOf('\0')).contains(':');
    }
    FuzzSupport::require(read == expected, "a trailer read differently than it reads");
    FuzzSupport::require(read || type == -1, "a type written for a refused trailer");
    return 0;
}
