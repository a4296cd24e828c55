#include "shell/CountLabel.h"

#include <QtGlobal>

namespace CountLabel {

QString abbreviated(double count)
{
    const qint64 whole = qMax<qint64>(0, qRound64(count));
    if (whole < 1000)
        return QString::number(whole);
    const struct
    {
        qint64 size;
        char suffix;
    } units[] = {{1000, 'k'}, {1000000, 'M'}, {1000000000, 'G'}, {1000000000000, 'T'}};
    // Rounded in whole numbers: a decimal fraction would round 35650 down.
    for (const auto &unit : units) {
        // One decimal below 100 ("35.6k"), none above ("356k"); a count that
        // rounds up to 1000 of a unit is written in the next one ("1M").
        const qint64 tenths = (whole + unit.size / 20) / (unit.size / 10);
        if (tenths < 1000) {
            QString text = QString::number(tenths / 10);
            if (tenths % 10 != 0)
                text += QLatin1Char('.') + QString::number(tenths % 10);
            return text + QLatin1Char(unit.suffix);
        }
        const qint64 rounded = (whole + unit.size / 2) / unit.size;
        if (rounded < 1000 || unit.suffix == 'T')
            return QString::number(rounded) + QLatin1Char(unit.suffix);
    }
    return QString();
}

} // namespace CountLabel
