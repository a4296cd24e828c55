// Every export of the play plug-in, looked up by name as a host does: it
// reaches its play-library functions in order, and it writes the host's error
// word only when the library fails (null error words are accepted).
#include "RVPlayPlus.h"
#include "TestDataFolder.h"
#include "rvplaysdk_test.h"

#include <QSet>
#include <QtTest>

#include <dlfcn.h>
#include <functional>
#include <vector>

namespace {

// No test acquires this port first; whether a call succeeds is decided by the result forced for
// its ordinal, not by the state of the port.
constexpr int32_t port = 7;
// Preloaded into the error word. It differs from 0 as well as from forcedError, so an export that
// clears the word on success is caught just like one that writes a code.
constexpr int untouched = -12345;
// Shows up as 1191 when a comparison fails, because the error word is compared as a decimal int.
constexpr uint32_t forcedError = 0x4a7;

// One row of the table that both data-driven tests walk: what to look up, how to call it and what
// the play library should see.
struct ExportCase
{
    // Used as the dlsym name and also as the Qt Test row name, so it must match the exported
    // symbol letter for letter.
    const char *name;
    // Empty for exports that answer without a recorded library call. Nothing can then be forced to
    // fail, so such rows keep reportsError false.
    std::vector<int> ordinals;     // play-library calls on success, in order
    // False also for some exports that take an error word and do call the library, such as
    // PlaySDK_GetBufferValue: their failure must leave the word alone.
    bool reportsError;             // writes the error word on failure
    // Must pass err on exactly as given, since the failure test calls it a second time with null.
    std::function<void(void *symbol, int *err)> call;
    // Zero suits the calls for which 0 means refusal. PlaySDK_GetPlayPos overrides it with -1.0,
    // because 0 lies on its scale of positions.
    double failure = 0.0;          // what the first library call returns when it fails
};

// Casts to the type declared in the header, so a changed signature stops the lambdas from
// compiling instead of calling through a wrong type. The operand of decltype is not evaluated, and
// the macro relies on a parameter named symbol being in scope.
#define AS(function) reinterpret_cast<decltype(&function)>(symbol)

// The table is built on the first call and the same object is returned afterwards, so a row index
// stored by addRows still names the same entry when the test runs.
const std::vector<ExportCase> &exportCases()
{
    // Static, so the lambdas can use these without a capture and the pointers handed to the
    // library stay valid after the export has returned. The values written are never checked.
    static int32_t a = 0, b = 0, c = 0, d = 0;
    static char buffer[64];
    static const PlaySDK_Rect rect{0, 0, 10, 10};
    // The order of the ordinals within a row matters, the order of the rows does not. The first
    // ordinal of a row is the one made to fail in errorWordOnlyOnFailure, so it has to be the call
    // whose error the export reports.
    static const std::vector<ExportCase> cases = {
        {"PlaySDK_Init", {}, false, [](void *symbol, int *) { AS(PlaySDK_Init)(3); }},
        {"PlaySDK_Cleanup", {}, false, [](void *symbol, int *) { AS(PlaySDK_Cleanup)(); }},
        {"PlaySDK_InputData", {RVPLAY_ORD_InputData}, true,
         [](void *symbol, int *err) { AS(PlaySDK_InputData)(port, reinterpret_cast<const uint8_t *>("x"), 1, err); }},
        {"PlaySDK_GetFreePort", {RVPLAY_ORD_GetFreePort}, true,
         [](void *symbol, int *err) { int32_t p = port; AS(PlaySDK_GetFreePort)(&p, err); }},
        {"PlaySDK_ReleasePort", {RVPLAY_ORD_ReleasePort}, true,
         [](void *symbol, int *err) { AS(PlaySDK_ReleasePort)(port, err); }},
        {"PlaySDK_SetStreamOpenMode", {RVPLAY_ORD_SetStreamOpenMode}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetStreamOpenMode)(port, true, err); }},
        {"PlaySDK_OpenStream",
         {RVPLAY_ORD_RigisterDrawFun, RVPLAY_ORD_OpenStream, RVPLAY_ORD_SetDisplayBuf, RVPLAY_ORD_SetRenderMode,
          RVPLAY_ORD_SetIVSTrack},
         true, [](void *symbol, int *err) { AS(PlaySDK_OpenStream)(port, 65536, 10, err); }},
        {"PlaySDK_SetDecCallBack", {RVPLAY_ORD_SetDecodeCallBack}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetDecCallBack)(port, err); }},
        {"PlaySDK_SetGlobalDecCallBack", {}, false,
         [](void *symbol, int *) { AS(PlaySDK_SetGlobalDecCallBack)(nullptr); }},
        {"PlaySDK_SetVisibleDecCallBack", {RVPLAY_ORD_SetVisibleDecCallBack}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetVisibleDecCallBack)(port, err, true); }},
        {"PlaySDK_CloseStream", {RVPLAY_ORD_CloseStream}, true,
         [](void *symbol, int *err) { AS(PlaySDK_CloseStream)(port, err); }},
        {"PlaySDK_SetFileRefCallBack", {RVPLAY_ORD_SetFileRefCallBack}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetFileRefCallBack)(port, nullptr, 5, err); }},
        {"PlaySDK_OpenFile", {RVPLAY_ORD_OpenFile, RVPLAY_ORD_SetIVSTrack}, true,
         [](void *symbol, int *err) { AS(PlaySDK_OpenFile)(port, "none.dav", err); }},
        {"PlaySDK_CloseFile", {RVPLAY_ORD_CloseFile}, true,
         [](void *symbol, int *err) { AS(PlaySDK_CloseFile)(port, err); }},
        {"PlaySDK_Play", {RVPLAY_ORD_SetDecodeCallBack, RVPLAY_ORD_Play, RVPLAY_ORD_SetCardNoTrack}, true,
         [](void *symbol, int *err) { AS(PlaySDK_Play)(port, 0, true, err); }},
        {"PlaySDK_Stop", {RVPLAY_ORD_Stop}, true, [](void *symbol, int *err) { AS(PlaySDK_Stop)(port, err); }},
        {"PlaySDK_Fast", {RVPLAY_ORD_Fast}, true, [](void *symbol, int *err) { AS(PlaySDK_Fast)(port, err); }},
        {"PlaySDK_Slow", {RVPLAY_ORD_Slow}, true, [](void *symbol, int *err) { AS(PlaySDK_Slow)(port, err); }},
        {"PlaySDK_Pause", {RVPLAY_ORD_Pause}, true,
         [](void *symbol, int *err) { AS(PlaySDK_Pause)(port, true, err); }},
        {"PlaySDK_SetPlayPos", {RVPLAY_ORD_SetPlayPos}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetPlayPos)(port, 0.5f, err); }},
        {"PlaySDK_GetPlayPos", {RVPLAY_ORD_GetPlayPos}, true,
         [](void *symbol, int *err) { AS(PlaySDK_GetPlayPos)(port, err); }, -1.0},
        {"PlaySDK_PlayOneByOne", {RVPLAY_ORD_OneByOne}, true,
         [](void *symbol, int *err) { AS(PlaySDK_PlayOneByOne)(port, err); }},
        {"PlaySDK_PlayOneByOneBack", {RVPLAY_ORD_OneByOneBack}, true,
         [](void *symbol, int *err) { AS(PlaySDK_PlayOneByOneBack)(port, err); }},
        {"PlaySDK_GetBufferValue", {RVPLAY_ORD_GetBufferValue}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetBufferValue)(port, 1, err); }},
        {"PlaySDK_GetSourceBufferRemain", {RVPLAY_ORD_GetSourceBufferRemain}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetSourceBufferRemain)(port, err); }},
        {"PlaySDK_ResetSourceBuffer", {RVPLAY_ORD_ResetSourceBuffer}, true,
         [](void *symbol, int *err) { AS(PlaySDK_ResetSourceBuffer)(port, err); }},
        {"PlaySDK_ResetBuffer", {RVPLAY_ORD_ResetBuffer}, true,
         [](void *symbol, int *err) { AS(PlaySDK_ResetBuffer)(port, 2, err); }},
        {"PlaySDK_RefreshPlay", {RVPLAY_ORD_RefreshPlay}, true,
         [](void *symbol, int *err) { AS(PlaySDK_RefreshPlay)(port, err); }},
        {"PlaySDK_PlaySound", {RVPLAY_ORD_PlaySound}, true,
         [](void *symbol, int *err) { AS(PlaySDK_PlaySound)(port, err); }},
        {"PlaySDK_StopSound", {RVPLAY_ORD_StopSound}, true,
         [](void *symbol, int *err) { AS(PlaySDK_StopSound)(port, err); }},
        {"PlaySDK_PlaySoundShare", {RVPLAY_ORD_PlaySoundShare}, true,
         [](void *symbol, int *err) { AS(PlaySDK_PlaySoundShare)(port, err); }},
        {"PlaySDK_StopSoundShare", {RVPLAY_ORD_StopSoundShare}, true,
         [](void *symbol, int *err) { AS(PlaySDK_StopSoundShare)(port, err); }},
        {"PlaySDK_CapturePicture", {RVPLAY_ORD_CapturePicture}, true,
         [](void *symbol, int *err) { AS(PlaySDK_CapturePicture)(port, "shot.bmp", 1, err); }},
        {"PlaySDK_GetColor", {RVPLAY_ORD_GetColor}, true,
         [](void *symbol, int *err) { AS(PlaySDK_GetColor)(port, &a, &b, &c, &d, err); }},
        {"PlaySDK_AdjustColor", {RVPLAY_ORD_SetColor}, true,
         [](void *symbol, int *err) { AS(PlaySDK_AdjustColor)(port, 1, 2, 3, 4, err); }},
        {"PlaySDK_QueryPlayInfo", {RVPLAY_ORD_QueryInfo}, true,
         [](void *symbol, int *err) { AS(PlaySDK_QueryPlayInfo)(port, 1, buffer, sizeof buffer, &a, err); }},
        {"PlaySDK_GetVolume", {RVPLAY_ORD_GetVolume}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetVolume)(port, err); }},
        {"PlaySDK_SetVolume", {RVPLAY_ORD_SetVolume}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetVolume)(port, 100, err); }},
        {"PlaySDK_StartRecord", {RVPLAY_ORD_StartDataRecord}, true,
         [](void *symbol, int *err) { AS(PlaySDK_StartRecord)(port, 1, 2, err); }},
        {"PlaySDK_StopRecord", {RVPLAY_ORD_StopDataRecord}, true,
         [](void *symbol, int *err) { AS(PlaySDK_StopRecord)(port, err); }},
        {"PlaySDK_GetPlayTime", {RVPLAY_ORD_GetPlayedTime}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetPlayTime)(port, err); }},
        {"PlaySDK_GetPlayingTime", {RVPLAY_ORD_QueryInfo}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetPlayingTime)(port, err); }},
        {"PlaySDK_SetDisplayRegion", {RVPLAY_ORD_SetDisplayRegion, RVPLAY_ORD_RefreshPlayRegion}, false,
         [](void *symbol, int *err) { AS(PlaySDK_SetDisplayRegion)(port, 1, &rect, 0, true, err); }},
        {"PlaySDK_GetPictureSize", {RVPLAY_ORD_GetPictureSize}, true,
         [](void *symbol, int *err) { AS(PlaySDK_GetPictureSize)(port, &a, &b, err); }},
        {"PlaySDK_GetLastError", {RVPLAY_ORD_GetLastError}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetLastError)(port, err); }},
        {"PlaySDK_GetPlayedFrames", {RVPLAY_ORD_GetPlayedFrames}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetPlayedFrames)(port, err); }},
        {"PlaySDK_GetFileTotalFrames", {RVPLAY_ORD_GetFileTotalFrames}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetFileTotalFrames)(port, err); }},
        {"PlaySDK_SetGlobalAudioDataCallBack", {}, false,
         [](void *symbol, int *) { AS(PlaySDK_SetGlobalAudioDataCallBack)(nullptr); }},
        {"PlaySDK_OpenAudioRecord", {RVPLAY_ORD_OpenAudioRecord}, false,
         [](void *symbol, int *err) { AS(PlaySDK_OpenAudioRecord)(16, 8000, 320, 0, 9, err); }},
        {"PlaySDK_CloseAudioRecord", {RVPLAY_ORD_CloseAudioRecord}, false,
         [](void *symbol, int *err) { AS(PlaySDK_CloseAudioRecord)(err); }},
        {"PlaySDK_SetCurrentFrameNum", {RVPLAY_ORD_SetCurrentFrameNum}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetCurrentFrameNum)(port, 3, err); }},
        {"PlaySDK_SetDecCBStream", {RVPLAY_ORD_SetDecCBStream}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetDecCBStream)(port, 1, err); }},
        {"PlaySDK_GetFileTime", {RVPLAY_ORD_GetFileTime}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetFileTime)(port, err); }},
        {"PlaySDK_GetCurrentFrameNum", {RVPLAY_ORD_GetCurrentFrameNum}, false,
         [](void *symbol, int *err) { AS(PlaySDK_GetCurrentFrameNum)(port, err); }},
        {"PlaySDK_SetGlobalFileEndCallBack", {}, false,
         [](void *symbol, int *) { AS(PlaySDK_SetGlobalFileEndCallBack)(nullptr); }},
        {"PlaySDK_SetFileEndCallBack", {RVPLAY_ORD_SetFileEndCallBack}, false,
         [](void *symbol, int *err) { AS(PlaySDK_SetFileEndCallBack)(port, 4, err); }},
        {"PlaySDK_SetIVSTrack", {RVPLAY_ORD_SetIVSTrack}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetIVSTrack)(port, true, err); }},
        {"PlaySDK_SetFastOpenVideo", {RVPLAY_ORD_SetFastOpen}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetFastOpenVideo)(port, true, err); }},
        {"PlaySDK_SetOpenStreamType", {}, false,
         [](void *symbol, int *err) { AS(PlaySDK_SetOpenStreamType)(port, 1, err); }},
        {"PlaySDK_StopAVIResizeConvert", {RVPLAY_ORD_StopAVIResizeConvert}, true,
         [](void *symbol, int *err) { AS(PlaySDK_StopAVIResizeConvert)(port, err); }},
        {"PlaySDK_StartAVIResizeConvert", {RVPLAY_ORD_StartAVIResizeConvert}, true,
         [](void *symbol, int *err) { AS(PlaySDK_StartAVIResizeConvert)(port, 1, 352, 288, err); }},
        {"PlaySDK_SetFileEndMsg", {RVPLAY_ORD_SetFileEndMsg}, true,
         [](void *symbol, int *err) { AS(PlaySDK_SetFileEndMsg)(port, 1, 2, err); }},
        {"PlaySDK_RigisterDrawFun", {}, false,
         [](void *symbol, int *err) { AS(PlaySDK_RigisterDrawFun)(0, nullptr, 0, err); }},
    };
    return cases;
}

