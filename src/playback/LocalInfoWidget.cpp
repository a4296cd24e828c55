/*
 * Shows the media files of one channel and lets the operator open or copy one. A search request
 * becomes a set of folder scans, which the scanner works through while the busy indicator turns;
 * its finished signal brings the entries back to fill the model and announce the count. A ready
 * list of paths can fill the model too, without a scan. Opening and saving both start from the
 * table's current row, so they act on whatever the last fill and selection left there.
 */
#include "playback/LocalInfoWidget.h"

#include "db/SqlDeviceDatabase.h"
#include "playback/DownloadProgressDialog.h"
#include "playback/LocalFileScanner.h"
#include "playback/LocalFilesModel.h"
#include "playback/LocalTableWidget.h"
#include "playback/PlayerRules.h"
#include "playback/RecordSearchCond.h"
#include "widgets/BusyWidget.h"
#include "widgets/YMessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// How often the busy indicator turns while a scan runs.
constexpr int kBusyStepMs = 100;
} // namespace

LocalInfoWidget::LocalInfoWidget(QWidget *parent)
    : QWidget(parent), m_table(new LocalTableWidget(this)), m_model(new LocalFilesModel(this)),
      m_progress(new DownloadProgressDialog(this)), m_scanner(new LocalFileScanner(this)),
      m_busy(new BusyWidget(this))
{
    registerRecordSearchCond();
    // The copy is written as "<device>_<channel>_<name>", not as the typed name:
    // the dialog must not ask about replacing a file the copy never touches.
    m_chooseName = [](const QString &caption, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, proposed, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    m_busy->hide();
    m_table->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    // The two-pixel margin keeps the table off the outline that paintEvent draws at the widget's
    // edge.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { onSlotDoubleClicked(index.row(), index.column()); });
    connect(m_progress, &DownloadProgressDialog::signalRefreshKeepFileList, this,
            &LocalInfoWidget::signalRefreshKeepFileList);
    connect(m_scanner, &LocalFileScanner::finished, this, &LocalInfoWidget::onScanFinished);
}

LocalInfoWidget::~LocalInfoWidget() = default;

int LocalInfoWidget::rowCount() const
{
    return m_model->rowCount();
}

bool LocalInfoWidget::isSearching() const
{
    return m_scanner->isRunning();
}

void LocalInfoWidget::onSlotSearchRecord(QVariant cond)
{
    // A variant that holds some other type yields a default-constructed condition here rather than
    // an error.
    const RecordSearchCond search = cond.value<RecordSearchCond>();
    const QString prefix = LocalFileRules::namePrefix(search.deviceId, search.channel);
    // The scans of a search share prefix and time span and differ only in folder and extension.
    auto scan = [&](const QString &key, const QString &extension) {
        LocalFileRules::Scan one;
        one.folder = LocalFileRules::mediaFolder(key);
        one.prefix = prefix;
        one.extension = extension;
        one.begin = search.beginTime;
        one.end = search.endTime;
        return one;
    };
    QVector<LocalFileRules::Scan> scans;
    // Type 2 looks for captures, type 1 for both recorded and downloaded videos. Another value
    // leaves the scan list empty, and the scanner is started with it all the same.
    if (search.fileType == 2) {
        scans.append(scan(QStringLiteral("capturefile"), QStringLiteral("jpg")));
    } else if (search.fileType == 1) {
        scans.append(scan(QStringLiteral("videofile"), QStringLiteral("dav")));
        scans.append(scan(QStringLiteral("downfile"), QStringLiteral("dav")));
    }
    // Emptied before the scan starts, so rows of the previous search cannot be picked while the
    // new one runs.
    m_model->clear();
    m_scanner->start(scans);
    m_busy->startBusy(kBusyStepMs);
    m_busy->show();
}

void LocalInfoWidget::onScanFinished(const QVector<LocalFileRules::Entry> &files)
{
    // The indicator goes away before the message box may open, so it does not turn behind a notice
    // that the search is over.
    m_busy->stopBusy();
    m_busy->hide();
    showFiles(files);
    if (files.isEmpty())
        YMessageBox::showMessage(nullptr, tr("Notice Title"), tr("No find any local file!!!"), YMessageBox::Ok);
    emit searchFinished(files.size());
}

void LocalInfoWidget::showFiles(const QVector<LocalFileRules::Entry> &files)
{
    // Every file of a search is of one channel: one store read per channel.
    QHash<QPair<int, int>, QString> names;
    SqlDeviceDatabase *store = SqlDeviceDatabase::instance();
    QVector<LocalFilesModel::Row> rows;
    rows.reserve(files.size());
    for (const LocalFileRules::Entry &file : files) {
        // The store is asked with a channel number one above the entry's index: index 0 of device
        // 5 is looked up as (5, 1).
        const QPair<int, int> key(file.deviceId, file.channelIndex + 1);
        auto name = names.find(key);
        // The name is cached whatever the store returned, so an empty name is not asked for again
        // within this fill.
        if (name == names.end())
            name = names.insert(key, store->getChanName(key.first, key.second));
        rows.append({file, name.value()});
    }
    m_model->setRows(std::move(rows));
}

void LocalInfoWidget::updateLocalRecord(QStringList fileList)
{
    // Fills the list from known paths and bypasses the scanner: no busy indicator, no message for
    // an empty list and no searchFinished.
    QVector<LocalFileRules::Entry> files;
    for (const QString &path : fileList)
        files.append(LocalFileRules::entryOf(path));
    showFiles(files);
}

void LocalInfoWidget::clearTable()
{
    // Ends a search as well as emptying the list; the indicator is put away here because the
    // search put it up.
    m_scanner->cancel();
    m_busy->stopBusy();
    m_busy->hide();
    m_model->clear();
}

QString LocalInfoWidget::getSelectedFilePath() const
{
    // Filling the model resets it, which clears the current index, so the answer is empty until a
    // row is picked again.
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? m_model->pathAt(current.row()) : QString();
}

void LocalInfoWidget::onSlotDoubleClicked(int row, int column)
{
    // The arguments do not choose the file. The click has already made its cell current, and the
    // path is read from there; a direct caller gets the current row too, whatever row it passes.
    Q_UNUSED(row)
    Q_UNUSED(column)
    emit signalShowSelectFileInfo(getSelectedFilePath());
}

void LocalInfoWidget::onSlotDownloadRecord()
{
    // Downloading a local file is the same copy as saving it.
    onSlotSaveRecord();
}

void LocalInfoWidget::onSlotSaveRecord()
{
    const QString path = getSelectedFilePath();
    if (path.isEmpty()) {
        YMessageBox::showMessage(nullptr, tr("Notice Message"), tr("Select a record,please!"), YMessageBox::Ok);
        return;
    }
    // Not readable covers a file removed since the list was filled as well as one that exists but
    // may not be read.
    const QFileInfo source(path);
    if (!source.isReadable()) {
        YMessageBox::showMessage(nullptr, tr("Notice Title"), tr("File is not exists!"), YMessageBox::Ok);
        return;
    }
    // The source name starts with "<device>_<channel>_". For 5_2_20240101120000.dav the device
    // text is "5" and the channel 2; a channel part that is no number counts as 0.
    const QString base = source.completeBaseName();
    const QString deviceText = base.section(QLatin1Char('_'), 0, 0);
    const int channelIndex = base.section(QLatin1Char('_'), 1, 1).toInt();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString chosen;
    QString extension;
    // The source's type picks the proposed extension and the dialog's filter. A file that is
    // neither video nor jpg ends the save without a message.
    if (LocalFileRules::isVideoFile(path)) {
        extension = QStringLiteral("dav");
        chosen = m_chooseName(tr("Save video"), QStringLiteral("./%1.dav").arg(stamp), tr("Save Video Files (*.dav)"));
    } else if (source.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0) {
        extension = QStringLiteral("jpg");
        chosen = m_chooseName(tr("Save picture"), QStringLiteral("./%1.jpg").arg(stamp),
                              tr("Save Capture Files (*.jpg)"));
    } else {
        return;
    }
    // An empty answer means the operator cancelled.
    if (chosen.isEmpty())
        return;
    const QFileInfo choice(chosen);
    // A typed suffix wins over the source's own; only a name without one gets dav or jpg.
    const QString suffix = choice.suffix().isEmpty() ? extension : choice.suffix();
    // Keeps the source's device and channel in front of the chosen name, so the copy follows the
    // same naming. Saving 5_2_20240101120000.dav as /tmp/door gives /tmp/5_2_door.dav.
    const QString target = QStringLiteral("%1/%2_%3_%4.%5")
                               .arg(choice.absolutePath(), deviceText)
                               .arg(channelIndex)
                               .arg(choice.completeBaseName(), suffix);
    // Checked before the replace question, since a target equal to the source also exists and a
    // Yes would send the file over itself.
    if (PlayerRules::sameFile(path, target)) {
        YMessageBox::showMessage(nullptr, tr("File Saveas"), tr("A file cannot be saved over itself."),
                                 YMessageBox::Ok);
        return;
    }
    // This question takes the place of the one switched off in the file dialog, and it asks about
    // the name really written. Any answer but Yes drops the save.
    if (QFileInfo::exists(target)
        && YMessageBox::showMessage(nullptr, tr("File Saveas"),
                                    tr("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(target)),
                                    YMessageBox::Yes | YMessageBox::No)
               != YMessageBox::Yes)
        return;
    m_progress->startSaveAs(path, target);
}

void LocalInfoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#c7caca")));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is shrunk
    // by one to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
