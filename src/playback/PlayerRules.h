#pragma once
// Rules of the single-window players that need no widget: speed steps, the
// volume wheel, recording-file trailers and names, save-as targets and the
// copy's progress.

#include <QString>

#include <cstdint>

namespace PlayerRules {

// The label of a library speed code: 25 is normal speed ("0"); 50, 75, 100, 125
// are one to four steps faster; 12, 6, 3, 1 one to four steps slower.
QString speedText(int code);

// The slider value after a wheel step: +-5, clamped to 0..100.
int volumeAfterWheel(int value, int delta);

// The file type written in a recording's 16-byte trailer (ASCII text holding
// ":" and the decimal type, NUL-padded). False when the file cannot be read,
// is shorter than a trailer or its trailer holds no ":".
bool readFileType(const QString &path, int *type);

// Device id and 1-based channel from "<device>_<channel-1>_...": text that is
// no number counts 0.
struct FileChannel
{
    int deviceId = 0;
    int channel = 0;
};
FileChannel channelOfFile(const QString &path);

// "<folder>/<device>_<channel-1>_<base>.<suffix>" of a save-as copy.
QString saveAsTarget(const QString &folder, int deviceId, int channel, const QString &base, const QString &suffix);
// Whether two paths name the same file (the copy would truncate its source).
bool sameFile(const QString &first, const QString &second);

// Steps of the progress bar: fine enough for a smooth bar, exact at any size.
constexpr int kProgressSteps = 1000;
// Bar value of a copy that has written `copied` of `total` bytes (64-bit).
int progressValue(int64_t copied, int64_t total);

} // namespace PlayerRules
