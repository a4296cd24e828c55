/*
 * Sets the user list and the role list side by side on tabs, above a status bar whose clicks go
 * straight to the main window's slots. The constructor makes the widgets and layouts first, then
 * calls initTabText, initStyle and initConnections, which use them. The one link between the pages
 * runs from the role list to the user list.
 */
#include "admin/UserManagerTabWidget.h"

#include "admin/AdminTabLook.h"
#include "admin/RoleManagerWidget.h"
#include "admin/UserManagerWidget.h"
#include "shell/BottomWidget.h"
#include "shell/MainWindow.h"

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

UserManagerTabWidget::UserManagerTabWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setClosesItself(true);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-user"));
    setTitleWidth(130);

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
    // The order gives the user page index 0 and the role page index 1, as initTabText expects.
    m_tabs->addTab(m_userPage, QString());
    m_tabs->addTab(m_rolePage, QString());
    m_outerLayout->setSpacing(0);
    m_outerLayout->addWidget(m_content);
    m_outerLayout->addWidget(m_bottomBar);

    initTabText();
    initStyle();
    initConnections();
    // The second set of margins keeps the height of the title strip free at the top.
    setPageLayout(m_outerLayout, QMargins(0, 0, 0, 0), QMargins(0, TitleStripHeight, 0, 0));
}

void UserManagerTabWidget::initTabText()
{
    m_tabs->setTabText(0, tr("User"));
    m_tabs->setTabText(1, tr("Role"));
    // One title serves both tabs, so no slot has to follow the tab change.
    setTitleText(tr("User Manage"));
}

void UserManagerTabWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        initTabText();
    AreaWindowFrame::changeEvent(event);
}

void UserManagerTabWidget::initStyle()
{
    m_content->setStyleSheet(QStringLiteral("QWidget{ background:#dfe0e2; }"));
    // A widget's own style sheet wins over its parent's. The grey of m_content therefore shows
    // only in the 5px margin around m_inner.
    m_inner->setStyleSheet(QStringLiteral("QWidget{ background:#f2f6fc; }"));
    m_tabs->setStyleSheet(AdminTabLook::tabWidgetStyle());
}

void UserManagerTabWidget::initConnections()
{
    // The user rows show role names, so they are read again when the role page reports a change.
    connect(m_rolePage, &RoleManagerWidget::signalIsChange, m_userPage, &UserManagerWidget::freshData);
    // g_mainWindow is set by the session before the work areas are made. Without a main window the
    // bar is still shown, but its clicks lead nowhere.
    if (MainWindow *window = g_mainWindow) {
        connect(m_bottomBar, &BottomWidget::onClickedTotal, window, &MainWindow::onSlotClickedTotal);
        connect(m_bottomBar, &BottomWidget::onClickedAlarm, window, &MainWindow::onSlotClickedAlarm);
        connect(m_bottomBar, &BottomWidget::onClickedImportant, window, &MainWindow::onSlotClickedImportant);
        connect(m_bottomBar, &BottomWidget::onClickedNormal, window, &MainWindow::onSlotClickedNormal);
        connect(m_bottomBar, &BottomWidget::onClickedNotice, window, &MainWindow::onSlotClickedNotice);
        connect(m_bottomBar, &BottomWidget::onClickedShutSound, window, &MainWindow::onSlotClickedShutSound);
        connect(m_bottomBar, &BottomWidget::onClickedShutPopup, window, &MainWindow::onSlotClickedShutPopup);
    }
}
