#pragma once
// The two records of the video-wall store, copied by value between the store,
// the configuration page, the wizard and the wall view.

#include "records/FixedText.h"

#include <QByteArray>
#include <QString>

#include <cstring>

struct TVWALLDATA
{
    static constexpr int kTextSize = 255;

    int ID = -1;
    char Name[kTextSize] = {};
    int tvsize = -1;
    int active = 0;
    char note[kTextSize] = {};

    QString name() const { return QString::fromUtf8(Name, int(strnlen(Name, kTextSize))); }
    QString noteText() const { return QString::fromUtf8(note, int(strnlen(note, kTextSize))); }
};

struct DECODINGDATA
{
    int ID = -1;
    int tvSN = -1;
    int deviceid = -1;
    int channel = -1;
    int planviewid = -1;
    int screen = -1;

    void init() { *this = DECODINGDATA(); }
    bool operator==(const DECODINGDATA &other) const
    {
        return ID == other.ID && tvSN == other.tvSN && deviceid == other.deviceid && channel == other.channel
               && planviewid == other.planviewid && screen == other.screen;
    }
};

namespace TvWallText {

// Whether a text fits a 255-byte field with its terminator.
inline bool fits(const QString &text) { return text.toUtf8().size() < TVWALLDATA::kTextSize; }

// Copies UTF-8 text into a field, cut at a character boundary so that the
// field always keeps its terminator and never ends in half a character.
inline void copy(char (&field)[TVWALLDATA::kTextSize], const QByteArray &utf8)
{
    FixedText::write(field, sizeof field, utf8);
}

} // namespace TvWallText
