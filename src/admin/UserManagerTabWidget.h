#pragma once
// The "User Manage" work area: the user list and the role list on two tabs
// above the alarm status bar. Embedded in the main window or dragged out as a
// frameless window with Return, Max and Close.

#include "shell/DropShadowWidget.h"

class BottomWidget;
class PushButton;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class RoleManagerWidget;
class UserManagerWidget;

class UserManagerTabWidget : public DropShadowWidget
{
    Q_OBJECT
public:
    explicit UserManagerTabWidget(QWidget *parent = nullptr);

    static constexpr int TitleStripHeight = 40;

    void setEmbeddedMode();
    void setDragoutMode();
    bool isDragoutMode() const { return m_dragout; }
    bool isFullScreenMode() const { return m_fullScreen != 0; }

    UserManagerWidget *userPage() const { return m_userPage; }
    RoleManagerWidget *rolePage() const { return m_rolePage; }
    QTabWidget *tabs() const { return m_tabs; }
    BottomWidget *bottomBar() const { return m_bottomBar; }
    PushButton *closeButton() const { return m_closeButton; }
    PushButton *maxButton() const { return m_maxButton; }
    PushButton *returnButton() const { return m_returnButton; }

signals:
    void closeWindow();
    void returnToWidget();

public slots:
    void closeClicked();
    void minAndMaxClicked();
    void returnToParentSlot();
    void onSlotChangedSkin(bool isDefault);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initTabText();
    void initStyle();
    void initConnections();
    void updateModeLayout();
    void resetMaxButton();

    QVBoxLayout *m_outerLayout = nullptr;
    QWidget *m_content = nullptr;
    BottomWidget *m_bottomBar = nullptr;
    QWidget *m_inner = nullptr;
    UserManagerWidget *m_userPage = nullptr;
    RoleManagerWidget *m_rolePage = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    bool m_dragout = false;
    PushButton *m_closeButton = nullptr;
    PushButton *m_maxButton = nullptr;
    PushButton *m_returnButton = nullptr;
    int m_fullScreen = 0;
};
