#include "admin/UserManagerTabWidget.h"

#include "admin/RoleManagerWidget.h"
#include "admin/UserManagerWidget.h"
#include "shell/BottomWidget.h"
#include "shell/MainWindow.h"
#include "shell/PushButton.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

UserManagerTabWidget::UserManagerTabWidget(QWidget *parent) : DropShadowWidget(parent)
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setGeometry(5, 5, 30, 30);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/toolWidget/yuan-user"))
                               .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(50, 5, 130, 35);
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
    if (!Theme::instance()->isDefaultSkin()) {
        m_returnButton->setImageName(QStringLiteral(":/skin_sysButton/dragreturn"));
        m_maxButton->setImageName(QStringLiteral(":/skin_sysButton/max"));
    }
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
        button->hide();

    m_outerLayout = new QVBoxLayout(this);
    m_content = new QWidget(this);
    m_bottomBar = new BottomWidget(this);
    m_inner = new QWidget(m_content);
    m_userPage = new UserManagerWidget(this);
    m_rolePage = new RoleManagerWidget(this);
    m_tabs = new QTabWidget(m_inner);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(5, 5, 5, 5);
    contentLayout->addWidget(m_inner);
    auto *innerLayout = new QVBoxLayout(m_inner);
    innerLayout->setSpacing(0);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout->addWidget(m_tabs);
    m_tabs->addTab(m_userPage, QString());
    m_tabs->addTab(m_rolePage, QString());
    m_outerLayout->setSpacing(0);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addWidget(m_content);
    m_outerLayout->addWidget(m_bottomBar);

    initTabText();
    initStyle();
    initConnections();
    updateModeLayout();
}

void UserManagerTabWidget::initTabText()
{
    m_tabs->setTabText(0, tr("User"));
    m_tabs->setTabText(1, tr("Role"));
    m_titleLabel->setText(tr("User Manage"));
    m_returnButton->setToolTip(tr("Return"));
    m_returnButton->setAccessibleName(tr("Return"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_maxButton->setToolTip(m_fullScreen ? tr("Normal") : tr("Max"));
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
}

void UserManagerTabWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        initTabText();
    DropShadowWidget::changeEvent(event);
}

void UserManagerTabWidget::initStyle()
{
    m_content->setStyleSheet(QStringLiteral("QWidget{ background:#dfe0e2; }"));
    m_inner->setStyleSheet(QStringLiteral("QWidget{ background:#f2f6fc; }"));
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabWidget{}QTabWidget::tab-bar{ alignment:left; }"
        "QTabWidget::pane{ border-top:1px solid #c8c9cd; margin-top:-1px; padding:1px; }"
        "QTabWidget>QTabBar::tab{ background:#f2f6fc;color:#4f5a5e;min-width:96px;min-height:30px; }"
        "QTabWidget>QTabBar::tab:hover{}"
        "QTabWidget>QTabBar::tab:selected{ background:#ffffff;color:#333333;border-top:2px solid #32B334; }"
        "QTabWidget>QTabBar::tab:!selected{ border-bottom:1px solid #c8c9cd; }"));
}

void UserManagerTabWidget::initConnections()
{
    connect(m_closeButton, &QPushButton::clicked, this, &UserManagerTabWidget::closeClicked);
    connect(m_maxButton, &QPushButton::clicked, this, &UserManagerTabWidget::minAndMaxClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &UserManagerTabWidget::returnToParentSlot);
    connect(m_rolePage, &RoleManagerWidget::signalIsChange, m_userPage, &UserManagerWidget::freshData);
    if (MainWindow *window = g_mainWindow) {
        connect(m_bottomBar, &BottomWidget::onClickedTotal, window, &MainWindow::onSlotClickedTotal);
        connect(m_bottomBar, &BottomWidget::onClickedAlarm, window, &MainWindow::onSlotClickedAlarm);
        connect(m_bottomBar, &BottomWidget::onClickedImportant, window, &MainWindow::onSlotClickedImportant);
        connect(m_bottomBar, &BottomWidget::onClickedNormal, window, &MainWindow::onSlotClickedNormal);
        connect(m_bottomBar, &BottomWidget::onClickedNotice, window, &MainWindow::onSlotClickedNotice);
        connect(m_bottomBar, &BottomWidget::onClickedShutSound, window, &MainWindow::onSlotClickedShutSound);
        connect(m_bottomBar, &BottomWidget::onClickedShutPopup, window, &MainWindow::onSlotClickedShutPopup);
    }
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &UserManagerTabWidget::onSlotChangedSkin);
}

void UserManagerTabWidget::setEmbeddedMode()
{
    m_dragout = false;
    updateModeLayout();
}

void UserManagerTabWidget::setDragoutMode()
{
    m_dragout = true;
    updateModeLayout();
}

void UserManagerTabWidget::updateModeLayout()
{
    if (!m_dragout) {
        m_outerLayout->setContentsMargins(0, 0, 0, 0);
        for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
            button->hide();
        return;
    }
    m_outerLayout->setContentsMargins(0, TitleStripHeight, 0, 0);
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

void UserManagerTabWidget::resetMaxButton()
{
    m_fullScreen = 0;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_maxButton->setAccessibleName(tr("Max"));
}

void UserManagerTabWidget::minAndMaxClicked()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen == 1) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        m_fullScreen = 0;
        showNormal();
    } else {
        m_fullScreen = 1;
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
    }
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
    m_maxButton->resetState();
    updateModeLayout();
}

void UserManagerTabWidget::closeClicked()
{
    resetMaxButton();
    m_closeButton->resetState();
    emit closeWindow();
    close();
}

void UserManagerTabWidget::returnToParentSlot()
{
    resetMaxButton();
    m_returnButton->resetState();
    emit returnToWidget();
}

void UserManagerTabWidget::onSlotChangedSkin(bool isDefault)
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

void UserManagerTabWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!m_dragout)
        return;
    QPainter painter(this);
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

void UserManagerTabWidget::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    updateModeLayout();
}

void UserManagerTabWidget::mousePressEvent(QMouseEvent *event)
{
    DropShadowWidget::mousePressEvent(event);
}

void UserManagerTabWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_fullScreen == 0 && m_dragout)
        DropShadowWidget::mouseMoveEvent(event);
}

void UserManagerTabWidget::mouseReleaseEvent(QMouseEvent *event)
{
    DropShadowWidget::mouseReleaseEvent(event);
}
