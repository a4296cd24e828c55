/*
 * Answers typed questions about the settings, supplies default paths and passes alarm sounds on to
 * the player. The program folder is taken once, when the instance is made, and both the config
 * object and the default paths are built from it. Making the instance also writes the sound
 * entries that are absent, while the four folders wait for a separate initFilePaths() call. The
 * settings getters go through readInt() or readPath() to the same m_config that writeSettings()
 * writes.
 */
#include "core/GlobalDataCenter.h"

#include "core/CoreLogging.h"
#include "db/SingletonLife.h"

#include <QDir>
#include <QFileInfo>

GlobalDataCenter *GlobalDataCenter::s_instance = nullptr;

namespace {
// The "program folder": the data folder the client was started in, with
// forward slashes and no trailing slash.
QString startFolder()
{
    // The current directory can change while the process runs, so the constructor keeps this
    // result in m_programFolder. The default suffixes begin with a slash because this has none at
    // its end.
    return QDir::currentPath();
}

struct SoundDefault
{
    const char *key;
    const char *file;
};

// In the order in which missing entries are written.
const SoundDefault kSoundDefaults[] = {
    {"SoundFile/videoblock", "/wave/videoshelter.wav"},
    {"SoundFile/motiondetect", "/wave/motiondetect.wav"},
    {"SoundFile/videolost", "/wave/videolost.wav"},
    {"SoundFile/linebreak", "/wave/lineinvade.wav"},
    {"SoundFile/zonebreak", "/wave/earainvade.wav"},
    {"SoundFile/facedetect", "/wave/facedetect.wav"},
    {"SoundFile/diskerror", "/wave/diskerror.wav"},
    {"SoundFile/outalarm", "/wave/externalalarm.wav"},
};

const char *const kFilePathKeys[] = {"capturefile", "videofile", "downfile", "configfile"};
} // namespace

// After release() the next call makes a new instance, which takes the current directory again;
// pointers handed out earlier no longer point to a live object.
GlobalDataCenter *GlobalDataCenter::instance()
{
    if (!s_instance) {
        SingletonLife::admitMaking("GlobalDataCenter");
        s_instance = new GlobalDataCenter;
    }
    return s_instance;
}

void GlobalDataCenter::release()
{
    delete s_instance;
    s_instance = nullptr;
}

// m_programFolder is declared before m_config and so is initialised first. m_config is built from
// it, so that order in the class must stay.
GlobalDataCenter::GlobalDataCenter()
    : QObject(nullptr), m_programFolder(startFolder()), m_config(m_programFolder)
{
    initSoundConfig();
}

GlobalDataCenter::~GlobalDataCenter() = default;

void GlobalDataCenter::initSoundConfig()
{
    ConfigFile::Values missing;
    for (const SoundDefault &entry : kSoundDefaults) {
        const QString key = QLatin1String(entry.key);
        // Collects absent keys only, so an entry that is already there survives each start. With
        // the program folder /opt/client, a missing SoundFile/videolost becomes
        // /opt/client/wave/videolost.wav.
        if (!m_config.contains(key))
            missing.append({key, m_programFolder + QLatin1String(entry.file)});
    }
    // The missing entries go out in one write, and there is no write when nothing is missing. A
    // failure is only logged, and construction goes on.
    if (!missing.isEmpty() && !m_config.write(missing))
        qCDebug(lcCore) << Q_FUNC_INFO << "cannot write the alarm sound entries of" << m_config.fileName();
}

int GlobalDataCenter::readInt(const char *key) const
{
    return m_config.readInt(QLatin1String(key));
}

// The fallback is only handed to the caller: it is not written back to the config file, nor is the
// path checked for existence.
void GlobalDataCenter::readPath(const char *key, const char *fallbackSuffix, QString &path) const
{
    const QString value = m_config.readText(QLatin1String(key));
    path = value.isEmpty() ? m_programFolder + QLatin1String(fallbackSuffix) : value;
}

