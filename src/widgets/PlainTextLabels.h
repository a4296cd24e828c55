#pragma once
// Every label of the client shows its text as it stands. Qt guesses from the
// text whether a label (a tool tip's and a message box's too) shows rich text,
// so a name typed as "Gate <b>&x" would show as "Gate &x" in bold. A label
// that shows rich text on purpose says so with setTextFormat(Qt::RichText)
// and escapes (QString::toHtmlEscaped) the typed texts it embeds.

#include <QObject>
#include <QString>

// A typed text as the caption of a button, a menu entry or a tab, where Qt
// takes "&" for the mark of a shortcut key: "R&D" would show as "RD".
QString withLiteralAmpersands(const QString &text);

class PlainTextLabels : public QObject
{
public:
    // Once per application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PlainTextLabels(QObject *parent) : QObject(parent) {}
};
