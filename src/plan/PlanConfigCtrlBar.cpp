/*
 * Switches between the two plan pages and moves the plan stores out to and in from an ".ep" file.
 * A click reaches its slot through the event loop; the slot restyles the tabs, shows or hides the
 * operation buttons and emits a signal, or opens a file dialog. The chosen path goes to
 * exportPlanFile or importPlanFile, which work through PlanArchive on the stores in the current
 * directory. An import only stages the new stores and asks for a restart. m_wizardOpen blocks the
 * four operations while a plan is being edited.
 */
#include "plan/PlanConfigCtrlBar.h"

#include "core/CCommon.h"
#include "core/InstanceSegment.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanArchive.h"
#include "plan/PlanLogging.h"
#include "widgets/EndingQuestion.h"
#include "widgets/ExportFileDialog.h"
#include "widgets/YMessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {

// Which tab is current is recorded nowhere but in these two sheets, so a slot that changes the tab
// has to set both buttons.
const char *const kCurrentTab =
    "background-color:white;color:#32b431;border-top-style:solid;border-top-width:2px;border-top-color:#32b431;";
const char *const kOtherTab = "background-color:#f1f8fb;color:#323535;border-style:hidden;";

// The dialog has no parent: the caller owns it and has to delete it once it has finished.
QFileDialog *importFileDialog(const QString &title)
{
    auto *dialog = new QFileDialog;
    dialog->setWindowTitle(title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("*.ep"));
    dialog->setDefaultSuffix(QStringLiteral("ep"));
    dialog->selectFile(QStringLiteral("EPDB.ep"));
    return dialog;
}

} // namespace

PlanConfigCtrlBar::PlanConfigCtrlBar(QWidget *parent)
    : QWidget(parent), m_viewPlan(new QPushButton(tr("View Plan"), this)),
      m_eventPlan(new QPushButton(tr("Event Plan"), this)), m_deleteAll(new QPushButton(tr("Delete All"), this)),
      m_newPlan(new QPushButton(tr("New Plan"), this)), m_import(new QPushButton(tr("Import"), this)),
      m_export(new QPushButton(tr("Export"), this))
{
    setStyleSheet(QStringLiteral("background-color:white"));
    resize(500, 30);
    setFixedHeight(35);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont buttonFont(QStringLiteral("微软雅黑"));
    buttonFont.setPixelSize(12);
    for (QPushButton *tab : {m_viewPlan, m_eventPlan}) {
        tab->setFont(buttonFont);
        tab->setFixedSize(100, 35);
    }
    // The explicit hide keeps these buttons out of sight when the bar itself is shown; without it
    // they would appear with the bar, although it starts on the "View Plan" tab.
    for (QPushButton *operation : {m_deleteAll, m_newPlan, m_import, m_export}) {
        operation->setFont(buttonFont);
        operation->setFixedSize(80, 25);
        operation->setStyleSheet(QStringLiteral(
            "QPushButton{border-style:solid;border-width:1px;border-color:lightgray}"
            "QPushButton:hover{border-style:solid;border-width:1px;border-color:lightgreen}"
            "QPushButton:pressed{border-style:solid;border-width:1px;border-color:lightblue}"));
        operation->hide();
    }
    m_viewPlan->setStyleSheet(QLatin1String(kCurrentTab));
    m_eventPlan->setStyleSheet(QLatin1String(kOtherTab));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(10);
    layout->addWidget(m_viewPlan);
    layout->addWidget(m_eventPlan);
    layout->addStretch();
    for (QPushButton *operation : {m_deleteAll, m_newPlan, m_import, m_export})
        layout->addWidget(operation);

    // Queued, so a slot runs after the button has finished its own click handling and may hide
    // that button or open a message box. The delay also means that a click can arrive after the
    // wizard has opened, which is why the operation slots test m_wizardOpen although their buttons
    // are hidden by then.
    connect(m_viewPlan, &QPushButton::clicked, this, &PlanConfigCtrlBar::planViewSlot, Qt::QueuedConnection);
    connect(m_eventPlan, &QPushButton::clicked, this, &PlanConfigCtrlBar::planEventSlot, Qt::QueuedConnection);
    connect(m_deleteAll, &QPushButton::clicked, this, &PlanConfigCtrlBar::delAllPlanSlot, Qt::QueuedConnection);
    connect(m_newPlan, &QPushButton::clicked, this, &PlanConfigCtrlBar::addNewPlanSlot, Qt::QueuedConnection);
    connect(m_import, &QPushButton::clicked, this, &PlanConfigCtrlBar::importPlanSlot, Qt::QueuedConnection);
    connect(m_export, &QPushButton::clicked, this, &PlanConfigCtrlBar::exportPlanSlot, Qt::QueuedConnection);
}

void PlanConfigCtrlBar::showOperations(bool on)
{
    for (QPushButton *operation : {m_deleteAll, m_newPlan, m_import, m_export})
        operation->setVisible(on);
}

// Closing the wizard does not bring the buttons back by itself; they return with the next
// planEventSlot, which reads the flag.
void PlanConfigCtrlBar::setWizardOpen(bool open)
{
    m_wizardOpen = open;
    if (open)
        showOperations(false);
}

