// config.ini as the user or a damaged disk leaves it, read through the settings
// getters the client asks for numbers, sizes and paths, and the alarm store
// folder. Every other reader of config.ini goes through the same ConfigFile.

#include "FuzzSupport.h"

#include "core/AlarmFolders.h"
#include "core/GlobalDataCenter.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::writeFile(QStringLiteral("config.ini"), data, size);
    GlobalDataCenter::release();
    GlobalDataCenter *settings = GlobalDataCenter::instance();

    int value = 0;
    settings->getAspect(value);
    settings->getSysLang(value);
    settings->getSysLayout(value);
    settings->getLogKeep(value);
    settings->getNetProfile(value);
    settings->getPassTip(value);
    settings->getPlayProfile(value);
    settings->getTimeFmt(value);
    settings->isSmartEnabled();

    int width = 1024;
    int height = 768;
    settings->getWindowSize(width, height);
    FuzzSupport::require(width > 0 && height > 0, "a window size that is not positive");

    QString path;
    settings->getCaptureFilePath(path);
    settings->getVideoFilePath(path);
    settings->getVideoLostSound(path);
    settings->getMotionDetectSound(path);
    settings->getVideoBlockSound(path);
    settings->getOutAlarmSound(path);
    settings->getFaceDetectSound(path);
    settings->getLineBreakSound(path);
    settings->getZoneBreakSound(path);
    FuzzSupport::require(!path.isEmpty(), "an empty sound path");

    // The alarm store folder the event and playback parts keep their files in.
    const AlarmFolders folders = AlarmFolders::choose(FuzzSupport::path(QString()), AlarmFolders::configuredStorePath());
    FuzzSupport::require(!folders.pictures.isEmpty() && !folders.videos.isEmpty(), "an empty alarm folder");
    return 0;
}
