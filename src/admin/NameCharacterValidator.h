#pragma once
// Keeps the characters that names may not hold out of a line edit: the
// keystroke, paste or drop that would bring one in is refused whole, and the
// text typed so far stays.

#include <QValidator>

class NameCharacterValidator : public QValidator
{
    Q_OBJECT
public:
    explicit NameCharacterValidator(QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

signals:
    // Emitted from inside the line edit's edit: connect it queued.
    void characterRefused();
};
