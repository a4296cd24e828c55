#pragma once
// The checks an alarm sound passes before SDL loads it: the file the settings
// name is outside input, and SDL's loader trusts the sizes a WAV file claims.

#include <QString>
#include <QtGlobal>

namespace WaveFile {

// Longer than any alarm sound: minutes of CD-quality stereo.
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// Why the file is not played; empty for a RIFF WAVE file at most kMaxBytes long
// whose chunks lie within it (those before the data of even size), with a PCM format chunk of sound values (1 to 8
// channels, 1 to 384000 samples a second, 8 or 16 bits) before a data chunk.
QString refusal(const QString &path);

} // namespace WaveFile
