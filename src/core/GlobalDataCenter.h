#pragma once
// The process-wide settings reader and alarm-sound player: typed questions
// about config.ini in the program folder (the data folder), read afresh on
// every call, and one alarm WAV at a time.

#include "core/AlarmSoundPlayer.h"
#include "db/ConfigFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

class GlobalDataCenter : public QObject
{
    Q_OBJECT

public:
    static GlobalDataCenter *instance();
    static void release();

    QString programFolder() const { return m_programFolder; }

    void getAspect(int &aspect);
    void getSysLang(int &language);
    void getSysLayout(int &layout);
    void getLogKeep(int &logKeep);
    void getNetProfile(int &netProfile);
    void getPassTip(int &passTip);
    void getPlayProfile(int &playProfile);
    void getTimeFmt(int &timeFormat);
    // Leaves a value that is missing or not positive as the caller preset it,
    // so a fresh config.ini never asks for a 0 x 0 window.
    void getWindowSize(int &width, int &height);
    bool isSmartEnabled();

    void getCaptureFilePath(QString &path);
    void getVideoFilePath(QString &path);
    void getVideoLostSound(QString &path);
    void getMotionDetectSound(QString &path);
    void getVideoBlockSound(QString &path);
    void getOutAlarmSound(QString &path);
    void getFaceDetectSound(QString &path);
    void getLineBreakSound(QString &path);
    void getZoneBreakSound(QString &path);

    // Writes the values ("group/key" and value) and reports whether the file
    // was written, so a settings page can show an error instead of "saved".
    bool writeSettings(const ConfigFile::Values &values);

    // Start-up of the four "FilePath" folders: an empty or missing value gets
    // its default, the folder is made with all its parents, and the path is
    // written back. A folder that cannot be made is not written (its key keeps
    // what it had) and is listed in `missing`. False when a folder or the file
    // could not be written.
    bool initFilePaths(QStringList *missing = nullptr);

    // The default of a "FilePath" key ("capturefile", "videofile", "downfile",
    // "configfile"): the program folder followed by "/capture" and so on.
    QString defaultFilePath(const QString &key) const;

    // Starts the WAV file once, replacing what plays; ignored when the path is
    // empty or less than 3000 ms passed since the last sound that started.
    void runAlarmSoundPlay(QString path);
    static void fillAudio(void *userdata, quint8 *stream, int length);

private:
    GlobalDataCenter();
    ~GlobalDataCenter() override;

    void initSoundConfig();
    int readInt(const char *key) const;
    void readPath(const char *key, const char *fallbackSuffix, QString &path) const;

    QString m_programFolder;
    ConfigFile m_config;
    AlarmSoundPlayer m_soundPlayer;

    static GlobalDataCenter *s_instance;
};
