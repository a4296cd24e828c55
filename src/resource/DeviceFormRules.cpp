/*
 * Turns the device dialog's raw numbers and texts into decisions through free functions that keep
 * no state, so they can be called in any order. A login style row picks the look of the form, a
 * reply code becomes a translated text, and two device records can be compared at several levels
 * of strictness.
 */
#include "resource/DeviceFormRules.h"

#include <QCoreApplication>

namespace DeviceFormRules {

bool loginStyleLook(int row, LoginStyleLook *out)
{
    // *out is written only for a known row, so after false the caller's struct still holds what it
    // held before.
    switch (row) {
    case CommonLogin:
        *out = {true, QCoreApplication::translate("AddDevicePage", "8000"), true, false};
        return true;
    case P2PLogin:
        *out = {false, QStringLiteral("1"), false, true};
        return true;
    case ReverseLogin:
        *out = {false, QStringLiteral("0"), true, false};
        return true;
    default:
        return false;
    }
}

QString defaultPort(int manufacturer)
{
    switch (manufacturer) {
    case 2:
        return QStringLiteral("37777");
    default:
        return QStringLiteral("8000");
    }
}

FormCheck checkForm(const FormFields &fields)
{
    // The texts are not trimmed here: a single space counts as filled in.
    if (fields.name.isEmpty() || fields.loginStyleText.isEmpty() || fields.address.isEmpty() || fields.port.isEmpty()
        || fields.user.isEmpty())
        return FormCheck::Incomplete;
    // The other two styles put "1" or "0" in the port field, and this range would refuse both.
    if (fields.loginStyleRow == CommonLogin) {
        bool ok = false;
        // "80a" clears ok and "70000" parses but is too large; both end as PortOutOfRange.
        const qlonglong port = fields.port.toLongLong(&ok);
        if (!ok || port < 2 || port > 65535)
            return FormCheck::PortOutOfRange;
    }
    return FormCheck::Ok;
}

QString queryStatusText(int result)
{
    const char *text = "Fail";
    switch (result) {
    case 1:
        text = QT_TRANSLATE_NOOP("AddDevicePage", "Get the device message successful!");
        break;
    case -9996:
        text = QT_TRANSLATE_NOOP("AddDevicePage", "Device is locked");
        break;
    // The same two codes make up isTimeoutResult; keep both places in step.
    case -9997:
    case -9930:
        text = QT_TRANSLATE_NOOP("AddDevicePage", "Timeout");
        break;
    case -9998:
        text = QT_TRANSLATE_NOOP("AddDevicePage", "Wrong Passwd");
        break;
    case -9995:
        text = QT_TRANSLATE_NOOP("AddDevicePage", "Join the blacklist");
        break;
    case -9994:
        text = QT_TRANSLATE_NOOP("AddDevicePage", "System busy");
        break;
    default:
        text = QT_TRANSLATE_NOOP("AddDevicePage", "Fail");
        break;
    }
    // The text is a variable here, so the literals are marked above with this same context for the
    // translation tools to find them.
    return QCoreApplication::translate("AddDevicePage", text);
}

bool connectionAlike(const DEVICE &a, const DEVICE &b)
{
    return sameLogin(a, b);
}

bool sameAddress(const DEVICE &a, const DEVICE &b)
{
    return a.addingMode == b.addingMode && a.ip == b.ip && a.port == b.port && a.manufactory == b.manufactory;
}

bool isTimeoutResult(int result)
{
    return result == -9997 || result == -9930;
}

bool connectionAlikeWithName(const DEVICE &a, const DEVICE &b)
{
    return connectionAlike(a, b) && a.name == b.name;
}

bool isNvrName(const QString &name)
{
    // The whole name must match: "nvr" does, "NVR 2" does not.
    return name.toUpper() == QLatin1String("NVR");
}

} // namespace DeviceFormRules
