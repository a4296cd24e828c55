/*
 * Runs one file copy at a time on a worker thread and mirrors it in a progress dialog. startSaveAs
 * resets the counters, hands both paths to the worker and starts it; the worker's signals come
 * back queued, add up the bytes and close the dialog at the end. Success and cancel end in
 * onSlotFinishedCopyFile, an error in onCopyFailed, and both wait for the thread before they
 * announce copyEnded, so a listener may start the next copy at once.
 */
#include "playback/DownloadProgressDialog.h"

#include "db/NlogRecords.h"
#include "db/SqlNlogDatabase.h"
#include "playback/PlaybackLogging.h"
#include "playback/PlayerRules.h"
#include "playback/WorkThread.h"
#include "records/FixedText.h"
#include "widgets/YMessageBox.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProgressDialog>

#include <cstring>

namespace {

// Cut on a character boundary so the stored text stays valid UTF-8.
template <size_t N>
void copyText(char (&buffer)[N], const QString &text)
{
    FixedText::write(buffer, N, text.toUtf8());
}

} // namespace

DownloadProgressDialog::DownloadProgressDialog(QWidget *parent)
    : QWidget(parent), m_thread(new WorkThread(this)), m_progress(new QProgressDialog(this))
{
    m_progress->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setModal(true);
    m_progress->setWindowTitle(tr("Please wait..."));
    m_progress->setFixedWidth(400);
    m_progress->setRange(0, PlayerRules::kProgressSteps);
    // Reaching the last step must not hide or reset the dialog by itself; the two end slots do
    // that once the worker has stopped.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setStyleSheet(QStringLiteral(
        "QWidget{ background-color:#ffffff; }QPushButton{ width:74px;height:26px;background-color:#ffffff;"
        "border:1px solid #c8c9cd;border-radius:3px; }QPushButton::hover{ color:#ff0000; }QProgressBar{ "
        "border:none;background-color:#dddddd;text-align:center; }QProgressBar::chunk{ "
        "background-color:#008800; }"));
    // No showing by itself before a copy starts.
    m_progress->reset();
    m_progress->hide();

    // Queued, so the slots run in this widget's thread: they touch widgets and call wait() on the
    // worker, which it could not do on itself.
    connect(m_thread, &WorkThread::progress, this, &DownloadProgressDialog::onSlotProgressTask, Qt::QueuedConnection);
    connect(m_thread, &WorkThread::finishedCopy, this, &DownloadProgressDialog::onSlotFinishedCopyFile,
            Qt::QueuedConnection);
    connect(m_thread, &WorkThread::copyFailed, this, &DownloadProgressDialog::onCopyFailed, Qt::QueuedConnection);
    connect(m_progress, &QProgressDialog::canceled, m_thread, &WorkThread::cancelTask);
}

DownloadProgressDialog::~DownloadProgressDialog()
{
    // Destroying a QThread that still runs aborts the program, and the thread is a child of this
    // widget, so it has to end before the children are deleted.
    m_thread->cancelTask();
    m_thread->wait();
}

bool DownloadProgressDialog::isCopying() const
{
    return m_thread->isRunning();
}

void DownloadProgressDialog::startSaveAs(const QString &source, const QString &target)
{
    if (source.isEmpty() || target.isEmpty() || m_thread->isRunning())
        return;
    if (PlayerRules::sameFile(source, target)) {
        YMessageBox::showMessage(this, tr("File Saveas"), tr("A file cannot be saved over itself."),
                                 YMessageBox::Ok);
        return;
    }
    m_total = 0;
    // The size at the start is the full scale of the bar.
    m_sourceSize = QFileInfo(source).size();
    m_progress->reset();
    m_progress->setLabelText(tr("Saveas: %1").arg(QFileInfo(target).fileName()));
    m_progress->setValue(0);
    m_source = source;
    m_target = target;
    m_thread->setFiles(source, target);
    m_thread->startTask();
    m_progress->show();
}

void DownloadProgressDialog::onSlotProgressTask(qint64 pos)
{
    // The value is an increment, not a position: signals of 4096 and 1024 bring the total to 5120.
    m_total += pos;
    // Cancel hides the dialog while progress signals may still be queued; those must not drive it
    // again.
    if (m_progress->isVisible())
        m_progress->setValue(PlayerRules::progressValue(m_total, m_sourceSize));
}

void DownloadProgressDialog::onSlotFinishedCopyFile(bool completed)
{
    m_total = 0;
    m_thread->stopTask();
    // The thread has to be over before copyEnded, since startSaveAs silently ignores a request
    // while it runs.
    m_thread->wait();
    m_progress->hide();
    m_progress->reset();
    if (completed) {
        recordKeptFile(m_thread->targetFile());
        emit signalRefreshKeepFileList();
    }
    emit copyEnded();
}

void DownloadProgressDialog::onCopyFailed(const QString &title, const QString &text)
{
    m_total = 0;
    m_thread->wait();
    m_progress->hide();
    m_progress->reset();
    qCWarning(lcPlayback) << "save-as copy failed:" << text;
    // Sent before the message box opens, so listeners do not depend on the operator closing it.
    emit copyEnded();
    YMessageBox::showMessage(this, title, text, YMessageBox::Ok);
}

void DownloadProgressDialog::recordKeptFile(const QString &target)
{
    const QFileInfo info(target);
    QDateTime created = info.birthTime();
    // Some file systems keep no creation time; the last change then stands in for it.
    if (!created.isValid())
        created = info.lastModified();
    VideoKeepDBInfo row;
    row.id = 0;
    // The name is stored without its suffix: "gate.dav" becomes "gate".
    copyText(row.name, info.baseName());
    copyText(row.time, created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    copyText(row.path, target);
    if (!SqlNlogDatabase::instance()->addKeepHistory(row))
        qCWarning(lcPlayback) << "the kept copy" << target << "was not recorded";
}
