/*
 * Assembles the window from a tab bar and a stack of three pages, and links them so that a tab
 * click ends in a change of the stack's current index. The video-wall page comes from a maker
 * shared by all windows: a window built after registration calls it in its constructor, while one
 * built before starts with a placeholder that installPage() swaps out later. For that, each window
 * keeps itself in a shared list from the end of its constructor until its destructor.
 */
#include "resource/ResourceManege.h"

#include "resource/DeviceManage.h"
#include "resource/GroupManage.h"
#include "resource/ResourceManageCtrlBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

ResourceManege::PageMaker &tvWallMaker()
{
    // A function-local static is built on first use, so a maker can be registered from another
    // static initialiser without depending on initialisation order.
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
    // The maker runs once per window, with that window as parent, because a widget can stand in
    // only one stack.
    for (ResourceManege *window : windows())
        window->installPage(ResourceManageCtrlBar::TvWallTab, tvWallMaker()(window));
}

ResourceManege::ResourceManege(QWidget *parent) : AreaWindowFrame(parent)
{
    setObjectName(QStringLiteral("resourceManege"));
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setPanel(Panel::GreyEdge);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-source"));
    setTitleWidth(150);

    m_deviceManage = new DeviceManage(this);
    m_tabBar = new ResourceManageCtrlBar(this);
    m_pages = new QStackedWidget(this);
    // The order of the three addWidget calls fixes the page indexes 0, 1 and 2 that the show slots
    // and the Tab values rely on.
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
    m_layout->addLayout(tabRow);
    m_layout->addWidget(m_pages);
    setPageLayout(m_layout, QMargins(5, 5, 5, 5), QMargins(5, TitleStripHeight + 5, 5, 5));
    retranslateUi();

    // Queued, so the page changes only once control is back in the event loop and the button's
    // click handling has finished.
    connect(m_tabBar, &ResourceManageCtrlBar::deviceManageClicked, this, &ResourceManege::showDeviceManage,
            Qt::QueuedConnection);
    connect(m_tabBar, &ResourceManageCtrlBar::groupManageClicked, this, &ResourceManege::showGroupManage,
            Qt::QueuedConnection);
    connect(m_tabBar, &ResourceManageCtrlBar::televisionWallClicked, this, &ResourceManege::showTelevisionWall,
            Qt::QueuedConnection);
    connect(m_deviceManage, &DeviceManage::deviceTableChanged, this, &ResourceManege::deviceTableChanged,
            Qt::QueuedConnection);
    connect(m_deviceManage, &DeviceManage::deviceTableChanged, groups, &GroupManage::deviceTableChanged,
            Qt::QueuedConnection);
    connect(groups, &GroupManage::groupNumChanged, this, &ResourceManege::groupNumChangedSlot, Qt::QueuedConnection);
    // Joins the list last: setTvWallPageMaker() calls installPage() on every listed window, which
    // needs the stack and the tab bar to exist.
    windows().append(this);
}

ResourceManege::~ResourceManege()
{
    // Without this, a later registration would call into a destroyed window.
    windows().removeAll(this);
}

// Swaps the video-wall page. The index must be TvWallTab, since the page replaced is m_tvWallPage
// whatever index is passed. A maker that returned null changes nothing.
void ResourceManege::installPage(int index, QWidget *page)
{
    if (!page)
        return;
    QWidget *&slot = m_tvWallPage;
    QWidget *old = slot;
    // The new page takes index 2 and pushes the old one to 3; removing the old one then brings the
    // stack back to three pages with the indexes unchanged.
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(old);
    // removeWidget() only takes a page out of the stack. The placeholder was made here and is
    // deleted here; a page from an earlier maker is not.
    if (old && old->objectName() == QLatin1String("placeholderPage"))
        delete old;
    slot = page;
    m_tabBar->button(static_cast<ResourceManageCtrlBar::Tab>(index))->setEnabled(true);
}

void ResourceManege::retranslateUi()
{
    setTitleText(tr("Resource Management"));
}

void ResourceManege::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    AreaWindowFrame::changeEvent(event);
}

PushButton *ResourceManege::titleButton(int which) const
{
    // Any value other than 0 and 1 gives the return button.
    return which == 0 ? closeButton() : which == 1 ? maxButton() : returnButton();
}

void ResourceManege::setHasManageSelectAll(bool flag)
{
    m_deviceManage->setHasManageSelectAll(flag);
}

// Called directly, this and the two slots below change the page but leave the mark on the tab bar
// where it was.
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

void ResourceManege::groupNumChangedSlot()
{
    emit groupNumChanged();
}
