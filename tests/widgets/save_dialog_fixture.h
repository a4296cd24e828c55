#pragma once
// The operator at an export's save dialog: types a name into the dialog's name
// field and presses Enter (twice, if the first only closed the completion list
// and the dialog is still open), answers every message box that comes up over
// it (the client's or Qt's) with one button, or with the Enter key, and keeps
// its texts, and closes the dialog with Escape if it is still open after that.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

class SaveDialogHand : public QObject
{
public:
    // boxButton: the text of the button to click, or PressEnter.
    explicit SaveDialogHand(const QString &typed, const QString &boxButton = QStringLiteral("Ok"));

    // Answers the client's boxes with the Enter key, on whatever the box gave the focus.
    static QString pressEnter() { return QStringLiteral("<Enter>"); }

    // The texts of the message boxes, in order.
    QStringList boxTexts;
    // Whether a save dialog came up, and whether it was still open after the name was given.
    bool dialogSeen = false;
    bool dialogLeftOpen = false;
    // The title and the file type filters of the dialog that came up.
    QString dialogTitle;
    QStringList dialogFilters;

private:
    QString m_typed;
    QString m_button;
    bool m_typedIn = false;
    int m_enters = 0;
    bool m_pending = false;
    QTimer m_poll;
};

// Every file of the current folder, hidden ones too, with its contents: what a
// refused export must leave as it was.
QMap<QString, QByteArray> currentFolderFiles();
