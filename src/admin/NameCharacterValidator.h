#pragma once
// Keeps the characters that names may not hold out of a line edit: the
// keystroke, paste or drop that would bring one in is refused whole, and the
// text typed so far stays. A stored name that already holds such characters
// (written before the rule, or by another client) is not judged again: only
// an edit that adds one is refused.

#include <QString>
#include <QValidator>

class NameCharacterValidator : public QValidator
{
    Q_OBJECT
public:
    explicit NameCharacterValidator(QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // The text the edit shows from now on, taken as it is.
    void setKnownText(const QString &text);

signals:
    // Emitted from inside the line edit's edit: connect it queued.
    void characterRefused();

private:
    // The refused characters of the last text taken.
    mutable QString m_knownForbidden;
};
