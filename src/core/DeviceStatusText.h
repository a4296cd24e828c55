#pragma once
// The status column of the device management table: "Online" when the library
// reports the device logged in, otherwise why the last login failed.

#include <QCoreApplication>
#include <QString>

class DeviceStatusText
{
    Q_DECLARE_TR_FUNCTIONS(DeviceStatusText)
public:
    static QString text(int libraryState, int loginStatus);
};
