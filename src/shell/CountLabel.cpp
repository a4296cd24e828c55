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
        double size;
        char suffix;
    } units[] = {{1e3, 'k'}, {1e6, 'M'}, {1e9, 'G'}, {1e12, 'T'}};
    for (const auto &unit : units) {
        const double scaled = double(whole) / unit.size;
        // One decimal below 100 ("35.6k"), none above ("356k"); a count that
        // rounds up to 1000 of a unit is written in the next one ("1M").
        if (scaled < 99.95) {
            QString text = QString::number(scaled, 'f', 1);
            if (text.endsWith(QLatin1String(".0")))
                text.chop(2);
            return text + QLatin1Char(unit.suffix);
        }
        const qint64 rounded = qRound64(scaled);
        if (rounded < 1000 || unit.suffix == 'T')
            return QString::number(rounded) + QLatin1Char(unit.suffix);
    }
    return QString();
}

} // namespace CountLabel
