/*
 * Plays the user at a modal file dialog from inside the event loop that the dialog runs. A timer
 * polls for the active modal widget and acts by its class: a message box gets the configured
 * answer, a file dialog gets the name, then Enter, then Escape. The public fields collect what
 * came up, so a test constructs the object before it opens the dialog and reads them afterwards.
 * The typing state is not reset, so one object serves one dialog. A separate function takes a
 * snapshot of the current folder to compare before and after.
 */
#include "save_dialog_fixture.h"

#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

SaveDialogHand::SaveDialogHand(const QString &typed, const QString &boxButton) : m_typed(typed), m_button(boxButton)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<YMessageBox *>(modal)) {
            if (!box->isVisible() || box->property("answering").toBool())
                return;
            // The timer can fire again while this box is still up; the mark keeps it from being
            // answered, and its text from being recorded, a second time.
            box->setProperty("answering", true);
            boxTexts.append(box->text());
            if (m_button == pressEnter()) {
                QWidget *focus = box->focusWidget();
                QTest::keyClick(focus ? focus : box, Qt::Key_Return);
                return;
            }
            for (QPushButton *button : box->findChildren<QPushButton *>()) {
                if (button->text() == m_button) {
                    button->click();
                    return;
                }
            }
            box->close();
            return;
        }
        // Qt's own question, should the dialog ask one.
        if (auto *question = qobject_cast<QMessageBox *>(modal)) {
            if (!question->isVisible() || question->property("answering").toBool())
                return;
            question->setProperty("answering", true);
            boxTexts.append(question->text());
            for (QAbstractButton *button : question->buttons()) {
                if (button->text().remove(QLatin1Char('&')) == m_button) {
                    // The click waits for the event loop, so this tick has returned before the
                    // question closes.
                    QTimer::singleShot(0, button, &QAbstractButton::click);
                    return;
                }
            }
            QTimer::singleShot(0, question, &QDialog::reject);
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        dialogSeen = true;
        dialogTitle = dialog->windowTitle();
        dialogFilters = dialog->nameFilters();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name || m_pending)
            return;
        if (!m_typedIn) {
            m_typedIn = true;
            name->setFocus();
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Backspace);
            QTest::keyClicks(name, m_typed);
        }
        // Pressed outside this tick: a box the key brings up runs its own loop,
        // in which this timer must fire again to answer it.
        m_pending = true;
        // With a box answered after the first Enter, m_enters is 1 and boxTexts is not empty, so
        // the next tick on the dialog skips the second Enter and goes on to Escape.
        if (m_enters == 0 || (m_enters == 1 && boxTexts.isEmpty())) {
            // The first Enter may only have closed the completion list of the name field.
            ++m_enters;
            QTimer::singleShot(0, name, [this, name] {
                m_pending = false;
                QTest::keyClick(name, Qt::Key_Return);
            });
            return;
        }
        dialogLeftOpen = true;
        QTimer::singleShot(0, dialog, [this, dialog] {
            m_pending = false;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    });
    m_poll.start();
}

// The bare entry names open correctly because the folder listed is the process's current one. A
// file that cannot be opened is left out of the map.
QMap<QString, QByteArray> currentFolderFiles()
{
    QMap<QString, QByteArray> contents;
    for (const QString &name : QDir::current().entryList(QDir::Files | QDir::Hidden)) {
        // A WAL store's shared-memory index holds no data, and every reader of
        // the store writes its read marks there.
        if (name.endsWith(QLatin1String("-shm")))
            continue;
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            contents.insert(name, file.readAll());
    }
    return contents;
}
