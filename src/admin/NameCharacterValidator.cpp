#include "admin/NameCharacterValidator.h"

#include "shell/AccountNames.h"

NameCharacterValidator::NameCharacterValidator(QObject *parent) : QValidator(parent) {}

void NameCharacterValidator::setKnownText(const QString &text)
{
    m_knownForbidden = AccountNames::forbiddenCharacters(text);
}

QValidator::State NameCharacterValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position)
    // Only refused characters the text did not hold before count: the edit
    // asks again for the text it holds (as it loses the focus, or after it took
    // a refused edit back), and that text was judged already.
    const QString forbidden = AccountNames::forbiddenCharacters(input);
    QString known = m_knownForbidden;
    for (const QChar c : forbidden) {
        const int at = known.indexOf(c);
        if (at < 0) {
            emit const_cast<NameCharacterValidator *>(this)->characterRefused();
            return Invalid;
        }
        known.remove(at, 1);
    }
    m_knownForbidden = forbidden;
    return Acceptable;
}
