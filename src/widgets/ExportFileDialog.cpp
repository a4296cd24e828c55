#include "widgets/ExportFileDialog.h"

#include "widgets/ClientFiles.h"
#include "widgets/YMessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

ExportFileDialog::ExportFileDialog(QWidget *parent, const QString &caption, const QString &proposed,
                                   const QString &filter, const QString &suffix, SuffixRule rule)
    : QFileDialog(parent, caption, proposed, filter), m_suffix(suffix), m_rule(rule)
{
    // The platform's own dialog would ask about replacing before the client could refuse.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (rule == SuffixRule::WhenMissing)
        setDefaultSuffix(suffix);
}

QString ExportFileDialog::targetOf(const QString &chosen, const QString &suffix, SuffixRule rule)
{
    const QString dotted = QLatin1Char('.') + suffix;
    if (rule == SuffixRule::WhenMissing)
        return QFileInfo(chosen).suffix().isEmpty() ? chosen + dotted : chosen;
    return chosen.endsWith(dotted, Qt::CaseInsensitive) ? chosen : chosen + dotted;
}

QString ExportFileDialog::ask(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter,
                              const QString &suffix)
{
    ExportFileDialog dialog(parent, caption, proposed, filter, suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.target() : QString();
}

QString ExportFileDialog::chosenFile() const
{
    // The name as typed: the dialog's own selection takes a typed file its
    // filter hides for the folder it is in.
    const auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QString typed = name ? name->text() : QString();
    if (typed.isEmpty()) {
        const QStringList selected = selectedFiles();
        return selected.isEmpty() ? QString() : selected.constFirst();
    }
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    return QDir::isAbsolutePath(typed) ? QDir::cleanPath(typed) : QDir::cleanPath(directory().absoluteFilePath(typed));
}

void ExportFileDialog::accept()
{
    const QString chosen = chosenFile();
    // A folder typed or picked is opened by the dialog itself.
    if (chosen.isEmpty() || QFileInfo(chosen).isDir()) {
        QFileDialog::accept();
        return;
    }
    const QString target = targetOf(chosen, m_suffix, m_rule);
    // The stores are opened in the working folder: that is the data folder.
    const QString dataFolder = QDir::currentPath();
    const QString dotted = QLatin1Char('.') + m_suffix;
    for (const QString &name : {chosen, target}) {
        if (ClientFiles::isClientFile(name, dataFolder, dotted)) {
            YMessageBox::showMessage(this, tr("Information"),
                                     tr("%1 is one of the client's own files; choose another file.")
                                         .arg(QFileInfo(name).fileName()),
                                     YMessageBox::Ok);
            return;
        }
    }
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
        YMessageBox::showMessage(this, tr("Information"),
                                 tr("The folder of %1 does not exist.").arg(QFileInfo(target).fileName()), YMessageBox::Ok);
        return;
    }
    if (QFileInfo::exists(target)
        && YMessageBox::showMessage(this, tr("Information"),
                                    tr("%1 already exists. Do you want to replace it?").arg(QFileInfo(target).fileName()),
                                    YMessageBox::Yes | YMessageBox::No, YMessageBox::No)
               != YMessageBox::Yes)
        return;
    m_target = target;
    // Past the dialog's own accept, which would judge its selection again.
    QDialog::accept();
}
