#include "resource/ResourceManege.h"

#include "resource/DeviceManage.h"
#include "resource/GroupManage.h"
#include "resource/ResourceManageCtrlBar.h"
#include "shell/PushButton.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

ResourceManege::PageMaker &tvWallMaker()
{
    static ResourceManege::PageMaker maker;
    return maker;
}

// The empty stand-in of a page whose subsystem has not registered it.
QWidget *placeholderPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("placeholderPage"));
    return page;
}

} // namespace

QList<ResourceManege *> &ResourceManege::windows()
{
    static QList<ResourceManege *> list;
    return list;
}

void ResourceManege::setTvWallPageMaker(PageMaker maker)
{
    tvWallMaker() = std::move(maker);
    if (!tvWallMaker())
        return;
    for (ResourceManege *window : windows())
        window->installPage(ResourceManageCtrlBar::TvWallTab, tvWallMaker()(window));
}

ResourceManege::ResourceManege(QWidget *parent) : DropShadowWidget(parent)
{
    setObjectName(QStringLiteral("resourceManege"));
    setMinimumSize(352, 288);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    m_icon = new QLabel(this);
    m_icon->setGeometry(5, 5, 30, 30);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/toolWidget/yuan-source")).scaled(30, 30));
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_title->setGeometry(50, 5, 150, 35);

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

    m_deviceManage = new DeviceManage(this);
    m_tabBar = new ResourceManageCtrlBar(this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_deviceManage);
    auto *groups = new GroupManage(this);
    m_groupPage = groups;
    m_tvWallPage = tvWallMaker() ? tvWallMaker()(this) : placeholderPage(this);
    m_pages->addWidget(m_groupPage);
    m_pages->addWidget(m_tvWallPage);
    m_pages->setCurrentIndex(0);
    m_tabBar->button(ResourceManageCtrlBar::TvWallTab)->setEnabled(bool(tvWallMaker()));

    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->addWidget(m_tabBar);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_layout->addLayout(tabRow);
    m_layout->addWidget(m_pages);
    retranslateUi();

    connect(m_tabBar, &ResourceManageCtrlBar::deviceManageClicked, this, &ResourceManege::showDeviceManage,
            Qt::QueuedConnection);
    connect(m_tabBar, &ResourceManageCtrlBar::groupManageClicked, this, &ResourceManege::showGroupManage,
            Qt::QueuedConnection);
    connect(m_tabBar, &ResourceManageCtrlBar::televisionWallClicked, this, &ResourceManege::showTelevisionWall,
            Qt::QueuedConnection);
    connect(m_closeButton, &QPushButton::clicked, this, &ResourceManege::closeClicked);
    connect(m_maxButton, &QPushButton::clicked, this, &ResourceManege::maxClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &ResourceManege::returnToParentSlot);
    connect(m_deviceManage, &DeviceManage::deviceTableChanged, this, &ResourceManege::deviceTableChanged,
            Qt::QueuedConnection);
    connect(m_deviceManage, &DeviceManage::deviceTableChanged, groups, &GroupManage::deviceTableChanged,
            Qt::QueuedConnection);
    connect(groups, &GroupManage::groupNumChanged, this, &ResourceManege::groupNumChangedSlot, Qt::QueuedConnection);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &ResourceManege::onSlotChangedSkin);
    windows().append(this);
}

ResourceManege::~ResourceManege()
{
    windows().removeAll(this);
}

void ResourceManege::installPage(int index, QWidget *page)
{
    if (!page)
        return;
    QWidget *&slot = m_tvWallPage;
    QWidget *old = slot;
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(old);
    if (old && old->objectName() == QLatin1String("placeholderPage"))
        delete old;
    slot = page;
    m_tabBar->button(static_cast<ResourceManageCtrlBar::Tab>(index))->setEnabled(true);
}

void ResourceManege::retranslateUi()
{
    m_title->setText(tr("Resource Management"));
    m_closeButton->setToolTip(tr("Close"));
    m_maxButton->setToolTip(m_fullScreen ? tr("Normal") : tr("Max"));
    m_returnButton->setToolTip(tr("Return"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_maxButton->setAccessibleName(tr("Max"));
    m_returnButton->setAccessibleName(tr("Return"));
}

void ResourceManege::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    DropShadowWidget::changeEvent(event);
}

PushButton *ResourceManege::titleButton(int which) const
{
    return which == 0 ? m_closeButton : which == 1 ? m_maxButton : m_returnButton;
}

void ResourceManege::setHasManageSelectAll(bool flag)
{
    m_deviceManage->setHasManageSelectAll(flag);
}

void ResourceManege::showDeviceManage()
{
    m_pages->setCurrentIndex(0);
}

void ResourceManege::showGroupManage()
{
    m_pages->setCurrentIndex(1);
}

void ResourceManege::showTelevisionWall()
{
    m_pages->setCurrentIndex(2);
}

void ResourceManege::setEmbeddedMode()
{
    m_dragout = false;
    applyModeLayout();
}

void ResourceManege::setDragoutMode()
{
    m_dragout = true;
    applyModeLayout();
}

void ResourceManege::applyModeLayout()
{
    if (!m_dragout) {
        m_layout->setContentsMargins(5, 5, 5, 5);
        for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
            button->hide();
        return;
    }
    m_layout->setContentsMargins(5, 45, 5, 5);
    const int w = width();
    m_closeButton->move(w - m_closeButton->width(), 0);
    m_maxButton->move(w - m_closeButton->width() - m_maxButton->width(), 0);
    m_returnButton->move(w - m_closeButton->width() - m_maxButton->width() - m_returnButton->width(), 0);
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton}) {
        button->show();
        button->raise();
    }
}

void ResourceManege::maxClicked()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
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
    m_maxButton->resetState();
}

void ResourceManege::closeClicked()
{
    m_fullScreen = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_closeButton->resetState();
    emit closeWindow();
}

void ResourceManege::returnToParentSlot()
{
    m_fullScreen = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_returnButton->resetState();
    emit returnToWidget();
}

void ResourceManege::groupNumChangedSlot()
{
    emit groupNumChanged();
}

void ResourceManege::onSlotChangedSkin(bool isDefault)
{
    m_returnButton->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                           : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    applyModeLayout();
}

void ResourceManege::mousePressEvent(QMouseEvent *event)
{
    DropShadowWidget::mousePressEvent(event);
}

void ResourceManege::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragout && !m_fullScreen)
        DropShadowWidget::mouseMoveEvent(event);
}

void ResourceManege::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(QStringLiteral("#dde0e0")));
    painter.fillRect(QRect(QPoint(5, 5), QPoint(w - 6, h - 6)), Qt::white);
    if (!m_dragout)
        return;
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        painter.setPen(QPen(theme->getColor(), 1));
        painter.setBrush(theme->getColor());
        painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 1, 39)));
        painter.fillRect(QRect(QPoint(0, 40), QPoint(w - 1, 44)), QColor(QStringLiteral("#dde0e0")));
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void ResourceManege::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    applyModeLayout();
}
