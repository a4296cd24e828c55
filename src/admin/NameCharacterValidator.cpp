#include "admin/NameCharacterValidator.h"

#include "admin/MenuRights.h"

NameCharacterValidator::NameCharacterValidator(QObject *parent) : QValidator(parent) {}

QValidator::State NameCharacterValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position)
    if (!MenuRights::hasForbiddenCharacter(input))
        return Acceptable;
    emit const_cast<NameCharacterValidator *>(this)->characterRefused();
    return Invalid;
}
