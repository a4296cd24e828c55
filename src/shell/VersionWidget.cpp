#include "shell/VersionWidget.h"

#include "shell/PushButton.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

VersionWidget::VersionWidget(QWidget *parent) : DropShadowWidget(parent)
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::FramelessWindowHint | Qt::SubWindow);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setGeometry(5, 5, 30, 30);
    m_iconLabel->setPixmap(
        QPixmap(QStringLiteral(":/toolWidget/yuan-setup")).scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(50, 5, 110, 35);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;}"));

    m_closeButton = new PushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setImageName(QStringLiteral(":/sysButton/close"));
    m_maxButton = new PushButton(this);
    m_maxButton->setObjectName(QStringLiteral("maxButton"));
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_returnButton = new PushButton(this);
    m_returnButton->setObjectName(QStringLiteral("returnButton"));
    m_returnButton->setImageName(QStringLiteral(":/sysButton/returntowidget"));
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
        button->hide();
    if (!Theme::instance()->isDefaultSkin()) {
        m_returnButton->setImageName(QStringLiteral(":/skin_sysButton/dragreturn"));
        m_maxButton->setImageName(QStringLiteral(":/skin_sysButton/max"));
    }

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(5, 5, 5, 5);
    m_backgroundLabel = new QLabel(this);
    m_backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    m_backgroundLabel->setAutoFillBackground(true);
    QPalette background = m_backgroundLabel->palette();
    background.setColor(QPalette::Window, Qt::white);
    m_backgroundLabel->setPalette(background);
    m_backgroundLabel->setMinimumSize(1, 1);
    m_backgroundLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_workingFolderBackground.load(QStringLiteral("./ver_bg.png"));
    m_mainLayout->addWidget(m_backgroundLabel);
    m_backgroundLabel->installEventFilter(this);

    m_versionLabel = new QLabel(m_backgroundLabel);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_versionLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-family:\"微软雅黑\";color:#707070;font-size:14px;}"));
    auto *textLayout = new QVBoxLayout(m_backgroundLabel);
    textLayout->addStretch(1);
    textLayout->addWidget(m_versionLabel);
    textLayout->addStretch(2);

    translateLanguage();
    initConnections();
    updateModeLayout();
}

void VersionWidget::initConnections()
{
    connect(m_closeButton, &QPushButton::clicked, this, &VersionWidget::closeClicked);
    connect(m_maxButton, &QPushButton::clicked, this, &VersionWidget::minAndMaxClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &VersionWidget::returnToParentSlot);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &VersionWidget::onSlotChangedSkin);
}

void VersionWidget::translateLanguage()
{
    m_titleLabel->setText(tr("Version Info"));
    m_versionPrefix = tr("Version:");
    m_versionLabel->setText(m_versionPrefix + QLatin1Char(' ') + Theme::instance()->getVersion());
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_returnButton->setToolTip(tr("Return"));
    m_returnButton->setAccessibleName(tr("Return"));
    m_maxButton->setToolTip(m_fullScreen ? tr("Normal") : tr("Max"));
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
}

void VersionWidget::onSlotChangedSkin(bool isDefault)
{
    if (isDefault) {
        m_returnButton->setImageName(QStringLiteral(":/sysButton/return"));
        m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    } else {
        m_returnButton->setImageName(QStringLiteral(":/skin_sysButton/dragreturn"));
        m_maxButton->setImageName(QStringLiteral(":/skin_sysButton/max"));
    }
    if (m_dragout)
        updateModeLayout();
    update();
}

void VersionWidget::setDragoutMode()
{
    m_dragout = true;
    m_fullScreen = false;
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
        button->show();
    updateModeLayout();
}

void VersionWidget::setEmbeddedMode()
{
    m_dragout = false;
    m_fullScreen = false;
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
        button->hide();
    updateModeLayout();
}

void VersionWidget::updateModeLayout()
{
    if (!m_dragout) {
        m_mainLayout->setContentsMargins(0, 0, 0, 0);
        return;
    }
    m_mainLayout->setContentsMargins(0, TitleStripHeight, 0, 0);
    int x = width() - m_closeButton->width();
    m_closeButton->move(x, 0);
    x -= m_maxButton->width();
    m_maxButton->move(x, 0);
    x -= m_returnButton->width();
    m_returnButton->move(x, 0);
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
        button->raise();
}

void VersionWidget::updateBackground()
{
    // The picture of the working folder lies under the built-in one, both stretched to the page.
    const QSize size = m_backgroundLabel->size();
    if (size.isEmpty())
        return;
    QPixmap page(size);
    page.fill(Qt::white);
    QPainter painter(&page);
    if (!m_workingFolderBackground.isNull())
        painter.drawPixmap(page.rect(), m_workingFolderBackground);
    painter.drawPixmap(page.rect(), QPixmap(QStringLiteral(":/common/ver_bg")).scaled(
                                         size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    m_backgroundLabel->setPixmap(page);
}

void VersionWidget::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    updateModeLayout();
}

bool VersionWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The page's margins change with the mode, so the picture follows the label itself.
    if (watched == m_backgroundLabel && event->type() == QEvent::Resize)
        updateBackground();
    return DropShadowWidget::eventFilter(watched, event);
}

void VersionWidget::resetMaxButton()
{
    m_fullScreen = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_maxButton->setAccessibleName(tr("Max"));
}

void VersionWidget::minAndMaxClicked()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        showNormal();
        m_fullScreen = false;
    } else {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
        m_fullScreen = true;
    }
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
    m_maxButton->resetState();
    updateModeLayout();
}

void VersionWidget::closeClicked()
{
    resetMaxButton();
    m_closeButton->resetState();
    emit closeWindow();
    close();
}

void VersionWidget::returnToParentSlot()
{
    resetMaxButton();
    m_returnButton->resetState();
    emit returnToWidget();
}

void VersionWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_dragout)
        return;
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        painter.setPen(QPen(theme->getColor(), 1, Qt::SolidLine));
        painter.setBrush(theme->getColor());
        painter.drawRect(QRect(0, 0, width() - 1, TitleStripHeight - 1));
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void VersionWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragout || m_fullScreen)
        return;
    DropShadowWidget::mouseMoveEvent(event);
}
