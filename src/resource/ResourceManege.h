#pragma once
// The "Resource Management" work area: a tab bar over three pages, device
// management (0), group management (1) and the video-wall configuration (2).
// The video-wall page belongs to its own subsystem, which registers how it is
// made (setTvWallPageMaker); its tab stays disabled until then.

#include "shell/DropShadowWidget.h"

#include <QList>

#include <functional>

class DeviceManage;
class PushButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class ResourceManageCtrlBar;

class ResourceManege : public DropShadowWidget
{
    Q_OBJECT
public:
    using PageMaker = std::function<QWidget *(QWidget *parent)>;

    // The video-wall subsystem's page; windows already built get it at once.
    // A null maker leaves existing pages alone.
    static void setTvWallPageMaker(PageMaker maker);

    explicit ResourceManege(QWidget *parent = nullptr);
    ~ResourceManege() override;

    void setEmbeddedMode();
    void setDragoutMode();
    bool isDragoutMode() const { return m_dragout; }
    bool isFullScreenMode() const { return m_fullScreen; }
    void setHasManageSelectAll(bool flag);

    DeviceManage *deviceManage() const { return m_deviceManage; }
    QWidget *groupPage() const { return m_groupPage; }
    QWidget *tvWallPage() const { return m_tvWallPage; }
    ResourceManageCtrlBar *tabBar() const { return m_tabBar; }
    QStackedWidget *pages() const { return m_pages; }
    PushButton *titleButton(int which) const;  // 0 close, 1 max, 2 return

signals:
    void maxResourManage();
    void closeWindow();
    void deviceTableChanged();
    void returnToWidget();
    void groupNumChanged();

public slots:
    void showDeviceManage();
    void showGroupManage();
    void showTelevisionWall();
    void closeClicked();
    void maxClicked();
    void returnToParentSlot();
    void groupNumChangedSlot();
    void onSlotChangedSkin(bool isDefault);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyModeLayout();
    void installPage(int index, QWidget *page);
    void retranslateUi();

    static QList<ResourceManege *> &windows();

    bool m_dragout = false;
    bool m_fullScreen = false;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    PushButton *m_closeButton = nullptr;
    PushButton *m_maxButton = nullptr;
    PushButton *m_returnButton = nullptr;
    ResourceManageCtrlBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    DeviceManage *m_deviceManage = nullptr;
    QWidget *m_groupPage = nullptr;
    QWidget *m_tvWallPage = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
