/*
 * Keeps the choice of a skin in the rows of an icon list: preview, save and delete read the path
 * from the current row, and the row texts are rebuilt from its stored numbers on a language
 * change. A click goes through previewSkin to the theme and repaints the windows, while the
 * configuration changes on save alone, so cancel can read the stored path back. The built-in rows
 * must be appended before the custom ones, because a row number below BuiltInCount marks a skin
 * that cannot be deleted.
 */
#include "shell/SkinChooseWidget.h"

#include "db/ConfigFile.h"
#include "db/OwnerOnlyFile.h"
#include "shell/ShellLogging.h"
#include "widgets/PictureLimits.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The path exactly as previewed and saved: a resource path for a built-in skin, an absolute file
// path for a custom one.
const int PathRole = Qt::UserRole;
// 1 to 4 for the built-in skins, 0 for a custom one; custom rows keep their number in NumberRole.
const int BuiltInRole = Qt::UserRole + 1;
// 0 for a built-in skin. The number is kept so that translateLanguage can build "custom skin 2"
// again in the new language.
const int NumberRole = Qt::UserRole + 2;
// Also the row of the first custom skin, so adding and deleting both count from it.
const int BuiltInCount = 4;
const QString SkinKey = QStringLiteral("skin/skinPath");

// Marked for translation here and looked up with tr() when a row text is set, so a language change
// reaches them.
const char *const BuiltInNames[BuiltInCount] = {
    QT_TRANSLATE_NOOP("SkinChooseWidget", "default skin 1"),
    QT_TRANSLATE_NOOP("SkinChooseWidget", "default skin 2"),
    QT_TRANSLATE_NOOP("SkinChooseWidget", "default skin 3"),
    QT_TRANSLATE_NOOP("SkinChooseWidget", "default skin 4"),
};

} // namespace

// The order matters: the connections and the rows need the widgets of initStyle, and
// translateLanguage needs the menu's action.
SkinChooseWidget::SkinChooseWidget(QWidget *parent) : QWidget(parent)
{
    initStyle();
    initConnections();
    fillSkinList();
    translateLanguage();
}

// Worked out from the working directory at the time of the call, so a changed working directory
// gives another folder.
QString SkinChooseWidget::skinFolder()
{
    return QDir::current().absoluteFilePath(QStringLiteral("skin"));
}

QStringList SkinChooseWidget::findSkinFiles(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList found;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        // The part after the last dot, in lower case: "view.old.PNG" counts as png. The name
        // decides, the content is not looked at.
        const QString suffix = entry.suffix().toLower();
        if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("bmp"))
            found.append(entry.absoluteFilePath());
    }
    return found;
}

QString SkinChooseWidget::freeDestination(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QFileInfo name(fileName);
    // The argument may be a full path; its folder part is dropped here.
    QString candidate = dir.absoluteFilePath(name.fileName());
    const QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    // With "a.b.png" taken, the base is "a.b" and the suffix ".png", so "a.b_1.png" is tried next,
    // then "a.b_2.png". A free first name is returned unchanged.
    for (int number = 1; QFileInfo::exists(candidate); ++number)
        candidate = dir.absoluteFilePath(QStringLiteral("%1_%2%3").arg(base).arg(number).arg(suffix));
    return candidate;
}

void SkinChooseWidget::initStyle()
{
    // A window of its own despite the parent. Without a frame there is no title bar to drag, hence
    // the mouse handlers below.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Nothing fills the background any more, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_TranslucentBackground);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setContentsMargins(10, 5, 10, 5);

    auto *separator = new QLabel(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("QLabel{ border-bottom:1px solid #dae5ea;background:transparent; }"));

    m_list = new QListWidget(this);
    m_list->setIconSize(QSize(225, 135));
    m_list->setViewMode(QListView::IconMode);
    m_list->setResizeMode(QListView::Fixed);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setMovement(QListView::Static);
    m_list->setSpacing(15);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setStyleSheet(QStringLiteral("QListWidget{ border:none; }"));
    // Without this policy the list does not send customContextMenuRequested, and the delete menu
    // would not open.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    const QString buttonStyle = QStringLiteral(
        "QPushButton{ border:1px solid #dae5ea;background:transparent; }"
        "QPushButton::hover{ border:1px solid #15a912; }"
        "QPushButton::pressed{ border:1px solid #158012; }");
    m_customButton = new QPushButton(this);
    m_customButton->setIcon(QIcon(QStringLiteral(":/pointPatro/add")));
    m_saveButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(20, 10, 20, 10);
    for (QPushButton *button : {m_customButton, m_saveButton, m_cancelButton}) {
        button->setFixedSize(98, 24);
        button->setStyleSheet(buttonStyle);
        buttonRow->addWidget(button, 0, Qt::AlignLeft);
    }
    buttonRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 5, 2, 5);
    layout->setSpacing(0);
    layout->addWidget(m_titleLabel);
    layout->addWidget(separator);
    layout->addWidget(m_list);
    layout->addLayout(buttonRow);

    // Not part of the layout: resizeEvent places it in the top right corner.
    m_closeButton = new QPushButton(this);
    m_closeButton->setFixedSize(30, 30);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{ background:transparent;image:url(:/sysButton/exit); }"
        "QPushButton::hover{ image:url(:/sysButton/exit-hover); }"
        "QPushButton::pressed{ image:url(:/sysButton/exit-pressed); }"));

    m_menu = new QMenu(this);
    // translateLanguage sets the text through the first action of the menu, so this one has to
    // stay first.
    m_menu->addAction(QString(), this, &SkinChooseWidget::onSlotItemDeleteAction);

    for (QPushButton *button : {m_closeButton, m_customButton, m_saveButton, m_cancelButton})
        button->installEventFilter(this);
}