#undef AS

// Copies the play library's call log, oldest first. It covers what was called since the last
// RVPLAYTEST_Reset, so it must be read before anything else calls into the library.
std::vector<int> recordedOrdinals()
{
    std::vector<int> ordinals;
    for (int i = 0; i < RVPLAYTEST_CallCount(); ++i) {
        RVPLAYTEST_Call call{};
        RVPLAYTEST_GetCall(i, &call);
        ordinals.push_back(call.ordinal);
    }
    return ordinals;
}

// Turns a sequence into one string such as "12,40", so a failed comparison prints both sequences
// whole. No calls give an empty string, and a repeated or swapped call gives a different one.
QString text(const std::vector<int> &ordinals)
{
    QStringList parts;
    for (int ordinal : ordinals)
        parts << QString::number(ordinal);
    return parts.join(QLatin1Char(','));
}

} // namespace

// Qt Test runs init before each data row, so every row starts from a reset library, while the
// plug-in stays loaded from initTestCase to cleanupTestCase.
class TestPlayPluginExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void everyExportIsDistinct();
    void reachesItsLibraryFunctions_data();
    void reachesItsLibraryFunctions();
    void errorWordOnlyOnFailure_data();
    void errorWordOnlyOnFailure();

private:
    void addRows();
    TestDataFolder m_folder;   // failed opens write the error log here
    // Handle for dlsym; stays null if loading failed, which cleanupTestCase checks.
    void *m_plugin = nullptr;
};

