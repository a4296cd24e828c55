/*
 * Builds the settings area with its two tabs and keeps the frame's title in step with the page
 * shown. The order of the addTab calls fixes index 0 as the basic page and 1 as the file page, and
 * the other methods rely on these numbers. A tab change reaches changeTitleSlot, which sets both
 * text and icon, while a language change sets the texts again from the current index.
 */
#include "admin/SystemSetupTabWidget.h"

#include "admin/AdminTabLook.h"
#include "admin/BasicDeviceWidget.h"
#include "admin/FileConfigWidget.h"

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

SystemSetupTabWidget::SystemSetupTabWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setPanel(Panel::GreyEdge);
    setClosesItself(true);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-setup"));
    setTitleText(tr("Basic Config"));

    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setSpacing(0);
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
    // Needs both tabs in place: setTabText does nothing for an index that does not exist yet.
    initTabText();
    m_container->setStyleSheet(QStringLiteral("QWidget{ background-color:#f2f6fc; }"));
    m_tabs->setStyleSheet(AdminTabLook::tabWidgetStyle());

    // Queued, so the title changes once control is back in the event loop, not inside the tab
    // switch.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SystemSetupTabWidget::changeTitleSlot, Qt::QueuedConnection);
    setPageLayout(m_outerLayout, QMargins(5, 5, 5, 5), QMargins(5, TitleStripHeight + 5, 5, 5));
}

void SystemSetupTabWidget::initTabText()
{
    m_tabs->setTabText(0, tr("Basic Config"));
    m_tabs->setTabText(1, tr("File Config"));
}

void SystemSetupTabWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        initTabText();
        setTitleText(m_tabs->currentIndex() == 1 ? tr("File Config") : tr("Basic Config"));
    }
    AreaWindowFrame::changeEvent(event);
}

void SystemSetupTabWidget::showBasicPage()
{
    m_tabs->setCurrentIndex(0);
    // Set directly as well, because currentChanged is not emitted when this tab is already the
    // current one.
    setTitleText(tr("Basic Config"));
}

void SystemSetupTabWidget::showFilePage()
{
    m_tabs->setCurrentIndex(1);
    setTitleText(tr("File Config"));
}

void SystemSetupTabWidget::changeTitleSlot(int index)
{
    // An index other than 0 or 1, such as the -1 of an empty tab widget, leaves the title as it
    // is.
    if (index == 0) {
        setTitleText(tr("Basic Config"));
        setTitleIcon(QStringLiteral(":/toolWidget/yuan-setup"));
    } else if (index == 1) {
        setTitleText(tr("File Config"));
        setTitleIcon(QStringLiteral(":/toolWidget/yuan-doc"));
    }
}

void SystemSetupTabWidget::closeRequested()
{
    emit closeWindow(m_tabs->currentIndex());
}