void SkinChooseWidget::initConnections()
{
    connect(m_list, &QListWidget::clicked, this, &SkinChooseWidget::onSlotReviewSkin);
    connect(m_customButton, &QPushButton::clicked, this, &SkinChooseWidget::onSlotCustomSkin);
    connect(m_saveButton, &QPushButton::clicked, this, &SkinChooseWidget::onSlotSaveSkin);
    connect(m_cancelButton, &QPushButton::clicked, this, &SkinChooseWidget::onSlotCancelHandle);
    connect(m_closeButton, &QPushButton::clicked, this, &SkinChooseWidget::onSlotCancelHandle);
    // The position is in viewport coordinates, as itemAt expects. A right click between the
    // pictures opens no menu.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        if (m_list->itemAt(position))
            m_menu->popup(m_list->viewport()->mapToGlobal(position));
    });
}

void SkinChooseWidget::translateLanguage()
{
    m_titleLabel->setText(tr("select skin"));
    m_customButton->setText(tr("custom"));
    m_saveButton->setText(tr("save"));
    m_cancelButton->setText(tr("cancel"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_menu->actions().constFirst()->setText(tr("delete"));
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const int builtIn = item->data(BuiltInRole).toInt();
        // BuiltInRole counts from 1 and the name table from 0, hence the minus one.
        item->setText(builtIn > 0 ? tr(BuiltInNames[builtIn - 1])
                                  : tr("custom skin %1").arg(item->data(NumberRole).toInt()));
    }
}

void SkinChooseWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}

void SkinChooseWidget::appendSkin(const QString &path, int customNumber)
{
    // The icon decodes the whole picture when the row is drawn: a custom skin past
    // the picture limit is listed without one (the theme refuses it as well).
    QIcon icon;
    if (customNumber > 0 && PictureLimits::check(path) == PictureLimits::TooLarge)
        qCWarning(lcShell) << "custom skin past the picture limit, listed without its picture:" << path;
    else
        icon = QIcon(path);
    // Passing the list as parent appends the row at once, so the count below already includes it.
    auto *item = new QListWidgetItem(icon, QString(), m_list);
    item->setData(PathRole, path);
    // The first built-in row gets 1 and the fourth 4. This holds only while the built-in skins go
    // first into an empty list; a fifth would index past the name table.
    const int builtIn = customNumber > 0 ? 0 : m_list->count();
    item->setData(BuiltInRole, builtIn);
    item->setData(NumberRole, customNumber);
    item->setText(builtIn > 0 ? tr(BuiltInNames[builtIn - 1]) : tr("custom skin %1").arg(customNumber));
}

void SkinChooseWidget::fillSkinList()
{
    // The resource names run from skin_1 to skin_4, and the zero marks the rows as built in.
    for (int index = 1; index <= BuiltInCount; ++index)
        appendSkin(QStringLiteral(":/skin/skin_%1").arg(index), 0);
    const QStringList custom = findSkinFiles(skinFolder());
    for (int index = 0; index < custom.size(); ++index)
        appendSkin(custom.at(index), index + 1);
}

QString SkinChooseWidget::currentSkinPath() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // Empty when no row is current; the callers rely on that instead of a null check.
    return item ? item->data(PathRole).toString() : QString();
}

QString SkinChooseWidget::storedSkinPath()
{
    return ConfigFile().readText(SkinKey, QString::fromLatin1(Theme::DefaultSkinPath));
}

// Changes the running client only. The configuration is left alone, which is what lets cancel go
// back.
void SkinChooseWidget::previewSkin(const QString &path)
{
    Theme::instance()->setSkinPath(path);
    // Every window draws its background from the skin.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->update();
}