void GlobalDataCenter::getAspect(int &aspect) { aspect = readInt("system/aspect"); }
void GlobalDataCenter::getSysLang(int &language) { language = readInt("system/syslang"); }
void GlobalDataCenter::getSysLayout(int &layout) { layout = readInt("system/syslayout"); }
void GlobalDataCenter::getLogKeep(int &logKeep) { logKeep = readInt("system/logkeep"); }
void GlobalDataCenter::getNetProfile(int &netProfile) { netProfile = readInt("system/netprofile"); }
void GlobalDataCenter::getPassTip(int &passTip) { passTip = readInt("system/passtip"); }
void GlobalDataCenter::getPlayProfile(int &playProfile) { playProfile = readInt("system/playprofile"); }
void GlobalDataCenter::getTimeFmt(int &timeFormat) { timeFormat = readInt("system/timefmt"); }

// Each side is judged by itself: with 1024 x 768 preset, a stored width of 1280 and a stored
// height of 0, the result is 1280 x 768.
void GlobalDataCenter::getWindowSize(int &width, int &height)
{
    const int storedWidth = readInt("system/width");
    const int storedHeight = readInt("system/height");
    if (storedWidth > 0)
        width = storedWidth;
    if (storedHeight > 0)
        height = storedHeight;
}

bool GlobalDataCenter::isSmartEnabled()
{
    // Only the value 1 turns it on; 2 or -1 counts as off.
    return readInt("system/enablesmart") == 1;
}

void GlobalDataCenter::getCaptureFilePath(QString &path) { readPath("FilePath/capturefile", "/capture", path); }
void GlobalDataCenter::getVideoFilePath(QString &path) { readPath("FilePath/videofile", "/video", path); }
void GlobalDataCenter::getVideoLostSound(QString &path) { readPath("SoundFile/videolost", "/sound/videolost.wav", path); }
void GlobalDataCenter::getMotionDetectSound(QString &path) { readPath("SoundFile/motiondetect", "/sound/motiondetect.wav", path); }
void GlobalDataCenter::getVideoBlockSound(QString &path) { readPath("SoundFile/videoblock", "/sound/videoblock.wav", path); }
void GlobalDataCenter::getOutAlarmSound(QString &path) { readPath("SoundFile/outalarm", "/sound/outalarm.wav", path); }
void GlobalDataCenter::getFaceDetectSound(QString &path) { readPath("SoundFile/facedetect", "/sound/facedetect.wav", path); }
void GlobalDataCenter::getLineBreakSound(QString &path) { readPath("SoundFile/linebreak", "/sound/linebreak.wav", path); }
void GlobalDataCenter::getZoneBreakSound(QString &path) { readPath("SoundFile/zonebreak", "/sound/zonebreak.wav", path); }

bool GlobalDataCenter::writeSettings(const ConfigFile::Values &values)
{
    return m_config.write(values);
}

// Takes the bare name without the "FilePath/" group; a name outside the four gives a null string.
QString GlobalDataCenter::defaultFilePath(const QString &key) const
{
    if (key == QLatin1String("capturefile"))
        return m_programFolder + QLatin1String("/capture");
    if (key == QLatin1String("videofile"))
        return m_programFolder + QLatin1String("/video");
    if (key == QLatin1String("downfile"))
        return m_programFolder + QLatin1String("/download");
    if (key == QLatin1String("configfile"))
        return m_programFolder + QLatin1String("/config");
    return QString();
}

bool GlobalDataCenter::initFilePaths(QStringList *missing)
{
    bool allMade = true;
    ConfigFile::Values paths;
    for (const char *name : kFilePathKeys) {
        const QString key = QLatin1String("FilePath/") + QLatin1String(name);
        QString path = m_config.readText(key);
        if (path.isEmpty())
            path = defaultFilePath(QLatin1String(name));
        if (!QDir().mkpath(path)) {
            qCDebug(lcCore) << Q_FUNC_INFO << "cannot create the folder" << path;
            allMade = false;
            if (missing)
                missing->append(path);
            continue;
        }
        paths.append({key, path});
    }
    // The write stands before allMade because && would otherwise skip it after one failed folder,
    // and the paths of the folders that were made would not be stored.
    return m_config.write(paths) && allMade;
}

void GlobalDataCenter::runAlarmSoundPlay(QString path)
{
    m_soundPlayer.play(path);
}

void GlobalDataCenter::fillAudio(void *userdata, quint8 *stream, int length)
{
    AlarmSoundPlayer::fillAudio(userdata, stream, length);
}
