#include "admin/SystemSetupTabWidget.h"

#include "admin/BasicDeviceWidget.h"
#include "admin/FileConfigWidget.h"
#include "shell/PushButton.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

SystemSetupTabWidget::SystemSetupTabWidget(QWidget *parent) : DropShadowWidget(parent)
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setGeometry(5, 5, 30, 30);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(50, 5, 110, 35);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-setup"));
    m_titleLabel->setText(tr("Basic Config"));

    m_closeButton = new PushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setImageName(QStringLiteral(":/sysButton/close"));
    m_maxButton = new PushButton(this);
    m_maxButton->setObjectName(QStringLiteral("maxButton"));
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_returnButton = new PushButton(this);
    m_returnButton->setObjectName(QStringLiteral("returnButton"));
    m_returnButton->setImageName(QStringLiteral(":/sysButton/returntowidget"));
    if (!Theme::instance()->isDefaultSkin()) {
        m_returnButton->setImageName(QStringLiteral(":/skin_sysButton/dragreturn"));
        m_maxButton->setImageName(QStringLiteral(":/skin_sysButton/max"));
    }
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
        button->hide();

    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setSpacing(0);
    m_outerLayout->setContentsMargins(5, 5, 5, 5);
    m_container = new QWidget(this);
    m_outerLayout->addWidget(m_container);
    auto *containerLayout = new QVBoxLayout(m_container);
    containerLayout->setSpacing(0);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_basicPage = new BasicDeviceWidget(this);
    m_filePage = new FileConfigWidget(this);
    m_tabs = new QTabWidget(m_container);
    containerLayout->addWidget(m_tabs);
    m_tabs->addTab(m_basicPage, QString());
    m_tabs->addTab(m_filePage, QString());
    initTabText();
    m_container->setStyleSheet(QStringLiteral("QWidget{ background-color:#f2f6fc; }"));
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabWidget{}QTabWidget::tab-bar{ alignment:left; }"
        "QTabWidget::pane{ border-top:1px solid #c8c9cd; margin-top:-1px; padding:1px; }"
        "QTabWidget>QTabBar::tab{ background:#f2f6fc;color:#4f5a5e;min-width:96px;min-height:30px; }"
        "QTabWidget>QTabBar::tab:hover{}"
        "QTabWidget>QTabBar::tab:selected{ background:#ffffff;color:#333333;border-top:2px solid #32B334; }"
        "QTabWidget>QTabBar::tab:!selected{ border-bottom:1px solid #c8c9cd; }"));

    connect(m_closeButton, &QPushButton::clicked, this, &SystemSetupTabWidget::closeClicked);
    connect(m_maxButton, &QPushButton::clicked, this, &SystemSetupTabWidget::minAndMaxClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &SystemSetupTabWidget::returnToParentSlot);
    connect(m_tabs, &QTabWidget::currentChanged, this, &SystemSetupTabWidget::changeTitleSlot, Qt::QueuedConnection);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &SystemSetupTabWidget::onSlotChangedSkin);
    updateModeLayout();
}

void SystemSetupTabWidget::initTabText()
{
    m_tabs->setTabText(0, tr("Basic Config"));
    m_tabs->setTabText(1, tr("File Config"));
    m_returnButton->setToolTip(tr("Return"));
    m_returnButton->setAccessibleName(tr("Return"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_maxButton->setToolTip(m_fullScreen ? tr("Normal") : tr("Max"));
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
}

void SystemSetupTabWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        initTabText();
        m_titleLabel->setText(m_tabs->currentIndex() == 1 ? tr("File Config") : tr("Basic Config"));
    }
    DropShadowWidget::changeEvent(event);
}

void SystemSetupTabWidget::setEmbeddedMode()
{
    m_dragout = false;
    updateModeLayout();
}

void SystemSetupTabWidget::setDragoutMode()
{
    m_dragout = true;
    updateModeLayout();
}

void SystemSetupTabWidget::showBasicPage()
{
    m_tabs->setCurrentIndex(0);
    setTitleText(tr("Basic Config"));
}

void SystemSetupTabWidget::showFilePage()
{
    m_tabs->setCurrentIndex(1);
    setTitleText(tr("File Config"));
}

void SystemSetupTabWidget::setTitleText(const QString &text)
{
    m_titleLabel->setText(text);
}

QString SystemSetupTabWidget::titleText() const
{
    return m_titleLabel->text();
}

void SystemSetupTabWidget::setTitleIcon(const QString &picture)
{
    m_icon.load(picture);
    m_iconLabel->setPixmap(m_icon.scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SystemSetupTabWidget::changeTitleSlot(int index)
{
    if (index == 0) {
        setTitleText(tr("Basic Config"));
        setTitleIcon(QStringLiteral(":/toolWidget/yuan-setup"));
    } else if (index == 1) {
        setTitleText(tr("File Config"));
        setTitleIcon(QStringLiteral(":/toolWidget/yuan-doc"));
    }
}

void SystemSetupTabWidget::updateModeLayout()
{
    if (!m_dragout) {
        m_outerLayout->setContentsMargins(5, 5, 5, 5);
        for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
            button->hide();
        return;
    }
    m_outerLayout->setContentsMargins(5, 45, 5, 5);
    int x = width() - m_closeButton->width();
    m_closeButton->move(x, 0);
    x -= m_maxButton->width();
    m_maxButton->move(x, 0);
    x -= m_returnButton->width();
    m_returnButton->move(x, 0);
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton}) {
        button->show();
        button->raise();
    }
}

void SystemSetupTabWidget::resetMaxButton()
{
    m_fullScreen = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_maxButton->setAccessibleName(tr("Max"));
}

void SystemSetupTabWidget::minAndMaxClicked()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        m_fullScreen = false;
        showNormal();
    } else {
        m_fullScreen = true;
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
    }
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
    m_maxButton->resetState();
    updateModeLayout();
}

void SystemSetupTabWidget::closeClicked()
{
    resetMaxButton();
    m_closeButton->resetState();
    emit closeWindow(m_tabs->currentIndex());
    close();
}

void SystemSetupTabWidget::returnToParentSlot()
{
    resetMaxButton();
    m_returnButton->resetState();
    emit returnToWidget();
}

void SystemSetupTabWidget::onSlotChangedSkin(bool isDefault)
{
    if (isDefault) {
        m_returnButton->setImageName(QStringLiteral(":/sysButton/return"));
        m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    } else {
        m_returnButton->setImageName(QStringLiteral(":/skin_sysButton/dragreturn"));
        m_maxButton->setImageName(QStringLiteral(":/skin_sysButton/max"));
    }
    updateModeLayout();
    update();
}

void SystemSetupTabWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#dde0e0")));
    painter.fillRect(QRect(QPoint(5, 5), QPoint(width() - 6, height() - 6)), Qt::white);
    if (!m_dragout)
        return;
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        painter.setPen(QPen(theme->getColor(), 1, Qt::SolidLine));
        painter.setBrush(theme->getColor());
        painter.drawRect(QRect(0, 0, width() - 1, TitleStripHeight - 1));
        painter.fillRect(QRect(0, TitleStripHeight, width(), 5), QColor(QStringLiteral("#dde0e0")));
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void SystemSetupTabWidget::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    updateModeLayout();
}

void SystemSetupTabWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_fullScreen)
        DropShadowWidget::mousePressEvent(event);
}

void SystemSetupTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    DropShadowWidget::mouseReleaseEvent(event);
}

void SystemSetupTabWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_fullScreen && m_dragout)
        DropShadowWidget::mouseMoveEvent(event);
}
