/*
 * Holds the pad's button table and three functions without state, which work out button positions,
 * the next preset number and the verdict on a new name. The caller passes in sizes, numbers or
 * names and acts on the result, where an empty vector or 0 stands for no usable answer.
 */
#include "live/PtzRules.h"

#include <QtGlobal>

namespace PtzRules {

const PadButton PadButtons[9] = {
    {"leftup", 5, QT_TRANSLATE_NOOP("PtzOperateWidget", "Left up")},
    {"up", 1, QT_TRANSLATE_NOOP("PtzOperateWidget", "Up")},
    {"rightup", 7, QT_TRANSLATE_NOOP("PtzOperateWidget", "Right up")},
    {"left", 3, QT_TRANSLATE_NOOP("PtzOperateWidget", "Left")},
    {"sit", 0, QT_TRANSLATE_NOOP("PtzOperateWidget", "Centre")},
    {"right", 4, QT_TRANSLATE_NOOP("PtzOperateWidget", "Right")},
    {"leftdown", 6, QT_TRANSLATE_NOOP("PtzOperateWidget", "Left down")},
    {"down", 2, QT_TRANSLATE_NOOP("PtzOperateWidget", "Down")},
    {"rightdown", 8, QT_TRANSLATE_NOOP("PtzOperateWidget", "Right down")},
};

// Places the buttons in a chain, each from ones already placed, so the assignments must keep their
// order. With every picture 40 by 40, up lands at (41, 7), since 13 + 40 - 12 = 41 and 12 - 5 = 7,
// and right-up at (67, 12).
QVector<QPoint> padPositions(const QVector<QSize> &sizes)
{
    if (sizes.size() != 9)
        return {};
    // The order of PadButtons, so sizes must come in that order too.
    enum { LeftUp, Up, RightUp, Left, Centre, Right, LeftDown, Down, RightDown };
    QVector<QPoint> at(9);
    at[LeftUp] = QPoint(13, 12);
    at[Up] = QPoint(at[LeftUp].x() + sizes[LeftUp].width() - 12, at[LeftUp].y() - 5);
    at[RightUp] = QPoint(at[Up].x() + sizes[Up].width() - 14, at[LeftUp].y());
    at[Left] = QPoint(at[LeftUp].x() - 6, at[LeftUp].y() + sizes[LeftUp].height() - 13);
    at[Centre] = QPoint(at[Left].x() + sizes[Left].width() + 2, at[Left].y() + 1);
    at[Right] = QPoint(at[Centre].x() + sizes[Centre].width() + 1, at[Left].y() - 1);
    at[LeftDown] = QPoint(at[Left].x() + 5, at[Left].y() + sizes[Left].height() - 14);
    at[Down] = QPoint(at[LeftDown].x() + sizes[LeftDown].width() - 13, at[LeftDown].y() + 18);
    at[RightDown] = QPoint(at[Down].x() + sizes[Down].width() - 13, at[LeftDown].y());
    return at;
}

int nextPresetNumber(int largestInUse)
{
    const int next = largestInUse < 0 ? 1 : largestInUse + 1;
    // 65534 still gives 65535, the last usable number; 65535 gives 0.
    return largestInUse >= LargestPresetNumber ? 0 : next;
}

NameCheck checkPresetName(const QStringList &channelNames, const QString &name)
{
    if (name.isEmpty())
        return NameCheck::Empty;
    return channelNames.contains(name, Qt::CaseSensitive) ? NameCheck::Repeated : NameCheck::Accepted;
}

} // namespace PtzRules
