#pragma once
// The "User Manage" work area: the user list and the role list on two tabs
// above the alarm status bar. Embedded in the main window or dragged out as a
// frameless window with Return, Max and Close.

#include "widgets/AreaWindowFrame.h"

class BottomWidget;
class QTabWidget;
class QVBoxLayout;
class RoleManagerWidget;
class UserManagerWidget;

class UserManagerTabWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    explicit UserManagerTabWidget(QWidget *parent = nullptr);

    UserManagerWidget *userPage() const { return m_userPage; }
    RoleManagerWidget *rolePage() const { return m_rolePage; }
    QTabWidget *tabs() const { return m_tabs; }
    BottomWidget *bottomBar() const { return m_bottomBar; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void initTabText();
    void initStyle();
    void initConnections();

    QVBoxLayout *m_outerLayout = nullptr;
    QWidget *m_content = nullptr;
    BottomWidget *m_bottomBar = nullptr;
    QWidget *m_inner = nullptr;
    UserManagerWidget *m_userPage = nullptr;
    RoleManagerWidget *m_rolePage = nullptr;
    QTabWidget *m_tabs = nullptr;
};
