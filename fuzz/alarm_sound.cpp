// An alarm sound file named in config.ini, loaded by the alarm sound player as
// it is before each alarm plays it: refused or loaded, never read past its end.

#include "FuzzSupport.h"

#include "core/AlarmSoundPlayer.h"
#include "core/WaveFile.h"

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<AlarmSoundPlayer> player;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // No sound card: the loader is what is tried, not the device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    player.reset(new AlarmSoundPlayer);
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::path(QStringLiteral("alarm.wav"));
    FuzzSupport::writeFile(QStringLiteral("alarm.wav"), data, size);
    const bool loaded = player->load(path);
    FuzzSupport::require(!loaded || WaveFile::refusal(path).isEmpty(), "a refused file loaded");
    FuzzSupport::require(loaded || player->soundLength() == 0, "samples kept of a file not loaded");
    FuzzSupport::require(player->soundLength() <= size, "more samples than the file holds");
    return 0;
}
