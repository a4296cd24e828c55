/*
 * Shows a small read-only dialog with a device's address, port and user, and reports its end
 * through a signal. Closing the dialog deletes it, which clears the guarded pointer and raises
 * finished(), so the same object can then open another one.
 */
#include "Kavrin.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

Kavrin::Kavrin(QObject *owner) : QObject(owner) {}

Kavrin::~Kavrin()
{
    // The pointer is null if the dialog is already gone; deleting an open one still emits
    // finished() from here.
    delete m_dialog.data();
}

// Refuses a second dialog while one exists, and a null address; a null user shows as empty text.
bool Kavrin::Init(const char *address, int port, const char *user, const char *password, QWidget *parent)
{
    Q_UNUSED(password);
    if (m_dialog || !address)
        return false;
    auto *dialog = new QDialog(parent, Qt::Dialog);
    dialog->setObjectName(QStringLiteral("kavrinDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Device configuration"));
    auto *form = new QFormLayout;
    auto addRow = [&](const char *label, const QString &text, const char *name) {
        auto *value = new QLabel(text, dialog);
        value->setObjectName(QLatin1String(name));
        form->addRow(QString::fromLatin1(label), value);
    };
    addRow("Address:", QString::fromLocal8Bit(address), "addressValue");
    addRow("Port:", QString::number(port), "portValue");
    addRow("User:", QString::fromLocal8Bit(user ? user : ""), "userValue");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(dialog, &QObject::destroyed, this, &Kavrin::finished);
    m_dialog = dialog;
    dialog->show();
    return true;
}
