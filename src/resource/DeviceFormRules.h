#pragma once
// The device dialog's rules that need no widget: what each login style does to
// the form, which form is complete, the reply status texts and when two device
// records connect the same way.

#include "records/SharedRecords.h"

#include <QString>

namespace DeviceFormRules {

enum LoginStyle { CommonLogin = 0, P2PLogin = 1, ReverseLogin = 2 };

struct LoginStyleLook
{
    bool portEnabled = true;
    QString portText;
    bool userEnabled = true;
    bool p2pAccountLabel = false;
};

// False for a row that is none of the three styles.
bool loginStyleLook(int row, LoginStyleLook *out);

// The default port of a manufacturer code ("8000" for the one offered, code 1).
QString defaultPort(int manufacturer);

struct FormFields
{
    QString name;
    QString loginStyleText;
    QString address;
    QString port;
    QString user;
    int loginStyleRow = CommonLogin;
};

enum class FormCheck { Ok, Incomplete, PortOutOfRange };

// Required fields first, then the port range (2..65535) for "Common Login".
FormCheck checkForm(const FormFields &fields);

// The status text of a 401/402 reply result, translated.
QString queryStatusText(int result);

// Login style, address, port, user, password and manufacturer alike.
bool connectionAlike(const DEVICE &a, const DEVICE &b);
// Login style, address, port and manufacturer alike: a session of one reaches the other's device.
bool sameAddress(const DEVICE &a, const DEVICE &b);
// The reply results that say the device did not answer in time (status "Timeout").
bool isTimeoutResult(int result);
bool connectionAlikeWithName(const DEVICE &a, const DEVICE &b);

// "NVR" in any case.
bool isNvrName(const QString &name);

} // namespace DeviceFormRules