void TestPlayPluginExports::initTestCase()
{
    // RTLD_NOW resolves the plug-in's undefined symbols here, so a missing dependency fails the
    // load with a message rather than a later call. RTLD_LOCAL keeps its symbols out of the global
    // scope, so the tests find them through the handle.
    m_plugin = dlopen(RVPLAYPLUS_PATH, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_plugin, dlerror());
}

void TestPlayPluginExports::cleanupTestCase()
{
    // Drops the results forced by the last row before the plug-in goes away.
    RVPLAYTEST_Reset();
    if (m_plugin)
        dlclose(m_plugin);
}

void TestPlayPluginExports::init()
{
    // Removes the forced results and recorded calls of the previous row. PlaySDK_Init comes
    // afterwards and leaves the log empty, as its own row in the table expects; repeating it for
    // each row also keeps the PlaySDK_Cleanup row from affecting those that follow.
    RVPLAYTEST_Reset();
    // Data is fed only for a stream host.
    PlaySDK_Init(3);
}

// Guards the table against a row pasted twice: a repeated name would leave 63 rows but only 62
// names. It counts the table and not the plug-in's symbols, so a new export needs a row here and
// both numbers raised.
void TestPlayPluginExports::everyExportIsDistinct()
{
    QSet<QByteArray> names;
    for (const ExportCase &row : exportCases())
        names.insert(row.name);
    QCOMPARE(names.size(), 63);
    QCOMPARE(int(exportCases().size()), 63);
}