void SkinChooseWidget::onSlotSelCurentSkinStatus()
{
    const QString stored = storedSkinPath();
    for (int row = 0; row < m_list->count(); ++row) {
        // Case is ignored, so a stored path that differs only in case still finds its row. The
        // row's own spelling is then used for the preview.
        if (m_list->item(row)->data(PathRole).toString().compare(stored, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentRow(row);
            previewSkin(m_list->item(row)->data(PathRole).toString());
            return;
        }
    }
    // No row has the stored path, for example after its file left the folder. The theme gets an
    // empty path and the current row stays as it was.
    previewSkin(QString());
}

void SkinChooseWidget::onSlotReviewSkin(const QModelIndex &index)
{
    Q_UNUSED(index)
    if (m_list->currentItem())
        previewSkin(currentSkinPath());
}

void SkinChooseWidget::onSlotSaveSkin()
{
    if (!m_list->currentItem())
        return;
    // The dialog stays open when the write fails, so the choice is not lost unnoticed.
    if (ConfigFile().write(SkinKey, currentSkinPath()))
        close();
}

void SkinChooseWidget::onSlotCancelHandle()
{
    const QString stored = storedSkinPath();
    // Without a current row the path is empty and differs from a stored one, so the stored skin is
    // applied again.
    if (stored.compare(currentSkinPath(), Qt::CaseInsensitive) != 0)
        previewSkin(stored);
    close();
}

void SkinChooseWidget::onSlotCustomSkin()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("select a file"), QStringLiteral("."),
                                                          QStringLiteral("*.*"));
    // The file dialog was cancelled.
    if (fileName.isEmpty())
        return;
    addCustomSkin(fileName);
}

bool SkinChooseWidget::addCustomSkin(const QString &fileName)
{
    m_lastCustomFile = fileName;
    // Checked before anything is written, so a refused picture leaves folder and list untouched.
    if (PictureLimits::check(fileName) == PictureLimits::TooLarge) {
        YMessageBox::showMessage(nullptr, tr("Tip"), PictureLimits::tooLargeText(), YMessageBox::Ok);
        return false;
    }
    const QString folder = skinFolder();
    // The result is not tested: if the folder cannot be made, the copy below fails and shows the
    // message.
    QDir().mkpath(folder);
    // An existing picture of the same name stays; the new one gets a free name.
    const QString destination = freeDestination(folder, fileName);
    QFile source(fileName);
    // QFile::copy does not overwrite, so a file that took the name in the meantime makes this fail
    // instead of being replaced.
    if (!source.open(QIODevice::ReadOnly) || !source.copy(destination)) {
        YMessageBox::showMessage(nullptr, tr("Tip"), tr("The picture can not be copied into the skin folder!"),
                                 YMessageBox::Ok);
        return false;
    }
    source.close();
    // The copy takes the picked file's permissions; what the client keeps in
    // its data folder is the operator's alone.
    OwnerOnlyFile::restrict(destination);
    // The next custom number: four built-in and two custom rows give 6 - 3 = 3.
    appendSkin(destination, m_list->count() - (BuiltInCount - 1));
    m_list->setCurrentRow(m_list->count() - 1);
    // Setting the current row sends no click, so the preview has to be started here. The choice is
    // stored on save.
    previewSkin(destination);
    return true;
}

void SkinChooseWidget::onSlotItemDeleteAction()
{
    const int row = m_list->currentRow();
    // Covers the built-in rows 0 to 3 and also -1, the value without a current row.
    if (row < BuiltInCount)
        return;
    // The file goes first: if it cannot be removed, the row stays and still matches the folder.
    if (!QFile::remove(m_list->item(row)->data(PathRole).toString()))
        return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete m_list->takeItem(row);
    const QString stored = storedSkinPath();
    if (!stored.isEmpty())
        previewSkin(stored);
}

bool SkinChooseWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse moves over the four watched buttons end here and do not reach the button.
    if (event->type() == QEvent::MouseMove)
        return true;
    if (watched == m_customButton) {
        switch (event->type()) {
        case QEvent::Enter:
            m_customButton->setIcon(QIcon(QStringLiteral(":/pointPatro/add_hover")));
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // A press also takes the highlight away; it comes back with the next Enter, not with
            // the release.
            m_customButton->setIcon(QIcon(QStringLiteral(":/pointPatro/add")));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SkinChooseWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The distance from the window's corner to the pointer. With the corner at (100, 80) and a
        // press at (130, 95) it is (30, 15); a move to (150, 100) then puts the corner at (120,
        // 85).
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void SkinChooseWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is checked as well, so a release that did not arrive here cannot leave the
    // window stuck to the pointer.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void SkinChooseWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void SkinChooseWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a width of 640 the 30 pixel button starts at 605, which leaves 5 pixels to the right
    // edge.
    m_closeButton->move(width() - m_closeButton->width() - 5, 3);
    m_closeButton->raise();
}

void SkinChooseWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(127, 127, 127));
    // The grey left uncovered forms the border: 1 pixel left and bottom, 2 pixels top and right.
    painter.fillRect(rect().adjusted(1, 2, -2, -1), Qt::white);
}
