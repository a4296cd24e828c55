/*
 * Builds the version page from two stacked layers: a label that carries the background picture
 * and, laid out inside it, a transparent label with the text. The constructor reads the working
 * folder's picture once and keeps it, then fills in the texts through translateLanguage. The
 * background is not painted there: an event filter on the background label calls updateBackground
 * at each resize of that label, which composes a new pixmap of exactly its size. Both mode setters
 * reset the max button before the base class changes the mode.
 */
#include "shell/VersionWidget.h"

#include "shell/ShellLogging.h"
#include "widgets/PictureLimits.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Anyone who can write the working folder chooses this picture: it is judged by
// its header like every other picture from outside.
QPixmap readWorkingFolderBackground()
{
    const QString path = QStringLiteral("./ver_bg.png");
    const PictureLimits::Picture picture = PictureLimits::readFile(path);
    // Only this verdict is logged. A null image, whatever the cause, becomes a null pixmap, which
    // updateBackground skips.
    if (picture.verdict == PictureLimits::TooLarge)
        qCWarning(lcShell) << "version background refused, larger decoded than the picture limit:" << path
                           << picture.declared;
    return QPixmap::fromImage(picture.image);
}

} // namespace

VersionWidget::VersionWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::SubWindow);
    setPanel(Panel::White);
    setClosesItself(true);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-setup"));

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_backgroundLabel = new QLabel(this);
    m_backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    m_backgroundLabel->setAutoFillBackground(true);
    QPalette background = m_backgroundLabel->palette();
    background.setColor(QPalette::Window, Qt::white);
    m_backgroundLabel->setPalette(background);
    m_backgroundLabel->setMinimumSize(1, 1);
    // A label otherwise asks for the size of its pixmap. As each resize sets a pixmap as large as
    // the label, the page could then grow but not shrink again.
    m_backgroundLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_workingFolderBackground = readWorkingFolderBackground();
    m_mainLayout->addWidget(m_backgroundLabel);
    m_backgroundLabel->installEventFilter(this);

    m_versionLabel = new QLabel(m_backgroundLabel);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_versionLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-family:\"微软雅黑\";color:#707070;font-size:14px;}"));
    auto *textLayout = new QVBoxLayout(m_backgroundLabel);
    // Spare height is split 1 to 2, so the text sits above the middle: of 300 spare pixels, 100 go
    // above it and 200 below.
    textLayout->addStretch(1);
    textLayout->addWidget(m_versionLabel);
    textLayout->addStretch(2);

    // Needs m_versionLabel, so it runs after the labels are created.
    translateLanguage();
    setPageLayout(m_mainLayout, QMargins(0, 0, 0, 0), QMargins(0, TitleStripHeight, 0, 0));
}

void VersionWidget::translateLanguage()
{
    setTitleText(tr("Version Info"));
    m_versionPrefix = tr("Version:");
    m_versionLabel->setText(m_versionPrefix + QLatin1Char(' ') + Theme::instance()->getVersion());
}

// A freshly placed page is never full screen.
void VersionWidget::setDragoutMode()
{
    resetMaxButton();
    AreaWindowFrame::setDragoutMode();
}

void VersionWidget::setEmbeddedMode()
{
    resetMaxButton();
    AreaWindowFrame::setEmbeddedMode();
}

void VersionWidget::updateBackground()
{
    // The picture of the working folder lies under the built-in one, both stretched to the page.
    const QSize size = m_backgroundLabel->size();
    // A pixmap of empty size is null and cannot be painted on.
    if (size.isEmpty())
        return;
    QPixmap page(size);
    page.fill(Qt::white);
    QPainter painter(&page);
    if (!m_workingFolderBackground.isNull())
        painter.drawPixmap(page.rect(), m_workingFolderBackground);
    // Drawn last, so the working folder's picture shows only where this one is transparent.
    painter.drawPixmap(page.rect(), QPixmap(QStringLiteral(":/common/ver_bg")).scaled(
                                         size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    m_backgroundLabel->setPixmap(page);
}

bool VersionWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The page's margins change with the mode, so the picture follows the label itself.
    if (watched == m_backgroundLabel && event->type() == QEvent::Resize)
        updateBackground();
    return AreaWindowFrame::eventFilter(watched, event);
}