void PlanConfigCtrlBar::planViewSlot()
{
    showOperations(false);
    m_viewPlan->setStyleSheet(QLatin1String(kCurrentTab));
    m_eventPlan->setStyleSheet(QLatin1String(kOtherTab));
    emit planViewClicked();
}

void PlanConfigCtrlBar::planEventSlot()
{
    // A plan deleted under the wizard would come back as rows without a plan at Confirm.
    showOperations(!m_wizardOpen);
    m_eventPlan->setStyleSheet(QLatin1String(kCurrentTab));
    m_viewPlan->setStyleSheet(QLatin1String(kOtherTab));
    emit planEventClicked();
}

void PlanConfigCtrlBar::delAllPlanSlot()
{
    if (m_wizardOpen)
        return;
    emit delAllPlan();
}

void PlanConfigCtrlBar::addNewPlanSlot()
{
    // The open wizard holds another plan; it would come back in its place.
    if (m_wizardOpen)
        return;
    // Hidden here already, because m_wizardOpen changes only when the owner calls setWizardOpen.
    showOperations(false);
    emit addNewPlan();
}

void PlanConfigCtrlBar::exportPlanSlot()
{
    if (m_wizardOpen)
        return;
    if (EventPlanManage::Instance()->IsPlanTableEmpty()) {
        YMessageBox::showMessage(this, tr("Information"), tr("Please add a plan first!"), YMessageBox::Ok);
        return;
    }
    auto *dialog = new ExportFileDialog(nullptr, tr("Export Event Plan"), QString(), QStringLiteral("*.ep"),
                                        QStringLiteral("ep"), ExportFileDialog::SuffixRule::WhenMissing);
    // A name typed without a suffix gets ".ep": "EPDB" would not land on a store's name.
    dialog->selectFile(QStringLiteral("EPDB.ep"));
    // finished comes for a cancelled dialog as well, so the parentless dialog is released on both
    // paths. It is deleteLater and not delete because this handler runs inside the dialog's own
    // signal.
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted && !dialog->target().isEmpty())
            exportPlanFile(dialog->target());
        dialog->deleteLater();
    });
    // open() returns at once; the result is handled in the lambda above.
    dialog->open();
}

void PlanConfigCtrlBar::importPlanSlot()
{
    if (m_wizardOpen)
        return;
    QFileDialog *dialog = importFileDialog(tr("Import Event Plan"));
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            importPlanFile(dialog->selectedFiles().constFirst());
        dialog->deleteLater();
    });
    dialog->open();
}

// The wizard and empty-table checks are made in exportPlanSlot, so a direct caller has to make
// them itself. The stores are looked up in the process's current directory, the same one
// importPlanFile stages into.
bool PlanConfigCtrlBar::exportPlanFile(const QString &path)
{
    QString error;
    const QDir folder = QDir::current();
    if (!PlanArchive::write(path, folder.filePath(QLatin1String(PlanArchive::kPlanStore)),
                            folder.filePath(QLatin1String(PlanArchive::kDeviceStore)), &error)) {
        YMessageBox::showMessage(this, tr("Information"), tr("Export Failed!") + QStringLiteral("\nERROR:") + error,
                                 YMessageBox::Ok);
        return false;
    }
    YMessageBox::showMessage(this, tr("Information"), tr("Successfully exported the event plan!"), YMessageBox::Ok);
    return true;
}

// The order matters: the file is checked before the question, so the operator is not asked about a
// file that would be refused, and nothing is written before the answer. True means that the parts
// are staged and the restart is requested, not that the stores are replaced already. A refused
// question returns false without a further message.
bool PlanConfigCtrlBar::importPlanFile(const QString &path)
{
    PlanArchive::Parts parts;
    QString reason;
    if (!PlanArchive::read(path, &parts, &reason)) {
        YMessageBox::showMessage(this, tr("Information"), tr("Import Failed!") + QLatin1Char('\n') + reason,
                                 YMessageBox::Ok);
        return false;
    }
    // The import ends in a restart, which ends the unfinished downloads.
    if (!EndingQuestion::ask(this, tr("Information"),
                             tr("All plans and devices will be replaced by the imported ones. Continue?")))
        return false;
    // The running program keeps its present stores; this only lays the new ones beside them.
    if (!PlanArchive::stage(parts, QDir::currentPath(), &reason)) {
        YMessageBox::showMessage(this, tr("Information"), tr("Import Failed!") + QLatin1Char('\n') + reason,
                                 YMessageBox::Ok);
        return false;
    }
    YMessageBox::showMessage(this, tr("Information"),
                             tr("Successfully imported the event plan!\nNow the program will restart"),
                             YMessageBox::Ok);
    // The next start swaps the stores in; a segment that cannot be marked does not stop the restart.
    if (!InstanceSegment::markRestart())
        qCWarning(lcPlan) << "The instance segment could not be marked for the restart";
    // Last, once the stage is complete and the operator has read the message; a restart before
    // staging would come up with the old plans.
    CCommon::Instance()->emitAppReboot();
    return true;
}

// Pen and brush share one colour, so the rectangle shows no outline. 241, 248, 251 is #f1f8fb, the
// background of the tab that is not current.
void PlanConfigCtrlBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(241, 248, 251));
    painter.setBrush(QColor(241, 248, 251));
    painter.drawRect(rect());
}
