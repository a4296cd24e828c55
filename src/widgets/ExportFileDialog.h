#pragma once
// The save dialog every export chooses its target with. The file written is the
// chosen name with the export's suffix; before anything else, a name that is
// one of the client's own files (ClientFiles) is refused with a message and the
// dialog stays open. Only then does the dialog ask about replacing a file, the
// one that will be written, not the one typed.

#include <QFileDialog>

class ExportFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    // How the suffix joins the chosen name: after every name that does not end
    // in it, or only after a name that has no suffix at all.
    enum class SuffixRule { Always, WhenMissing };

    // proposed: the name offered, in the folder the dialog opens in; suffix: without the dot.
    ExportFileDialog(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                     const QString &suffix, SuffixRule rule = SuffixRule::Always);

    // The file to write once the dialog was accepted; empty before.
    QString target() const { return m_target; }
    // The name written for a chosen one.
    static QString targetOf(const QString &chosen, const QString &suffix, SuffixRule rule);

    // Runs the dialog modally; the file to write, or empty when cancelled.
    static QString ask(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                       const QString &suffix);

public slots:
    void accept() override;

private:
    // The file the operator named, before the suffix is added.
    QString chosenFile() const;

    QString m_suffix;
    SuffixRule m_rule;
    QString m_target;
};
