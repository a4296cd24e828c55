#pragma once
// One recording segment of a time-line row.

#include <QDateTime>

struct SearchLogInfo
{
    int first = 0;
    int window = 0;   // 1 to 36
    int row = 0;      // equal to the window
    QDateTime startTime = QDateTime::currentDateTime();
    QDateTime endTime = QDateTime::currentDateTime();
    int last = 0;
};