void TestPlayPluginExports::addRows()
{
    // The column holds an index rather than the ExportCase, which would have to be registered as a
    // metatype first. Its name and type must match the QFETCH in both tests.
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < exportCases().size(); ++i)
        QTest::newRow(exportCases()[i].name) << int(i);
}

// Qt Test finds this by the _data suffix and calls it before the test of the same name.
void TestPlayPluginExports::reachesItsLibraryFunctions_data() { addRows(); }

void TestPlayPluginExports::reachesItsLibraryFunctions()
{
    QFETCH(int, row);
    const ExportCase &entry = exportCases()[size_t(row)];
    // The lookup uses the plain name, so an export that lost its C linkage would be missing here.
    void *symbol = dlsym(m_plugin, entry.name);
    QVERIFY2(symbol, entry.name);
    // Forced before the call, as the port was never opened. For PlaySDK_OpenFile both
    // RVPLAY_ORD_OpenFile and RVPLAY_ORD_SetIVSTrack return 1.0; the play position gets 0.5, a
    // value inside its range.
    for (int ordinal : entry.ordinals)
        RVPLAYTEST_ForceResult(ordinal, ordinal == RVPLAY_ORD_GetPlayPos ? 0.5 : 1.0, 0);
    int err = untouched;
    entry.call(symbol, &err);
    // Checks which functions were called, in what order and how often; one extra call fails the
    // row too.
    QCOMPARE(text(recordedOrdinals()), text(entry.ordinals));
    // Success must not even write a zero.
    QCOMPARE(err, untouched);
}

void TestPlayPluginExports::errorWordOnlyOnFailure_data() { addRows(); }

void TestPlayPluginExports::errorWordOnlyOnFailure()
{
    QFETCH(int, row);
    const ExportCase &entry = exportCases()[size_t(row)];
    void *symbol = dlsym(m_plugin, entry.name);
    QVERIFY2(symbol, entry.name);
    // Only the first call fails; the later ones succeed with error 0. In PlaySDK_OpenStream the
    // draw registration is refused with 1191 while the other four calls return 1.0, so the export
    // must keep the first error and not let a later success replace it.
    for (size_t i = 0; i < entry.ordinals.size(); ++i)
        RVPLAYTEST_ForceResult(entry.ordinals[i], i == 0 ? entry.failure : 1.0, i == 0 ? forcedError : 0);
    int err = untouched;
    entry.call(symbol, &err);
    // Rows without ordinals had nothing forced, so their word must still be untouched as well.
    QCOMPARE(err, entry.reportsError ? int(forcedError) : untouched);
    // Without an error word the same failure is only a result.
    entry.call(symbol, nullptr);
}

// Runs on QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestPlayPluginExports)
#include "tst_playplugin_exports.moc"
